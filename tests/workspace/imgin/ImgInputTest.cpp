// Points from a window of a view's picture, headless: the pixel window of
// world corners (cut to the picture, refused off it), sampling, edge points
// mapped back onto the edges they lie on, grid crossings and dot centres,
// the typed grid cell size; and end to end on a rendered plate at several
// zooms, a hole giving its circle and an edge its line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/G3DMat.h"
#include "tests/video/GridPicture.h"
#include "tests/workspace/imgin/PlatePicture.h"
#include "video/ImgDoc.h"
#include "video/ImgTab.h"
#include "workspace/ImgInput.h"

namespace {

// A view of 200 x 100 pixels over the world window (0, 0)-(20, 10), y up:
// 10 pixels a unit.
T2DToScreen View200x100() {
  T2DToScreen v(0, 0, 20, 10, 0, 0, 199, 99);
  v.SetYFlip(true);
  return v;
}

struct WindowCase {
  const char *name;
  float x0, y0, x1, y1;
  bool ok;
  TPixelWindow want;
};

class PictureWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PictureWindows, CornersInAnyOrderCutToThePicture) {
  const WindowCase c = GetParam();
  TPixelWindow w;
  ASSERT_EQ(PictureWindow(View200x100(), 200, 100, c.x0, c.y0, c.x1, c.y1, w), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(w.left, c.want.left);
  EXPECT_EQ(w.top, c.want.top);
  EXPECT_EQ(w.width, c.want.width);
  EXPECT_EQ(w.height, c.want.height);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureWindows,
    ::testing::Values(
        // (2, 8) is pixel (20, 19), (5, 3) pixel (50, 69).
        WindowCase{"TopLeftFirst", 2, 8, 5, 3, true, {20, 19, 31, 51}},
        WindowCase{"BottomRightFirst", 5, 3, 2, 8, true, {20, 19, 31, 51}},
        WindowCase{"OnePixel", 5, 3, 5, 3, true, {50, 69, 1, 1}},
        // Left of and above the picture: the part on it, from pixel 0.
        WindowCase{"PartlyOutside", -3, 12, 2, 8, true, {0, 0, 21, 20}},
        WindowCase{"BeyondRightAndBottom", 18, 1, 30, -5, true, {180, 89, 20, 11}},
        WindowCase{"WhollyOutside", 25, 3, 30, 5, false, {}},
        // The window before any was dragged.
        WindowCase{"Unset", 1e20f, 1e20f, -1e20f, -1e20f, false, {}},
        WindowCase{"NotANumber", NAN, 0, 2, 2, false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EdgeSampling, CountAndStepAreAtLeastOne) {
  struct {
    int count, sample, want;
  } cases[] = {{7, 3, 3}, {6, 3, 2}, {5, 1, 5}, {5, 0, 5}, {5, -4, 5}, {0, 1, 0}};
  for (const auto &c : cases) EXPECT_EQ(SampledCount(c.count, c.sample), c.want) << c.count << "/" << c.sample;

  TRGBPoints pts;
  for (int i = 0; i < 7; ++i) pts.Add(TRGBPoint(kBlackPixel, i, 0));
  const TPixelWindow w{10, 20, 7, 1};
  const T2DToScreen v = View200x100();
  // Points 0, 3 and 6, each at its crack with the next pixel.
  std::vector<TPoint2D> got = EdgePointsToWorld(pts, 3, false, w, v);
  ASSERT_EQ(got.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const TPoint2D want = v.ToWorld(10 + 3 * k + 0.5f, 20.5f);
    EXPECT_FLOAT_EQ(got[k].x, want.x);
    EXPECT_FLOAT_EQ(got[k].y, want.y);
  }
  EXPECT_EQ(EdgePointsToWorld(pts, 0, false, w, v).size(), 7u);
}

TEST(EdgeSampling, ClosedCurveIsSortedByAngleAndEndsWhereItStarts) {
  TRGBPoints pts;
  const int xy[][2] = {{5, 0}, {0, 5}, {10, 5}, {5, 10}};  // top, left, right, bottom
  for (const auto &p : xy) pts.Add(TRGBPoint(kBlackPixel, p[0], p[1]));
  const std::vector<TPoint2D> got = EdgePointsToWorld(pts, 1, true, TPixelWindow{0, 0, 11, 11}, View200x100());
  ASSERT_EQ(got.size(), 5u);
  EXPECT_FLOAT_EQ(got.front().x, got.back().x);
  EXPECT_FLOAT_EQ(got.front().y, got.back().y);
  // Rising atan2(y - cy, x - cx) in picture rows: top, right, bottom, left.
  EXPECT_EQ(pts.At(0)->y, 0);
  EXPECT_EQ(pts.At(1)->x, 10);
  EXPECT_EQ(pts.At(2)->y, 10);
  EXPECT_EQ(pts.At(3)->x, 0);
}

TEST(EdgeWindow, ObjectBoundaryRowByRowAndNothingInOnePixel) {
  // Left 2 columns dark, right 3 bright; dark is the object.
  TBmp24 pic(5, 5, 230);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 2; ++x) pic.SetPixelRGB(x, y, TRGBPixel(20, 20, 20));
  TEdgeSettings s;
  s.threshold = 128;
  s.dilate = s.erode = 0;
  TRGBPoints pts;
  ASSERT_EQ(ProcessEdgeWindow(pic, s, pts), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pts.At(i)->x, 1);
    EXPECT_EQ(pts.At(i)->y, i);
  }
  TBmp24 one(1, 1, 0);
  EXPECT_EQ(ProcessEdgeWindow(one, s, pts), 0);
  EXPECT_EQ(pts.GetCount(), 0);
}

// The plate as a plain table of 0.02 units a pixel, rendered into a view.
class PlateView : public ::testing::Test {
protected:
  static constexpr float kPixel = 0.02f;
  void SetUp() override {
    auto *t = new TImgTab;
    t->Picture = std::make_unique<TImg>(plate.Draw());
    tabs.Add(t);
    ASSERT_TRUE(tabs.MakeGridTable(kPixel, kPixel, 0));
    doc.Tables = &tabs;
    doc.DrawBackground = 1;
  }
  // World of a plate picture position.
  TPoint2D World(double u, double v) const {
    return TPoint2D(static_cast<float>(u * kPixel), static_cast<float>((plate.height - 1 - v) * kPixel));
  }
  // The view shows (x0, y0)-(x1, y1) at a pixel size of size world units.
  void Show(float x0, float y0, float x1, float y1, float size) {
    mTRect r(x0, y0, x1, y1);
    doc.RestoreImgView1(r, size);
    ASSERT_NE(doc.Picture, nullptr);
  }
  // Edge points of a world window, in world units.
  std::vector<TPoint2D> Edge(float x0, float y0, float x1, float y1) {
    TPixelWindow w;
    EXPECT_TRUE(PictureWindow(doc.View, doc.Picture->GetWidth(), doc.Picture->GetHeight(), x0, y0, x1, y1, w));
    std::unique_ptr<TImgPic> cut = doc.Picture->Crop(w.left, w.top, w.width, w.height);
    TBmp24 pic = WindowTo24(*cut);
    TEdgeSettings s;
    s.threshold = 130;
    TRGBPoints pts;
    ProcessEdgeWindow(pic, s, pts);
    return EdgePointsToWorld(pts, 1, false, w, doc.View);
  }

