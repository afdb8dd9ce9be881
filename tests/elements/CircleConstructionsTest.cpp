// The constructions on measured circles: tangent from a point, line through
// two centres, line-circle intersection and distance, intersection of two
// circles.
#include <algorithm>
#include <cmath>

#include "elements/SCirCir.h"
#include "elements/SCirCirL.h"
#include "elements/SLinCir.h"
#include "elements/SPointCir.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"
#include "tests/elements/Placement.h"

namespace {

using CircleConstructionsTest = ElementsTest;

// Three points of a circle about (cx, cy) of radius r at height z, in the
// placement.
void QueueCircle(const TPlacement &at, double cx, double cy, double r, double z = 0) {
  // Points 120 degrees apart fix the centre and radius well. Measure takes points in the order
  // queued, so this call must stand where the element expects its circle.
  for (double deg : {90.0, 210.0, 330.0}) {
    const double a = deg * 3.141592653589793 / 180;
    const TPoint3D p = at.At(cx + r * std::cos(a), cy + r * std::sin(a), z);
    ElementsTest::Queue(p.x, p.y, p.z);
  }
}

void QueueAt(const TPlacement &at, double x, double y, double z = 0) {
  const TPoint3D p = at.At(x, y, z);
  ElementsTest::Queue(p.x, p.y, p.z);
}

const TPlacement kHere{0, 0, 0};

// --- tangent from a point to a circle ---------------------------------------

TEST_F(CircleConstructionsTest, TangentsInEveryPlacement) {
  for (const TPlacement &at : AllPlacements()) {
    SCOPED_TRACE(at.Name());
    // The point goes in before the circle, as TSPointCir reads one point and then the three circle
    // points, which makes its input count 4.
    QueueAt(at, 5, 0);
    QueueCircle(at, 0, 0, 3);
    TSPointCir e;
    EXPECT_EQ(e.GetInputCount(), 4);
    ASSERT_EQ(e.Measure(), 1);
    ASSERT_EQ(e.Tangents.GetCount(), 2);
    // The tangent length is sqrt(5 * 5 - 3 * 3) = 4. The touching points lie at x = 9 / 5 = 1.8
    // and y = 3 * 4 / 5 = 2.4 on either side of the axis.
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(e.Tangents.GetItems()[k].XYLength, 4.0, 5e-5);
    // The element is the first tangent: from the touching point to the point.
    EXPECT_NEAR(Dist(e.Start, at.At(1.8, 2.4)), 0.0, 5e-5);
    EXPECT_NEAR(Dist(e.End, at.At(5, 0)), 0.0, 5e-5);
    EXPECT_NEAR(Dist(e.Tangents.GetItems()[1].Start, at.At(1.8, -2.4)), 0.0, 5e-5);
    EXPECT_NEAR(e.Length, 4.0, 5e-5);
    EXPECT_EQ(ErrorBoxes(), 0);
  }
}

TEST_F(CircleConstructionsTest, TangentFromInsideFails) {
  QueueAt(kHere, 1, 0);
  QueueCircle(kHere, 0, 0, 3);
  TSPointCir e;
  // The point is 1 from the centre, less than the radius 3, so no tangent exists. Measure answers
  // 2 after showing a box, where success is 1 without one.
  EXPECT_EQ(e.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].caption, "ERROR");
  EXPECT_EQ(host.boxes[0].text, "點圓無切線 !!!");
}

