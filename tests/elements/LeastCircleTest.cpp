// The regression circle.
#include <cmath>

#include "elements/LeastCircle.h"
#include "elements/Sphere.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using LeastCircleTest = ElementsTest;

// Text of the box shown when no circle can be fitted; it is compared whole, line break included.
const char kNoCircle[] = "資料有誤 !!!\n無法找出此圓 !!!";

bool IsIdentity(const TMatrix &m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(m[r][c] - (r == c ? 1.0 : 0.0)) > 1e-9) return false;
  return true;
}

// n points on a circle of radius r about c, in the plane through c whose
// normal is n (unit).
void QueueCircle(int n, TPoint3D c, double r, TPoint3D normal) {
  // The normal is scaled here, so callers may pass one of any nonzero length, such as (0.2, 0, 1).
  normal = Normalize3D(normal);
  // The helper axis must not be parallel to the normal, or the cross product vanishes. For (0, 0,
  // 1) the X axis is taken instead of Z.
  TPoint3D u = std::fabs(normal.z) < 0.9f ? TPoint3D::Cross(normal, TPoint3D(0, 0, 1))
                                          : TPoint3D::Cross(normal, TPoint3D(1, 0, 0));
  u = Normalize3D(u);
  // u and v are perpendicular unit vectors in the plane, so cos(t) u + sin(t) v traces a true
  // circle at any tilt.
  const TPoint3D v = TPoint3D::Cross(normal, u);
  for (int k = 0; k < n; ++k) {
    const double t = 2 * M_PI * k / n;
    ElementsTest::Queue(float(c.x + r * (std::cos(t) * u.x + std::sin(t) * v.x)),
                        float(c.y + r * (std::cos(t) * u.y + std::sin(t) * v.y)),
                        float(c.z + r * (std::cos(t) * u.z + std::sin(t) * v.z)));
  }
}

TEST_F(LeastCircleTest, ThreePointsInXY) {
  // The three points are each 5 away from (10, 20). A level circle needs no turning at any height,
  // so the plane matrix stays the identity at z = 7 too.
  for (float z : {0.0f, 7.0f}) {
    Queue(10, 25, z);
    Queue(15, 20, z);
    Queue(5, 20, z);
    TSLeastCircle c(3);
    ASSERT_EQ(c.Measure(), 1);
    EXPECT_POINT_NEAR(c.Centre, 10, 20, z, 1e-5);
    EXPECT_NEAR(c.Radius, 5, 1e-5);
    EXPECT_NEAR(c.MaxRadius, 5, 1e-5);
    EXPECT_NEAR(c.MinRadius, 5, 1e-5);
    EXPECT_POINT_NEAR(c.Normal, 0, 0, 1, 0);
    EXPECT_TRUE(IsIdentity(c.PlaneMatrix));
  }
  EXPECT_EQ(ErrorBoxes(), 0);
}

