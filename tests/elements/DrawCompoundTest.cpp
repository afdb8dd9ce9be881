// Canvas drawing, pick-map marking and 3D drawing of the constructed elements.
#include <cmath>
#include <set>

#include "elements/SCirCir.h"
#include "elements/SCirCirL.h"
#include "elements/SIILine.h"
#include "elements/SLinCir.h"
#include "elements/SLinLinMid.h"
#include "elements/SPointCir.h"
#include "elements/SRectangle.h"
#include "elements/SolidMap.h"
#include "tests/elements/DrawFixture.h"

namespace {

const std::string G = "0,255,0", B = "0,0,255", R = "255,0,0";

class CompoundDraw : public DrawTest {
protected:
  void SetUp() override {
    DrawTest::SetUp();
    SetGLSink(&gl);
  }
  void TearDown() override {
    SetGLSink(nullptr);
    DrawTest::TearDown();
  }
  static void Circle(double cx, double cy, double r) {
    for (double deg : {90.0, 210.0, 330.0}) {
      const double a = deg * 3.141592653589793 / 180;
      Queue(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)), 0);
    }
  }
  // LineTo calls in the pen's colour.
  int LinesIn(const mTPen *want) const {
    int n = 0;
    for (const auto &c : canvas.Of("LineTo")) n += c.pen.Color == want->color;
    return n;
  }
  std::set<const TSolid *> Owners() const {
    std::set<const TSolid *> out;
    for (int y = 0; y < map.GetHeight(); ++y)
      for (int x = 0; x < map.GetWidth(); ++x)
        if (map.At(x, y)) out.insert(map.At(x, y));
    return out;
  }
  // Runs of LineTo colours of everything drawn, and the same with
  // construction drawing off.
  template <class E>
  std::pair<std::vector<std::string>, std::vector<std::string>> Colours(E &e) {
    canvas.Clear();
    e.Draw(dc);
    auto on = LineColours();
    EXPECT_EQ(ElementPen, BluePen);
    canvas.Clear();
    ConstructionDrawFlag = 0;
    e.Draw(dc);
    ConstructionDrawFlag = 1;
    return {on, LineColours()};
  }

  TSolidMap map{480, 640, &view};
};

TEST_F(CompoundDraw, LineCircleIntersectionDrawsItsSecondPointInTheElementPen) {
  Queue(100, 240, 0);
  Queue(500, 240, 0);
  Circle(300, 240, 100);
  TSLinCir e;
  ASSERT_EQ(e.Measure(), 1);
  ASSERT_EQ(e.Cross.GetCount(), 2);
  const auto [on, off] = Colours(e);
  // Line and circle green, the second crossing and the element blue.
  EXPECT_EQ(on, (std::vector<std::string>{kGreen, kBlue}));
  EXPECT_EQ(off, (std::vector<std::string>{kBlue}));
  EXPECT_EQ(canvas.Count("LineTo"), 2);
  const auto lines = Lines(true);
  canvas.Clear();
  e.Draw(dc);
  const auto all = Lines(true);
  // The second crossing and the element: two blue crosses.
  EXPECT_EQ(LinesIn(BluePen), 4);
  // The last eight lines are the two blue crosses: second crossing, then the element.
  const TSPoint &second = e.Cross.GetItems()[1];
  EXPECT_EQ(all[all.size() - 8], "MoveTo " + std::to_string(int(second.x) - 3) + " " +
                                     std::to_string(int(second.y)) + " #" + kBlue);
  EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()), lines);

  gl.Clear();
  e.DrawGL();
  const auto prims = gl.Primitives();
  EXPECT_EQ(prims[2], "strip 2 " + G);
  EXPECT_EQ(prims[prims.size() - 4], "strip 151 " + G);

  e.MarkMap(map);
  EXPECT_EQ(map.At(int(second.x), int(second.y)), &second);
  EXPECT_EQ(map.At(int(e.x), int(e.y)), static_cast<TSolid *>(&e));
  EXPECT_TRUE(Owners().count(&e.Line));
  EXPECT_TRUE(Owners().count(&e.Circle));
}