TEST_F(CircleConstructionsTest, TangentRecordPartsAndUnit) {
  QueueAt(kHere, 5, 0);
  QueueCircle(kHere, 0, 0, 3);
  TSPointCir e;
  ASSERT_EQ(e.Measure(), 1);
  const std::string bytes = SaveBytes(e);
  // The sum is the element's own line, its point and its circle. The second tangent takes no
  // bytes, so loading has to derive it from the other parts.
  EXPECT_EQ(bytes.size(), 38u + 16u + 70u);
  TSPointCir back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  ASSERT_EQ(back.Tangents.GetCount(), 2);  // computed again, not stored
  EXPECT_NEAR(Dist(back.Start, TPoint3D(1.8f, 2.4f, 0)), 0.0, 1e-5);
  // The record has 124 bytes; one cut at 100 must be refused.
  EXPECT_EQ(LoadBytes(back, bytes.substr(0, 100)), 0);

  // One numbering for FindPart, PastRead and GetPartCount.
  const int c = e.Circle.GetPartCount();  // 4
  // With c = 4 there are 10 parts: 1 the circle, 2 the point, 3 to 6 the circle's own parts, 7 and
  // 8 the element's ends, 9 and 10 the ends of the second tangent.
  EXPECT_EQ(e.GetPartCount(), 2 + c + 4);
  struct Case {
    const TSolid *part;
    int number;
    TPoint3D at;
  };
  const TSLine &second = e.Tangents.GetItems()[1];
  const Case cases[] = {
      {&e.Start, c + 3, e.Start.Pos()},
      {&e.End, c + 4, e.End.Pos()},
      {&second.Start, c + 5, second.Start.Pos()},
      {&second.End, c + 6, second.End.Pos()},
      {&e.Circle.Points.GetItems()[0], 4, e.Circle.Points.GetItems()[0].Pos()},
  };
  for (const Case &k : cases) {
    EXPECT_EQ(e.FindPart(k.part), k.number);
    // Emptying the queue first makes sure that the single point counted below comes from this
    // PastRead.
    TakeQueued();
    EXPECT_EQ(e.PastRead(k.number), 1);
    const auto q = TakeQueued();
    ASSERT_EQ(q.size(), 1u) << k.number;
    EXPECT_NEAR(Dist(q[0], k.at), 0.0, 1e-6);
  }
  EXPECT_EQ(e.FindPart(&e.Circle), 1);
  EXPECT_EQ(e.FindPart(&e.Point), 2);
  // The first tangent is the element itself, so its ends share the numbers of e.Start and e.End
  // instead of having their own.
  EXPECT_EQ(e.FindPart(&e.Tangents.GetItems()[0].Start), c + 3);
  // 2 + 4 + 5 = 11 is one past the last part and must be refused.
  EXPECT_EQ(e.PastRead(2 + c + 5), 0);

  // The change of unit must reach the derived tangents as well as the circle and the length, or
  // the parts of one element would disagree.
  e.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(e.Length, 4 / 25.4, 1e-6);
  EXPECT_NEAR(e.Circle.Radius, 3 / 25.4, 1e-6);
  EXPECT_NEAR(e.Tangents.GetItems()[1].End.x, 5 / 25.4, 1e-6);
  EXPECT_EQ(e.Tangents.GetItems()[1].End.LengthUnit, unINCH);
}

// --- line through two circle centres ----------------------------------------

TEST_F(CircleConstructionsTest, CentreLinesInEveryPlacement) {
  struct Case {
    double r1, x2, r2, length, longD, shortD;
  };
  // The long distance adds both radii to the centre distance and the short one subtracts them: 10
  // + 2 + 3 = 15 and 10 - 2 - 3 = 5. Overlapping circles give a negative value, 10 - 6 - 7 = -3,
  // which is no error.
  const Case cases[] = {{2, 10, 3, 10, 15, 5}, {6, 10, 7, 10, 23, -3}};
  for (const TPlacement &at : AllPlacements())
    for (const Case &c : cases) {
      SCOPED_TRACE(at.Name());
      QueueCircle(at, 0, 0, c.r1, 1);
      QueueCircle(at, c.x2, 0, c.r2, 1);
      TSCirCirL e;
      EXPECT_EQ(e.GetInputCount(), 6);
      ASSERT_EQ(e.Measure(), 1);
      EXPECT_NEAR(Dist(e.Start, at.At(0, 0, 1)), 0.0, 5e-5);
      EXPECT_NEAR(Dist(e.End, at.At(c.x2, 0, 1)), 0.0, 5e-5);
      EXPECT_NEAR(e.Length, c.length, 5e-5);
      EXPECT_NEAR(e.LongDistance, c.longD, 5e-5);
      EXPECT_NEAR(e.ShortDistance, c.shortD, 5e-5);
      EXPECT_EQ(ErrorBoxes(), 0);
    }
}

