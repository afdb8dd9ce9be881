#include <set>

#include "elements/Arc.h"
#include "elements/Curve.h"
#include "elements/CurveMethods.h"
#include "elements/LeastCircle.h"
#include "elements/MidElements.h"
#include "elements/SCircle.h"
#include "elements/SLinLin.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/SolidMap.h"
#include "tests/elements/DrawFixture.h"

namespace {

class MarkMapTest : public DrawTest {
protected:
  TSolidMap map{480, 640, &view};

  int Cells(const TSolid *e) const {
    int n = 0;
    for (int y = 0; y < map.GetHeight(); ++y)
      for (int x = 0; x < map.GetWidth(); ++x) n += map.At(x, y) == e;
    return n;
  }
  // The distinct elements in the map.
  std::set<const TSolid *> Owners() const {
    std::set<const TSolid *> out;
    for (int y = 0; y < map.GetHeight(); ++y)
      for (int x = 0; x < map.GetWidth(); ++x)
        if (map.At(x, y)) out.insert(map.At(x, y));
    return out;
  }
};

TEST_F(MarkMapTest, PointIsASquareOfTenPixels) {
  TSPoint p(50.5f, 50.9f, 0);
  p.MarkMap(map);
  EXPECT_EQ(Cells(&p), 100);
  EXPECT_EQ(map.At(45, 45), &p);
  EXPECT_EQ(map.At(54, 54), &p);
  EXPECT_EQ(map.At(55, 50), nullptr);
  EXPECT_EQ(map.At(50, 44), nullptr);
  // At the map's corner only the inside part is marked.
  TSPoint corner(1, 1, 0);
  corner.MarkMap(map);
  EXPECT_EQ(Cells(&corner), 36);
}

TEST_F(MarkMapTest, WithMarksOffAPointMarksNothingAndALineOnlyItsSamples) {
  DrawMarkFlag = 0;
  TSPoint p(50, 50, 0);
  p.MarkMap(map);
  EXPECT_TRUE(Owners().empty());
  TSLine line(TSPoint(100, 100, 0), TSPoint(300, 100, 0));
  line.MarkMap(map);
  EXPECT_EQ(Owners(), (std::set<const TSolid *>{&line}));
  // 101 samples in float steps of 0.01; the last at t just below 1 lands on
  // x = 299.9999, cut to 299 (100 double steps would stop at 298).
  EXPECT_EQ(map.At(300, 100), nullptr);
  EXPECT_EQ(map.At(299, 100), &line);
  EXPECT_EQ(map.At(100, 100), &line);
  // A sample every two pixels, crosses only: (101, 100) lies between two.
  EXPECT_EQ(map.At(101, 100), nullptr);
  EXPECT_EQ(map.At(101, 101), &line);
}

TEST_F(MarkMapTest, EndPointSquareCoversTheLine) {
  TSLine line(TSPoint(100, 100, 0), TSPoint(300, 100, 0));
  line.MarkMap(map);
  EXPECT_EQ(map.At(300, 100), &line.End);
  EXPECT_EQ(map.At(297, 101), &line.End);
  EXPECT_EQ(map.At(100, 100), &line.Start);
  EXPECT_EQ(map.Find(mTPoint(200, 100)), &line);
  EXPECT_EQ(map.Find(mTPoint(201, 100)), &line);
}

TEST_F(MarkMapTest, CircleMarksOnlyItsVertices) {
  TSCircle c;
  c.Centre.SetPos(TPoint3D(320, 240, 0));
  c.Radius = 300;  // mostly outside the map: only vertices inside count
  c.MarkMap(map);
  EXPECT_EQ(map.At(320, 240), &c.Centre);
  // Vertex 0 at (620, 240); the next at about 12.6 pixels along the circle.
  EXPECT_EQ(map.At(620, 240), &c);
  int gap = 0, longest = 0;
  for (int y = 240; y < 300; ++y) {
    bool marked = false;
    for (int x = 580; x < 640; ++x) marked = marked || map.At(x, y) == &c;
    gap = marked ? 0 : gap + 1;
    longest = std::max(longest, gap);
  }
  EXPECT_GE(longest, 9);
  EXPECT_LE(longest, 12);
}

TEST_F(MarkMapTest, LeastCircleMarksOnlyTheFirstPointCountPoints) {
  TSLeastCircle c(4);
  ASSERT_EQ(MeasureFrom(c, {{400, 240, 0}, {320, 320, 0}, {240, 240, 0}, {320, 160, 0}}), 1);
  c.PointCount = 2;
  c.MarkMap(map);
  EXPECT_EQ(map.At(400, 240), c.Points.At(0));
  EXPECT_EQ(map.At(320, 320), c.Points.At(1));
  EXPECT_NE(map.At(240, 240), c.Points.At(2));
  EXPECT_NE(map.At(320, 160), c.Points.At(3));
  // A count beyond the list (a damaged record) marks the points there are.
  map.Clear();
  c.PointCount = 30000;
  c.MarkMap(map);
  EXPECT_EQ(map.At(320, 160), c.Points.At(3));
  EXPECT_EQ(Cells(c.Points.At(3)), 100);
}

TEST_F(MarkMapTest, ArcMarksItsSamplesItsPointsAndItsCentre) {
  TSArc arc(3);
  ASSERT_EQ(MeasureFrom(arc, {{400, 200, 0}, {370.71f, 270.71f, 0}, {300, 300, 0}}), 1);
  arc.PointCount = 1000;  // more than it holds
  arc.MarkMap(map);
  EXPECT_EQ(map.At(300, 200), &arc.Centre);
  EXPECT_EQ(map.At(400, 200), arc.Points.At(0));
  EXPECT_EQ(map.At(300, 300), arc.Points.At(2));
  // The other side of the circle is not part of the arc.
  EXPECT_EQ(map.At(200, 200), nullptr);
  EXPECT_EQ(map.Find(mTPoint(388, 248)), &arc);
}

TEST_F(MarkMapTest, CurveMarksTenSamplesPerSegment) {
  TSBSpline curve(3, 1, cmBSpline, 10, 20);
  ASSERT_EQ(MeasureFrom(curve, {{100, 100, 0}, {300, 200, 0}, {500, 100, 0}}), 1);
  curve.CurvePoints.Clear();
  curve.CurvePoints.Add(TPoint3D(100, 300, 0));
  curve.CurvePoints.Add(TPoint3D(300, 300, 0));
  curve.Start.SetPos(TPoint3D(100, 300, 0));
  curve.End.SetPos(TPoint3D(300, 300, 0));
  curve.Centroid.SetPos(TPoint3D(200, 50, 0));
  curve.MarkMap(map);
  // Samples every 20 pixels from 100 to 280; the end is the end point's.
  for (int x = 120; x <= 280; x += 20) EXPECT_EQ(map.At(x, 300), &curve) << x;
  EXPECT_EQ(map.At(290, 300), nullptr);
  EXPECT_EQ(map.At(300, 300), &curve.End);
  EXPECT_EQ(map.At(200, 50), &curve.Centroid);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Cells(curve.Points.At(i)), 100);
  // Without measured points nothing is marked.
  TSBSpline empty(3, 1, cmBSpline, 10, 20);
  map.Clear();
  empty.MarkMap(map);
  EXPECT_TRUE(Owners().empty());
}