// All points have x = 3, so in XY they would collapse onto a line. The circle can be fitted only
// after its plane is turned level, and the centre must then come back to (3, 0, 5).
TEST_F(LeastCircleTest, VerticalPlaneIsTurnedAndBack) {
  Queue(3, 0, 0);
  Queue(3, 5, 5);
  Queue(3, 0, 10);
  Queue(3, -5, 5);
  TSLeastCircle c(4);
  ASSERT_EQ(c.Measure(), 1);
  EXPECT_POINT_NEAR(c.Normal, 1, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(c.Centre, 3, 0, 5, 1e-5);
  EXPECT_NEAR(c.Radius, 5, 1e-5);
  EXPECT_NEAR(c.MaxRadius - c.MinRadius, 0, 1e-5);
  // The plane matrix turns +Z onto the normal.
  EXPECT_POINT_NEAR(TransformPoint(TPoint3D(0, 0, 1), c.PlaneMatrix), 1, 0, 0, 1e-6);
  EXPECT_EQ(host.Notices(), 0);
}

TEST_F(LeastCircleTest, TiltedCircleRoundnessIsMeasuredInItsPlane) {
  // A perfect circle of radius 10 tilted by 30 degrees.
  const TPoint3D n(0, std::sin(M_PI / 6), std::cos(M_PI / 6));
  QueueCircle(12, TPoint3D(40, -20, 5), 10, n);
  TSLeastCircle c(12);
  ASSERT_EQ(c.Measure(), 1);
  EXPECT_POINT_NEAR(c.Centre, 40, -20, 5, 1e-4);
  EXPECT_NEAR(c.Radius, 10, 1e-4);
  EXPECT_NEAR(c.MaxRadius, 10, 1e-4);
  EXPECT_NEAR(c.MinRadius, 10, 1e-4);
  // Value 9 is the roundness. Seen from above, this circle is an ellipse with half axes 10 and
  // 8.66, so a roundness taken in XY would be far from 0.
  EXPECT_NEAR(c.GetValue(9), 0, 1e-4);
  // The normal may point to either side of the plane, hence the absolute value.
  EXPECT_NEAR(std::fabs(TPoint3D::Dot(c.Normal, n)), 1, 1e-6);
}

TEST_F(LeastCircleTest, CircleOnAPlaneTiltedAboutOneAxis) {
  // z = 0.1 x + 5: a plane through the corner of the points' box.
  for (int k = 0; k < 12; ++k) {
    const double t = 2 * M_PI * k / 12;
    const double x = 50 + 5 * std::cos(t), y = 30 + 5 * std::sin(t);
    Queue(float(x), float(y), float(0.1 * x + 5));
  }
  TSLeastCircle c(12);
  ASSERT_EQ(c.Measure(), 1);
  EXPECT_EQ(ErrorBoxes(), 0);
  // The centre height follows from the plane: 0.1 * 50 + 5 = 10.
  EXPECT_POINT_NEAR(c.Centre, 50, 30, 10, 1e-4);
  // The points lie on an ellipse in XY; in their plane they are a circle of
  // radius 5 stretched along x by sqrt(1.01).
  EXPECT_NEAR(c.MinRadius, 5, 1e-3);
  // The point at x = 55 is 5 along x and 0.5 up from the centre, sqrt(25.25) = 5.025 away; the one
  // at y = 35 is exactly 5 away.
  EXPECT_NEAR(c.MaxRadius, 5 * std::sqrt(1.01), 1e-3);
}

TEST_F(LeastCircleTest, FitFailureAndShortQueue) {
  Queue(4, 0, 2);
  Queue(4, 5, 2);
  Queue(4, 9, 2);
  TSLeastCircle c(3);
  // The points share x = 4, so they lie on one line: the result is 2 and a box appears.
  EXPECT_EQ(c.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].caption, "錯誤");
  EXPECT_EQ(host.boxes[0].text, kNoCircle);

  // Four points for a circle of five also give 2, but without a box, and the points read stay in
  // the element. The count of 4 shows that the failed measurement above left nothing in the queue.
  for (int k = 0; k < 4; ++k) Queue(float(k), float(k * k), 0);
  TSLeastCircle d(5);
  EXPECT_EQ(d.Measure(), 2);
  EXPECT_EQ(d.Points.GetCount(), 4);
  EXPECT_EQ(ErrorBoxes(), 1);
}

TEST_F(LeastCircleTest, RadiusRangeIgnoresHeightInXYCircles) {
  TSLeastCircle c(3);
  c.Centre = TSPoint(0, 0, 0);
  c.Points.Add(TSPoint(3, 4, 0));
  // Right above the first point: with its height counted the distance would be sqrt(106) = 10.3
  // instead of 5.
  c.Points.Add(TSPoint(3, 4, 9));
  c.Points.Add(TSPoint(1, 0, 0));
  c.CountRadiusRange();
  EXPECT_FLOAT_EQ(c.MaxRadius, 5);
  EXPECT_FLOAT_EQ(c.MinRadius, 1);
  // Without points the range keeps its starting values, with the maximum below the minimum.
  TSLeastCircle empty(3);
  empty.CountRadiusRange();
  EXPECT_EQ(empty.MaxRadius, -1e20f);
  EXPECT_EQ(empty.MinRadius, 1e20f);
}

