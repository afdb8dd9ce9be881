/*
 * Checks the axis grid first as plain numbers (step, line counts, end points, arrows) and then as
 * drawn on a recording canvas and as GL strips. The drawing tests count recorded calls, so their
 * expectations follow from the line counts of AxisGrid. The origin symbol and the axis cross are
 * compared call by call in pixels, which holds only for the world set just before drawing.
 */
#include <cmath>

#include "elements/AxisGrid.h"
#include "foundation/Transform.h"
#include "tests/elements/DrawFixture.h"

namespace {

using AxisGridTest = DrawTest;

TMatrix Identity() {
  TMatrix m(4, 4);
  m.Identity();
  return m;
}

TEST_F(AxisGridTest, WindowOfTwentyByTen) {
  const TAxisGrid g = AxisGrid(0, 0, 20, 10, Identity());
  EXPECT_EQ(g.step, 1.0);
  // The counts equal one and a half window sizes over the step, plus one: 1.5 * 20 + 1 = 31 and
  // 1.5 * 10 + 1 = 16. The arrays hold one line more.
  EXPECT_EQ(g.nx, 31);
  EXPECT_EQ(g.ny, 16);
  ASSERT_EQ(g.xFrom.size(), 32u);
  ASSERT_EQ(g.yFrom.size(), 17u);
  // O = (10, 5), half extents (15, 8): the grid spans (-5, -3) .. (25, 13).
  EXPECT_POINT_NEAR(g.xFrom[0], -5, -3, 0, 1e-5);
  EXPECT_POINT_NEAR(g.xTo[0], -5, 13, 0, 1e-5);
  // The last x line stands at -5 + 31 = 26, one step past the span, while the last y line lands on
  // its end: -3 + 16 = 13.
  EXPECT_POINT_NEAR(g.xFrom[31], 26, -3, 0, 1e-4);
  EXPECT_POINT_NEAR(g.yFrom[16], -5, 13, 0, 1e-4);
  EXPECT_POINT_NEAR(g.yTo[16], 25, 13, 0, 1e-4);
  // Arrows at 5 % of the window from the origin.
  EXPECT_POINT_NEAR(g.xLabel, 1, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(g.yLabel, 0, 0.5, 0, 1e-6);
  EXPECT_POINT_NEAR(g.xArrow[0], -0.5, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(g.xArrow[2], 1 - 1.0 / 15, 0.5 / 15, 0, 1e-6);
  EXPECT_POINT_NEAR(g.yArrow[3], -1.0 / 15, 0.5 - 0.5 / 15, 0, 1e-6);
}

TEST_F(AxisGridTest, GridTurnsAboutItsCentreAndArrowsFollowTheCursor) {
  // A part frame turned by 90 degrees and moved to (3, 4).
  const TMatrix m = RotateZMatrix(static_cast<float>(std::numbers::pi / 2)) * TranslateMatrix(3, 4, 0);
  const TAxisGrid g = AxisGrid(100, 200, 50, 50, m);
  EXPECT_EQ(g.step, 1.0);
  // The grid stays about O = (125, 225), turned: the x lines now run along x.
  const TPoint3D mid = (g.xFrom[g.nx / 2] + g.xTo[g.nx / 2]) / 2.0f;
  // Index nx / 2 picks a whole line, which may miss the centre by up to a step, hence a tolerance
  // just over 1.
  EXPECT_NEAR(mid.x, 125, 1.01);
  EXPECT_NEAR(mid.y, 225, 1.01);
  EXPECT_NEAR(g.xFrom[0].y, g.xTo[0].y, 1e-3);
  // The X arrow points along the part's x axis, which is machine y.
  EXPECT_POINT_NEAR(g.xArrow[1], 3, 4 + 2.5, 0, 1e-4);
  // 5 % of 50 is 2.5, and the part's y axis points along negative machine x, so the label stands
  // at (0.5, 4).
  EXPECT_POINT_NEAR(g.yLabel, 3 - 2.5, 4, 0, 1e-4);
}

TEST_F(AxisGridTest, DegenerateWindowsStayFinite) {
  const TAxisGrid flat = AxisGrid(0, 0, 0, 0, Identity());
  EXPECT_EQ(flat.step, 1.0);
  EXPECT_EQ(flat.nx, 1);
  // The short side keeps the step small while the long side asks for far more lines than allowed,
  // so the count stops at the limit.
  const TAxisGrid thin = AxisGrid(0, 0, 1e7f, 1e-3f, Identity());
  EXPECT_EQ(thin.nx, kMaxGridLines);
  // A matrix without elements must act like the identity: the tip is at 5 % of 10.
  const TAxisGrid empty = AxisGrid(0, 0, 10, 10, TMatrix());
  EXPECT_POINT_NEAR(empty.xArrow[1], 0.5, 0, 0, 1e-6);
}

TEST_F(AxisGridTest, CanvasGridLettersAndArrows) {
  view.SetWorld(0, 0, 640, 480);
  DrawAxisGrid(dc, AxisGrid(0, 0, 640, 480, Identity()));
  // step = min(decade 64, decade 48) = 10: nx = 97 and ny = 73, so 98 and 74 lines.
  int grey = 0, black = 0;
  // Each grid line is one LineTo. The black ones are the two arrows, each of five points and so
  // four segments.
  for (const auto &c : canvas.Of("LineTo")) {
    grey += c.pen.Color == GreyPen->color;
    black += c.pen.Color == BlackPen->color;
  }
  EXPECT_EQ(grey, 98 + 74);
  EXPECT_EQ(black, 8);
  const auto texts = canvas.Of("TabbedTextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "X");
  // The letters stand at the arrow tips, 5 % of the window: 640 gives 32 and 480 gives 24.
  EXPECT_EQ(texts[0].args[0], 32);
  EXPECT_EQ(texts[1].text, "Y");
  EXPECT_EQ(texts[1].args[1], 24);
  EXPECT_EQ(texts[1].pen.Color, BlackPen->color);
}

TEST_F(AxisGridTest, OriginSymbolInPixels) {
  view.SetWorld(-100, -50, 640, 480);  // the origin at pixel (100, 50)
  canvas.Pen.Color = clBlack;
  DrawAxisOrigin(dc);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "MoveTo 85 50", "LineTo 85 50 130 50", "LineTo 130 50 125 55",
                         "LineTo 125 55 125 45", "LineTo 125 45 130 50", "MoveTo 100 65",
                         "LineTo 100 65 100 20", "LineTo 100 20 95 25", "LineTo 95 25 105 25",
                         "LineTo 105 25 100 20"}));
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kGreen}));
  const auto texts = canvas.Of("TabbedTextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].args, (std::vector<int>{130, 50, 1, 0, 0}));
  EXPECT_EQ(texts[1].args, (std::vector<int>{100, 20, 1, 0, 0}));
  EXPECT_EQ(ElementPen, BluePen);
}

