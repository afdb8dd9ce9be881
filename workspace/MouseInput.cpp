#include "workspace/MouseInput.h"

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
  r.w += grow;
  r.h += grow;
  return r;
}

TScreenRectI ZoomInRect(int x, int y, int w, int) {
  const int d = w / 4;
  return {x - d, y - d, x + d, y + d};
}

TScreenRectI ZoomOutRect(int x, int y, int w, int) { return {x - w, y - w, x + w, y + w}; }

TScreenRectI PanRect(int dx, int dy, int w, int h) { return {-dx, -dy, w - dx, h - dy}; }

bool ZoomWindowTooSmall(const TDragRect &r) { return r.w < 5 || r.h < 5; }

bool LengthCorrectionFactors(double measured, double wanted, bool horizontal, double &fx, double &fy) {
  if (!(measured >= 1e-9) || !(wanted > 0)) return false;
  const double ratio = wanted / measured;
  const double other = ratio >= 2.0 || ratio <= 0.5 ? ratio : 1.0;
  fx = horizontal ? ratio : other;
  fy = horizontal ? other : ratio;
  return true;
}
