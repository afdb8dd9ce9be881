/*
 * Draws single elements on the recording canvas and checks the order, pixel ends and colours of
 * their strokes. An element is set up by hand or through MeasureFrom, drawn with Draw(dc), and
 * read back as text lines, runs of colour or raw calls. Cross and Join build the expected text.
 * What appears also depends on the shared DrawMarkFlag and ConstructionDrawFlag, and recorded
 * calls pile up, so a test that draws again clears the canvas first.
 */
#include <cmath>
#include <numbers>

#include "elements/Arc.h"
#include "elements/Curve.h"
#include "elements/CurveMethods.h"
#include "elements/LeastCircle.h"
#include "elements/MidElements.h"
#include "elements/SCircle.h"
#include "elements/SLinLin.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/Sphere.h"
#include "tests/elements/DrawFixture.h"

namespace {

using ElementDraw = DrawTest;

// The four entries of a point mark: a horizontal stroke, then a vertical one, each reaching 3
// pixels to both sides. A LineTo entry holds its start as well as its end, so Cross(100, 50, ...)
// begins with "MoveTo 97 50" and "LineTo 97 50 103 50".
std::vector<std::string> Cross(int x, int y, const std::string &colour) {
  auto s = [&](const std::string &t) { return t + " #" + colour; };
  return {s("MoveTo " + std::to_string(x - 3) + " " + std::to_string(y)),
          s("LineTo " + std::to_string(x - 3) + " " + std::to_string(y) + " " +
            std::to_string(x + 3) + " " + std::to_string(y)),
          s("MoveTo " + std::to_string(x) + " " + std::to_string(y - 3)),
          s("LineTo " + std::to_string(x) + " " + std::to_string(y - 3) + " " + std::to_string(x) +
            " " + std::to_string(y + 3))};
}

// Keeps the parts in the order given, so comparing with the result checks the drawing order too.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(ElementDraw, PointIsACrossInItsPen) {
  TSPoint p(100.7f, 50.2f, 9.0f);
  p.Draw(dc);
  EXPECT_EQ(Lines(true), Cross(100, 50, kBlue));
  canvas.Clear();
  p.Selected = 1;
  p.Draw(dc);
  EXPECT_EQ(Lines(true), Cross(100, 50, kRed));
  canvas.Clear();
  // A point has nothing but its mark, so with marks off it draws nothing, while a line still draws
  // its segment.
  DrawMarkFlag = 0;
  p.Draw(dc);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ElementDraw, LineShowsEndCrossesThenItsSegment) {
  TSLine line(TSPoint(10, 20, 0), TSPoint(110, 70, 0));
  line.Selected = 1;
  line.Draw(dc);
  // The end points are members with their own selection: blue crosses, red line.
  EXPECT_EQ(Lines(true), Join({Cross(10, 20, kBlue), Cross(110, 70, kBlue),
                               {"MoveTo 10 20 #" + kRed, "LineTo 10 20 110 70 #" + kRed}}));
  canvas.Clear();
  DrawMarkFlag = 0;
  line.Draw(dc);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"MoveTo 10 20", "LineTo 10 20 110 70"}));
}

TEST_F(ElementDraw, CircleIs151ChordsAndACentreCross) {
  TSCircle c;
  c.Centre.SetPos(TPoint3D(300, 200, 0));
  c.Radius = 100;
  c.Draw(dc);
  const auto calls = canvas.calls;
  // One move to angle 0, 151 chords, and four entries for the centre cross.
  ASSERT_EQ(calls.size(), 1u + 151u + 4u);
  EXPECT_EQ(Lines()[0], "MoveTo 400 200");
  for (int i = 1; i <= 151; ++i) {
    ASSERT_EQ(calls[i].op, "LineTo");
    // A step is 1/150 of a turn, or 2.4 degrees, so chord 150 closes the circle and chord 151 ends
    // where chord 1 did.
    const double a = 2 * std::numbers::pi * i / 150;
    // Cutting toward zero can lose almost a whole pixel, hence a tolerance just above 1.
    EXPECT_NEAR(calls[i].args[2], 300 + 100 * std::cos(a), 1.01) << i;
    EXPECT_NEAR(calls[i].args[3], 200 + 100 * std::sin(a), 1.01) << i;
    EXPECT_EQ(calls[i].pen.Color, BluePen->color);
  }
  // The last chord goes over the first one again.
  EXPECT_EQ(calls[151].args[2], calls[1].args[2]);
  EXPECT_EQ(calls[151].args[3], calls[1].args[3]);
  const auto lines = Lines(true);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), Cross(300, 200, kBlue));
}