TEST_F(CompoundDraw, CircleCircleIntersectionDrawsItsSecondPointInGreen) {
  Circle(250, 240, 100);
  Circle(350, 240, 100);
  TSCirCir e;
  ASSERT_EQ(e.Measure(), 1);
  ASSERT_EQ(e.Cross.GetCount(), 2);
  const auto [on, off] = Colours(e);
  EXPECT_EQ(on, (std::vector<std::string>{kGreen, kBlue}));
  EXPECT_EQ(off, (std::vector<std::string>{kBlue}));
  canvas.Clear();
  e.Draw(dc);
  // Two circles with points and centres, the second crossing, the element.
  EXPECT_EQ(canvas.Count("LineTo"), 2 * (3 * 2 + 151 + 2) + 2 + 2);
  // Only the element's own cross is blue: the second crossing is green.
  EXPECT_EQ(LinesIn(BluePen), 2);

  gl.Clear();
  e.DrawGL();
  EXPECT_EQ(gl.Primitives().back(), "points 1 " + G);

  e.MarkMap(map);
  const TSPoint &second = e.Cross.GetItems()[1];
  EXPECT_EQ(map.At(int(second.x), int(second.y)), &second);
  map.Clear();
  ConstructionDrawFlag = 0;
  e.MarkMap(map);
  EXPECT_EQ(Owners(), (std::set<const TSolid *>{&e, &second}));
}

TEST_F(CompoundDraw, TangentDrawsItsSecondTangentAfterTheMembers) {
  Queue(500, 240, 0);
  Circle(300, 240, 120);
  TSPointCir e;
  ASSERT_EQ(e.Measure(), 1);
  ASSERT_EQ(e.Tangents.GetCount(), 2);
  const auto [on, off] = Colours(e);
  EXPECT_EQ(on, (std::vector<std::string>{kGreen, kBlue}));
  EXPECT_EQ(off, (std::vector<std::string>{kBlue}));
  // With the members: the point, the circle with its points and centre, the
  // second tangent and the element, each line with its end crosses.
  canvas.Clear();
  e.Draw(dc);
  EXPECT_EQ(canvas.Count("LineTo"), 2 + (6 + 151 + 2) + 5 + 5);

  e.MarkMap(map);
  EXPECT_TRUE(Owners().count(e.Tangents.At(1)));
  EXPECT_TRUE(Owners().count(&e));
}

TEST_F(CompoundDraw, CentreLineShowsItsCirclesInGreen) {
  Circle(200, 240, 50);
  Circle(450, 240, 80);
  TSCirCirL e;
  ASSERT_EQ(e.Measure(), 1);
  const auto [on, off] = Colours(e);
  EXPECT_EQ(on, (std::vector<std::string>{kGreen, kBlue}));
  EXPECT_EQ(off, (std::vector<std::string>{kBlue}));
  gl.Clear();
  e.DrawGL();
  EXPECT_EQ(gl.Primitives().back(), "strip 2 " + B);
  e.MarkMap(map);
  EXPECT_TRUE(Owners().count(e.Circles.At(0)));
  EXPECT_TRUE(Owners().count(e.Circles.At(1)));
}

TEST_F(CompoundDraw, MidLineShowsBothLinesInGreen) {
  for (const TPoint3D &p : {TPoint3D(100, 100, 0), TPoint3D(500, 100, 0), TPoint3D(100, 300, 0),
                            TPoint3D(500, 300, 0)})
    Queue(p.x, p.y, p.z);
  TSLinLinMid e;
  ASSERT_EQ(e.Measure(), 1);
  const auto [on, off] = Colours(e);
  EXPECT_EQ(on, (std::vector<std::string>{kGreen, kBlue}));
  EXPECT_EQ(off, (std::vector<std::string>{kBlue}));
  e.MarkMap(map);
  EXPECT_EQ(map.Find(mTPoint(300, 200)), &e);
  EXPECT_EQ(map.Find(mTPoint(300, 100)), &e.Line1);
}

