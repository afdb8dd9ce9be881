/*
 * Samples circles and arcs into vertex lists: the circle by turning one vector repeatedly and
 * mapping it through the plane matrix, the arc by evaluating each angle directly.
 */
#include "elements/DrawShapes.h"

#include <cmath>
#include <numbers>

#include "elements/Arc.h"
#include "elements/SCircle.h"
#include "foundation/Transform.h"

std::vector<TPoint3D> CircleVertices(const TSCircle &c) {
  std::vector<TPoint3D> out;
  out.reserve(CircleSegments + 2);
  const double d = 2.0 * std::numbers::pi / CircleSegments;
  const double sd = std::sin(d), cd = std::cos(d);
  const TPoint3D centre = c.Centre.Pos();
  double u = c.Radius, v = 0.0;
  auto vertex = [&] {
    const TPoint3D p(static_cast<float>(u), static_cast<float>(v), 0.0f);
    out.push_back(centre + TransformPoint(p, c.PlaneMatrix));
  };
  vertex();
  for (int i = 0; i <= CircleSegments; ++i) {
    // Both new coordinates need the old u and v, so neither is overwritten until both are known.
    const double u2 = u * cd - v * sd;
    const double v2 = v * cd + u * sd;
    u = u2;
    v = v2;
    vertex();
  }
  return out;
}

std::vector<TPoint3D> ArcVertices(const TSArc &arc) {
  std::vector<TPoint3D> out;
  if (arc.Angles.GetCount() < 1) return out;
  float step = arc.ArcAngle / ArcSegments;
  // A swept angle of 1 radian gives steps of 0.004, or -0.004 for direction 0, so the sign of the
  // step alone sets the sense.
  if (arc.Direction == 0) step = -step;
  float a = arc.Angles.GetItems()[0];
  const double cx = arc.Centre.x, cy = arc.Centre.y, r = arc.Radius;
  out.reserve(ArcSegments + 1);
  for (int k = 0; k <= ArcSegments; ++k) {
    out.emplace_back(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)),
                     arc.Centre.z);
    a = a + step;
  }
  return out;
}
