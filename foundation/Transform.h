// 4x4 homogeneous transforms on row vectors: a point [x y z 1] maps to
// [x y z 1] x M, the translation in the last row; A x B applies A first.
#pragma once

#include "foundation/Matrix.h"
#include "foundation/Point3D.h"

enum KindFig3D {
  Front, Rear, Left, Right, Top, Bottom,
  YXEqualA, YXEqualB, YXEqualC, YXEqualD,
  ZXEqualA, ZXEqualB, ZXEqualC, ZXEqualD,
  Equal2A, Equal2B, Equal2C, Equal2D,
  fgMax
};

TMatrix RotateXMatrix(float a);
TMatrix RotateYMatrix(float a);
TMatrix RotateZMatrix(float a);
// Rotation by a about the axis through the origin (normalised first).
TMatrix RotateAxisMatrix(const TPoint3D &axis, float a);
TMatrix ScaleMatrix(float sx, float sy, float sz);
TMatrix TranslateMatrix(float tx, float ty, float tz);

TPoint3D TransformPoint(const TPoint3D &p, const TMatrix &m);
void TransformPointSelf(TPoint3D &p, const TMatrix &m);

// The rotation of a view preset; a kind without a preset gives the identity.
TMatrix GetFigKindMatrix(int kind);
// The preset angles (degrees about X, Y, Z) of a kind 0 .. 17.
const float *GetFigKindAngles(int kind);
