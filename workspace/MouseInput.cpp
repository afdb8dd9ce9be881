/*
 * Plain arithmetic for drags, zooming, panning and length correction, with no state kept between
 * calls.
 */
#include "workspace/MouseInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/G3DMat.h"

TDragRect NormalizeDrag(int x0, int y0, int x1, int y1, int grow) {
  TDragRect r{x0, y0, x1 - x0, y1 - y0};
  if (r.w < 0) {
    r.x = x1;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y = y1;
    r.h = -r.h;
  }
  // Grown after the sign is settled: a drag from x 10 to 7 with grow 1 gives x = 7, w = 4, the
  // pixels 7 to 10.
  r.w += grow;
  r.h += grow;
  return r;
}

TScreenRectI ZoomInRect(int x, int y, int w, int) {
  // The height is ignored, so the rectangle is square: a view 400 wide asks for 200 x 200 pixels.
  const int d = w / 4;
  return {x - d, y - d, x + d, y + d};
}

TScreenRectI ZoomOutRect(int x, int y, int w, int) { return {x - w, y - w, x + w, y + w}; }

TScreenRectI PanRect(int dx, int dy, int w, int h) { return {-dx, -dy, w - dx, h - dy}; }

bool ZoomWindowTooSmall(const TDragRect &r) { return r.w < 5 || r.h < 5; }

bool LengthCorrectionFactors(double measured, double wanted, bool horizontal, double &fx, double &fy) {
  // Written as negated comparisons so that NaN is refused too.
  if (!(measured >= 1e-9) || !(wanted > 0)) return false;
  const double ratio = wanted / measured;
  // Measured 4 and wanted 10 give 2.5 on both axes; measured 8 and wanted 10 give 1.25 on one.
  const double other = ratio >= 2.0 || ratio <= 0.5 ? ratio : 1.0;
  fx = horizontal ? ratio : other;
  fy = horizontal ? other : ratio;
  return true;
}

bool WindowMapsOn(const T2DToScreen *overview, double x0, double y0, double x1, double y1, int w, int h) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  double hw = std::fabs(x1 - x0) / 2, hh = std::fabs(y1 - y0) / 2;
  if (w >= 1 && h >= 1) {
    // The larger world size per pixel wins, so the window only widens: 20 x 10 on 100 x 100 pixels
    // becomes 20 x 20.
    const double size = std::max(2 * hw / w, 2 * hh / h);
    hw = size * w / 2;
    hh = size * h / 2;
  }
  const double corners[][2] = {{cx - hw, cy - hh}, {cx + hw, cy + hh}};
  for (const auto &c : corners) {
    // The view keeps its window in floats.
    if (!(std::fabs(c[0]) <= FLT_MAX) || !(std::fabs(c[1]) <= FLT_MAX)) return false;
    if (overview && !(std::fabs(overview->PixelX(c[0])) <= kViewPixelRange &&
                      std::fabs(overview->PixelY(c[1])) <= kViewPixelRange))
      return false;
  }
  return true;
}
