/*
 * Queues measured points between the code that takes them and the code that pops them.
 * TakeMachinePoint reads the user position from the position buffer, appends it and raises the
 * new-point flag, and the other taking functions build on it. The queue locks itself on each call,
 * while the flag and the sound setting are plain variables outside that lock.
 */
#include "machine/PointsBuf.h"

#include "machine/PosBuf.h"
#include "platform/host.h"

TPoints3DBuf Points3DBuf;
TForceInputHook ForceInputHook = nullptr;

namespace {
unsigned char NewPointFlag = 0;
int SoundEcho = 1;
}  // namespace

TPoints3DBuf::TPoints3DBuf() : points_(std::make_unique<TPoints3D>(100, 0, 100, 0)) {}

TPoints3DBuf::~TPoints3DBuf() = default;

int TPoints3DBuf::Count() {
  std::lock_guard<std::mutex> g(lock_);
  return points_->GetCount();
}

void TPoints3DBuf::Add(const TPoint3D &p) {
  std::lock_guard<std::mutex> g(lock_);
  points_->Add(p);
}

int TPoints3DBuf::Pop(TPoint3D &p) {
  std::lock_guard<std::mutex> g(lock_);
  if (points_->GetCount() <= 0) return 0;
  // Copied out first, since Delete removes the element that At points to.
  p = *points_->At(points_->GetBase());
  points_->Delete(points_->GetBase());
  return 1;
}

int TPoints3DBuf::Delete(int i) {
  std::lock_guard<std::mutex> g(lock_);
  // A negative index removes nothing and is not reported as done.
  if (i < 0 || i >= points_->GetCount()) return 0;
  // The index i counts from the front of the queue, so the array's own base is added.
  points_->Delete(points_->GetBase() + i);
  return 1;
}

int TPoints3DBuf::Capacity() {
  std::lock_guard<std::mutex> g(lock_);
  return points_->GetSize();
}

void TakeMachinePoint() {
  // The sound comes before the position is read. The host's beep has no
  // failure to fall back from.
  if (SoundEcho) MessageBeep(0);
  const TPoint3D p = PosBufGetPosition();
  Points3DBuf.Add(p);
  NewPointFlag = 1;
}

void TakeMachinePointAndNotify() {
  TakeMachinePoint();
  if (ForceInputHook) ForceInputHook();
}

void SetPositionAndTakePoint(float x, float y, float z) {
  // Each call recomputes the machine position from all three user values, so it matches (x, y, z)
  // only after the third.
  PosBufSetUserAxis(0, x);
  PosBufSetUserAxis(1, y);
  PosBufSetUserAxis(2, z);
  TakeMachinePoint();
}

int Points3DBufCount() { return Points3DBuf.Count(); }

int Points3DBufPop(TPoint3D *p) {
  TPoint3D q;
  if (!p || !Points3DBuf.Pop(q)) return 2;
  *p = q;
  return 1;
}

int Points3DBufPop(float *x, float *y, float *z) {
  TPoint3D q;
  // The pointers are tested before Pop, so a call with a null one does not cost a queued point.
  if (!x || !y || !z || !Points3DBuf.Pop(q)) return 2;
  *x = q.x;
  *y = q.y;
  *z = q.z;
  return 1;
}

void CancelLastPoint() {
  const int n = Points3DBuf.Count();
  if (n > 0) Points3DBuf.Delete(n - 1);
}

// Returns the previous value, so one call can both clear the flag and tell whether it was set.
unsigned char SetNewPointFlag(unsigned char b) {
  const unsigned char old = NewPointFlag;
  NewPointFlag = b;
  return old;
}

unsigned char GetNewPointFlag() { return NewPointFlag; }

int SetSoundEcho(int v) {
  const int old = SoundEcho;
  SoundEcho = v;
  return old;
}

int GetSoundEcho() { return SoundEcho; }