TEST_F(LeastCircleTest, RecordBytes) {
  Queue(10, 25, 0);
  Queue(15, 20, 0);
  Queue(5, 20, 0);
  TSLeastCircle c(3);
  ASSERT_EQ(c.Measure(), 1);
  c.Centre.x = 10;  // exact values for the record built by hand
  c.Centre.y = 20;
  c.Radius = 5;
  // A record holds the centre, the radius as a float, a 16-bit point count and then the points.
  EXPECT_EQ(SaveBytes(c), PointRecord(unMM, 1, 10, 20, 0) + F32(5) + I16(3) +
                              PointRecord(unMM, 1, 10, 25, 0) + PointRecord(unMM, 1, 15, 20, 0) +
                              PointRecord(unMM, 1, 5, 20, 0));
  TSLeastCircle e(8);
  for (int k = 0; k < 8; ++k) Queue(float(std::cos(k * M_PI / 4)), float(std::sin(k * M_PI / 4)), 0);
  ASSERT_EQ(e.Measure(), 1);
  // 16 bytes of centre, 4 of radius, 2 of count and 8 * 16 of points make 150.
  EXPECT_EQ(SaveBytes(e).size(), 150u);
}

TEST_F(LeastCircleTest, LoadRefitsAndKeepsTheFileUnit) {
  // Saved in mm with a wrong stored centre; opened while the default is inch.
  SetDefaultUnit(unINCH);
  const std::string record = PointRecord(unMM, 1, 0, 0, 0) + F32(1) + I16(3) +
                             PointRecord(unMM, 1, 10, 25, 0) + PointRecord(unMM, 1, 15, 20, 0) +
                             PointRecord(unMM, 1, 5, 20, 0);
  TSLeastCircle c(3);
  // The stored centre (0, 0) and radius 1 are replaced by a fit to the stored points, and the unit
  // in the record wins over the default.
  ASSERT_EQ(LoadBytes(c, record), 1);
  EXPECT_EQ(c.LengthUnit, unMM);
  EXPECT_POINT_NEAR(c.Centre, 10, 20, 0, 1e-5);
  EXPECT_NEAR(c.Radius, 5, 1e-5);
  EXPECT_NEAR(c.MaxRadius, 5, 1e-5);
  EXPECT_EQ(c.PointCount, 3);
  // The conversion has to reach the radius range and the points as well as the centre and radius,
  // or they would disagree: 5 mm becomes 0.197 inch everywhere.
  c.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(c.Radius, 5 / 25.4, 1e-6);
  EXPECT_NEAR(c.MaxRadius, 5 / 25.4, 1e-6);
  EXPECT_NEAR(c.Points.GetItems()[0].y, 25 / 25.4, 1e-6);
  EXPECT_EQ(ErrorBoxes(), 0);

  // A record whose points cannot make a circle keeps what was read.
  TSLeastCircle d(3);
  // Two points cannot be refitted. Loading still returns 1, after one box, and leaves the stored
  // centre and radius in place.
  ASSERT_EQ(LoadBytes(d, PointRecord(unMM, 1, 1, 2, 3) + F32(4) + I16(2) +
                             PointRecord(unMM, 1, 0, 0, 0) + PointRecord(unMM, 1, 1, 1, 0)),
            1);
  EXPECT_EQ(ErrorBoxes(), 1);
  EXPECT_POINT_NEAR(d.Centre, 1, 2, 3, 0);
  EXPECT_EQ(d.Radius, 4);
}

