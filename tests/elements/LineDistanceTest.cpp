// The distance of two lines and the mid line of two lines.
#include <cmath>

#include "elements/SIILine.h"
#include "elements/SLinLinMid.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"
#include "tests/elements/Placement.h"

namespace {

using IILineTest = ElementsTest;
using LinLinMidTest = ElementsTest;

// Distances do not depend on where a figure lies, so one expected triple serves each placement.
// Each round queues line A's three points before line B's, and Measure must take them in that
// order.
TEST_F(IILineTest, DistancesInEveryPlacement) {
  struct Case {
    std::vector<TPoint2D> a, b;
    double mean, largest, smallest;
  };
  // From A to B the vertical gaps 1, 1.5 and 2 are divided by k; from B to A they stand as they
  // are. The six distances add up to 4.5 + 4.5 / k, a mean of about 1.4963. The largest, 2, is
  // measured from B, the smallest, about 0.995, from A.
  const double k = std::sqrt(1.01);  // line B below runs along (1, 0.1)
  const Case cases[] = {
      {{{0, 0}, {5, 0}, {10, 0}}, {{0, 5}, {5, 5}, {10, 5}}, 5, 5, 5},
      {{{0, 0}, {0.5f, 0}, {1, 0}}, {{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}}, 0.5, 0.5, 0.5},
      {{{0, 0}, {5, 0}, {10, 0}}, {{0, 1}, {5, 1.5f}, {10, 2}}, (4.5 + 4.5 / k) / 6, 2, 1 / k},
  };
  for (const TPlacement &at : AllPlacements())
    for (const Case &c : cases) {
      SCOPED_TRACE(at.Name());
      for (const TPoint2D &p : c.a) {
        const TPoint3D q = at.At(p.x, p.y);
        Queue(q.x, q.y, 0);
      }
      for (const TPoint2D &p : c.b) {
        const TPoint3D q = at.At(p.x, p.y);
        Queue(q.x, q.y, 0);
      }
      TSIILine e;
      EXPECT_EQ(e.GetInputCount(), 6);
      ASSERT_EQ(e.Measure(), 1);
      EXPECT_NEAR(e.Mean, c.mean, 3e-5);
      EXPECT_NEAR(e.Largest, c.largest, 3e-5);
      EXPECT_NEAR(e.Smallest, c.smallest, 3e-5);
      EXPECT_EQ(ErrorBoxes(), 0);
    }
}

TEST_F(IILineTest, LinesOfOnePointGiveNoElementAndNoBox) {
  TSLeastLine a(1, 200), b(1, 200);
  a.Points.Add(TSPoint(0, 0, 0));
  b.Points.Add(TSPoint(0, 5, 0));
  // One point gives a line no direction, so Construct has to refuse. A new element holds -1e20f in
  // Largest, and it must still be there afterwards.
  TSIILine e;
  EXPECT_FALSE(e.Construct(a, b));
  EXPECT_EQ(e.Largest, -1e20f);  // nothing changed
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(IILineTest, TextsUnitRecordAndParts) {
  // The outer loop runs over y, so line A is queued whole before line B. They lie 25.4 mm apart,
  // which makes 1 inch after the change of unit below.
  for (float y : {0.0f, 25.4f})
    for (float x : {0.0f, 10.0f, 20.0f}) Queue(x, y, 0);
  TSIILine e;
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_STREQ(e.GetValueText(0), "平均值25.40000");
  EXPECT_STREQ(e.GetValueFormat(0), "%.3f");
  e.Nominal = 25;
  e.UpperLimit = 25.1f;
  e.LowerLimit = 24.9f;
  EXPECT_STREQ(e.GetValueText(2), "最小值25.40000不合格");  // the mean is judged

  const std::string bytes = SaveBytes(e);
  // 48 bytes are three point records of 16 each, so a line takes 58 and the whole record 4 + 2 *
  // 58 = 120.
  EXPECT_EQ(bytes.size(), 4u + 2 * (4 + 2 + 48 + 4));
  TSIILine back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_NEAR(back.Mean, 25.4, 1e-5);
  EXPECT_EQ(LoadBytes(back, bytes.substr(0, 60)), 0);

  e.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(e.Mean, 1.0, 1e-6);
  EXPECT_NEAR(e.LineA.Length, 20 / 25.4, 1e-6);

  TakeQueued();
  EXPECT_EQ(e.PastRead(0), 0);
  EXPECT_TRUE(TakeQueued().empty());
  e.PastRead(1);
  EXPECT_EQ(TakeQueued().size(), 3u);
  EXPECT_EQ(e.GetPartCount(), 2 + 6 + 6);
  EXPECT_EQ(e.FindPart(&e.LineB), 2);
  // Parts count from 1: the two lines, the six parts of line A, then those of line B. The second
  // point of B is therefore part 10.
  EXPECT_EQ(e.FindPart(&e.LineB.Points.GetItems()[1]), 2 + 6 + 2);
  e.PastRead(2 + 6 + 2);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(q[0].x, 10 / 25.4, 1e-6);
}

// Lines by their end points in the figure's frame, and the expected result.
struct TMidCase {
  float s1x, s1y, e1x, e1y, s2x, s2y, e2x, e2y;
  float rsx, rsy, rex, rey;
  const char *what;
};

TEST_F(LinLinMidTest, MidLinesInEveryPlacement) {
  // The end is where the bisector meets the join of the two end points. In the last case y = x - 1
  // meets the join from (10, 0) to (1, 11) at 11t = 9 - 9t, so t = 0.45 and the end is (5.95,
  // 4.95).
  const TMidCase cases[] = {
      {0, 0, 10, 0, 0, 0, 0, 10, 0, 0, 5, 5, "shared start"},
      {0, 0, 10, 0, 0, 10, 0, 0, 0, 0, 5, 5, "start meets end"},
      {0, 0, 10, 0, 0, 2, 10, 2, 0, 1, 10, 1, "parallel"},
      {0, 0, 10, 0, 10, 2, 0, 2, 0, 1, 10, 1, "parallel, measured against each other"},
      {-5, 0, 5, 0, 0, -5, 0, 5, -2.5f, -2.5f, 2.5f, 2.5f, "crossing"},
      // The bisector runs parallel to the line joining the start points: the
      // start is the foot of their midpoint on it, the crossing (1, 0).
      {0, 0, 10, 0, 1, 1, 1, 11, 1, 0, 5.95f, 4.95f, "bisector along the join"},
  };
  for (const TPlacement &at : AllPlacements())
    for (const TMidCase &c : cases) {
      SCOPED_TRACE(at.Name() + " " + c.what);
      for (const TPoint3D &p : {at.At(c.s1x, c.s1y), at.At(c.e1x, c.e1y), at.At(c.s2x, c.s2y),
                                at.At(c.e2x, c.e2y)})
        Queue(p.x, p.y, 0);
      TSLinLinMid e;
      ASSERT_EQ(e.Measure(), 1);
      EXPECT_NEAR(Dist(e.Start, at.At(c.rsx, c.rsy)), 0.0, 5e-5);
      EXPECT_NEAR(Dist(e.End, at.At(c.rex, c.rey)), 0.0, 5e-5);
      EXPECT_NEAR(e.Length, Dist(at.At(c.rsx, c.rsy), at.At(c.rex, c.rey)), 5e-5);
      EXPECT_EQ(e.Points.GetCount(), 2);
      EXPECT_EQ(ErrorBoxes(), 0);
    }
}

TEST_F(LinLinMidTest, SharedPointFarApartInZ) {
  // In XY the two starts are 0.000005 apart and count as shared, although z differs by 5. The
  // result starts exactly on the first line's point, not at z 2.5, while its end is the middle of
  // both ends.
  for (const TPoint3D &p : {TPoint3D(0, 0, 0), TPoint3D(10, 0, 0), TPoint3D(0, 0.000005f, 5),
                            TPoint3D(0, 10, 5)})
    Queue(p.x, p.y, p.z);
  TSLinLinMid e;
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_POINT_NEAR(e.Start, 0, 0, 0, 0);
  EXPECT_POINT_NEAR(e.End, 5, 5, 2.5f, 1e-5);
}

TEST_F(LinLinMidTest, DegenerateInputShowsOnlyTheLineBox) {
  for (const TPoint3D &p :
       {TPoint3D(1, 1, 0), TPoint3D(1, 1, 0), TPoint3D(0, 2, 0), TPoint3D(10, 2, 0)})
    Queue(p.x, p.y, p.z);
  TSLinLinMid e;
  EXPECT_EQ(e.Measure(), 1);
  EXPECT_GE(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].text, "兩點相同");
  TSLinLinMid f;
  Queue(0, 0, 0);
  EXPECT_EQ(f.Measure(), 2);
}

TEST_F(LinLinMidTest, RecordKeepsTheResultAsStored) {
  for (const TPoint3D &p :
       {TPoint3D(0, 0, 0), TPoint3D(10, 0, 0), TPoint3D(0, 0, 0), TPoint3D(0, 10, 0)})
    Queue(p.x, p.y, p.z);
  TSLinLinMid e;
  ASSERT_EQ(e.Measure(), 1);
  const std::string bytes = SaveBytes(e);
  // The result and its two source lines are stored as three line records, each a 6-byte header and
  // two 16-byte points.
  EXPECT_EQ(bytes.size(), 3u * 38u);
  TSLinLinMid back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_POINT_NEAR(back.End, 5, 5, 0, 1e-6);
  EXPECT_POINT_NEAR(back.Line2.End, 0, 10, 0, 0);
  EXPECT_EQ(back.GetType(), stLinLinMid);
  EXPECT_EQ(back.GetValueCount(), 5);
  EXPECT_EQ(LoadBytes(back, bytes.substr(0, 100)), 0);
  // Parts: the two lines, then their points.
  EXPECT_EQ(back.GetPartCount(), 6);
  EXPECT_EQ(back.FindPart(&back.Line2), 2);
  EXPECT_EQ(back.FindPart(&back.Line2.End), 6);
  // The result's own start is no part, so the search gives 0.
  EXPECT_EQ(back.FindPart(&back.Start), 0);
  back.PastRead(6);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 0, 10, 0, 0);
  back.PastRead(0);
  EXPECT_EQ(TakeQueued().size(), 2u);
  // A frame change has to move the source lines and the result together.
  back.Transform(TranslateMatrix(1, 2, 3));
  EXPECT_POINT_NEAR(back.Line1.Start, 1, 2, 3, 0);
  EXPECT_POINT_NEAR(back.Start, 1, 2, 3, 0);
}

}  // namespace
