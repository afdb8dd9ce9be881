/*
 * Turns world points into pixels through two matrices, each rebuilt by the setters that change its
 * inputs. TProject builds view, T2DToScreen builds screen, and TG3DMat multiplies them into
 * combined, which ToScreen reads. The setters that TG3DMat redefines call the base version and
 * then Combine; that order matters, because combined is a stored product and does not follow view
 * or screen by itself.
 */
#include "foundation/G3DMat.h"

#include <cmath>

#include "foundation/Transform.h"

namespace {
constexpr float kDegToRad = 0.017453292f;
}

// ---------------------------------------------------------------- TProject

TProject::TProject()
    : angles(0.0f, 0.0f, 0.0f),
      centre(0.0f, 0.0f, 0.0f),
      second(0.0f, 0.0f, 0.0f),
      first(0.0f, 0.0f, 0.0f),
      scale(1.0f, 1.0f, 1.0f) {
  SetRotate2(-135.0f, -45.0f);
}

void TProject::BuildView() {
  // Reading left to right, the centre moves to the origin, scaling and the Z, Y and X turns
  // follow, and the centre moves back. The centre thus stays fixed under any scale or rotation.
  view = TranslateMatrix(-centre.x, -centre.y, -centre.z) * ScaleMatrix(scale.x, scale.y, scale.z) *
         RotateZMatrix(angles.z) * RotateYMatrix(angles.y) * RotateXMatrix(angles.x) *
         TranslateMatrix(centre.x, centre.y, centre.z);
}

TPoint3D TProject::Rebuild(float x, float y, float z) {
  const TPoint3D old = centre;
  centre = TPoint3D(x, y, z);
  BuildView();
  return old;
}

void TProject::SetEye(const TPoint3D &f, const TPoint3D &s) {
  first = f;
  second = s;
  const TPoint3D c = (f + s) / 2.0f;
  Rebuild(c.x, c.y, c.z);
}

void TProject::SetRotate2(float zDeg, float xDeg) {
  angles.z = zDeg * kDegToRad;
  angles.x = xDeg * kDegToRad;
  BuildView();
}

void TProject::SetRotate(float zDeg, float yDeg, float xDeg) {
  angles.z = zDeg * kDegToRad;
  angles.y = yDeg * kDegToRad;
  angles.x = xDeg * kDegToRad;
  BuildView();
}

void TProject::SetScale(const TPoint3D &s) {
  scale = s;
  BuildView();
}

// ------------------------------------------------------------- T2DToScreen

T2DToScreen::T2DToScreen(float x0_, float y0_, float w_, float h_, int l, int t, int r, int b)
    : x0(x0_), y0(y0_), w(w_), h(h_), sx(1.0f), sy(1.0f), left(l), top(t), right(r), bottom(b),
      yflip(1) {
  SetWorld(x0_, y0_, w_, h_);
  // When SetWorld refuses the window, no matrix has been built yet; this builds one with the
  // starting scales of 1.
  if (screen.IsEmpty()) BuildScreen();
}

void T2DToScreen::BuildScreen() {
  // Flipped, y0 lands on the bottom pixel row and larger y moves up; otherwise y0 lands on the top
  // row and y grows downward.
  if (yflip)
    screen = TranslateMatrix(-x0, -y0, 0.0f) * ScaleMatrix(sx, -sy, 1.0f) *
             TranslateMatrix(static_cast<float>(left), static_cast<float>(bottom), 0.0f);
  else
    screen = TranslateMatrix(-x0, -y0, 0.0f) * ScaleMatrix(sx, sy, 1.0f) *
             TranslateMatrix(static_cast<float>(left), static_cast<float>(top), 0.0f);
}

void T2DToScreen::SetWorld(float x0_, float y0_, float w_, float h_) {
  // Zero would make the scale infinite. NaN passes the comparison with zero, so it needs the
  // isfinite tests.
  if (w_ == 0.0f || h_ == 0.0f || !std::isfinite(w_) || !std::isfinite(h_) ||
      !std::isfinite(x0_) || !std::isfinite(y0_))
    return;
  x0 = x0_;
  y0 = y0_;
  w = w_;
  h = h_;
  // The edges are inclusive, hence the 1: pixels 0 to 200 are 201 columns, and a width of 2 gives
  // a scale of 100.5.
  sx = static_cast<float>((right - left + 1) / double(w));
  sy = static_cast<float>((bottom - top + 1) / double(h));
  BuildScreen();
}