TEST_F(LeastCircleTest, ShortOrDamagedRecordsFail) {
  const std::string good = PointRecord(unMM, 1, 0, 0, 0) + F32(1) + I16(3) +
                           PointRecord(unMM, 1, 10, 25, 0) + PointRecord(unMM, 1, 15, 20, 0) +
                           PointRecord(unMM, 1, 5, 20, 0);
  // In the good record the count is at bytes 20 and 21 and the points start at 22. The cases are a
  // cut last point, a cut count, a negative count, a count of 4 with three points, and 12 in the
  // first two bytes of the first point.
  const std::string cases[] = {
      good.substr(0, good.size() - 4),
      good.substr(0, 21),
      good.substr(0, 20) + I16(-1),
      good.substr(0, 20) + I16(4) + good.substr(22),
      good.substr(0, 22) + I16(12) + good.substr(24),
  };
  for (const std::string &bad : cases) {
    TSLeastCircle c(3);
    // A failed load must not leave a half-read element: this radius has to survive and no points
    // may be added.
    c.Radius = 9;
    EXPECT_EQ(LoadBytes(c, bad), 0);
    EXPECT_EQ(c.Radius, 9);
    EXPECT_EQ(c.Points.GetCount(), 0);
  }
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(LeastCircleTest, PastReadFindPartAndBox) {
  TSLeastCircle c(4);
  for (int k = 0; k < 4; ++k) Queue(float(2 * std::cos(k * M_PI / 2)), float(2 * std::sin(k * M_PI / 2)), 0);
  ASSERT_EQ(c.Measure(), 1);
  // The fit may be off by float rounding, and the centre is compared below with tolerance 0.
  c.Centre.SetPos(TPoint3D(0, 0, 0));
  c.Radius = 2;
  // Part 0 is the whole circle: it returns 0 yet queues three points, enough to define the circle
  // again.
  EXPECT_EQ(c.PastRead(0), 0);
  auto q = TakeQueued();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_POINT_NEAR(q[0], 2, 0, 0, 0);
  EXPECT_POINT_NEAR(q[1], 0, 2, 0, 0);
  EXPECT_POINT_NEAR(q[2], -2, 0, 0, 0);
  EXPECT_EQ(c.PastRead(1), 1);
  EXPECT_EQ(c.PastRead(3), 1);
  // There are five parts, so 6 is out of range: it returns 0 and adds nothing to the queue.
  EXPECT_EQ(c.PastRead(6), 0);
  q = TakeQueued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_POINT_NEAR(q[0], 0, 0, 0, 0);
  // Part 3 is the second measured point, whose x was computed as 2 cos(pi / 2), about 1.2e-16 and
  // not quite 0.
  EXPECT_POINT_NEAR(q[1], 0, 2, 0, 1e-6);
  EXPECT_EQ(c.GetPartCount(), 5);
  // Parts are recognised by address: the centre is 1, the points follow from 2, and the circle
  // itself gives 0.
  EXPECT_EQ(c.FindPart(&c.Centre), 1);
  EXPECT_EQ(c.FindPart(&c.Points.GetItems()[0]), 2);
  EXPECT_EQ(c.FindPart(&c.Points.GetItems()[3]), 5);
  EXPECT_EQ(c.FindPart(&c), 0);

  TSLeastCircle three(3);
  Queue(1, 0, 0);
  Queue(0, 1, 0);
  Queue(-1, 0, 0);
  ASSERT_EQ(three.Measure(), 1);
  three.PastRead(0);
  q = TakeQueued();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_POINT_NEAR(q[1], 0, 1, 0, 0);

  // Radius 1 about the origin with the points on it: the box reaches z = 1.
  EXPECT_POINT_NEAR(three.GetMax(), 1, 1, 1, 1e-5);
  EXPECT_POINT_NEAR(three.GetMin(), -1, -1, -1, 1e-5);
}

TEST_F(LeastCircleTest, ValuesTransformUnitAndClone) {
  Queue(10, 25, 0);
  Queue(15, 20, 0);
  Queue(5, 20, 0);
  TSLeastCircle c(3);
  ASSERT_EQ(c.Measure(), 1);
  EXPECT_EQ(c.GetValueCount(), 10);
  EXPECT_STREQ(c.GetValueText(6), "點數 3");
  EXPECT_STREQ(c.GetValueText(7), "大半徑 5.000");
  EXPECT_STREQ(c.GetValueText(9), "真圓度 0.000");
  c.Nominal = 10;
  c.UpperLimit = 10.1f;
  c.LowerLimit = 9.9f;
  EXPECT_STREQ(c.GetValueText(5), "面積 78.540");
  // The limits 9.9 to 10.1 take in the diameter 10, but neither the radius 5 nor the roundness 0
  // that this text shows.
  EXPECT_STREQ(c.GetValueText(9), "真圓度 0.000合格");
  // Valid indexes run from 0 to 9; the next one gives a null pointer.
  EXPECT_EQ(c.GetValueText(10), nullptr);

  c.Transform(TranslateMatrix(1, 0, 0));
  EXPECT_POINT_NEAR(c.Centre, 11, 20, 0, 1e-4);
  // The measured points move along with the centre, here from x = 5 to 6.
  EXPECT_POINT_NEAR(c.Points.GetItems()[2], 6, 20, 0, 1e-5);
  c.SetLengthUnit(unUM, 1);
  EXPECT_NEAR(c.Radius, 5000, 1e-2);
  EXPECT_NEAR(c.MinRadius, 5000, 1e-1);
  EXPECT_EQ(c.Points.GetItems()[0].LengthUnit, unUM);

  // The caller owns the copy and has to delete it.
  TSolid *k = c.Clone();
  auto *lc = dynamic_cast<TSLeastCircle *>(k);
  ASSERT_NE(lc, nullptr);
  EXPECT_EQ(lc->GetType(), 5);
  EXPECT_EQ(lc->Points.GetCount(), 3);
  EXPECT_EQ(lc->Nominal, 10.0f);
  EXPECT_EQ(lc->MaxRadius, c.MaxRadius);
  EXPECT_EQ(lc->LengthUnit, unUM);
  delete k;
  // The sphere's copy is a regression circle.
  TSSphere s(4);
  TSolid *sk = s.Clone();
  EXPECT_EQ(sk->GetType(), 5);
  delete sk;
  MinInputNoCircle = 7;
  // The input count follows the global MinInputNoCircle, not the 3 given to the constructor.
  EXPECT_EQ(c.GetInputCount(), 7);
  // Arrays of regression circles (the circle constructions keep them).
  TSLeastCircles list(2, 0, 2, 0);
  list.Add(c);
  list.Add(c);
  list.Add(TSLeastCircle());
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetItems()[1].Points.GetCount(), 3);
  EXPECT_EQ(list.GetItems()[2].PointCount, 3);
}