TEST_F(CircleConstructionsTest, CentreLineFailuresAndPointCount) {
  // A circle that cannot be fitted: its box, the second still measured.
  for (float y : {0.0f, 1.0f, 2.0f}) Queue(0, y, 0);
  QueueCircle(kHere, 10, 0, 3);
  TSCirCirL e;
  EXPECT_EQ(e.Measure(), 2);
  EXPECT_EQ(e.Circles.GetCount(), 1);
  // The failed circle has still used up its three points. Were they left in the queue, the next
  // element would start with them.
  EXPECT_EQ(Points3DBufCount(), 0);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].text, "資料有誤 !!!\n無法找出此圓 !!!");
  // Concentric circles: a line of length 0 (the fitted centres may differ by
  // a rounding step, otherwise the line's box shows), still an element.
  QueueCircle(kHere, 0, 0, 1);
  QueueCircle(kHere, 0, 0, 2);
  TSCirCirL f;
  EXPECT_EQ(f.Measure(), 1);
  EXPECT_NEAR(f.Length, 0.0, 1e-6);
  // The same rule holds for a centre distance of 0: 0 + 1 + 2 = 3 and 0 - 1 - 2 = -3.
  EXPECT_NEAR(f.LongDistance, 3.0, 1e-5);
  EXPECT_NEAR(f.ShortDistance, -3.0, 1e-5);
  // Four points per circle.
  MinInputNoCircle = 4;
  // The element needs twice the setting, 2 * 4 = 8 points. The first four must all go to the first
  // circle, so the points of the two circles may not be mixed when queued.
  TSCirCirL g;
  EXPECT_EQ(g.GetInputCount(), 8);
  // Steps of 1.5 radians reach 4.5, short of a full turn of about 6.28, so the four points are
  // distinct.
  for (int k = 0; k < 4; ++k) Queue(float(2 * std::cos(k * 1.5)), float(2 * std::sin(k * 1.5)), 0);
  for (int k = 0; k < 4; ++k)
    Queue(float(10 + 3 * std::cos(k * 1.5)), float(3 * std::sin(k * 1.5)), 0);
  ASSERT_EQ(g.Measure(), 1);
  EXPECT_EQ(g.Circles.GetItems()[1].Points.GetCount(), 4);
  EXPECT_NEAR(g.ShortDistance, 5.0, 1e-4);
}

TEST_F(CircleConstructionsTest, CentreLineRecordAndParts) {
  QueueCircle(kHere, 0, 0, 2);
  QueueCircle(kHere, 10, 0, 3);
  TSCirCirL e;
  ASSERT_EQ(e.Measure(), 1);
  e.DegUnit = 0;
  const std::string bytes = SaveBytes(e);
  ASSERT_EQ(bytes.size(), 180u);
  TSCirCirL back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_NEAR(back.LongDistance, 15, 1e-5);
  EXPECT_EQ(back.DegUnit, 0);
  EXPECT_EQ(back.Circles.GetCount(), 2);
  // Even one missing byte at the end must make the load fail.
  EXPECT_EQ(LoadBytes(back, bytes.substr(0, 179)), 0);

  // The 12 parts are the two ends, then each circle followed by its own four parts: circle 1 is 3
  // with parts 4 to 7, circle 2 is 8 with parts 9 to 12.
  EXPECT_EQ(e.GetPartCount(), 2 + 2 + 4 + 4);
  EXPECT_EQ(e.FindPart(&e.End), 2);
  EXPECT_EQ(e.FindPart(&e.Circles.GetItems()[0]), 3);
  EXPECT_EQ(e.FindPart(&e.Circles.GetItems()[1]), 8);
  EXPECT_EQ(e.FindPart(&e.Circles.GetItems()[1].Points.GetItems()[2]), 8 + 4);
  TakeQueued();
  e.PastRead(3);  // the points of circle 1 again
  EXPECT_EQ(TakeQueued().size(), 3u);
  e.PastRead(12);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(Dist(q[0], e.Circles.GetItems()[1].Points.GetItems()[2]), 0.0, 0);
  EXPECT_EQ(e.PastRead(13), 0);
  EXPECT_STREQ(e.GetValueText(5), "長距 15.000");
  EXPECT_STREQ(e.GetValueText(6), "短距 5.000");
}

