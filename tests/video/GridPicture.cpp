/*
 * Computes where grid points land in a synthetic picture and draws the grid pixel by pixel. Truth
 * shifts a grid point, turns it about the picture centre and bends it radially; Inverse undoes
 * these steps in the opposite order. Draw asks Inverse for each pixel, so the picture and the
 * positions from Truth rest on the same geometry.
 */
#include "tests/video/GridPicture.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TPoint2D TGridPicture::Truth(float i, float j) const {
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
  const double gx = (i - (nx - 1) / 2.0) * pitch + shiftX;
  const double gy = (j - (ny - 1) / 2.0) * pitch + shiftY;
  const double a = angleDeg * kPi / 180;
  const double rx = gx * std::cos(a) - gy * std::sin(a), ry = gx * std::sin(a) + gy * std::cos(a);
  const double f = 1 + barrel * (rx * rx + ry * ry);
  return TPoint2D(static_cast<float>(cx + rx * f), static_cast<float>(cy + ry * f));
}

void TGridPicture::Inverse(double px, double py, double &i, double &j) const {
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
  const double qx = px - cx, qy = py - cy;
  double rx = qx, ry = qy;
  // Solves r (1 + k r^2) = q by repeated substitution, starting from q. With barrel 0 the factor
  // is 1 and q is already the answer.
  for (int k = 0; k < 20; ++k) {
    const double f = 1 + barrel * (rx * rx + ry * ry);
    rx = qx / f;
    ry = qy / f;
  }
  const double a = angleDeg * kPi / 180;
  const double gx = rx * std::cos(a) + ry * std::sin(a), gy = -rx * std::sin(a) + ry * std::cos(a);
  i = (gx - shiftX) / pitch + (nx - 1) / 2.0;
  j = (gy - shiftY) / pitch + (ny - 1) / 2.0;
}

TImg TGridPicture::Draw() const {
  TImg img(width, height, 0);
  unsigned char *const *rows = img.Rows();
  const double half = lineWidth / 2.0 / pitch;  // in grid units
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double i, j;
      Inverse(x, y, i, j);
      bool on = false;
      if (dots) {
        const double di = i - std::round(i), dj = j - std::round(j);
        on = i > -0.5 && j > -0.5 && i < nx - 0.5 && j < ny - 0.5 && di * di + dj * dj <= half * half;
      } else {
        // Lines run half a pitch past the outermost crossings and end there.
        const bool inside = i > -0.5 && j > -0.5 && i < nx - 0.5 && j < ny - 0.5;
        on = inside && (std::fabs(i - std::round(i)) <= half || std::fabs(j - std::round(j)) <= half);
      }
      rows[y][x] = static_cast<unsigned char>(on ? ink : ground);
    }
  return img;
}
