// The sphere and the regression arc.
#include <cmath>

#include "elements/Arc.h"
#include "elements/Sphere.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using SphereTest = ElementsTest;
using ArcTest = ElementsTest;

// The points lie 2 away from (1, 2, 3) along +x, +y, +z and -x. They are not in one plane, so they
// fix exactly one sphere.
void QueueSphereExample() {
  ElementsTest::Queue(3, 2, 3);
  ElementsTest::Queue(1, 4, 3);
  ElementsTest::Queue(1, 2, 5);
  ElementsTest::Queue(-1, 2, 3);
}

TEST_F(SphereTest, FourPoints) {
  QueueSphereExample();
  TSSphere s(4);
  ASSERT_EQ(s.Measure(), 1);
  EXPECT_POINT_NEAR(s.Centre, 1, 2, 3, 1e-5);
  EXPECT_NEAR(s.Radius, 2, 1e-5);
  // The points lie exactly on the sphere, so the largest and smallest distances from the centre
  // both equal the radius.
  EXPECT_NEAR(s.MaxRadius, 2, 1e-5);
  EXPECT_NEAR(s.MinRadius, 2, 1e-5);
  EXPECT_EQ(s.GetType(), 17);
  EXPECT_EQ(s.GetInputCount(), 4);
  EXPECT_EQ(s.GetValueCount(), 10);
  EXPECT_STREQ(s.GetValueText(6), "點數 4");
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(SphereTest, PointsInOnePlaneGiveNoSphere) {
  Queue(3, 2, 3);
  Queue(1, 4, 3);
  Queue(-1, 2, 3);
  Queue(1, 0, 3);
  TSSphere s(4);
  // The points share z = 3 and lie on one circle. Infinitely many spheres pass through it, so the
  // measure fails with result 2 and a message.
  EXPECT_EQ(s.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].caption, "錯誤");
  EXPECT_EQ(host.boxes[0].text, "資料有誤 !!!\n無法找出此球 !!!");
  Queue(1, 1, 1);
  TSSphere t(2);
  // Four points are asked for with one in the queue. The result is 2 as above, so the box count is
  // what tells the two failures apart.
  t.PointCount = 4;
  EXPECT_EQ(t.Measure(), 2);  // queue ran empty: no box
  EXPECT_EQ(ErrorBoxes(), 1);
}

TEST_F(SphereTest, SaveLoadAndDxf) {
  QueueSphereExample();
  TSSphere s(4);
  ASSERT_EQ(s.Measure(), 1);
  s.Centre.SetPos(TPoint3D(1, 2, 3));  // exact values for the record built by hand
  s.Radius = 2;
  const std::string bytes = SaveBytes(s);
  // The record holds the centre as a full point record, the radius, the point count and then the
  // measured points in input order.
  EXPECT_EQ(bytes, PointRecord(unMM, 1, 1, 2, 3) + F32(2) + I16(4) + PointRecord(unMM, 1, 3, 2, 3) +
                       PointRecord(unMM, 1, 1, 4, 3) + PointRecord(unMM, 1, 1, 2, 5) +
                       PointRecord(unMM, 1, -1, 2, 3));
  // A point record takes 16 bytes, so 16 + 4 + 2 + 4 * 16 = 86.
  EXPECT_EQ(bytes.size(), 86u);
  // Opened while the default unit is inch, the sphere keeps the file's unit.
  SetDefaultUnit(unINCH);
  TSSphere r(0);
  ASSERT_EQ(LoadBytes(r, bytes), 1);
  EXPECT_EQ(r.LengthUnit, unMM);
  EXPECT_POINT_NEAR(r.Centre, 1, 2, 3, 1e-5);
  EXPECT_NEAR(r.Radius, 2, 1e-5);
  // The smallest radius is not in the record, so loading has to work it out again from the points.
  EXPECT_NEAR(r.MinRadius, 2, 1e-5);
  // A single missing byte at the end of the last point makes the load fail.
  EXPECT_EQ(LoadBytes(r, bytes.substr(0, 85)), 0);
  std::ostringstream dxf;
  EXPECT_EQ(r.WriteDxf(dxf), 1);
  EXPECT_EQ(dxf.str().substr(0, 11), "  0\nCIRCLE\n");
  EXPECT_NE(dxf.str().find(" 40\n2\n"), std::string::npos);
}