TEST_F(ElementDraw, CircleFollowsItsPlaneAndRadiusZeroStaysAtTheCentre) {
  TSCircle c;
  c.Centre.SetPos(TPoint3D(300, 200, 0));
  c.Radius = 50;
  c.Normal = TPoint3D(1, 0, 0);  // the plane x = 300: the circle is seen edge-on
  // Normal was set by hand, so the plane matrix is rebuilt from it before drawing.
  c.RebuildPlaneMatrix();
  c.Draw(dc);
  int low = 1000, high = -1000;
  for (const auto &call : canvas.Of("LineTo")) {
    // The cross's horizontal stroke ends at x = 303 and would fail the check below. Its vertical
    // stroke ends at (300, 203), which passes and lies inside the range, so it need not be
    // skipped.
    if (call.args[3] == 200 && call.args[2] != 300) continue;  // the centre cross
    EXPECT_NEAR(call.args[2], 300, 1) << call.args[3];
    low = std::min(low, call.args[3]);
    high = std::max(high, call.args[3]);
  }
  // Seen edge-on, the circle still spans its full diameter in y: 200 - 50 to 200 + 50.
  EXPECT_NEAR(low, 150, 1);
  EXPECT_NEAR(high, 250, 1);
  canvas.Clear();
  c.Radius = 0;
  c.RebuildPlaneMatrix();
  c.Draw(dc);
  // With no radius, nothing may reach further than the 3 pixels of the centre cross.
  for (const auto &call : canvas.Of("LineTo")) {
    EXPECT_LE(std::abs(call.args[2] - 300), 3);
    EXPECT_LE(std::abs(call.args[3] - 200), 3);
  }
}

TEST_F(ElementDraw, LeastCircleShowsItsPointsInGreen) {
  TSLeastCircle c(4);
  // The four points lie on a circle of radius 100 about (300, 200).
  ASSERT_EQ(MeasureFrom(c, {{400, 200, 0}, {300, 300, 0}, {200, 200, 0}, {300, 100, 0}}), 1);
  c.Draw(dc);
  const auto lines = Lines(true);
  // Four crosses of 4 entries, then the circle's move and 151 chords, then the centre cross.
  ASSERT_EQ(lines.size(), 4u * 4 + 152 + 4);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), Cross(400, 200, kGreen));
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kGreen, kBlue}));
  // ElementPen is shared between elements, so it must be blue again after the green points or the
  // next element would take the wrong colour.
  EXPECT_EQ(ElementPen, BluePen);
}

TEST_F(ElementDraw, ArcRunsFromItsFirstPointInItsDirection) {
  for (int reversed = 0; reversed < 2; ++reversed) {
    SCOPED_TRACE(reversed);
    canvas.Clear();
    TSArc arc(3);
    // A quarter of a circle of radius 100 about (300, 200): counter-clockwise
    // from angle 0, or clockwise from 90 degrees.
    std::vector<TPoint3D> pts = {{400, 200, 0}, {370.71f, 270.71f, 0}, {300, 300, 0}};
    // Swapping the ends but not the middle point gives the same quarter run the other way, from
    // (300, 300) to (400, 200).
    if (reversed) std::swap(pts[0], pts[2]);
    ASSERT_EQ(MeasureFrom(arc, pts), 1);
    EXPECT_EQ(arc.Direction, reversed ? 0 : 1);
    arc.Draw(dc);
    const auto calls = canvas.calls;
    // Three green point crosses, the move, 251 lines, the centre cross.
    ASSERT_EQ(calls.size(), 12u + 1 + 251 + 4);
    // The three point crosses fill entries 0 to 11, so the move is entry 12 and line i of the arc
    // is entry 12 + i.
    const auto &move = calls[12];
    ASSERT_EQ(move.op, "MoveTo");
    EXPECT_NEAR(move.args[0], pts[0].x, 1.01);
    EXPECT_NEAR(move.args[1], pts[0].y, 1.01);
    // The first line is a step of length zero to the start.
    EXPECT_EQ(calls[13].args[2], move.args[0]);
    EXPECT_EQ(calls[13].args[3], move.args[1]);
    const auto &last = calls[12 + 251];
    EXPECT_NEAR(last.args[2], pts[2].x, 1.01);
    EXPECT_NEAR(last.args[3], pts[2].y, 1.01);
    // Half way the arc passes 45 degrees.
    EXPECT_NEAR(calls[12 + 126].args[2], 370.7, 1.5);
    EXPECT_NEAR(calls[12 + 126].args[3], 270.7, 1.5);
    EXPECT_EQ(LineColours(), (std::vector<std::string>{kGreen, kBlue}));
  }
}

