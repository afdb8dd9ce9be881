/*
 * Builds 4 x 4 transforms and applies them to points. Points are row vectors multiplied from the
 * left, so translation sits in the last row and in a product A * B the transform A acts first.
 * Preset views are stored as three angles in degrees and turned into a matrix by GetFigKindMatrix.
 */
#include "foundation/Transform.h"

#include <cmath>

namespace {

TMatrix Identity4() {
  TMatrix m(4, 4);
  m.Identity();
  return m;
}

// Degrees about x, y and z, one row per kind; the kind is the row index, so the order matters.
const float kPresets[fgMax][3] = {
    {-90, 0, 0},          {-90, 0, 180},        {-90, 0, 90},          {-90, 0, -90},
    {0, 0, 0},            {180, 0, 180},        {35.26f, -45, 0},      {-35.26f, -45, 0},
    {35.26f, 45, 0},      {-35.26f, 45, 0},     {54.74f, 0, -45},      {-54.74f, 0, -45},
    {54.74f, 0, 45},      {-54.74f, 0, 45},     {26.23f, -29.52f, 0},  {-26.23f, -29.52f, 0},
    {26.23f, 29.52f, 0},  {-26.23f, 29.52f, 0},
};

float DegToRad(float d) {
  return static_cast<float>(double(d) * 3.141592653589793 * (1.0 / 180.0));
}

}  // namespace

TMatrix RotateXMatrix(float a) {
  // A positive angle turns +y towards +z; RotateYMatrix turns +z towards +x and RotateZMatrix +x
  // towards +y.
  TMatrix m = Identity4();
  const double c = std::cos(double(a)), s = std::sin(double(a));
  m[1][1] = c;
  m[1][2] = s;
  m[2][1] = -s;
  m[2][2] = c;
  return m;
}

TMatrix RotateYMatrix(float a) {
  TMatrix m = Identity4();
  const double c = std::cos(double(a)), s = std::sin(double(a));
  m[0][0] = c;
  m[0][2] = -s;
  m[2][0] = s;
  m[2][2] = c;
  return m;
}

TMatrix RotateZMatrix(float a) {
  TMatrix m = Identity4();
  const double c = std::cos(double(a)), s = std::sin(double(a));
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
  return m;
}

TMatrix RotateAxisMatrix(const TPoint3D &axis, float a) {
  // The terms below need a unit vector. For the axis (0, 0, 1) they reduce to RotateZMatrix; a
  // zero axis stays zero and leaves just cos(a) on the first three diagonal places.
  const TPoint3D u = Normalize3D(axis);
  const double x = u.x, y = u.y, z = u.z;
  const double c = std::cos(double(a)), s = std::sin(double(a)), t = 1.0 - c;
  TMatrix m = Identity4();
  m[0][0] = c + x * x * t;
  m[0][1] = x * y * t + z * s;
  m[0][2] = x * z * t - y * s;
  m[1][0] = x * y * t - z * s;
  m[1][1] = c + y * y * t;
  m[1][2] = y * z * t + x * s;
  m[2][0] = x * z * t + y * s;
  m[2][1] = y * z * t - x * s;
  m[2][2] = c + z * z * t;
  return m;
}

TMatrix ScaleMatrix(float sx, float sy, float sz) {
  TMatrix m = Identity4();
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = sz;
  return m;
}

TMatrix TranslateMatrix(float tx, float ty, float tz) {
  TMatrix m = Identity4();
  m[3][0] = tx;
  m[3][1] = ty;
  m[3][2] = tz;
  return m;
}

TPoint3D TransformPoint(const TPoint3D &p, const TMatrix &m) {
  const int rows = m.GetRows(), cols = m.GetCols();
  if (rows == 0 || cols == 0) return TPoint3D(0.0f, 0.0f, 0.0f);
  const double in[4] = {p.x, p.y, p.z, 1.0};
  double out[4] = {0, 0, 0, 0};
  // Smaller matrices work too: with 3 rows there is no translation, and result coordinates without
  // a column stay 0.
  for (int c = 0; c < cols && c < 4; ++c) {
    double sum = 0.0;
    for (int r = 0; r < rows && r < 4; ++r)
      if (r < 3 || rows > 3) sum += in[r] * m[r][c];
    out[c] = sum;
  }
  if (rows >= 4 && cols >= 4) {
    const double w = out[3];
    // Perspective divide: w = 2 halves the coordinates. Where w is almost 0 the undivided values
    // are returned instead.
    if (std::fabs(w) >= 1e-10)
      return TPoint3D(static_cast<float>(out[0] / w), static_cast<float>(out[1] / w),
                      static_cast<float>(out[2] / w));
  }
  return TPoint3D(static_cast<float>(out[0]), static_cast<float>(out[1]),
                  static_cast<float>(out[2]));
}

void TransformPointSelf(TPoint3D &p, const TMatrix &m) { p = TransformPoint(p, m); }

const float *GetFigKindAngles(int kind) {
  // The pointer leads to three floats in the static table; callers must test for null, as
  // GetFigKindMatrix does.
  if (kind < 0 || kind >= fgMax) return nullptr;
  return kPresets[kind];
}

TMatrix GetFigKindMatrix(int kind) {
  const float *a = GetFigKindAngles(kind);
  if (!a) return Identity4();
  // Order matters: x, then y, then z. Kind 1 (-90, 0, 180) takes +z to +y by the x turn, then to
  // -y by the z turn.
  return RotateXMatrix(DegToRad(a[0])) * RotateYMatrix(DegToRad(a[1])) *
         RotateZMatrix(DegToRad(a[2]));
}
