// The same figure in several places: turned about the origin by 0, 30 and 90
// degrees, and moved by (250, 180) or not. Constructions must give the same
// distances and angles in every placement.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Point3D.h"

struct TPlacement {
  double degrees;
  double dx, dy;

  TPoint3D At(double x, double y, double z = 0.0) const {
    const double a = degrees * 3.141592653589793 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return TPoint3D(static_cast<float>(c * x - s * y + dx), static_cast<float>(s * x + c * y + dy),
                    static_cast<float>(z));
  }
  // A direction turned the same way (no shift).
  TPoint3D Dir(double x, double y) const {
    const double a = degrees * 3.141592653589793 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return TPoint3D(static_cast<float>(c * x - s * y), static_cast<float>(s * x + c * y), 0.0f);
  }
  std::string Name() const {
    return std::to_string(static_cast<int>(degrees)) + "deg" + (dx != 0.0 ? "+shift" : "");
  }
};

inline std::vector<TPlacement> AllPlacements() {
  std::vector<TPlacement> v;
  for (double deg : {0.0, 30.0, 90.0})
    for (bool shift : {false, true}) v.push_back({deg, shift ? 250.0 : 0.0, shift ? 180.0 : 0.0});
  return v;
}

inline double Dist(const TPoint3D &a, const TPoint3D &b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