  TPlatePicture plate;
  TImgTabs tabs;
  TImgDoc doc;
};

TEST_F(PlateView, HoleGivesItsCircleAndEdgeItsLineInAnyZoom) {
  const TPlateHole &hole = plate.holes[0];
  const TPoint2D c = World(hole.cx, hole.cy);
  const double r = hole.r * kPixel;
  // Zoomed in, one to one, and out; the view's origin off the picture's grid.
  for (float zoom : {0.4f, 1.0f, 1.7f, 3.0f}) {
    const float size = kPixel * zoom;
    Show(0.513f, 0.371f, 12.2f, 9.3f, size);
    const double tol = 0.35 * std::max(kPixel, size);
    double fx = 0, fy = 0, fr = 0;
    ASSERT_TRUE(FitCircle(Edge(c.x - 1.5f, c.y - 1.5f, c.x + 1.5f, c.y + 1.5f), fx, fy, fr));
    EXPECT_NEAR(fx, c.x, tol) << zoom;
    EXPECT_NEAR(fy, c.y, tol) << zoom;
    EXPECT_NEAR(2 * fr, 2 * r, 2 * tol) << zoom;

    // Along the left edge: every point on it, within the half pixel that
    // binarising a straight edge leaves, of the picture and of the view.
    const float ex = World(plate.left, 0).x;
    const std::vector<TPoint2D> line = Edge(ex - 0.4f, 5, ex + 0.4f, 7);
    ASSERT_GT(line.size(), 20u);
    for (const TPoint2D &p : line) ASSERT_NEAR(p.x, ex, 0.5 * (kPixel + size) + 1e-4) << zoom;
  }
}

TEST_F(PlateView, WindowPartlyOffThePictureShiftsNoPoint) {
  // The hole by the picture's left edge: a window reaching past it finds the
  // same circle as one inside.
  plate.left = -10;
  plate.holes = {{70, 240, 50}};
  tabs.Clear();
  SetUp();
  Show(0, 0, 12.78f, 9.58f, kPixel);
  const TPoint2D c = World(70, 240);
  double ax = 0, ay = 0, ar = 0, bx = 0, by = 0, br = 0;
  ASSERT_TRUE(FitCircle(Edge(c.x - 1.2f, c.y - 1.2f, c.x + 1.2f, c.y + 1.2f), ax, ay, ar));
  ASSERT_TRUE(FitCircle(Edge(-3.0f, c.y - 1.2f, c.x + 1.2f, c.y + 1.2f), bx, by, br));
  EXPECT_NEAR(ax, c.x, 0.005);
  EXPECT_NEAR(bx, ax, 1e-4);
  EXPECT_NEAR(by, ay, 1e-4);
  EXPECT_NEAR(br, ar, 1e-4);
}

TEST(FeaturePoints, ResultRowsTruncatedOntoTheWindow) {
  TMatrix m(2, 2);
  m[0][0] = 10.7, m[0][1] = 3.2;
  m[1][0] = 0.0, m[1][1] = 19.99;
  const std::vector<mTPoint> p = FeaturePixels(m, TPixelWindow{100, 50, 30, 30});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].x, 110);
  EXPECT_EQ(p[0].y, 53);
  EXPECT_EQ(p[1].x, 100);
  EXPECT_EQ(p[1].y, 69);
}