// --- line-circle intersection -----------------------------------------------

TEST_F(CircleConstructionsTest, LineCircleIntersectionInEveryPlacement) {
  struct Case {
    double sx, ex, px, qx;  // line from (sx, 0) to (ex, 0); element point and second point
  };
  // The line's direction decides the order: the element is the intersection nearer the line's end,
  // and Cross holds the other at index 1. Turning the line round swaps them.
  const Case cases[] = {{-10, 10, 5, -5}, {10, -10, -5, 5}};
  for (const TPlacement &at : AllPlacements())
    for (const Case &c : cases) {
      SCOPED_TRACE(at.Name());
      QueueAt(at, c.sx, 0);
      QueueAt(at, c.ex, 0);
      // The circle lies at height 2 and the line at 0. The result takes the circle's height, as
      // the expected points show.
      QueueCircle(at, 0, 0, 5, 2);
      TSLinCir e;
      EXPECT_EQ(e.GetInputCount(), 5);
      ASSERT_EQ(e.Measure(), 1);
      EXPECT_NEAR(Dist(e, at.At(c.px, 0, 2)), 0.0, 5e-5);
      ASSERT_EQ(e.Cross.GetCount(), 2);
      EXPECT_NEAR(Dist(e.Cross.GetItems()[1], at.At(c.qx, 0, 2)), 0.0, 5e-5);
    }
}

TEST_F(CircleConstructionsTest, LineCircleIntersectionPartsAndFailure) {
  QueueAt(kHere, -10, 0);
  QueueAt(kHere, 10, 0);
  QueueCircle(kHere, 0, 0, 5);
  TSLinCir e;
  ASSERT_EQ(e.Measure(), 1);
  // These are the part counts of the circle and the line. Two numbers for the whole elements, 4 +
  // 2 for their parts and one for the second point make 9.
  const int cc = 4, lc = 2;
  // The second point is numbered within the part count.
  EXPECT_EQ(e.GetPartCount(), cc + lc + 3);
  EXPECT_EQ(e.FindPart(&e.Cross.GetItems()[1]), cc + lc + 3);
  EXPECT_EQ(e.FindPart(&e.Line.End), cc + 2 + 2);
  TakeQueued();
  EXPECT_EQ(e.PastRead(cc + lc + 3), 1);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(Dist(q[0], TPoint3D(-5, 0, 0)), 0.0, 1e-5);

  const std::string bytes = SaveBytes(e);
  EXPECT_EQ(bytes.size(), 16u + 38u + 70u);
  TSLinCir back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_EQ(back.Cross.GetCount(), 2);
  EXPECT_NEAR(back.x, 5, 1e-5);

  // A tangent line touches without crossing: no element.
  QueueAt(kHere, -10, 5);
  QueueAt(kHere, 10, 5);
  QueueCircle(kHere, 0, 0, 5);
  TSLinCir t;
  // At y = 5 the line meets the circle of radius 5 in a single point, which counts as a failure
  // here. Two circles that touch do give an element.
  EXPECT_EQ(t.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].text, "線圓無交點 !!!");
  // Without intersections the number of the second point falls away, leaving 8.
  EXPECT_EQ(t.GetPartCount(), cc + lc + 2);
  // Construct from any circle element.
  TSCircle plain;
  plain.Radius = 5;
  TSLinCir d;
  // Construct works on finished elements and needs no queued points. The line of e and a circle of
  // the same radius must give the same point again.
  EXPECT_TRUE(d.Construct(e.Line, plain));
  EXPECT_NEAR(d.x, 5, 1e-5);
}

