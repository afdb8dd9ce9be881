/*
 * Keeps the stage position in two forms that follow each other through a matrix and its inverse. A
 * reading enters at PosBufStoreAxis, is compensated from the lookup table, multiplied by its axis
 * sign and stored as a machine value, from which the user values are computed. Setting a user
 * value runs the other way, through the inverse. The position and matrices are guarded by the
 * buffer's lock; the signs and the lookup tables are globals outside it.
 */
#include "machine/PosBuf.h"

#include <cmath>

#include "foundation/Transform.h"

namespace {
TMatrix Identity4() {
  TMatrix m(4, 4);
  m.Identity();
  return m;
}
}  // namespace

TPosBuf PosBuf;
int AxisSign[3] = {1, 1, 1};
TMatrix LookupOldM;
TMatrix LookupNewM;
TMatrix LookupOldDiff;
TMatrix LookupNewDiff;
TLookupCompensate LookupCompensate = nullptr;

TPosBuf::TPosBuf() : transform_(Identity4()), inverse_(Identity4()) {}

TPosBuf::~TPosBuf() = default;

float TPosBuf::GetAxis(int axis) {
  std::lock_guard<std::mutex> g(lock_);
  return machine_[axis];
}

TPoint3D TPosBuf::GetMachinePos() {
  std::lock_guard<std::mutex> g(lock_);
  return TPoint3D(machine_[0], machine_[1], machine_[2]);
}

TPoint3D TPosBuf::GetUserPos() {
  std::lock_guard<std::mutex> g(lock_);
  return TPoint3D(user_[0], user_[1], user_[2]);
}

TMatrix TPosBuf::GetMatrix() {
  std::lock_guard<std::mutex> g(lock_);
  return transform_;
}

void TPosBuf::SetMatrix(const TMatrix &m) {
  // Inverted before the lock is taken: a failed inversion shows a box.
  TMatrix inv = m.Inv();
  std::lock_guard<std::mutex> g(lock_);
  transform_ = m;
  inverse_.Swap(inv);
}

void TPosBuf::SetMachineAxis(int axis, float v) {
  std::lock_guard<std::mutex> g(lock_);
  machine_[axis] = v;
  // All three user values are recomputed, because under a rotated transform one machine axis can
  // move several user axes.
  userWork_ = TransformPoint(TPoint3D(machine_[0], machine_[1], machine_[2]), transform_);
  user_[0] = userWork_.x;
  user_[1] = userWork_.y;
  user_[2] = userWork_.z;
}

void TPosBuf::SetMachinePos(const TPoint3D &p) {
  std::lock_guard<std::mutex> g(lock_);
  machine_[0] = p.x;
  machine_[1] = p.y;
  machine_[2] = p.z;
  userWork_ = TransformPoint(p, transform_);
  user_[0] = userWork_.x;
  user_[1] = userWork_.y;
  user_[2] = userWork_.z;
}

void TPosBuf::SetUserAxis(int axis, float v) {
  std::lock_guard<std::mutex> g(lock_);
  user_[axis] = v;
  // The machine values are carried back through inverse_, so both forms agree only if the
  // installed matrix could be inverted.
  machineWork_ = TransformPoint(TPoint3D(user_[0], user_[1], user_[2]), inverse_);
  machine_[0] = machineWork_.x;
  machine_[1] = machineWork_.y;
  machine_[2] = machineWork_.z;
}

float PosBufGetAxis(int axis) { return PosBuf.GetAxis(axis); }

void PosBufStoreAxis(int axis, float v) {
  if (LookupCompensate) v = static_cast<float>(LookupCompensate(axis, v));
  PosBufSetMachineAxis(axis, v);
}

void PosBufSetMachineAxis(int axis, float v) {
  // The axis indexes the arrays unchecked and must be 0 to 2. With a sign of -1, a reading of 12.5
  // is stored as -12.5.
  PosBuf.SetMachineAxis(axis, static_cast<float>(static_cast<double>(AxisSign[axis]) * v));
}

