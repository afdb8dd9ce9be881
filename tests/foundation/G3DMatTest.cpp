/*
 * Checks the mapping from a world window to screen pixels, and the 3D view built on it. The first
 * tests take the scale, the y flip, the pixel limit and refused windows on the flat mapping alone.
 * The later ones turn and fit a view, then compare its matrices with values worked out by hand.
 * Pixel rectangles include both edges, so 0 to 99 is 100 pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/G3DMat.h"
#include "foundation/Transform.h"

// Ten units over 100 pixels give 10 pixels a unit. With the flip, world y 0 lies on the bottom row
// 99, and row 49 maps back to (99 - 49) / 10 = 5.
TEST(G3DMat, WindowToPixels) {
  T2DToScreen flip(0, 0, 10, 10, 0, 0, 99, 99);
  EXPECT_FLOAT_EQ(flip.GetSX(), 10.0f);
  EXPECT_FLOAT_EQ(flip.GetSY(), 10.0f);
  EXPECT_EQ(flip.ToPixel(0, 0), mTPoint(0, 99));
  EXPECT_EQ(flip.ToPixel(2.55f, 0), mTPoint(25, 99));  // truncated
  EXPECT_FLOAT_EQ(flip.ToWorld(0, 99).x, 0.0f);
  EXPECT_FLOAT_EQ(flip.ToWorld(0, 99).y, 0.0f);
  EXPECT_FLOAT_EQ(flip.ToWorld(50, 49).y, 5.0f);

  T2DToScreen down(0, 0, 10, 10, 0, 0, 99, 99);
  down.SetYFlip(false);
  EXPECT_EQ(down.ToPixel(0, 0), mTPoint(0, 0));
  EXPECT_EQ(down.ToPixel(3, 4), mTPoint(30, 40));
  // The screen matrix agrees with ToPixel.
  const TPoint3D p = TransformPoint(TPoint3D(3, 4, 0), down.GetScreenMatrix());
  EXPECT_FLOAT_EQ(p.x, 30.0f);
  EXPECT_FLOAT_EQ(p.y, 40.0f);
}

TEST(G3DMat, PointsFarOutsideTheWindowLandAtThePixelLimit) {
  // A tiny window: 1e-4 units over 640 pixels.
  T2DToScreen t(0, 0, 1e-4f, 1e-4f, 0, 0, 639, 639);
  // At 6.4 million pixels a unit these products do not fit an int. The flip turns a large negative
  // y into the positive limit, and a NaN x ends at the negative one.
  const struct {
    float x, y;
    int px, py;
  } cases[] = {
      {1e30f, -1e30f, kPixelLimit, kPixelLimit},
      {-3e38f, 3e38f, -kPixelLimit, -kPixelLimit},
      {INFINITY, -INFINITY, kPixelLimit, kPixelLimit},
      {NAN, 0, -kPixelLimit, 639},
  };
  for (const auto &c : cases) EXPECT_EQ(t.ToPixel(c.x, c.y), mTPoint(c.px, c.py)) << c.x;
}

TEST(G3DMat, SetScreenReturnsThePreviousRectangle) {
  T2DToScreen s(0, 0, 10, 10, 0, 0, 99, 99);
  const TScreenRect old = s.SetScreen(10, 20, 209, 119);
  EXPECT_EQ(old.right, 99);
  EXPECT_EQ(old.bottom, 99);
  // 10 to 209 is 200 pixels over 10 units; 20 to 119 is 100 pixels over 10.
  EXPECT_FLOAT_EQ(s.GetSX(), 20.0f);
  EXPECT_FLOAT_EQ(s.GetSY(), 10.0f);
  EXPECT_EQ(s.GetScreen().left, 10);
}

TEST(G3DMat, ZeroWindowIsRefused) {
  T2DToScreen s(0, 0, 10, 10, 0, 0, 99, 99);
  // A width of 0 refuses the whole call, so the origin stays at 0 too and does not become 5.
  s.SetWorld(5, 5, 0, 10);
  EXPECT_FLOAT_EQ(s.GetW(), 10.0f);
  EXPECT_FLOAT_EQ(s.GetX0(), 0.0f);
  EXPECT_FLOAT_EQ(s.GetSX(), 10.0f);
}

TEST(G3DMat, DefaultViewIsATopViewOfTheUnitCube) {
  TG3DMat g;
  EXPECT_FLOAT_EQ(g.GetAngles().x, 0.0f);
  EXPECT_FLOAT_EQ(g.GetAngles().z, 0.0f);
  EXPECT_FLOAT_EQ(g.GetCentre().x, 0.5f);
  // The window is a square whose side is the cube's diagonal, sqrt(3), about the centre: 0.5 -
  // 0.8660254 = -0.3660254.
  EXPECT_NEAR(g.GetX0(), -0.3660254f, 1e-6f);
  EXPECT_NEAR(g.GetW(), 1.7320508f, 1e-6f);
  EXPECT_EQ(g.GetScreen().right, 200);
  EXPECT_TRUE(g.GetYFlip());
  const TPoint3D p = g.ToScreen(TPoint3D(0.5f, 0.5f, 0.5f));
  // 201 pixels put the middle at 100.5; flipped, y is 200 - 100.5.
  EXPECT_NEAR(p.x, 100.5f, 1e-4f);
  EXPECT_NEAR(p.y, 99.5f, 1e-4f);
  EXPECT_EQ(g.GetImageWidth(), 0);
}

TEST(G3DMat, ProjectionDefaultsAndRotation) {
  TProject pr;
  EXPECT_FLOAT_EQ(pr.GetAngles().z, -135.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(pr.GetAngles().x, -45.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(pr.GetAngles().y, 0.0f);

  TG3DMat g;
  g.SetWorldRect(0, 0, 200, 200);
  g.SetRotate(90, 0, 0);  // about Z only
  EXPECT_FLOAT_EQ(g.GetAngles().x, 0.0f);
  EXPECT_FLOAT_EQ(g.GetAngles().y, 0.0f);
  // The view turns about its centre (0.5, 0.5, 0.5): (1.5, 0.5) goes to (0.5, 1.5).
  const TPoint3D turned = TransformPoint(TPoint3D(1.5f, 0.5f, 0.5f), g.GetViewMatrix());
  EXPECT_NEAR(turned.x, 0.5f, 1e-5f);
  EXPECT_NEAR(turned.y, 1.5f, 1e-5f);
  // Rebuild sets a new centre and returns the one before it.
  const TPoint3D prev = g.Rebuild(1, 2, 3);
  EXPECT_FLOAT_EQ(prev.x, 0.5f);
  EXPECT_FLOAT_EQ(g.GetCentre().z, 3.0f);
}

TEST(G3DMat, FitWorldMakesASquareOfTheDiagonal) {
  TG3DMat g;
  g.FitWorld(TPoint3D(0, 0, 0), TPoint3D(30, 40, 0));
  EXPECT_FLOAT_EQ(g.GetW(), 50.0f);
  EXPECT_FLOAT_EQ(g.GetH(), 50.0f);
  // The box centre (15, 20) less half the diagonal, 25, gives the corner (-10, -5).
  EXPECT_FLOAT_EQ(g.GetX0(), -10.0f);
  EXPECT_FLOAT_EQ(g.GetY0(), -5.0f);
  EXPECT_FLOAT_EQ(g.GetFirst().x, 0.0f);
  EXPECT_FLOAT_EQ(g.GetSecond().y, 40.0f);
  // The combined matrix follows the new window: the centre lands mid-screen.
  const TPoint3D c = g.ToScreen(TPoint3D(15, 20, 0));
  EXPECT_NEAR(c.x, 100.5f, 1e-3f);
  EXPECT_NEAR(c.y, 99.5f, 1e-3f);
}

// Turned about all three axes the view applies Z, then Y, then X about the
// centre; the combined matrix is the view followed by the screen.
TEST(G3DMat, RotationAboutThreeAxesAndTheCombinedMatrix) {
  TG3DMat g;
  g.SetWorldRect(-2, -2, 2, 2);
  // The angles are degrees in the order Z, Y, X. Relative to the centre the point is (1, -0.3,
  // 0.4); after Z its x is 1.016, after Y 1.0354, and X leaves it, so v.x is 1.5354.
  g.SetRotate(30, 40, 50);
  const TPoint3D p(1.5f, 0.2f, 0.9f);
  const TPoint3D v = TransformPoint(p, g.GetViewMatrix());
  EXPECT_NEAR(v.x, 1.535436f, 2e-5f);
  EXPECT_NEAR(v.y, 0.919958f, 2e-5f);
  EXPECT_NEAR(v.z, 0.461162f, 2e-5f);
  const TPoint3D screen = TransformPoint(v, g.GetScreenMatrix());
  const TPoint3D both = TransformPoint(p, g.GetMatrix());
  EXPECT_NEAR(both.x, screen.x, 1e-3f);
  EXPECT_NEAR(both.y, screen.y, 1e-3f);
}