TScreenRect T2DToScreen::SetScreen(int l, int t, int r, int b) {
  const TScreenRect old = GetScreen();
  left = l;
  top = t;
  right = r;
  bottom = b;
  // A zero size can remain from construction; the old scales are then kept rather than dividing by
  // it.
  if (w != 0.0f && h != 0.0f) {
    sx = static_cast<float>((right - left + 1) / double(w));
    sy = static_cast<float>((bottom - top + 1) / double(h));
  }
  BuildScreen();
  return old;
}

void T2DToScreen::SetYFlip(bool on) {
  yflip = on ? 1 : 0;
  BuildScreen();
}

double ClampPixel(double v) {
  // NaN fails both comparisons below and would pass through to ToPixel, where converting it to int
  // is undefined.
  if (std::isnan(v)) return -kPixelLimit;
  if (v > kPixelLimit) return kPixelLimit;
  if (v < -kPixelLimit) return -kPixelLimit;
  return v;
}

mTPoint T2DToScreen::ToPixel(float x, float y) const {
  // Truncated toward zero as the float pixel was.
  const float px = static_cast<float>(PixelX(x)), py = static_cast<float>(PixelY(y));
  return mTPoint(static_cast<int>(ClampPixel(px)), static_cast<int>(ClampPixel(py)));
}

TPoint2D T2DToScreen::ToWorld(float px, float py) const {
  // Undoes PixelX and PixelY. With window origin (-1, -1), flipped, and bottom 200, pixel (0, 200)
  // gives (-1, -1) when left is 0.
  const double x = (double(px) - left) / sx + x0;
  const double y = yflip ? (bottom - double(py)) / sy + y0 : (double(py) - top) / sy + y0;
  return TPoint2D(static_cast<float>(x), static_cast<float>(y));
}

// ----------------------------------------------------------------- TG3DMat

TG3DMat::TG3DMat() : TProject(), T2DToScreen(-1.0f, -1.0f, 2.0f, 2.0f, 0, 0, 200, 200) {
  FitWorld(TPoint3D(0.0f, 0.0f, 0.0f), TPoint3D(1.0f, 1.0f, 1.0f));
  SetRotate(0.0f, 0.0f, 0.0f);
}

TG3DMat::~TG3DMat() = default;

int TG3DMat::GetImageWidth() { return 0; }

void TG3DMat::Combine() { combined = view * screen; }

void TG3DMat::SetWorld(float x0_, float y0_, float w_, float h_) {
  T2DToScreen::SetWorld(x0_, y0_, w_, h_);
  Combine();
}

void TG3DMat::SetWorldRect(float x0_, float y0_, float x1, float y1) {
  T2DToScreen::SetWorld(x0_, y0_, x1 - x0_, y1 - y0_);
  Combine();
}

// The side is the full diagonal, so at scale 1 the box fits at any rotation. Corners (0,0,0) and
// (1,1,1) give centre 0.5, side about 1.732 and x0 about -0.366. Equal points give side 0: the
// centre moves but the window stays.
void TG3DMat::FitWorld(const TPoint3D &f, const TPoint3D &s) {
  SetEye(f, s);
  const float len = Length3D(s - f);
  T2DToScreen::SetWorld(static_cast<float>(centre.x - len * 0.5),
                        static_cast<float>(centre.y - len * 0.5), len, len);
  Combine();
}

void TG3DMat::SetRotate(float zDeg, float yDeg, float xDeg) {
  TProject::SetRotate(zDeg, yDeg, xDeg);
  Combine();
}

TScreenRect TG3DMat::SetScreen(int l, int t, int r, int b) {
  const TScreenRect old = T2DToScreen::SetScreen(l, t, r, b);
  Combine();
  return old;
}

void TG3DMat::SetYFlip(bool on) {
  T2DToScreen::SetYFlip(on);
  Combine();
}

TPoint3D TG3DMat::ToScreen(const TPoint3D &p) const { return TransformPoint(p, combined); }
