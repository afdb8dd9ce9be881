/*
 * Checks the layer the elements draw through: pens, brush and text alignment on their way to the
 * canvas, world points cut to pixels, text output, view corners and the decade step. Most tests
 * call dc or a free helper, then read either the calls the canvas recorded or its current pen,
 * brush and alignment. Some values are deliberately put wrong first, so that a call that does
 * nothing would fail. The DecadeStep tests need no canvas and run without the fixture.
 */
#include <cmath>
#include <limits>

#include "tests/elements/DrawFixture.h"

namespace {

using DrawContextTest = DrawTest;

TEST_F(DrawContextTest, PensAndSlotsAtStart) {
  struct {
    mTPen *pen;
    int r, g, b;
  } pens[] = {{GreenPen, 0, 255, 0},     {RedPen, 255, 0, 0},     {BluePen, 0, 0, 255},
              {BlackPen, 0, 0, 0},       {GreyPen, 200, 200, 200}, {WhitePen, 255, 255, 255},
              {MagentaPen, 255, 0, 255}};
  for (const auto &p : pens) {
    ASSERT_NE(p.pen, nullptr);
    EXPECT_EQ(p.pen->color, RGBColor(p.r, p.g, p.b));
    EXPECT_EQ(p.pen->width, 0);
    EXPECT_EQ(p.pen->style, psSolid);
  }
  // The slot is moved off blue first, otherwise the next check would pass even if InitDrawPens did
  // nothing.
  ElementPen = MagentaPen;
  InitDrawPens();
  EXPECT_EQ(ElementPen, BluePen);
  EXPECT_EQ(EndPointPen, GreenPen);
  EXPECT_EQ(SelectedPen, RedPen);
}

TEST_F(DrawContextTest, SetPenTakesStyleWidthAndColour) {
  // Colour, width and style all start different from BlackPen, so SetPen has to write each of the
  // three.
  canvas.Pen.Color = clRed;
  canvas.Pen.Width = 3;
  canvas.Pen.Style = psDot;
  dc.SetPen(BlackPen);
  EXPECT_EQ(canvas.Pen.Color, clBlack);
  EXPECT_EQ(canvas.Pen.Width, 0);
  EXPECT_EQ(canvas.Pen.Style, psSolid);
  const mTPen dotted(clBlue, 2, psDot);
  dc.SetPen(&dotted);
  EXPECT_EQ(canvas.Pen.Color, clBlue);
  EXPECT_EQ(canvas.Pen.Width, 2);
  EXPECT_EQ(canvas.Pen.Style, psDot);
  // A null pen is ignored: the canvas keeps the blue of the dotted pen.
  dc.SetPen(nullptr);
  EXPECT_EQ(canvas.Pen.Color, clBlue);
}

TEST_F(DrawContextTest, BrushAndTextAlignForTheCharts) {
  dc.SetBrush(mTBrush(clGreen, bsClear));
  EXPECT_EQ(canvas.Brush.Color, clGreen);
  EXPECT_EQ(canvas.Brush.Style, bsClear);
  canvas.TextAlign = TA_LEFT | TA_TOP;
  // SetTextAlign hands back the alignment it replaces, so the second call also proves that the
  // first one was stored.
  EXPECT_EQ(dc.SetTextAlign(TA_RIGHT | TA_BOTTOM), TA_LEFT | TA_TOP);
  EXPECT_EQ(dc.SetTextAlign(TA_CENTER), TA_RIGHT | TA_BOTTOM);
  const mTPoint quad[4] = {{1, 2}, {1, 9}, {8, 9}, {8, 2}};
  dc.Polygon(quad, 4);
  dc.Ellipse(3, 4, 7, 8);
  ASSERT_EQ(canvas.Count("Polygon"), 1);
  EXPECT_EQ(canvas.Of("Polygon")[0].args, (std::vector<int>{1, 2, 1, 9, 8, 9, 8, 2}));
  EXPECT_EQ(canvas.Of("Ellipse")[0].args, (std::vector<int>{3, 4, 7, 8}));
  EXPECT_EQ(canvas.Of("Ellipse")[0].brush.Style, bsClear);
}

TEST_F(DrawContextTest, WorldPointsAreCutTowardZero) {
  // Cutting gives -3 for -3.7 and 0 for -0.5, where rounding down would give -4 and -1. Rounding
  // to nearest would turn 12.9 into 13.
  dc.MoveTo3D(12.9f, -3.7f, 0.0f);
  dc.LineTo3D(-0.5f, 7.99f, 5.0f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"MoveTo 12 -3", "LineTo 12 -3 0 7"}));
  // Through a turned and scaled view the same rule holds on the projected point.
  TG3DMat turned;
  turned.SetScreen(0, 0, 99, 99);
  turned.SetWorld(-5.0f, -5.0f, 10.0f, 10.0f);
  // The expected pixel comes from ToScreen itself, so this checks the cut and the agreement of the
  // two paths, not the projection.
  const TPoint3D s = turned.ToScreen(TPoint3D(1.23f, 2.34f, 0.5f));
  mTPoint px;
  ProjectToPixel(turned, 1.23f, 2.34f, 0.5f, px);
  EXPECT_EQ(px.x, static_cast<int>(s.x));
  EXPECT_EQ(px.y, static_cast<int>(s.y));
}