// Centre (250, 180) mm, radius 0.5 mm in each unit, flat and tilted.
class LeastCircleAccuracy : public ElementsTest, public ::testing::WithParamInterface<int> {};

TEST_P(LeastCircleAccuracy, FarFromTheOrigin) {
  const tagUnit unit = static_cast<tagUnit>(GetParam());
  // Sizes and tolerances all scale by this factor. In micrometres the centre is at x = 250000,
  // where floats are 1/64 apart, well inside the tolerance of 0.1.
  const double f = LengthUnitFactor(unMM, unit);
  SetDefaultUnit(unit);
  // Flat, tilted (the last two through the corner of their box) and upright.
  const TPoint3D normals[] = {{0, 0, 1}, {0.2f, 0, 1}, {0.1f, -0.3f, 1}, {1, 0, 0}, {-0.2f, 0, 1}, {0, -0.3f, 1}};
  for (const TPoint3D &n : normals) {
    const TPoint3D c(float(250 * f), float(180 * f), float(20 * f));
    QueueCircle(36, c, 0.5 * f, n);
    TSLeastCircle e(36);
    ASSERT_EQ(e.Measure(), 1);
    EXPECT_EQ(e.LengthUnit, unit);
    EXPECT_POINT_NEAR(e.Centre, c.x, c.y, c.z, 1e-4 * f);
    EXPECT_NEAR(e.Radius, 0.5 * f, 1e-4 * f);
    // Roundness is the difference of two radii, so it is allowed twice the error of one.
    EXPECT_NEAR(e.GetValue(9), 0, 2e-4 * f);
  }
  EXPECT_EQ(ErrorBoxes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, LeastCircleAccuracy, ::testing::Values(unINCH, unMM, unMIL, unUM));

}  // namespace