TEST_F(ElementDraw, ArcWithoutAnglesDrawsOnlyItsCentre) {
  // The centre and radius are set but nothing is measured, so the arc has no angles to run
  // between.
  TSArc arc(3);
  arc.Centre.SetPos(TPoint3D(50, 60, 0));
  arc.Radius = 10;
  arc.Draw(dc);
  EXPECT_EQ(Lines(true), Cross(50, 60, kBlue));
}

TEST_F(ElementDraw, CurveByItsMethod) {
  const std::vector<TPoint3D> pts = {{100, 100, 0}, {200, 150, 0}, {300, 120, 0}, {400, 180, 0}};
  // A curve: its points, the curve polyline, then start, end and centroid in blue.
  TSBSpline curve(4, 1, cmBSpline, 10, 20);
  ASSERT_EQ(MeasureFrom(curve, pts), 1);
  // The counts below expect a polyline, which needs at least two curve points.
  ASSERT_GT(curve.CurvePoints.GetCount(), 1);
  curve.Draw(dc);
  const int m = curve.CurvePoints.GetCount();
  // Two moves for each of the four measured points, one for the whole polyline, and two for each
  // of the start, end and centroid crosses.
  EXPECT_EQ(canvas.Count("MoveTo"), 4 * 2 + 1 + 3 * 2);
  EXPECT_EQ(canvas.Count("LineTo"), 4 * 2 + (m - 1) + 3 * 2);
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kBlue}));

  // Method 2 with parameter 0: the measured points, then the straight line.
  canvas.Clear();
  // The method is changed without measuring again, so Draw has to choose the shape from the
  // current Method and Param.
  curve.Method = cmPolynomial;
  curve.Param = 0;
  curve.Draw(dc);
  auto lines = Lines();
  // The measured points take 16 entries, two more crosses take 8, and the segment takes the last
  // 2.
  ASSERT_EQ(lines.size(), 4u * 4 + 4 * 2 + 2);
  EXPECT_EQ(lines.back(), "LineTo " + std::to_string(int(curve.Start.x)) + " " +
                              std::to_string(int(curve.Start.y)) + " " +
                              std::to_string(int(curve.End.x)) + " " +
                              std::to_string(int(curve.End.y)));

  // Two measured points: a line whatever the method.
  TSBSpline two(2, 1, cmBezier, 50, 20);
  ASSERT_EQ(MeasureFrom(two, {{10, 10, 0}, {90, 40, 0}}), 1);
  canvas.Clear();
  two.Draw(dc);
  // Only the two point crosses and one segment appear, with no further crosses for the ends.
  EXPECT_EQ(Lines(), Join({{"MoveTo 7 10", "LineTo 7 10 13 10", "MoveTo 10 7", "LineTo 10 7 10 13"},
                           {"MoveTo 87 40", "LineTo 87 40 93 40", "MoveTo 90 37",
                            "LineTo 90 37 90 43"},
                           {"MoveTo 10 10", "LineTo 10 10 90 40"}}));

  // No measured points: nothing.
  TSBSpline none(4, 1, cmBSpline, 10, 20);
  canvas.Clear();
  none.Draw(dc);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ElementDraw, CurveWithOneCurvePointShowsOnlyItsMeasuredPoints) {
  TSBSpline curve(4, 1, cmBSpline, 10, 20);
  ASSERT_EQ(MeasureFrom(curve, {{100, 100, 0}, {200, 150, 0}, {300, 120, 0}, {400, 180, 0}}), 1);
  // The measured points stay while the curve is cut to a single point, too few for a polyline.
  curve.CurvePoints.Clear();
  curve.CurvePoints.Add(TPoint3D(1, 1, 0));
  curve.Draw(dc);
  // Eight strokes are the four measured crosses alone: the start, end and centroid marks are left
  // out together with the polyline.
  EXPECT_EQ(canvas.Count("LineTo"), 8);
}

