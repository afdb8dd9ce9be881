/*
 * Exercises point arithmetic, per-axis minimum and maximum, length, signed angles and the
 * conversion to spherical coordinates and back. Each test builds its own inputs and shares no
 * state with the others, so their order does not matter. Points are compared axis by axis through
 * one helper with an absolute tolerance; exact comparison is kept for cases where identity or an
 * exact result matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Point3D.h"

namespace {
void ExpectPoint(const TPoint3D &p, float x, float y, float z, float tol = 1e-6f) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}
constexpr float kHalfPi = 1.5707964f;
}  // namespace

TEST(Point, Arithmetic) {
  ExpectPoint(TPoint3D(1, 2, 3) + TPoint3D(1, 1, 1), 2, 3, 4);
  ExpectPoint(TPoint3D(1, 2, 3) - TPoint3D(1, 1, 1), 0, 1, 2);
  ExpectPoint(TPoint3D(1, 2, 3) * 2.0f, 2, 4, 6);
  ExpectPoint(2.0f * TPoint3D(1, 2, 3), 2, 4, 6);
  ExpectPoint(TPoint3D(2, 4, 6) / 2.0f, 1, 2, 3);
  // Dividing by zero gives the zero point, not infinities.
  ExpectPoint(TPoint3D(1, 2, 3) / 0.0f, 0, 0, 0);
  ExpectPoint(TPoint3D::Cross(TPoint3D(1, 0, 0), TPoint3D(0, 1, 0)), 0, 0, 1);
  // Dot keeps double precision.
  const double d = TPoint3D::Dot(TPoint3D(16777216.0f, 0, 0), TPoint3D(1.0f, 0, 0)) + 1.0;
  EXPECT_EQ(d, 16777217.0);
  const mTPoint m = mTPoint(3, 4) + mTPoint(1, -1);
  EXPECT_EQ(m, mTPoint(4, 3));
  EXPECT_EQ(mTPoint(3, 4) - mTPoint(1, 1), mTPoint(2, 3));
}

TEST(Point, MinMaxReturnTheSecondOnATie) {
  int a = 3, b = 3;
  // With equal values the address alone tells which argument came back, so this also requires Max
  // and Min to return references.
  EXPECT_EQ(&Max(a, b), &b);
  EXPECT_EQ(&Min(a, b), &b);
  float x = 1, y = 2;
  EXPECT_EQ(&Max(x, y), &y);
  EXPECT_EQ(&Min(x, y), &x);
  ExpectPoint(Max3D(TPoint3D(1, 5, 2), TPoint3D(3, 4, 2)), 3, 5, 2);
  ExpectPoint(Min3D(TPoint3D(1, 5, 2), TPoint3D(3, 4, 2)), 1, 4, 2);
}

TEST(Point, LengthNormalizeAndEquality) {
  EXPECT_EQ(Length3D(TPoint3D(0, 0, 0)), 0.0f);
  EXPECT_FLOAT_EQ(Length3D(TPoint3D(3, 4, 12)), 13.0f);
  ExpectPoint(Normalize3D(TPoint3D(0, 0, 0)), 0, 0, 0);
  ExpectPoint(Normalize3D(TPoint3D(0, 3, 4)), 0, 0.6f, 0.8f);
  // The tolerance is inclusive: a difference of 0.5 passes with 0.5 and fails with 0.4.
  EXPECT_TRUE(IsEqual3D(TPoint3D(0, 0, 0), TPoint3D(0.5f, 0, 0), 0.5f));
  EXPECT_FALSE(IsEqual3D(TPoint3D(0, 0, 0), TPoint3D(0.5f, 0, 0), 0.4f));
  EXPECT_FALSE(IsEqual3D(TPoint3D(0, 0, 0), TPoint3D(0, 0, 1), 0.5f));
}

// For a = X and b = Y, b cross a is (0, 0, -1), so the angle is negative although the reported
// axis stays +Z.
TEST(Point, Angle3DSignFollowsZOfBCrossA) {
  struct Case {
    TPoint3D a, b;
    float angle;
    TPoint3D axis;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, -kHalfPi, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, kHalfPi, {0, 0, 1}},
      {{2, 0, 0}, {5, 0, 0}, 0.0f, {1, 0, 0}},        // same direction: axis is unit a
      {{0, 3, 0}, {0, -1, 0}, 3.1415927f, {0, 1, 0}}, // opposite
  };
  for (const Case &c : cases) {
    // The 9s make an axis that was never written fail the check.
    TPoint3D axis(9, 9, 9);
    EXPECT_NEAR(Angle3D(c.a, c.b, &axis), c.angle, 1e-6f);
    ExpectPoint(axis, c.axis.x, c.axis.y, c.axis.z);
  }
  EXPECT_NEAR(Angle3DOf(TPoint3D(1, 0, 0), TPoint3D(1, 1, 0)), -0.7853982f, 1e-6f);
}

TEST(Point, SphericalAndBack) {
  // The result holds radius, azimuth and polar angle from +Z. The origin has no direction and gets
  // a polar angle of half pi.
  ExpectPoint(ToSpherical(TPoint3D(0, 0, 0)), 0, 0, kHalfPi);
  ExpectPoint(ToSpherical(TPoint3D(0, 0, 5)), 5, 0, 0);
  // |y| above 0.00001: the azimuth is computed.
  EXPECT_FLOAT_EQ(ToSpherical(TPoint3D(0.00005f, 0.00002f, 1)).y,
                  static_cast<float>(std::atan2(0.00002f, 0.00005f)));
  // Both tiny: azimuth 0.
  EXPECT_EQ(ToSpherical(TPoint3D(0.00005f, 0.000005f, 1)).y, 0.0f);
  // Rounding of r never makes the polar angle NaN.
  const TPoint3D s = ToSpherical(TPoint3D(1e-4f, 0, 1.1f));
  EXPECT_FALSE(std::isnan(s.z));
  const TPoint3D p(1, -2, 3);
  const TPoint3D back = ToCartesian(ToSpherical(p));
  ExpectPoint(back, 1, -2, 3, 1e-5f);
}