// --- line-circle distance ---------------------------------------------------

TEST_F(CircleConstructionsTest, LineCircleDistanceInEveryPlacement) {
  struct Case {
    double cx, cy, r;  // circle; the line runs along X from (-10, 0) to (10, 0)
    double px, py;     // the element's point
    double v;          // distance of the centre from the line
  };
  // The point is the centre moved by the radius towards the line. From (3, 10) with radius 2 it is
  // (3, 8); from (3, 1) it passes the line and ends at (3, -1). The distance v has no sign, so a
  // centre at y = -7 gives 7.
  const Case cases[] = {
      {3, 10, 2, 3, 8, 10},
      {3, 1, 2, 3, -1, 1},
      {3, 0, 2, 3, -2, 0},  // the centre on the line: real circle points
      {3, -7, 1, 3, -6, 7},
  };
  for (const TPlacement &at : AllPlacements())
    for (const Case &c : cases) {
      SCOPED_TRACE(at.Name() + " centre y " + std::to_string(c.cy));
      // The case with its centre on the line may leave a box behind. Clearing the record keeps it
      // from being counted against the next case.
      host.ClearRecord();
      QueueAt(at, -10, 0);
      QueueAt(at, 10, 0);
      QueueCircle(at, c.cx, c.cy, c.r);
      TSLinCir1 e;
      ASSERT_EQ(e.Measure(), 1);
      if (c.v == 0.0)  // which side is the fitted centre's rounding
        EXPECT_NEAR(std::min(Dist(e, at.At(c.px, c.py)), Dist(e, at.At(c.px, -c.py))), 0.0, 5e-5);
      else
        EXPECT_NEAR(Dist(e, at.At(c.px, c.py)), 0.0, 5e-5);
      EXPECT_NEAR(e.V, c.v, 5e-5);
      ASSERT_EQ(e.GetValueCount(), 8);
      // Values 6 and 7 are the farthest and nearest distance of the circle: 10 + 2 = 12 and 10 - 2
      // = 8. A circle that crosses the line gives a negative nearest value, 1 - 2 = -1.
      EXPECT_NEAR(e.GetValue(6), c.v + c.r, 5e-5);
      EXPECT_NEAR(e.GetValue(7), c.v - c.r, 5e-5);
      EXPECT_EQ(e.Cross.GetCount(), 2);
      // A centre on the line may give a perpendicular of no length, and its box.
      if (c.v != 0.0) {
        EXPECT_EQ(ErrorBoxes(), 0);
      }
    }
}

TEST_F(CircleConstructionsTest, LineCircleDistanceWithTheCentreExactlyOnTheLine) {
  const TSLine line(TSPoint(250, 180, 0), TSPoint(260, 180, 0));
  TSCircle circle;
  // The centre is set directly because fitting it from points could move it off the line by a
  // rounding step, and the side of the result could then not be foretold.
  circle.Centre.SetPos(TPoint3D(253, 180, 0));
  circle.Radius = 2;
  TSLinCir1 e;
  ASSERT_TRUE(e.Construct(line, circle));
  EXPECT_POINT_NEAR(e, 253, 178, 0, 1e-5);  // on the right of the line
  ASSERT_EQ(e.Cross.GetCount(), 2);
  EXPECT_POINT_NEAR(e.Cross.GetItems()[0], 253, 182, 0, 1e-5);
  EXPECT_EQ(e.V, 0.0f);
  // The base's perpendicular has no length: the two-point line's box.
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].text, "兩點相同");
}

