// The point queue: every taken measuring point (stage or image) in arrival
// order, first in first out. One instance, Points3DBuf. Taking a machine point
// beeps when enabled, raises the new-point flag and, for the machine side,
// calls ForceInputHook.
#pragma once

#include <memory>
#include <mutex>

#include "foundation/MapArr.h"
#include "foundation/Point3D.h"

class TPoints3DBuf {
public:
  TPoints3DBuf();
  ~TPoints3DBuf();
  TPoints3DBuf(const TPoints3DBuf &) = delete;
  TPoints3DBuf &operator=(const TPoints3DBuf &) = delete;

  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }

  int Count();
  void Add(const TPoint3D &p);
  // 1 and the first point into p when one is queued, else 0 (p untouched).
  int Pop(TPoint3D &p);
  // 1 when 0 <= i < count and point i was removed, else 0.
  int Delete(int i);
  // Room of the array (grows by 100).
  int Capacity();

private:
  std::mutex lock_;
  std::unique_ptr<TPoints3D> points_;
};

extern TPoints3DBuf Points3DBuf;

using TForceInputHook = void (*)();
// Set by the main window to its input check; called after every point of the
// machine side.
extern TForceInputHook ForceInputHook;

// Takes the current user position as a point (beep, queue, new-point flag).
void TakeMachinePoint();
// TakeMachinePoint, then ForceInputHook when one is set.
void TakeMachinePointAndNotify();
// Writes (x, y, z) as user values into the position buffer and takes the
// point; the hook is not called.
void SetPositionAndTakePoint(float x, float y, float z);
int Points3DBufCount();
// 2 when the queue is empty (p untouched), else 1 and the first point.
int Points3DBufPop(TPoint3D *p);
// The same into three floats (written only when a point was taken).
int Points3DBufPop(float *x, float *y, float *z);
// Removes the last queued point, if any.
void CancelLastPoint();
unsigned char SetNewPointFlag(unsigned char b);
unsigned char GetNewPointFlag();
int SetSoundEcho(int v);
int GetSoundEcho();