// ---------------------------------------------------------------------------

TEST(NormAngle, Range) {
  EXPECT_FLOAT_EQ(NormAngle(-float(M_PI)), float(M_PI));
  EXPECT_FLOAT_EQ(NormAngle(float(3 * M_PI)), float(M_PI));
  EXPECT_EQ(NormAngle(0), 0.0f);
  const float twoPi = float(2 * M_PI);
  // Both ends of the range 0 to 2 pi are kept, so a full turn is not folded to 0. The other cases
  // add or take off whole turns: 3 pi becomes pi, and -10 pi + 1 becomes 1.
  EXPECT_EQ(NormAngle(twoPi), twoPi);
  EXPECT_NEAR(NormAngle(-10 * float(M_PI) + 1), 1, 1e-5);
}

// Three points on the circle of radius 10 about the origin, with the results expected for them.
// Direction 1 is counterclockwise and 0 clockwise; the arc angle is in radians, the DXF angles are
// in degrees.
struct ArcCase {
  float pts[3][2];
  int direction;
  double arcAngle;
  // DXF arcs run counterclockwise, so a clockwise arc is written with its ends exchanged: from
  // (-10, 0) over (0, 10) to (10, 0) also gives 0 to 180. An end angle may be negative, as in the
  // third example with -90.
  double dxfStart, dxfEnd;
};

class ArcCases : public ElementsTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcCases, DirectionAngleAndDxf) {
  const ArcCase &k = GetParam();
  for (const auto &p : k.pts) Queue(p[0], p[1], 0);
  TSArc a(3);
  ASSERT_EQ(a.Measure(), 1);
  EXPECT_POINT_NEAR(a.Centre, 0, 0, 0, 1e-5);
  EXPECT_NEAR(a.Radius, 10, 1e-5);
  EXPECT_EQ(a.Direction, k.direction);
  EXPECT_NEAR(a.ArcAngle, k.arcAngle, 1e-5);
  std::ostringstream dxf;
  EXPECT_EQ(a.WriteDxf(dxf), 1);
  std::istringstream in(dxf.str());
  std::string line;
  // These start values lie far outside the expected angles, so a group code missing from the
  // output fails the checks below.
  double start = 1e9, end = 1e9;
  while (std::getline(in, line)) {
    std::string v;
    // A DXF group takes two lines, the code and then its value, so a matching code line is
    // followed by reading one more.
    if (line == " 50" && std::getline(in, v)) start = std::stod(v);
    if (line == " 51" && std::getline(in, v)) end = std::stod(v);
  }
  EXPECT_NEAR(start, k.dxfStart, 1e-3);
  EXPECT_NEAR(end, k.dxfEnd, 1e-3);
  EXPECT_EQ(dxf.str().substr(0, 8), "  0\nARC\n");
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ArcCases,
    ::testing::Values(ArcCase{{{10, 0}, {0, 10}, {-10, 0}}, 1, M_PI, 0, 180},
                      ArcCase{{{-10, 0}, {0, 10}, {10, 0}}, 0, M_PI, 0, 180},
                      ArcCase{{{0, 10}, {-10, 0}, {0, -10}}, 1, M_PI, 90, -90}));

// The first and last points coincide, so their angles alone cannot tell no turn from a whole one.
// The counterclockwise path yields 0 and the clockwise path 2 pi.
TEST_F(ArcTest, FullTurnCountsZeroOrTwoPi) {
  const float ccw[][2] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {10, 0}};
  for (const auto &p : ccw) Queue(p[0], p[1], 0);
  TSArc a(5);
  ASSERT_EQ(a.Measure(), 1);
  EXPECT_EQ(a.Direction, 1);
  EXPECT_NEAR(a.ArcAngle, 0, 1e-5);
  const float cw[][2] = {{10, 0}, {0, -10}, {-10, 0}, {0, 10}, {10, 0}};
  for (const auto &p : cw) Queue(p[0], p[1], 0);
  TSArc b(5);
  ASSERT_EQ(b.Measure(), 1);
  EXPECT_EQ(b.Direction, 0);
  EXPECT_NEAR(b.ArcAngle, 2 * M_PI, 1e-5);
}

