/*
 * Vector arithmetic, comparison, lengths, signed angles and conversion between Cartesian and
 * spherical coordinates. The functions keep no state and answer degenerate input, such as a zero
 * divisor or a zero-length vector, with fixed values. Length3D and Normalize3D both rest on
 * SquareSum, Angle3D works on normalised copies, and ToCartesian reverses ToSpherical up to
 * rounding.
 */
#include "foundation/Point3D.h"

#include <cmath>

namespace {
TPoint3D Make(double x, double y, double z) {
  return TPoint3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
}  // namespace

TPoint3D TPoint3D::Cross(const TPoint3D &a, const TPoint3D &b) {
  return Make(double(a.y) * b.z - double(a.z) * b.y, double(a.z) * b.x - double(a.x) * b.z,
              double(a.x) * b.y - double(a.y) * b.x);
}

double TPoint3D::Dot(const TPoint3D &a, const TPoint3D &b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

TPoint3D operator+(const TPoint3D &a, const TPoint3D &b) {
  return Make(double(a.x) + b.x, double(a.y) + b.y, double(a.z) + b.z);
}
TPoint3D operator-(const TPoint3D &a, const TPoint3D &b) {
  return Make(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}
TPoint3D operator*(const TPoint3D &p, float f) {
  return Make(double(p.x) * f, double(p.y) * f, double(p.z) * f);
}
TPoint3D operator*(float f, const TPoint3D &p) { return p * f; }
TPoint3D operator/(const TPoint3D &p, float f) {
  if (f == 0.0f) return TPoint3D(0.0f, 0.0f, 0.0f);
  return Make(double(p.x) / f, double(p.y) / f, double(p.z) / f);
}

bool IsEqual3D(const TPoint3D &a, const TPoint3D &b, float tolerance) {
  // A difference exactly equal to the tolerance still counts as equal.
  if (std::fabs(double(a.x) - b.x) > tolerance) return false;
  if (std::fabs(double(a.y) - b.y) > tolerance) return false;
  return std::fabs(double(a.z) - b.z) <= tolerance;
}

// The sum is rounded to float, so very short vectors count as zero: (1e-23, 0, 0) gives 1e-46,
// which rounds to 0.
static float SquareSum(const TPoint3D &v) {
  return static_cast<float>(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

float Length3D(const TPoint3D &v) {
  const float s = SquareSum(v);
  if (s <= 0.0f) return 0.0f;
  return static_cast<float>(std::sqrt(double(s)));
}

TPoint3D Normalize3D(const TPoint3D &v) {
  const float s = SquareSum(v);
  if (s <= 0.0f) return TPoint3D(0.0f, 0.0f, 0.0f);
  const float len = static_cast<float>(std::sqrt(double(s)));
  return Make(double(v.x) / len, double(v.y) / len, double(v.z) / len);
}

float Angle3D(TPoint3D a, TPoint3D b, TPoint3D *axis) {
  a = Normalize3D(a);
  b = Normalize3D(b);
  const float d = static_cast<float>(TPoint3D::Dot(a, b));
  // Set ahead of the early returns: parallel and opposite vectors have no usable cross product to
  // take an axis from.
  if (axis) *axis = a;
  // Rounding can carry the dot product of unit vectors past 1, where acos has no result. A zero
  // vector gives d = 0, hence a quarter turn with a zero axis.
  if (d >= 1.0f) return 0.0f;
  if (d <= -1.0f) return 3.1415927f;
  const float angle = static_cast<float>(std::acos(double(d)));
  const TPoint3D n = Normalize3D(TPoint3D::Cross(b, a));
  // Angle and axis change sign together, so the pair describes the same rotation. From (1, 0, 0)
  // to (0, 1, 0), n is (0, 0, -1): the axis becomes (0, 0, 1) and the angle -pi/2. With n.z = 0
  // the angle stays positive.
  if (n.z >= 0.0f) {
    if (axis) *axis = n;
    return angle;
  }
  if (axis) *axis = TPoint3D(-n.x, -n.y, -n.z);
  return -angle;
}

float Angle3DOf(const TPoint3D &a, const TPoint3D &b) { return Angle3D(a, b, nullptr); }

TPoint3D ToSpherical(const TPoint3D &v) {
  const float r = Length3D(v);
  // The zero vector gets a polar angle of pi/2, not 0.
  if (r <= 0.0f) return TPoint3D(0.0f, 0.0f, 1.5707964f);
  double azimuth = 0.0;
  // Close to the z axis the azimuth is fixed at 0, as tiny x and y would make it jump: (-0.00005,
  // 0, 5) gives 0, not pi.
  if (!(std::fabs(v.x) <= 0.0001f && std::fabs(v.y) <= 0.00001f))
    azimuth = std::atan2(double(v.y), double(v.x));
  // r was rounded to float, so |z / r| can exceed 1 by a rounding step.
  double c = double(v.z) / r;
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return Make(r, azimuth, std::acos(c));
}

TPoint3D ToCartesian(const TPoint3D &s) {
  const double r = s.x, az = s.y, pol = s.z;
  return Make(r * std::sin(pol) * std::cos(az), r * std::sin(pol) * std::sin(az),
              r * std::cos(pol));
}

// Works per axis, so the result may be neither argument: (1, 5, 0) and (3, 2, 0) give (3, 5, 0).
TPoint3D Max3D(const TPoint3D &a, const TPoint3D &b) {
  return TPoint3D(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
TPoint3D Min3D(const TPoint3D &a, const TPoint3D &b) {
  return TPoint3D(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
