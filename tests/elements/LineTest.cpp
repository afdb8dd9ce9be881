// The two-point line.
#include <algorithm>
#include <cmath>
#include "elements/SLine.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using LineTest = ElementsTest;

// A line measured in mm from (0, 0, 0) to (25.4, 0, 0), then shown in inch.
void MeasureInchLine(TSLine &l) {
  ElementsTest::Queue(0, 0, 0);
  ElementsTest::Queue(25.4f, 0, 0);
  // A failed ASSERT leaves only this helper, not the calling test, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(l.Measure(), 1);
  l.SetLengthUnit(unINCH, 1);
}

// The equation reads a * x + b * y = c, with a = -dy and b = dx taken in XY. For (3, 4, 12) that
// is -4 and 3, and c is 0 because the line passes through the origin. Here z enters Length alone:
// sqrt(9 + 16 + 144) = 13.
TEST_F(LineTest, MeasureGivesLengthsAndEquation) {
  Queue(0, 0, 0);
  Queue(3, 4, 12);
  TSLine l;
  EXPECT_EQ(l.Measure(), 1);
  EXPECT_FLOAT_EQ(l.Length, 13);
  EXPECT_FLOAT_EQ(l.XYLength, 5);
  EXPECT_EQ(l.a, -4);
  EXPECT_EQ(l.b, 3);
  EXPECT_EQ(l.c, 0);
  EXPECT_EQ(l.Points.GetCount(), 2);
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(LineTest, CoincidentPointsAndEmptyQueue) {
  Queue(1, 1, 1);
  Queue(1, 1, 1);
  TSLine l;
  EXPECT_EQ(l.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].caption, "ERROR");
  EXPECT_EQ(host.boxes[0].text, "兩點相同");
  EXPECT_EQ(host.boxes[0].icon, miStop);
  // Equal points and a missing point both return 2; the box is what tells them apart.
  Queue(1, 1, 1);
  TSLine m;
  EXPECT_EQ(m.Measure(), 2);  // the second point is missing: no box
  EXPECT_EQ(ErrorBoxes(), 1);
}

TEST_F(LineTest, RecordBytes) {
  Queue(1, 2, 3);
  Queue(4, 5, 6);
  TSLine l;
  ASSERT_EQ(l.Measure(), 1);
  // The header holds the line's unit, its DegUnit and the point count. Each point then brings a
  // unit of its own, which can differ from the line's.
  EXPECT_EQ(SaveBytes(l), I16(unMM) + I16(1) + I16(2) + PointRecord(unMM, 1, 1, 2, 3) +
                              PointRecord(unMM, 1, 4, 5, 6));
}

TEST_F(LineTest, LoadTwoAndFourPoints) {
  TSLine l;
  ASSERT_EQ(LoadBytes(l, I16(unMM) + I16(0) + I16(2) + PointRecord(unMM, 1, 0, 0, 0) +
                             PointRecord(unMM, 1, 3, 4, 0)),
            1);
  EXPECT_POINT_NEAR(l.Start, 0, 0, 0, 0);
  EXPECT_POINT_NEAR(l.End, 3, 4, 0, 0);
  EXPECT_FLOAT_EQ(l.Length, 5);
  EXPECT_EQ(l.DegUnit, 0);

  TSLine m;
  ASSERT_EQ(LoadBytes(m, I16(unMM) + I16(1) + I16(4) + PointRecord(unMM, 1, 0, 0, 0) +
                             PointRecord(unMM, 1, 1, 0, 0) + PointRecord(unMM, 1, 2, 0, 0) +
                             PointRecord(unMM, 1, 6, 8, 0)),
            1);
  // With four points the last one is the end, and the two between are kept in the list without
  // shaping the line.
  EXPECT_POINT_NEAR(m.End, 6, 8, 0, 0);
  EXPECT_EQ(m.Points.GetCount(), 4);
  EXPECT_FLOAT_EQ(m.Length, 10);
}

