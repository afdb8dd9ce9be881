// The pixel geometry of the mouse input and the length correction factors.
#include <gtest/gtest.h>

#include <cmath>

#include "workspace/MouseInput.h"

namespace {

TEST(MouseGeometry, DragRectangles) {
  // The corner is the smaller x and y whichever way the drag went, and grow widens only the size:
  // 100 to 90 and 100 to 120 give 10 x 20, or 11 x 21 with a grow of 1.
  const struct {
    int x0, y0, x1, y1, grow;
    TDragRect want;
  } rows[] = {
      {100, 100, 90, 120, 0, {90, 100, 10, 20}},
      {100, 100, 90, 120, 1, {90, 100, 11, 21}},
      {5, 5, 5, 5, 0, {5, 5, 0, 0}},
      {10, 20, 30, 5, 0, {10, 5, 20, 15}},
  };
  for (const auto &r : rows) {
    const TDragRect d = NormalizeDrag(r.x0, r.y0, r.x1, r.y1, r.grow);
    EXPECT_EQ(d.x, r.want.x);
    EXPECT_EQ(d.y, r.want.y);
    EXPECT_EQ(d.w, r.want.w);
    EXPECT_EQ(d.h, r.want.h);
  }
  // One side of 4 pixels is enough to refuse; 5 x 5 is the smallest accepted here.
  EXPECT_TRUE(ZoomWindowTooSmall({0, 0, 4, 50}));
  EXPECT_TRUE(ZoomWindowTooSmall({0, 0, 50, 4}));
  EXPECT_FALSE(ZoomWindowTooSmall({0, 0, 5, 5}));
}

TEST(MouseGeometry, ZoomAndPanAskForTheseScreenRectangles) {
  // Both directions use a quarter of the width, 160, around the click; zooming out uses the full
  // width, 640.
  const TScreenRectI in = ZoomInRect(320, 240, 640, 480);
  EXPECT_EQ(in.x0, 160);
  EXPECT_EQ(in.y0, 80);
  EXPECT_EQ(in.x1, 480);
  EXPECT_EQ(in.y1, 400);
  const TScreenRectI out = ZoomOutRect(320, 240, 640, 480);
  EXPECT_EQ(out.x0, -320);
  EXPECT_EQ(out.y0, -400);
  EXPECT_EQ(out.x1, 960);
  EXPECT_EQ(out.y1, 880);
  // The rectangle moves against the drag: 20 right and 10 up give x from -20 and y from 10.
  const TScreenRectI pan = PanRect(20, -10, 640, 480);
  EXPECT_EQ(pan.x0, -20);
  EXPECT_EQ(pan.y0, 10);
  EXPECT_EQ(pan.x1, 620);
  EXPECT_EQ(pan.y1, 490);
}

TEST(LengthCorrection, FactorsAndRefusals) {
  // Small changes scale one axis, large ones both. Zero, nearly zero, negative and NaN lengths are
  // refused and leave the 7s.
  const struct {
    double measured, wanted;
    bool horizontal, ok;
    double fx, fy;
  } rows[] = {
      {10.0, 10.1, true, true, 1.01, 1.0},
      {10.0, 10.1, false, true, 1.0, 1.01},
      {10.0, 25.4, true, true, 2.54, 2.54},
      {10.0, 5.0, false, true, 0.5, 0.5},
      {0.0, 10.0, true, false, 7, 7},
      {1e-12, 10.0, true, false, 7, 7},
      {10.0, 0.0, true, false, 7, 7},
      {10.0, -3.0, false, false, 7, 7},
      {10.0, NAN, true, false, 7, 7},
  };
  for (const auto &r : rows) {
    double fx = 7, fy = 7;
    EXPECT_EQ(LengthCorrectionFactors(r.measured, r.wanted, r.horizontal, fx, fy), r.ok) << r.measured << " " << r.wanted;
    EXPECT_NEAR(fx, r.fx, 1e-12);
    EXPECT_NEAR(fy, r.fy, 1e-12);
  }
}

}  // namespace