TEST_F(ElementDraw, LeastLineIsItsLineThenItsPoints) {
  TSLeastLine line(3, 20);
  ASSERT_EQ(MeasureFrom(line, {{100, 100, 0}, {200, 101, 0}, {300, 99, 0}}), 1);
  line.Draw(dc);
  const auto lines = Lines();
  // Two end crosses (8), the segment (2), then three measured points (12). Entries 8 and 9 being
  // the segment shows that the line comes before its points.
  ASSERT_EQ(lines.size(), 8u + 2 + 12);
  EXPECT_EQ(lines[8].substr(0, 6), "MoveTo");
  EXPECT_EQ(lines[9].substr(0, 6), "LineTo");
  TSLeastLine empty(3, 20);
  canvas.Clear();
  // An element that was never measured draws nothing, not even a centre or end mark.
  empty.Draw(dc);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ElementDraw, LineIntersectionWithItsConstruction) {
  // Line 1 ends before the crossing, line 2 ends on it.
  const TSLine a(TSPoint(100, 100, 0), TSPoint(200, 100, 0));
  const TSLine b(TSPoint(300, 300, 0), TSPoint(300, 100, 0));
  // The lines are y = 100 and x = 300, so they cross at (300, 100), which is 100 beyond the end of
  // the first.
  TSLinLin ll(a, b);
  ASSERT_NEAR(ll.x, 300, 1e-3);
  ASSERT_NEAR(ll.y, 100, 1e-3);
  ll.Draw(dc);
  // Green lines, one magenta segment from (200, 100) to the crossing, the point.
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kGreen, kMagenta, kBlue}));
  const auto lines = Lines(true);
  // Each line takes 10 entries, two end crosses and a segment. The magenta extension is drawn the
  // same way, and the crossing's own cross adds 4.
  ASSERT_EQ(lines.size(), 2u * 10 + 10 + 4);
  // Skips the two green lines (20) and the extension's end crosses (8) to reach its segment.
  EXPECT_EQ(lines[20 + 8], "MoveTo 200 100 #" + kMagenta);
  EXPECT_EQ(lines[20 + 9], "LineTo 200 100 300 100 #" + kMagenta);
  EXPECT_EQ(ElementPen, BluePen);

  canvas.Clear();
  // Without construction drawing only the result is left: the crossing's cross, without the lines
  // or the extension.
  ConstructionDrawFlag = 0;
  ll.Draw(dc);
  EXPECT_EQ(Lines(true), Cross(300, 100, kBlue));
}

TEST_F(ElementDraw, PointLineMidpointConstruction) {
  const TSLine base(TSPoint(100, 100, 0), TSPoint(300, 100, 0));
  TSMidPLin mid(TSPoint(200, 200, 0), base);
  // The foot of the perpendicular from (200, 200) is (200, 100), so the midpoint has y = 150.
  ASSERT_NEAR(mid.y, 150, 1e-3);
  mid.Draw(dc);
  // Perpendicular blue, start line, base line and P green, the midpoint blue.
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kBlue, kGreen, kBlue}));
  // A line costs 5 strokes: two for each end cross and one for the segment. Three lines, P and the
  // midpoint make 19.
  EXPECT_EQ(canvas.Count("LineTo"), 5 + 5 + 5 + 2 + 2);
  EXPECT_EQ(ElementPen, BluePen);
  canvas.Clear();
  ConstructionDrawFlag = 0;
  mid.Draw(dc);
  EXPECT_EQ(Lines(true), Cross(200, 150, kBlue));
}

TEST_F(ElementDraw, TwoPointMidpointDrawsOnlyItsPoint) {
  TSMidPP mid;
  ASSERT_EQ(MeasureFrom(mid, {{100, 100, 0}, {200, 300, 0}}), 1);
  mid.Draw(dc);
  EXPECT_EQ(Lines(true), Cross(150, 200, kBlue));
}

TEST_F(ElementDraw, SphereShowsItsPointsAndItsCircle) {
  TSSphere s(4);
  // These points lie 100 away from (300, 200, 0), three of them in the plane z = 0 and the last
  // straight above the centre.
  ASSERT_EQ(MeasureFrom(s, {{400, 200, 0}, {200, 200, 0}, {300, 300, 0}, {300, 200, 100}}), 1);
  s.Draw(dc);
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kGreen, kBlue}));
  // Two strokes for each of the four points, the circle's 151 chords, and the centre cross.
  EXPECT_EQ(canvas.Count("LineTo"), 8 + 151 + 2);
}

}  // namespace