TEST_F(LineTest, LoadOfCoincidentPointsShowsTheBoxAndKeepsTheLine) {
  TSLine l;
  // Unlike Measure, a load of equal points returns 1, so the box is what shows the condition.
  EXPECT_EQ(LoadBytes(l, I16(unMM) + I16(1) + I16(2) + PointRecord(unMM, 1, 2, 2, 2) +
                             PointRecord(unMM, 1, 2, 2, 2)),
            1);
  EXPECT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(l.Points.GetCount(), 2);
}

TEST_F(LineTest, ShortOrDamagedRecordsFailAndChangeNothing) {
  Queue(1, 2, 3);
  Queue(4, 5, 6);
  TSLine l;
  ASSERT_EQ(l.Measure(), 1);
  const std::string good = SaveBytes(l);
  const std::string cases[] = {
      good.substr(0, good.size() - 1),                      // truncated
      good.substr(0, 6),                                    // count without points
      I16(unMM) + I16(1) + I16(1) + PointRecord(unMM, 1, 9, 9, 9),  // one point
      I16(unMM) + I16(1) + I16(-3),                         // negative count
      I16(9) + good.substr(2),                              // unit out of range
  };
  for (const std::string &bad : cases) {
    // Each record gets a fresh copy, so a change made by one bad load cannot carry over to the
    // next.
    TSLine k = l;
    EXPECT_EQ(LoadBytes(k, bad), 0);
    EXPECT_POINT_NEAR(k.End, 4, 5, 6, 0);
    EXPECT_EQ(k.Points.GetCount(), 2);
  }
}

TEST_F(LineTest, LengthStaysRightAfterUnitChangeSaveAndReload) {
  TSLine l;
  ASSERT_NO_FATAL_FAILURE(MeasureInchLine(l));
  EXPECT_FLOAT_EQ(l.Length, 1);
  const std::string bytes = SaveBytes(l);
  // The line's header is inch, its measured points still carry mm.
  EXPECT_EQ(bytes.substr(0, 6), I16(unINCH) + I16(1) + I16(2));
  EXPECT_EQ(bytes.substr(6, 16), PointRecord(unMM, 1, 0, 0, 0));
  EXPECT_EQ(bytes.substr(22, 16), PointRecord(unMM, 1, 25.4f, 0, 0));

  TSLine r;
  // The header says inch and the points say mm, so the load has to convert: 25.4 mm becomes 1.
  ASSERT_EQ(LoadBytes(r, bytes), 1);
  EXPECT_EQ(r.LengthUnit, unINCH);
  EXPECT_FLOAT_EQ(r.Length, 1);
  EXPECT_POINT_NEAR(r.End, 1, 0, 0, 1e-6);
  r.SetLengthUnit(unINCH, 1);  // as the group does after loading
  // Setting the unit the line already has must not scale it a second time.
  EXPECT_FLOAT_EQ(r.Length, 1);
  r.SetLengthUnit(unMM, 1);
  EXPECT_FLOAT_EQ(r.Length, 25.4f);
  EXPECT_POINT_NEAR(r.End, 25.4f, 0, 0, 1e-5);
}