void PosBufSetUserAxis(int axis, float v) { PosBuf.SetUserAxis(axis, v); }

TPoint3D PosBufGetPosition() { return PosBuf.GetUserPos(); }

TPoint3D PosBufGetMachinePosition() { return PosBuf.GetMachinePos(); }

TMatrix PosBufGetMatrix() { return PosBuf.GetMatrix(); }

void PosBufSetMatrix(const TMatrix &m) {
  PosBuf.SetMatrix(m);
  // Writing the machine position back to itself recomputes the user values, which SetMatrix alone
  // leaves on the old transform.
  PosBuf.SetMachinePos(PosBuf.GetMachinePos());
}

// Values already stored keep their old sign until the axis is stored again.
void PosBufSetAxisSign(const int signs[3]) {
  for (int i = 0; i < 3; ++i) AxisSign[i] = signs[i];
}

void PosBufGetAxisSign(int signs[3]) {
  for (int i = 0; i < 3; ++i) signs[i] = AxisSign[i];
}

void PosBufGetLookupTable(TMatrix &measured, TMatrix &standard) {
  measured = LookupOldM;
  standard = LookupNewM;
}

bool PosBufHasLookupTable() { return LookupCompensate != nullptr; }

void PosBufSetLookupTable(const TMatrix &measured, const TMatrix &standard) {
  // Compensation is switched off before the matrices are emptied and comes back only at the end,
  // so a rejected table leaves readings uncorrected.
  LookupCompensate = nullptr;
  LookupOldM.FreeMap();
  LookupNewM.FreeMap();
  LookupOldDiff.FreeMap();
  LookupNewDiff.FreeMap();
  if (measured.IsEmpty() || measured.GetCols() < 2) return;
  if (standard.GetRows() != measured.GetRows() || standard.GetCols() != measured.GetCols())
    return;
  LookupOldM = measured;
  LookupNewM = standard;
  const int rows = measured.GetRows(), cols = measured.GetCols();
  LookupOldDiff = TMatrix(rows, cols);
  LookupNewDiff = TMatrix(rows, cols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      LookupOldDiff(r, c) = LookupOldM(r, c + 1) - LookupOldM(r, c);
      LookupNewDiff(r, c) = LookupNewM(r, c + 1) - LookupNewM(r, c);
    }
    // The last breakpoint has no successor, so its step is set to 0 to leave no entry unfilled.
    LookupOldDiff(r, cols - 1) = 0;
    LookupNewDiff(r, cols - 1) = 0;
  }
  LookupCompensate = LookupCompensateAxis;
}

// Interpolates linearly between breakpoints. With measured 0, 10, 20 and standard 0, 10.2, 20.4, a
// reading of 15 stops at i = 1 and gives 10.2 + 10.2 * (5 / 10) = 15.3, while 25 lies outside and
// comes back as 25.
double LookupCompensateAxis(int axis, double v) {
  if (LookupOldM.IsEmpty() || axis < 0 || axis >= LookupOldM.GetRows()) return v;
  const int n = LookupOldM.GetCols();
  const double *o = LookupOldM[axis];
  const double *nv = LookupNewM[axis];
  if (v < o[0] || v > o[n - 1]) return v;
  // Starts at the last interval, not the last breakpoint. A reading equal to the last breakpoint
  // gets a ratio of 1 there and so still yields the last standard value.
  int i = n - 2;
  for (; i >= 0; --i) {
    if (o[i] == v) return nv[i];
    if (o[i] < v) break;
  }
  if (i < 0) i = 0;
  const double step = LookupOldDiff(axis, i);
  // A zero step (repeated breakpoints) gives the standard value of the step.
  if (step == 0) return nv[i];
  return nv[i] + LookupNewDiff(axis, i) * ((v - o[i]) / step);
}
