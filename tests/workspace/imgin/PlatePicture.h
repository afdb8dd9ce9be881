// A synthetic picture of a plate on a back light: a dark rectangle with
// round bright holes, edges anti-aliased by 4 x 4 sub-samples, so that the
// true place of every edge is known to a small fraction of a pixel. Picture
// coordinates are pixel centres (x from the left, y from the top); as a
// plain calibration table of pixel size s, picture (u, v) is world
// (u s, (height - 1 - v) s).
#pragma once

#include <cmath>
#include <vector>

#include "video/Img.h"

struct TPlateHole {
  double cx, cy, r;  // picture pixels
};

struct TPlatePicture {
  int width = 640, height = 480;
  double left = 60, top = 50, right = 580, bottom = 420;  // plate edges, picture pixels
  std::vector<TPlateHole> holes{{200, 200, 60}, {420, 280, 35}};
  int plate = 30, light = 230;

  bool OnPlate(double x, double y) const {
    if (x < left || x > right || y < top || y > bottom) return false;
    for (const TPlateHole &h : holes)
      if ((x - h.cx) * (x - h.cx) + (y - h.cy) * (y - h.cy) < h.r * h.r) return false;
    return true;
  }
  TImg Draw() const {
    TImg img(width, height, light);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int covered = 0;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) covered += OnPlate(x - 0.375 + 0.25 * i, y - 0.375 + 0.25 * j);
        if (covered == 0) continue;
        const int v = light + (plate - light) * covered / 16;
        *img.PixelAddress(x, y) = static_cast<unsigned char>(v);
      }
    return img;
  }
};

// Least-squares circle through points (algebraic fit): centre and radius.
template <class P>
bool FitCircle(const std::vector<P> &pts, double &cx, double &cy, double &r) {
  // Minimises sum (x^2 + y^2 + D x + E y + F)^2 about the mean.
  if (pts.size() < 3) return false;
  double mx = 0, my = 0;
  for (const P &p : pts) mx += p.x, my += p.y;
  mx /= pts.size(), my /= pts.size();
  double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
  for (const P &p : pts) {
    const double u = p.x - mx, v = p.y - my;
    suu += u * u, svv += v * v, suv += u * v;
    suuu += u * u * u, svvv += v * v * v, suvv += u * v * v, svuu += v * u * u;
  }
  const double a = suu, b = suv, c = svv, e = 0.5 * (suuu + suvv), f = 0.5 * (svvv + svuu);
  const double det = a * c - b * b;
  if (det == 0) return false;
  const double uc = (e * c - b * f) / det, vc = (a * f - b * e) / det;
  cx = uc + mx, cy = vc + my;
  r = std::sqrt(uc * uc + vc * vc + (suu + svv) / pts.size());
  return true;
}