TEST_F(ArcTest, MirrorReversesDirectionAndUnitKeepsAngles) {
  Queue(10, 0, 0);
  Queue(0, 10, 0);
  Queue(-10, 0, 0);
  TSArc a(3);
  ASSERT_EQ(a.Measure(), 1);
  ASSERT_EQ(a.Direction, 1);
  // Negating x makes the path run (-10, 0), (0, 10), (10, 0), which is clockwise. The angles are
  // rebuilt to match: the first becomes pi, and the swept angle stays pi.
  a.Transform(ScaleMatrix(-1, 1, 1));
  EXPECT_EQ(a.Direction, 0);
  EXPECT_EQ(a.Angles.GetCount(), 3);
  EXPECT_NEAR(a.ArcAngle, M_PI, 1e-5);
  EXPECT_NEAR(a.Angles.GetItems()[0], M_PI, 1e-5);
  const float arc = a.ArcAngle;
  a.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(a.Radius, 10 / 25.4, 1e-6);
  EXPECT_NEAR(a.Points.GetItems()[1].y, 10 / 25.4, 1e-6);
  // Compared exactly, because a change of length unit must not touch the angle at all.
  EXPECT_EQ(a.ArcAngle, arc);
}

TEST_F(ArcTest, ValuesBoxRecordAndClone) {
  Queue(10, 0, 0);
  Queue(0, 10, 0);
  Queue(-10, 0, 0);
  TSArc a(3);
  ASSERT_EQ(a.Measure(), 1);
  EXPECT_EQ(a.GetValueCount(), 8);
  // The arc length is radius times swept angle, 10 * pi, and the next value is the same angle in
  // degrees.
  EXPECT_NEAR(a.GetValue(6), 10 * M_PI, 1e-4);
  EXPECT_NEAR(a.GetValue(7), 180, 1e-4);
  EXPECT_STREQ(a.GetValueText(6), "長 31.416");
  EXPECT_STREQ(a.GetValueText(7), "度180.000");
  a.Nominal = 3;
  a.UpperLimit = 3;
  a.LowerLimit = 2;
  // The swept angle lies above the upper limit of 3, so the failure mark is added to the degree
  // text. The area text keeps its plain form.
  EXPECT_STREQ(a.GetValueText(7), "度180.000不合格");
  EXPECT_STREQ(a.GetValueText(5), "面積 314.159");
  a.DegUnit = 0;
  // With the flag at 0 the angle is written in degrees, minutes and seconds.
  EXPECT_STREQ(a.GetValueText(7), "度180.00'00\"不合格");
  EXPECT_EQ(a.GetValueText(8), nullptr);
  // The box holds the measured points only.
  EXPECT_POINT_NEAR(a.GetMax(), 10, 10, 0, 1e-5);
  EXPECT_POINT_NEAR(a.GetMin(), -10, 0, 0, 1e-5);

  // The fitted centre and radius may carry rounding errors, so exact values are set before the
  // bytes are compared.
  a.Centre.SetPos(TPoint3D(0, 0, 0));
  a.Radius = 10;
  const std::string bytes = SaveBytes(a);
  // Exactly the regression circle's record: angles and direction are not kept.
  EXPECT_EQ(bytes, PointRecord(unMM, 1, 0, 0, 0) + F32(10) + I16(3) +
                       PointRecord(unMM, 1, 10, 0, 0) + PointRecord(unMM, 1, 0, 10, 0) +
                       PointRecord(unMM, 1, -10, 0, 0));
  TSArc r(0);
  ASSERT_EQ(LoadBytes(r, bytes), 1);
  // Direction and angles are derived again from the stored points, so the order of the points in
  // the record matters.
  EXPECT_EQ(r.Direction, 1);
  EXPECT_NEAR(r.ArcAngle, M_PI, 1e-5);
  EXPECT_EQ(r.Angles.GetCount(), 3);

  TSolid *c = a.Clone();
  auto *ac = dynamic_cast<TSArc *>(c);
  ASSERT_NE(ac, nullptr);
  // The clone must bring the derived angles along, since it is not measured again. The caller
  // deletes it.
  EXPECT_EQ(ac->Angles.GetCount(), 3);
  EXPECT_EQ(ac->ArcAngle, a.ArcAngle);
  EXPECT_EQ(ac->GetType(), 10);
  delete c;
  MinInputNoArc = 6;
  // The minimum is read from the global setting at the time of the call, so an arc created earlier
  // follows the change.
  EXPECT_EQ(a.GetInputCount(), 6);
}

}  // namespace
