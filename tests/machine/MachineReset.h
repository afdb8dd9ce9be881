// Puts the machine module's globals back to their start values between tests.
#pragma once

#include "foundation/Matrix.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"

inline void ResetPositionAndQueue() {
  TMatrix id(4, 4);
  id.Identity();
  PosBuf.SetMatrix(id);
  PosBuf.SetMachinePos(TPoint3D(0, 0, 0));
  const int ones[3] = {1, 1, 1};
  PosBufSetAxisSign(ones);
  PosBufSetLookupTable(TMatrix(), TMatrix());
  TPoint3D p;
  while (Points3DBufPop(&p) == 1) {
  }
  ForceInputHook = nullptr;
  SetNewPointFlag(0);
  SetSoundEcho(1);
}