TEST_F(CompoundDraw, LineCircleDistanceDrawsItsBaseCircleAndPoints) {
  Queue(100, 400, 0);
  Queue(500, 400, 0);
  Circle(300, 200, 100);
  TSLinCir1 e;
  ASSERT_EQ(e.Measure(), 1);
  ASSERT_GT(e.Cross.GetCount(), 0);
  const auto [on, off] = Colours(e);
  // Base line and circle green, then the point-line drawing (perpendicular
  // blue, start line, base line and P green), then the element and its points.
  EXPECT_EQ(on, (std::vector<std::string>{kGreen, kBlue, kGreen, kBlue}));
  EXPECT_EQ(off, (std::vector<std::string>{kBlue}));
  canvas.Clear();
  ConstructionDrawFlag = 0;
  e.Draw(dc);
  EXPECT_EQ(canvas.Count("LineTo"), 2 + 2 * e.Cross.GetCount());
  ConstructionDrawFlag = 1;
  e.MarkMap(map);
  const TSPoint &c0 = e.Cross.GetItems()[0];
  EXPECT_EQ(map.At(int(c0.x), int(c0.y)), &c0);
}

TEST_F(CompoundDraw, LineDistanceCopiesItsSelectionAndNeverMarksItself) {
  for (const TPoint3D &p : {TPoint3D(100, 100, 0), TPoint3D(300, 101, 0), TPoint3D(500, 99, 0),
                            TPoint3D(100, 300, 0), TPoint3D(300, 301, 0), TPoint3D(500, 299, 0)})
    Queue(p.x, p.y, p.z);
  TSIILine e;
  ASSERT_EQ(e.Measure(), 1);
  e.Selected = 1;
  e.Draw(dc);
  EXPECT_EQ(e.LineA.Selected, 1);
  EXPECT_EQ(e.LineB.Selected, 1);
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kBlue, kRed, kBlue, kRed, kBlue}));
  e.MarkMap(map);
  const auto owners = Owners();
  EXPECT_FALSE(owners.count(&e));
  EXPECT_TRUE(owners.count(&e.LineA));
  EXPECT_TRUE(owners.count(&e.LineB));
  // Without construction drawing it shows and marks nothing at all.
  canvas.Clear();
  map.Clear();
  ConstructionDrawFlag = 0;
  e.Draw(dc);
  e.MarkMap(map);
  e.DrawGL();
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_TRUE(Owners().empty());
  EXPECT_TRUE(gl.calls.empty());
}

TEST_F(CompoundDraw, RectangleDrawsThroughItsCentreMember) {
  for (const TPoint3D &p : {TPoint3D(120, 100, 0), TPoint3D(400, 100, 0), TPoint3D(500, 200, 0),
                            TPoint3D(300, 300, 0), TPoint3D(100, 200, 0)})
    Queue(p.x, p.y, p.z);
  TSRectangle e;
  ASSERT_EQ(e.Measure(), 1);
  e.Selected = 1;
  const auto [on, off] = Colours(e);
  EXPECT_EQ(e.Centre.Selected, 1);
  // Blue sides, green edge points, the centre's diagonals in green with
  // magenta segments, the centre point red (selection copied), then red again.
  EXPECT_EQ(on.front(), kBlue);
  EXPECT_EQ(on.back(), kRed);
  EXPECT_EQ(off, (std::vector<std::string>{kRed}));
  canvas.Clear();
  ConstructionDrawFlag = 0;
  e.Draw(dc);
  EXPECT_EQ(canvas.Count("LineTo"), 2);
  ConstructionDrawFlag = 1;

  e.MarkMap(map);
  const auto owners = Owners();
  EXPECT_FALSE(owners.count(&e));
  EXPECT_TRUE(owners.count(static_cast<TSolid *>(&e.Centre)));
  EXPECT_TRUE(owners.count(e.Sides.At(0)));
  EXPECT_TRUE(owners.count(e.Points.At(4)));
  map.Clear();
  ConstructionDrawFlag = 0;
  e.MarkMap(map);
  EXPECT_EQ(Owners(), (std::set<const TSolid *>{&e.Centre}));

  gl.Clear();
  e.DrawGL();
  EXPECT_EQ(gl.Count("Begin"), 1);
}

}  // namespace