TEST_F(DrawContextTest, EndFigureLeavesTheCanvasAlone) {
  dc.SetPen(GreenPen);
  dc.MoveTo(5, 6);
  const TCanvasPen pen = canvas.Pen;
  dc.EndFigure();
  // The one call is the MoveTo; neither SetPen nor EndFigure is recorded as a call.
  EXPECT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.PenPos, mTPoint(5, 6));
  EXPECT_EQ(canvas.Pen.Color, pen.Color);
}

TEST_F(DrawContextTest, TabbedTextPassesItsArguments) {
  const int tabs[2] = {40, 80};
  const int extent = dc.TabbedText(10, 20, "a\tbc", 4, 2, tabs, 7);
  ASSERT_EQ(canvas.Count("TabbedTextOut"), 1);
  const auto c = canvas.Of("TabbedTextOut")[0];
  // The recorded order is x, y, text length, tab count, tab origin, then the tab stops themselves.
  EXPECT_EQ(c.args, (std::vector<int>{10, 20, 4, 2, 7, 40, 80}));
  EXPECT_EQ(c.text, "a\tbc");
  // As with the Windows call, the height (16) sits in the high word and the width (32) in the low
  // word.
  EXPECT_EQ(extent, (16 << 16) | 32);
}

TEST_F(DrawContextTest, WorldTextAtThePixelOfThePoint) {
  canvas.TextAlign = TA_CENTER | TA_BOTTOM;
  WorldTextAt(dc, TPoint3D(100.6f, 50.2f, 3.0f), "12");
  ASSERT_EQ(canvas.Count("TabbedTextOut"), 1);
  const auto c = canvas.Of("TabbedTextOut")[0];
  // The length 2 is taken from the string, and no tab stops are passed.
  EXPECT_EQ(c.args, (std::vector<int>{100, 50, 2, 0, 0}));
  EXPECT_EQ(c.text, "12");
  EXPECT_EQ(c.textAlign, TA_CENTER | TA_BOTTOM);
  canvas.Clear();
  WorldTextAt(dc, TPoint3D(1, 2, 3), "");
  WorldTextAt(dc, TPoint3D(1, 2, 3), nullptr);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(DrawContextTest, ViewVectorsAndSplitRect) {
  TG3DMat v;
  v.FitWorld(TPoint3D(-1, -2, -3), TPoint3D(4, 5, 6));
  TPoint3D a(0, 0, 0), b(0, 0, 0);
  GetViewVectors(&v, a, b);
  EXPECT_EQ(a.x, -1.0f);
  EXPECT_EQ(a.z, -3.0f);
  EXPECT_EQ(b.y, 5.0f);
  EXPECT_EQ(b.z, 6.0f);

  const float r[4] = {1, 2, 3, 4};
  TPoint2D p(0, 0), q(0, 0);
  // The first two numbers go to p and the last two to q; the mTRect overload keeps the same order.
  SplitRect(r, p, q);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, 2.0f);
  EXPECT_EQ(q.x, 3.0f);
  EXPECT_EQ(q.y, 4.0f);
  SplitRect(mTRect(5, 6, 7, 8), p, q);
  EXPECT_EQ(p.y, 6.0f);
  EXPECT_EQ(q.x, 7.0f);

  float window[4];
  ViewWorldWindow(view, window);
  EXPECT_EQ(window[2], 640.0f);
  EXPECT_EQ(window[3], 480.0f);
}

TEST(DecadeStep, PowersOfTenNotAbove) {
  const struct {
    double v, want;
  } cases[] = {{37, 10},    {250, 100},  {1, 1},       {9.99, 1},     {10, 10},
               {100, 100},  {999.9, 100}, {1000, 1000}, {0.37, 0.1},  {0.1, 0.1},
               {0.05, 0.01}, {2e-7, 1e-7}, {3.5e12, 1e12}};
  // The comparison is exact, so a result that drifted through repeated multiplying or dividing by
  // ten would fail.
  for (const auto &c : cases) EXPECT_EQ(DecadeStep(c.v), c.want) << c.v;
}

TEST(DecadeStep, ZeroNegativeAndNotANumberGiveOne) {
  // Zero would never leave the search for a non-zero digit; it gives 1.
  EXPECT_EQ(DecadeStep(0.0), 1.0);
  EXPECT_EQ(DecadeStep(-0.0), 1.0);
  EXPECT_EQ(DecadeStep(-5), 1.0);
  EXPECT_EQ(DecadeStep(std::numeric_limits<double>::quiet_NaN()), 1.0);
  EXPECT_EQ(DecadeStep(std::numeric_limits<double>::infinity()), 1.0);
  // Only a positive result is asked for: the smallest double is about 4.9e-324, and its decade
  // 1e-324 would round to zero.
  EXPECT_GT(DecadeStep(std::numeric_limits<double>::denorm_min()), 0.0);
}

}  // namespace
