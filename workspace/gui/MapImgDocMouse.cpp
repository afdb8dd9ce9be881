// Mouse input of the measuring controller on the measuring view.
#include "workspace/gui/MapImgDocVCL.h"

bool TMapImgDocVCL::IPoint(int X, int Y) {
  const TPoint2D w = ScreenToWorldHook ? ScreenToWorldHook(X, Y)
                                       : TPoint2D(static_cast<float>(X), static_cast<float>(Y));
  PushPoint2D(w);
  CheckInput(0);
  if (!IsReplaying()) Record({TCode(-1), TCode(X), TCode(Y)});
  return true;
}