TEST_F(CircleConstructionsTest, LineCircleDistanceRecordPartsAndUnit) {
  QueueAt(kHere, -10, 0);
  QueueAt(kHere, 10, 0);
  QueueCircle(kHere, 3, 10, 2);
  TSLinCir1 e;
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_STREQ(e.GetValueText(6), "長距 12.000");
  EXPECT_STREQ(e.GetValueText(7), "短距 8.000");
  // With these limits the short distance 8 is far above the upper limit, so a verdict would show
  // in the text if the element gave one.
  e.Nominal = 1;
  e.UpperLimit = 2;
  EXPECT_STREQ(e.GetValueText(7), "短距 8.000");  // no verdict on this element
  EXPECT_EQ(std::string(e.GetValueText(5)).find("合格"), std::string::npos);

  // One numbering: 1 the circle, its parts, the base's parts, then the two
  // intersection points.
  const int cc = 4, mc = 11;
  EXPECT_EQ(e.GetPartCount(), cc + mc + 2 + 1);
  EXPECT_EQ(e.FindPart(&e.Circle), 1);
  EXPECT_EQ(e.FindPart(&e.Circle.Points.GetItems()[0]), 3);
  EXPECT_EQ(e.FindPart(&e.BaseLine), cc + 3 + 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(e.FindPart(&e.Cross.GetItems()[i]), cc + mc + 2 + i);
    TakeQueued();
    EXPECT_EQ(e.PastRead(cc + mc + 2 + i), 1);
    const auto q = TakeQueued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(Dist(q[0], e.Cross.GetItems()[i]), 0.0, 0);
  }
  EXPECT_EQ(e.PastRead(cc + mc + 4), 0);
  e.PastRead(cc + 1 + 3);  // the base's part 3: its line's two points
  EXPECT_EQ(TakeQueued().size(), 2u);

  // The record keeps its unit whatever the default is.
  e.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(e.GetValue(6), 12 / 25.4, 1e-6);
  const std::string bytes = SaveBytes(e);
  EXPECT_EQ(bytes.size(), 16u + 38u + 70u);
  // The default unit is set to millimetres after saving in inches, so a load that took the default
  // would fail the checks below.
  SetDefaultUnit(unMM);
  TSLinCir1 back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_EQ(back.LengthUnit, unINCH);
  EXPECT_NEAR(back.GetValue(6), 12 / 25.4, 1e-6);
  EXPECT_NEAR(back.y, 8 / 25.4, 1e-6);
  EXPECT_EQ(back.Cross.GetItems()[1].LengthUnit, unINCH);
}

// --- intersection of two circles --------------------------------------------

TEST_F(CircleConstructionsTest, CircleIntersectionsInEveryPlacement) {
  struct Case {
    double x1, r1, x2, r2, px, py;  // the second point is (px, -py)
  };
  // The element is the intersection on the left when looking from the first centre to the second,
  // so measuring the circles the other way round changes the sign of y. In the last case x = (36 +
  // 16 - 9) / 12 = 43 / 12.
  const Case cases[] = {
      {0, 5, 8, 5, 4, 3},
      {8, 5, 0, 5, 4, -3},  // measured the other way round
      {0, 4, 6, 3, 43.0 / 12, std::sqrt(16 - (43.0 / 12) * (43.0 / 12))},
  };
  for (const TPlacement &at : AllPlacements())
    for (const Case &c : cases) {
      SCOPED_TRACE(at.Name());
      // The heights 3 and 7 differ on purpose: the circles are intersected as seen from above, and
      // only the first one's height enters the result.
      QueueCircle(at, c.x1, 0, c.r1, 3);
      QueueCircle(at, c.x2, 0, c.r2, 7);
      TSCirCir e;
      EXPECT_EQ(e.GetInputCount(), 6);
      ASSERT_EQ(e.Measure(), 1);
      EXPECT_NEAR(Dist(e, at.At(c.px, c.py, 3)), 0.0, 5e-5);  // at the first circle's height
      ASSERT_EQ(e.Cross.GetCount(), 2);
      EXPECT_NEAR(Dist(e.Cross.GetItems()[1], at.At(c.px, -c.py, 3)), 0.0, 5e-5);
      EXPECT_EQ(ErrorBoxes(), 0);
    }
}

