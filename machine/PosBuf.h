// The position buffer: the current stage position as machine values (scale
// readings after compensation and axis sign) and as user values (carried into
// the part coordinate system), the part transform, the three axis signs and
// the scale compensation table. One instance, PosBuf.
#pragma once

#include <mutex>

#include "foundation/Matrix.h"
#include "foundation/Point3D.h"

class TPosBuf {
public:
  TPosBuf();
  ~TPosBuf();
  TPosBuf(const TPosBuf &) = delete;
  TPosBuf &operator=(const TPosBuf &) = delete;

  float GetAxis(int axis);
  TPoint3D GetMachinePos();
  TPoint3D GetUserPos();
  TMatrix GetMatrix();
  // transform = M, inverse = 1 / M (a failed inversion shows its notice and
  // leaves the inverse a copy of M). The user values are not recomputed.
  void SetMatrix(const TMatrix &m);
  void SetMachineAxis(int axis, float v);
  void SetUserAxis(int axis, float v);
  // Sets the machine values and recomputes the user values, under one lock.
  void SetMachinePos(const TPoint3D &p);

  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }

private:
  float machine_[3] = {0, 0, 0};
  float user_[3] = {0, 0, 0};
  TPoint3D machineWork_{0, 0, 0};
  TPoint3D userWork_{0, 0, 0};
  TMatrix transform_;
  TMatrix inverse_;
  std::mutex lock_;
};

extern TPosBuf PosBuf;

// Signs multiplied into every stored machine value (X, Y, Z); used unchanged,
// so 0 zeroes an axis and 2 doubles it.
extern int AxisSign[3];

// The compensation table in force: row 0 X, row 1 Y, row 2 Z, breakpoints
// ascending along a row; empty when none is in force.
extern TMatrix LookupOldM;
extern TMatrix LookupNewM;
extern TMatrix LookupOldDiff;
extern TMatrix LookupNewDiff;
using TLookupCompensate = double (*)(int axis, double v);
extern TLookupCompensate LookupCompensate;

// Axis 0 = X, 1 = Y, 2 = Z.
float PosBufGetAxis(int axis);
// The reading pipeline: compensation, then sign, then the part transform.
void PosBufStoreAxis(int axis, float v);
// Sign only, no compensation.
void PosBufSetMachineAxis(int axis, float v);
// No sign, no compensation.
void PosBufSetUserAxis(int axis, float v);
TPoint3D PosBufGetPosition();
TPoint3D PosBufGetMachinePosition();
TMatrix PosBufGetMatrix();
// Installs a part transform; the user values follow from the machine values
// as they stand.
void PosBufSetMatrix(const TMatrix &m);
void PosBufSetAxisSign(const int signs[3]);
void PosBufGetAxisSign(int signs[3]);
// Copies of the table in force (two empty matrices when none is).
void PosBufGetLookupTable(TMatrix &measured, TMatrix &standard);
// Installs the table, or clears it when measured has fewer than 2 columns or
// the two shapes differ.
void PosBufSetLookupTable(const TMatrix &measured, const TMatrix &standard);
bool PosBufHasLookupTable();
// Compensation of one raw reading; outside the table a reading passes.
double LookupCompensateAxis(int axis, double v);