TEST_F(AxisGridTest, CrossThroughThePointAcrossTheViewBox) {
  view.FitWorld(TPoint3D(10, 20, -5), TPoint3D(110, 220, 5));
  view.SetWorld(0, 0, 640, 480);
  DrawAxisCross(dc, TPoint3D(50, 60, 0));
  // The first two lines span the view box, x from 10 to 110 and y from 20 to 220. The third runs
  // along z and shrinks to a single pixel in this view.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"MoveTo 10 60", "LineTo 10 60 110 60", "MoveTo 50 20",
                                               "LineTo 50 20 50 220", "MoveTo 50 60",
                                               "LineTo 50 60 50 60"}));
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kWhite}));
}

TEST_F(AxisGridTest, GLGridAsStripsOfTwoAndArrowsOfFive) {
  TGLSinkScope scope(&gl);
  DrawAxisGridGL(AxisGrid(0, 0, 20, 10, Identity()));
  const auto prims = gl.Primitives();
  ASSERT_EQ(prims.size(), 32u + 17 + 2);
  EXPECT_EQ(prims[0], "strip 2 200,200,200");
  // Strips 0 to 48 are the 32 + 17 grid lines; the arrows come after them.
  EXPECT_EQ(prims[48], "strip 2 200,200,200");
  EXPECT_EQ(prims[49], "strip 5 0,0,0");
  EXPECT_EQ(prims[50], "strip 5 0,0,0");
  ASSERT_EQ(gl.Count("Text"), 2);
  std::vector<std::string> letters;
  for (const auto &c : gl.calls)
    if (c.op == "Text") letters.push_back(c.text);
  EXPECT_EQ(letters, (std::vector<std::string>{"X", "Y"}));
}

}  // namespace
