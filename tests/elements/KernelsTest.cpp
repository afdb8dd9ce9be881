// Intersections, line angle and tangents.
#include <cmath>

#include "elements/Kernels.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using KernelsTest = ElementsTest;

// Both ends get the same z, so the lines built here are level. The second point becomes End, which
// sets the direction that LineAngle depends on.
TSLine Line(float x1, float y1, float x2, float y2, float z = 0) {
  return TSLine(TSPoint(x1, y1, z), TSPoint(x2, y2, z));
}

TSCircle Circle(float x, float y, float r, float z = 0) {
  TSCircle c;
  c.Centre = TSPoint(x, y, z);
  c.Radius = r;
  return c;
}

// The point becomes a row of three, not a column. All three values are exact in float, so they can
// be compared without a tolerance.
TEST_F(KernelsTest, PointToMatrix) {
  const TMatrix m = PointToMatrix(TPoint3D(1, -2, 3.5f));
  ASSERT_EQ(m.GetRows(), 1);
  ASSERT_EQ(m.GetCols(), 3);
  EXPECT_EQ(m[0][0], 1.0);
  EXPECT_EQ(m[0][1], -2.0);
  EXPECT_EQ(m[0][2], 3.5);
}

TEST_F(KernelsTest, IntersectLines) {
  // Lines through (1, 2, 0), segments of any length and either direction.
  const TSLine pairs[][2] = {
      {Line(0, 2, 0.5f, 2), Line(1, 5, 1, 7)},
      {Line(-3, -2, -1, 0), Line(3, 0, 2, 1)},
      {Line(1, 2, 11, 2), Line(1, 2, 1, -30)},
  };
  // The segments need not reach the crossing: in the first pair one stops at x = 0.5 and the other
  // starts at y = 5, yet both give (1, 2).
  for (const auto &p : pairs) {
    const TSPoints s = IntersectLines(p[0], p[1]);
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_POINT_NEAR(s.GetItems()[0], 1, 2, 0, 1e-5);
  }
  // Both lines have slope 1 and lie one apart, so the result is an empty list and no message box.
  EXPECT_EQ(IntersectLines(Line(0, 0, 1, 1), Line(0, 1, 5, 6)).GetCount(), 0);
  // Skew lines: the point of line 1 nearest to line 2.
  const TSPoints skew = IntersectLines(Line(0, 0, 1, 0, 0), Line(3, -1, 3, 1, 5));
  ASSERT_EQ(skew.GetCount(), 1);
  EXPECT_POINT_NEAR(skew.GetItems()[0], 3, 0, 0, 1e-5);
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(KernelsTest, IntersectLineCircle) {
  // The point further along the line's direction comes first, and the height 2 comes from the
  // circle, not from the line at z = 0.
  const TSPoints s = IntersectLineCircle(Line(-10, 0, 10, 0), Circle(0, 0, 5, 2));
  ASSERT_EQ(s.GetCount(), 2);
  EXPECT_POINT_NEAR(s.GetItems()[0], 5, 0, 2, 1e-5);
  EXPECT_POINT_NEAR(s.GetItems()[1], -5, 0, 2, 1e-5);
  // A line that just touches the circle, at (0, 5), counts as missing it.
  EXPECT_EQ(IntersectLineCircle(Line(-10, 5, 10, 5), Circle(0, 0, 5)).GetCount(), 0);
  EXPECT_EQ(IntersectLineCircle(Line(-10, 6, 10, 6), Circle(0, 0, 5)).GetCount(), 0);
}

TEST_F(KernelsTest, IntersectCircles) {
  // The chord is halfway, at x = 4, and its half length is sqrt(25 - 16) = 3. The height comes
  // from the first circle.
  const TSPoints s = IntersectCircles(Circle(0, 0, 5, 1), Circle(8, 0, 5, 7));
  ASSERT_EQ(s.GetCount(), 2);
  EXPECT_POINT_NEAR(s.GetItems()[0], 4, 3, 1, 1e-5);
  EXPECT_POINT_NEAR(s.GetItems()[1], 4, -3, 1, 1e-5);
  // Unlike a touching line, touching circles still give two points, which coincide.
  const TSPoints touch = IntersectCircles(Circle(0, 0, 1), Circle(2, 0, 1));
  ASSERT_EQ(touch.GetCount(), 2);
  EXPECT_POINT_NEAR(touch.GetItems()[0], 1, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(touch.GetItems()[1], 1, 0, 0, 1e-6);
  // No points for circles too far apart (3 > 1 + 1), concentric, or one inside the other (1 < 10 -
  // 2).
  EXPECT_EQ(IntersectCircles(Circle(0, 0, 1), Circle(3, 0, 1)).GetCount(), 0);
  EXPECT_EQ(IntersectCircles(Circle(0, 0, 1), Circle(0, 0, 2)).GetCount(), 0);
  EXPECT_EQ(IntersectCircles(Circle(0, 0, 10), Circle(1, 0, 2)).GetCount(), 0);
}

TEST_F(KernelsTest, LineAngleIsSigned) {
  const TSLine x = Line(0, 0, 5, 0);
  // The angle runs from the second line to the first, so swapping the first line's ends flips the
  // sign.
  EXPECT_NEAR(LineAngle(Line(2, -1, 2, 3), x), M_PI / 2, 1e-6);
  EXPECT_NEAR(LineAngle(Line(2, 3, 2, -1), x), -M_PI / 2, 1e-6);
  EXPECT_NEAR(LineAngle(x, x), 0, 1e-6);
  // Opposite directions may come out as +pi or -pi; either is accepted.
  EXPECT_NEAR(std::fabs(LineAngle(Line(5, 0, 0, 0), x)), M_PI, 1e-6);
}

TEST_F(KernelsTest, TangentLines) {
  const TSLines t = TangentLines(TSPoint(5, 0, 0), Circle(0, 0, 3));
  ASSERT_EQ(t.GetCount(), 2);
  for (int k = 0; k < 2; ++k) {
    const TSLine &l = t.GetItems()[k];
    // From distance 5 to radius 3 the tangent is sqrt(25 - 9) = 4 long. It starts on the circle at
    // x = 9 / 5 = 1.8, y = 3 * 4 / 5 = 2.4 on either side, and ends at the given point.
    EXPECT_NEAR(l.XYLength, 4, 1e-5);
    EXPECT_POINT_NEAR(l.End, 5, 0, 0, 0);
    EXPECT_NEAR(l.Start.x, 1.8, 1e-5);
    EXPECT_NEAR(std::fabs(l.Start.y), 2.4, 1e-5);
  }
  EXPECT_NE(t.GetItems()[0].Start.y, t.GetItems()[1].Start.y);
  EXPECT_EQ(TangentLines(TSPoint(1, 1, 0), Circle(0, 0, 3)).GetCount(), 0);
  // A point on the circle itself gives no tangent, just like one inside.
  EXPECT_EQ(TangentLines(TSPoint(3, 0, 0), Circle(0, 0, 3)).GetCount(), 0);
  // A circle above z = 0: the tangents lie at its height, 4 long in space too.
  TSCircle high = Circle(0, 0, 3);
  high.Centre.z = 7;
  const TSLines h = TangentLines(TSPoint(5, 0, 7), high);
  ASSERT_EQ(h.GetCount(), 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_POINT_NEAR(h.GetItems()[k].End, 5, 0, 7, 0);
    EXPECT_NEAR(h.GetItems()[k].Start.z, 7, 0);
    EXPECT_NEAR(h.GetItems()[k].Length, 4, 1e-5);
  }
}

}  // namespace
