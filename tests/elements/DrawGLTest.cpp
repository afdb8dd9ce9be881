/*
 * Draws elements through DrawGL into the fixture's recording sink and compares the calls that come
 * out, so no OpenGL context is needed. Most checks use Primitives(), which condenses the recording
 * to kind, vertex count and current colour in drawing order; the circle and sphere tests also read
 * single vertices and translations. The recording grows until gl.Clear(), so each new picture
 * within a test starts with one. Pens and switches are globals that the fixture resets around each
 * test.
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

// Red, green, blue as decimal numbers, the form Primitives() writes. The fixture's canvas
// constants run the other way: blue is "0,0,255" here but "FF0000" in kBlue.
const std::string G = "0,255,0", B = "0,0,255", R = "255,0,0", M = "255,0,255";

class GLDraw : public DrawTest {
protected:
  // A member of the derived class, so it is built after gl and destroyed before it; the sink it is
  // given outlives it.
  TGLSinkScope scope{&gl};
};

TEST_F(GLDraw, NothingWithoutASink) {
  // Takes away the recorder that the scope was given, so DrawGL has to cope with a null sink.
  SetGLSink(nullptr);
  TSLine line(TSPoint(0, 0, 0), TSPoint(1, 1, 1));
  line.DrawGL();
  TSSphere s;
  s.DrawGL();
  EXPECT_TRUE(gl.calls.empty());
}

TEST_F(GLDraw, PointSetsNoColour) {
  TSPoint p(1, 2, 3);
  p.DrawGL();
  // The four calls are PointSize, Begin, Vertex and End, which puts the vertex at index 2.
  ASSERT_EQ(gl.calls.size(), 4u);
  EXPECT_EQ(gl.calls[0].op, "PointSize");
  EXPECT_EQ(gl.calls[0].args[0], 4.0f);
  EXPECT_EQ(gl.calls[2].args, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(gl.Count("Color"), 0);
  // With marks off a point still shows.
  gl.Clear();
  DrawMarkFlag = 0;
  p.DrawGL();
  EXPECT_EQ(gl.Count("Vertex"), 1);
}

TEST_F(GLDraw, LineEndsAreGreenEvenWhenTheLineIsSelected) {
  TSLine line(TSPoint(0, 0, 0), TSPoint(10, 5, 2));
  line.DrawGL();
  // Each colour is the last one set before that Begin, so the list also fixes the order: both ends
  // first, then the strip after a change of colour.
  EXPECT_EQ(gl.Primitives(),
            (std::vector<std::string>{"points 1 " + G, "points 1 " + G, "strip 2 " + B}));
  gl.Clear();
  line.Selected = 1;
  line.DrawGL();
  EXPECT_EQ(gl.Primitives(),
            (std::vector<std::string>{"points 1 " + G, "points 1 " + G, "strip 2 " + R}));
}

TEST_F(GLDraw, CircleStripStartsAtTheFirstStepAndClosesThroughTwoPi) {
  TSCircle c;
  c.Centre.SetPos(TPoint3D(5, 6, 7));
  c.Radius = 2;
  c.Selected = 1;
  c.DrawGL();
  // 150 steps of 2.4 degrees give 150 vertices, and one more closes the ring: 151.
  EXPECT_EQ(gl.Primitives(), (std::vector<std::string>{"strip 151 " + R, "points 1 " + R}));
  std::vector<TGLRecorder::Call> v;
  for (const auto &call : gl.calls)
    if (call.op == "Vertex") v.push_back(call);
  // Vertex i lies at angle (i + 1) * d. Vertex 0 is thus near (6.998, 6.084), vertex 149 at 150 *
  // d = 2 pi is back at (7, 6), and vertex 150 repeats vertex 0 exactly.
  const double d = 2 * std::numbers::pi / 150;
  EXPECT_NEAR(v[0].args[0], 5 + 2 * std::cos(d), 1e-5);
  EXPECT_NEAR(v[0].args[1], 6 + 2 * std::sin(d), 1e-5);
  EXPECT_NEAR(v[149].args[0], 7, 1e-5);  // angle 2 pi
  EXPECT_NEAR(v[149].args[1], 6, 1e-5);
  EXPECT_EQ(v[150].args, v[0].args);
  // A point drawn next inherits the circle's red.
  gl.Clear();
  TSPoint p(0, 0, 0);
  p.DrawGL();
  EXPECT_EQ(gl.Count("Color"), 0);
}

TEST_F(GLDraw, LeastCircleAndArc) {
  TSLeastCircle c(4);
  // The points lie on the circle of radius 1 about (3, 2). They come out as one primitive of four
  // vertices, whereas the arc below opens a primitive for each of its points.
  ASSERT_EQ(MeasureFrom(c, {{4, 2, 0}, {3, 3, 0}, {2, 2, 0}, {3, 1, 0}}), 1);
  c.DrawGL();
  EXPECT_EQ(gl.Primitives(),
            (std::vector<std::string>{"points 4 " + G, "strip 151 " + B, "points 1 " + B}));

  gl.Clear();
  TSArc arc(3);
  // Points at 0, 45 and 90 degrees on the circle of radius 100 about (300, 200).
  ASSERT_EQ(MeasureFrom(arc, {{400, 200, 0}, {370.71f, 270.71f, 0}, {300, 300, 0}}), 1);
  arc.DrawGL();
  EXPECT_EQ(gl.Primitives(),
            (std::vector<std::string>{"points 1 " + G, "points 1 " + G, "points 1 " + G,
                                      "strip 251 " + B, "points 1 " + B}));
}

TEST_F(GLDraw, SphereIsTranslatedThereAndBack) {
  TSSphere s(4);
  // Each point is 5 away from (1, 2, 3), which gives the radius and the translation expected
  // below.
  ASSERT_EQ(MeasureFrom(s, {{6, 2, 3}, {-4, 2, 3}, {1, 7, 3}, {1, 2, 8}}), 1);
  ASSERT_NEAR(s.Radius, 5, 1e-4);
  s.DrawGL();
  const auto prims = gl.Primitives();
  ASSERT_EQ(prims.size(), 5u);
  EXPECT_EQ(prims[3], "points 1 " + G);
  EXPECT_EQ(prims[4], "points 1 " + B);  // the centre
  ASSERT_EQ(gl.Count("Translate"), 2);
  ASSERT_EQ(gl.Count("Sphere"), 1);
  std::vector<TGLRecorder::Call> t;
  // Keeps only the calls that move or draw the ball, in order: to the centre, the sphere, and
  // back. The way back must be the exact negative, or later elements would be drawn shifted.
  for (const auto &call : gl.calls)
    if (call.op == "Translate" || call.op == "Sphere") t.push_back(call);
  EXPECT_EQ(t[0].op, "Translate");
  EXPECT_NEAR(t[0].args[0], 1, 1e-4);
  EXPECT_NEAR(t[0].args[1], 2, 1e-4);
  EXPECT_NEAR(t[0].args[2], 3, 1e-4);
  EXPECT_EQ(t[1].args[1], 25.0f);
  EXPECT_EQ(t[1].args[2], 25.0f);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(t[2].args[k], -t[0].args[k]);
  // The sphere takes the element's colour.
  EXPECT_EQ(gl.calls.back().op, "Translate");
  // A sphere has no Begin, so Primitives() cannot show its colour; the search from the back finds
  // the last colour set.
  const auto colour = std::find_if(gl.calls.rbegin(), gl.calls.rend(),
                                   [](const auto &c) { return c.op == "Color"; });
  EXPECT_EQ(colour->args, (std::vector<float>{0, 0, 255}));
}

TEST_F(GLDraw, Curves) {
  TSBSpline curve(4, 1, cmBSpline, 10, 20);
  ASSERT_EQ(MeasureFrom(curve, {{0, 0, 0}, {1, 2, 0}, {2, 1, 0}, {3, 3, 0}}), 1);
  curve.DrawGL();
  // Read from the curve rather than written as a number, so the strip is checked against the
  // points the curve really holds.
  const int m = curve.CurvePoints.GetCount();
  EXPECT_EQ(gl.Primitives(),
            (std::vector<std::string>{"points 1 " + G, "points 1 " + G, "points 1 " + G,
                                      "points 1 " + G, "strip " + std::to_string(m) + " " + B,
                                      "points 1 " + B, "points 1 " + B, "points 1 " + B}));
  // One curve point: the measured points alone.
  gl.Clear();
  // One point makes no strip, and the three blue points go with it: 4 of the 8 primitives remain.
  curve.CurvePoints.Clear();
  curve.CurvePoints.Add(TPoint3D(0, 0, 0));
  curve.DrawGL();
  EXPECT_EQ(gl.Primitives().size(), 4u);
  EXPECT_EQ(gl.Count("Begin"), 4);
  // Straight: the points, then the line.
  gl.Clear();
  // CurvePoints still holds the single point from above, so the two vertices of the strip cannot
  // come from that list.
  curve.Method = cmPolynomial;
  curve.Param = 0;
  curve.DrawGL();
  EXPECT_EQ(gl.Primitives().size(), 4u + 3);
  EXPECT_EQ(gl.Primitives().back(), "strip 2 " + B);

  gl.Clear();
  TSLeastLine line(3, 20);
  ASSERT_EQ(MeasureFrom(line, {{0, 0, 0}, {1, 0.1f, 0}, {2, 0, 0}}), 1);
  line.Selected = 1;
  line.DrawGL();
  EXPECT_EQ(gl.Primitives(),
            (std::vector<std::string>{"points 1 " + G, "points 1 " + G, "strip 2 " + R,
                                      "points 1 " + R, "points 1 " + R, "points 1 " + R}));
}

TEST_F(GLDraw, CompoundColours) {
  const TSLine a(TSPoint(0, 0, 0), TSPoint(1, 0, 0));
  const TSLine b(TSPoint(3, 3, 0), TSPoint(3, 0, 0));
  // The lines meet at (3, 0). Line a stops short of it at x = 1 while b already ends there, and
  // one magenta segment is expected.
  TSLinLin ll(a, b);
  ll.DrawGL();
  EXPECT_EQ(gl.Primitives(),
            (std::vector<std::string>{"points 1 " + G, "points 1 " + G, "strip 2 " + G,
                                      "points 1 " + G, "points 1 " + G, "strip 2 " + G,
                                      "points 1 " + G, "points 1 " + G, "strip 2 " + M,
                                      "points 1 " + M}));
  // ElementPen is shared by all drawing; left green or magenta, it would colour the next element.
  EXPECT_EQ(ElementPen, BluePen);

  gl.Clear();
  const TSLine base(TSPoint(0, 0, 0), TSPoint(4, 0, 0));
  TSMidPLin mid(TSPoint(2, 2, 0), base);
  mid.DrawGL();
  const auto prims = gl.Primitives();
  // Three lines of three primitives each (two ends, then the strip) and two single points. The
  // strip of line k is therefore at 3k + 2: 2, 5 and 8.
  ASSERT_EQ(prims.size(), 3u + 3 + 3 + 1 + 1);
  EXPECT_EQ(prims[2], "strip 2 " + B);  // the perpendicular
  EXPECT_EQ(prims[5], "strip 2 " + G);  // the start line
  EXPECT_EQ(prims[8], "strip 2 " + G);  // the base line
  EXPECT_EQ(ElementPen, BluePen);
  gl.Clear();
  // Unlike DrawMarkFlag, this switch does act on the GL drawing: 1 of the 11 primitives is left.
  // TearDown turns it on again.
  ConstructionDrawFlag = 0;
  mid.DrawGL();
  EXPECT_EQ(gl.Primitives().size(), 1u);
}

}  // namespace