// The measured points keep the unit they were taken in; a frame change after
// a change of unit moves them in the line's unit all the same, so the line
// read back from them lies where the line was.
TEST_F(LineTest, FrameChangeAfterUnitChangeMovesThePointsInTheLinesUnit) {
  TSLine l;
  ASSERT_NO_FATAL_FAILURE(MeasureInchLine(l));
  // The shift counts in inches here, so the measured mm points must move by 25.4. Moved by 1 mm,
  // the start would be read back at about 0.039.
  l.Transform(TranslateMatrix(1, 0, 0));
  EXPECT_POINT_NEAR(l.Start, 1, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(l.End, 2, 0, 0, 1e-6);
  TSLine r;
  ASSERT_EQ(LoadBytes(r, SaveBytes(l)), 1);
  EXPECT_POINT_NEAR(r.Start, 1, 0, 0, 1e-5);
  EXPECT_POINT_NEAR(r.End, 2, 0, 0, 1e-5);
  EXPECT_FLOAT_EQ(r.Length, 1);
}

TEST_F(LineTest, EquationConstructor) {
  struct Case {
    float a, b, c;
    float sx, sy, ex, ey;
  } cases[] = {
      {0, 1, 2, 0, 2, 1, 2},      // y = 2
      {1, 1, 0, -1, 1, 1, -1},    // through the origin
      {2, 4, 8, 4, 0, 0, 2},      // through both axes
      {2, 0, 4, 2, 0, 2, 1},      // x = 2
  };
  for (const Case &k : cases) {
    // The ends are the points on the axes where there are two, as (4, 0) and (0, 2) for 2x + 4y =
    // 8. Made again from them, the equation is -2, -4, -8: the same line in another scale. That is
    // why the ends are put into it and the coefficients are not compared.
    TSLine l(k.a, k.b, k.c);
    EXPECT_POINT_NEAR(l.Start, k.sx, k.sy, 0, 1e-6);
    EXPECT_POINT_NEAR(l.End, k.ex, k.ey, 0, 1e-6);
    EXPECT_EQ(l.Points.GetCount(), 2);
    // The equation is made again from the two points.
    EXPECT_NEAR(l.a * l.Start.x + l.b * l.Start.y, l.c, 1e-5);
    EXPECT_NEAR(l.a * l.End.x + l.b * l.End.y, l.c, 1e-5);
  }
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(LineTest, PerpendicularLine) {
  const TSLine xAxis(TSPoint(0, 0, 0), TSPoint(1, 0, 0));
  // The foot becomes the start and the given point the end.
  const TSLine p = PerpendicularLine(xAxis, TSPoint(3, 5, 0));
  EXPECT_POINT_NEAR(p.Start, 3, 0, 0, 1e-5);
  EXPECT_POINT_NEAR(p.End, 3, 5, 0, 1e-6);
  // A point on the line: one unit across it.
  const TSLine q = PerpendicularLine(xAxis, TSPoint(3, 0, 2));
  // With the point on the line, foot and point coincide. The end is then set one unit off, so that
  // the result still has a length and a direction.
  EXPECT_POINT_NEAR(q.Start, 3, 0, 2, 1e-5);
  EXPECT_POINT_NEAR(q.End, 3, 1, 2, 1e-5);
  // A slanted line.
  const TSLine d(TSPoint(0, 0, 0), TSPoint(1, 1, 0));
  const TSLine r = PerpendicularLine(d, TSPoint(0, 2, 0));
  EXPECT_POINT_NEAR(r.Start, 1, 1, 0, 1e-5);
  EXPECT_EQ(ErrorBoxes(), 0);
}

// Far from the origin the foot of the perpendicular keeps the precision of
// the coordinates (the exact foot worked out in double from the same floats).
TEST_F(LineTest, PerpendicularLineFarFromTheOrigin) {
  const struct {
    double x, y, dx, dy;  // offset of the line, its direction
  } cases[] = {{0, 0, 7.56, 3.18},       {250, 180, 7.56, 3.18},    {250, 180, 0.003, 9.7},
               {250, 180, 9.7, 0.003},   {-2500, 1800, 0.002, -9.1}, {25000, -18000, 7.56, 3.18}};
  for (const auto &o : cases) {
    // The points are rounded to float first, and the exact foot is worked out from these rounded
    // values, so rounding of the input does not count as an error.
    const TSPoint s(static_cast<float>(o.x + 0.37), static_cast<float>(o.y + 0.11), 0);
    const TSPoint e(static_cast<float>(o.x + 0.37 + o.dx), static_cast<float>(o.y + 0.11 + o.dy), 0);
    const TSPoint p(static_cast<float>(o.x + 2.71), static_cast<float>(o.y + 6.05), 0);
    const TSLine l(s, e);
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
    const double t = ((double(p.x) - s.x) * dx + (double(p.y) - s.y) * dy) / (dx * dx + dy * dy);
    const double fx = s.x + t * dx, fy = s.y + t * dy;
    // 1.2e-7 is about the relative step of a float. Near 25000 it comes to 0.003, which allows the
    // foot 0.006; the added 1e-6 keeps a margin near zero.
    const double ulp = std::max(std::fabs(fx), std::fabs(fy)) * 1.2e-7 + 1e-6;
    const TSLine k = PerpendicularLine(l, p);
    EXPECT_NEAR(k.Start.x, fx, 2 * ulp) << o.x << " " << o.dx;
    EXPECT_NEAR(k.Start.y, fy, 2 * ulp) << o.x << " " << o.dx;
    EXPECT_EQ(k.End.x, p.x) << o.x;
    EXPECT_EQ(k.End.y, p.y) << o.x;
    EXPECT_NEAR(double(k.a) * k.Start.x + double(k.b) * k.Start.y, k.c, std::fabs(k.c) * 1e-6 + 1e-6);
  }
}

TEST_F(LineTest, TransformUnitBoxAndParts) {
  TSLine l(TSPoint(1, 2, 3), TSPoint(-4, 5, 0));
  EXPECT_POINT_NEAR(l.GetMax(), 1, 5, 3, 0);
  EXPECT_POINT_NEAR(l.GetMin(), -4, 2, 0, 0);
  const float len = l.Length;
  l.Transform(TranslateMatrix(10, 0, 0));
  EXPECT_POINT_NEAR(l.Start, 11, 2, 3, 1e-5);
  EXPECT_POINT_NEAR(l.Points.GetItems()[1], 6, 5, 0, 1e-5);
  EXPECT_EQ(l.Length, len);
  EXPECT_EQ(l.GetPartCount(), 2);
  EXPECT_EQ(l.FindPart(&l.Start), 1);
  EXPECT_EQ(l.FindPart(&l.End), 2);
  // Parts are found by address: the first measured point has the start's position but is no part.
  EXPECT_EQ(l.FindPart(&l.Points.GetItems()[0]), 0);
  // A number beyond the two parts returns 0 and queues nothing, so the three points taken below
  // are end, start, end.
  EXPECT_EQ(l.PastRead(3), 0);
  EXPECT_EQ(l.PastRead(2), 1);
  EXPECT_EQ(l.PastRead(0), 1);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_POINT_NEAR(q[0], 6, 5, 0, 1e-5);
  EXPECT_POINT_NEAR(q[1], 11, 2, 3, 1e-5);
  EXPECT_POINT_NEAR(q[2], 6, 5, 0, 1e-5);
}

TEST_F(LineTest, ValuesDxfAndClone) {
  TSLine l(TSPoint(1, 2, 3), TSPoint(4, 6, 3));
  EXPECT_EQ(l.GetValueCount(), 5);
  EXPECT_STREQ(l.GetValueText(0), "X  3.000");
  EXPECT_STREQ(l.GetValueText(3), "長 5.000");
  EXPECT_STREQ(l.GetValueText(4), "投影長 5.000");
  l.Nominal = 5;
  l.UpperLimit = 4.9f;
  l.LowerLimit = 4.0f;
  EXPECT_STREQ(l.GetValueText(4), "投影長 5.000不合格");
  EXPECT_EQ(l.GetValueText(5), nullptr);

  std::ostringstream dxf;
  EXPECT_EQ(l.WriteDxf(dxf), 1);
  // Group codes 10, 20, 30 carry the start and 11, 21, 31 the end; 8 is the layer.
  EXPECT_EQ(dxf.str(), "  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n6\n 31\n3\n");

  TSolid *c = l.Clone();
  auto *lc = dynamic_cast<TSLine *>(c);
  ASSERT_NE(lc, nullptr);
  EXPECT_EQ(lc->Points.GetCount(), 2);
  EXPECT_EQ(lc->Nominal, 5.0f);
  EXPECT_EQ(lc->Length, l.Length);
  // The clone belongs to the caller.
  delete c;
}

}  // namespace