TEST_F(CircleConstructionsTest, TouchingCirclesGiveTheTouchingPointTwice) {
  TSCircle a, b;
  a.Radius = b.Radius = 1;
  b.Centre.SetPos(TPoint3D(2, 0, 0));
  TSCirCir e;
  // The centres are 2 apart, exactly the sum of the radii. Cross still holds two entries, so code
  // that reads index 1 needs no special case.
  ASSERT_TRUE(e.Construct(a, b));
  EXPECT_POINT_NEAR(e, 1, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(e.Cross.GetItems()[1], 1, 0, 0, 1e-6);
}

TEST_F(CircleConstructionsTest, CirclesThatDoNotMeet) {
  struct Case {
    double x2, r2;
  };
  // The three ways to miss: too far apart (3 > 1 + 1), the same centre with different radii, and
  // one circle inside the other (0.5 + 1 < 5). Each adds one box, so index 2 below is that of the
  // last case.
  for (const Case c : {Case{3, 1}, Case{0, 2}, Case{0.5, 5}}) {
    QueueCircle(kHere, 0, 0, 1);
    QueueCircle(kHere, c.x2, 0, c.r2);
    TSCirCir e;
    EXPECT_EQ(e.Measure(), 2);
  }
  ASSERT_EQ(ErrorBoxes(), 3);
  EXPECT_EQ(host.boxes[2].caption, "ERROR");
  EXPECT_EQ(host.boxes[2].text, "兩圓無交點 !!!");
}

TEST_F(CircleConstructionsTest, CircleIntersectionRecordAndParts) {
  QueueCircle(kHere, 0, 0, 5);
  QueueCircle(kHere, 8, 0, 5);
  TSCirCir e;
  ASSERT_EQ(e.Measure(), 1);
  const int c1 = 4, c2 = 4;
  EXPECT_EQ(e.GetPartCount(), c1 + c2 + 3);
  EXPECT_EQ(e.FindPart(&e.Cross.GetItems()[1]), c1 + c2 + 3);
  // Part 2 of the second circle is its first point. It comes after the two whole circles and the
  // first circle's four parts: 4 + 2 + 2 = 8.
  EXPECT_EQ(e.FindPart(&e.Circle2.Points.GetItems()[0]), c1 + 2 + 2);
  TakeQueued();
  EXPECT_EQ(e.PastRead(c1 + c2 + 3), 1);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(Dist(q[0], TPoint3D(4, -3, 0)), 0.0, 1e-4);
  const std::string bytes = SaveBytes(e);
  EXPECT_EQ(bytes.size(), 16u + 70u + 70u);
  TSCirCir back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_NEAR(back.y, 3, 1e-4);
  // The record has 156 bytes, so this one ends inside the second circle. The values checked after
  // the move below must survive the refused load.
  EXPECT_EQ(LoadBytes(back, bytes.substr(0, 150)), 0);
  back.Transform(TranslateMatrix(1, 1, 1));
  // The second point was (4, -3, 0), so the shift by 1 gives y = -2. It must move together with
  // the element and both circles.
  EXPECT_NEAR(back.Cross.GetItems()[1].y, -2, 1e-4);
  EXPECT_NEAR(back.Circle1.Centre.z, 1, 1e-6);
}

}  // namespace