TEST_F(MarkMapTest, CompoundElementsMarkTheirMembers) {
  const TSLine a(TSPoint(100, 100, 0), TSPoint(200, 100, 0));
  const TSLine b(TSPoint(300, 300, 0), TSPoint(300, 150, 0));
  TSLinLin ll(a, b);
  ll.MarkMap(map);
  EXPECT_EQ(map.At(300, 100), static_cast<TSolid *>(&ll));
  EXPECT_EQ(map.At(150, 100), &ll.Line1);
  EXPECT_EQ(map.Find(mTPoint(300, 224)), &ll.Line2);
  map.Clear();
  ConstructionDrawFlag = 0;
  ll.MarkMap(map);
  EXPECT_EQ(Owners(), (std::set<const TSolid *>{&ll}));

  ConstructionDrawFlag = 1;
  map.Clear();
  TSMidPP mid;
  ASSERT_EQ(MeasureFrom(mid, {{100, 100, 0}, {300, 100, 0}}), 1);
  mid.MarkMap(map);
  EXPECT_EQ(Owners(), (std::set<const TSolid *>{&mid, &mid.P1, &mid.P2}));

  map.Clear();
  const TSLine base(TSPoint(100, 400, 0), TSPoint(500, 400, 0));
  TSMidPLin ml(TSPoint(300, 300, 0), base);
  ml.MarkMap(map);
  EXPECT_EQ(map.At(300, 350), static_cast<TSolid *>(&ml));
  EXPECT_EQ(map.At(300, 300), &ml.P);
  EXPECT_EQ(map.At(300, 400), &ml.Q);
  EXPECT_EQ(map.Find(mTPoint(400, 400)), &ml.BaseLine);
}

}  // namespace