TEST(FeaturePoints, CrossingsOfBrightAndDarkGridsAndDotCentres) {
  TGridPicture g;
  g.width = 200, g.height = 160, g.nx = 3, g.ny = 2, g.pitch = 50;
  struct {
    TFeatureKind kind;
    bool dark, dots;
    int want;
  } cases[] = {{TFeatureKind::GridCrossings, false, false, 6},
               {TFeatureKind::GridCrossingsDark, true, false, 6},
               {TFeatureKind::DotCentresDark, true, true, 6}};
  for (const auto &c : cases) {
    g.dots = c.dots;
    g.lineWidth = c.dots ? 12 : 5;
    g.ground = c.dark ? 220 : 30;
    g.ink = c.dark ? 30 : 220;
    TImg pic = g.Draw();
    TBmp24 preview;
    const TMatrix m = DetectFeatures(pic, c.kind, 128, &preview);
    ASSERT_EQ(m.GetRows(), c.want) << int(c.kind) << c.dark;
    EXPECT_EQ(preview.GetWidth(), 200);
    for (int i = 0; i < m.GetRows(); ++i) {
      double best = 1e9;
      for (int a = 0; a < g.nx; ++a)
        for (int b = 0; b < g.ny; ++b) {
          const TPoint2D t = g.Truth(a, b);
          best = std::min(best, std::hypot(m[i][0] - t.x, m[i][1] - t.y));
        }
      EXPECT_LT(best, 1.0) << i;
    }
  }
  // A window of bare ground: nothing found.
  for (TFeatureKind kind : {TFeatureKind::GridCrossings, TFeatureKind::GridCrossingsDark, TFeatureKind::DotCentresDark}) {
    TImg plain(120, 90, kind == TFeatureKind::GridCrossings ? 30 : 220);
    EXPECT_EQ(DetectFeatures(plain, kind, 128).GetRows(), 0) << int(kind);
  }
}

TEST(GridCellSize, OnlyNumbersAboveZero) {
  struct {
    const char *text;
    TCellSize want;
    float cell;
  } cases[] = {{"1.0", TCellSize::Ok, 1.0f},     {" 2.5 ", TCellSize::Ok, 2.5f},
               {"0", TCellSize::NotPositive, 0}, {"-1", TCellSize::NotPositive, 0},
               {"abc", TCellSize::NotANumber, 0}, {"", TCellSize::NotANumber, 0},
               {"1,5", TCellSize::NotANumber, 0}, {"inf", TCellSize::NotANumber, 0}};
  for (const auto &c : cases) {
    float cell = -7;
    EXPECT_EQ(ParseCellSize(c.text, cell), c.want) << c.text;
    EXPECT_EQ(cell, c.want == TCellSize::Ok ? c.cell : -7) << c.text;
  }
}

}  // namespace
