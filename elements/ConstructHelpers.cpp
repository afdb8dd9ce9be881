/*
 * Gives points and lines made inside an element that element's unit, and projects points onto
 * lines in double precision. The AdoptUnit overloads for lists and lines end in the one for a
 * single point, which changes the labels and leaves the coordinates alone.
 */
#include "elements/ConstructHelpers.h"

#include <cmath>

void AdoptUnit(TSPoint &p, tagUnit unit, std::int16_t degUnit) {
  p.LengthUnit = unit;
  p.DegUnit = degUnit;
}

void AdoptUnit(TSPoints &points, tagUnit unit, std::int16_t degUnit) {
  for (int k = 0; k < points.GetCount(); ++k) AdoptUnit(points.GetItems()[k], unit, degUnit);
}

void AdoptUnit(TSLine &line, tagUnit unit, std::int16_t degUnit) {
  line.LengthUnit = unit;
  line.DegUnit = degUnit;
  // The sub-points carry units of their own, which would otherwise disagree with the line's.
  AdoptUnit(line.Start, unit, degUnit);
  AdoptUnit(line.End, unit, degUnit);
  AdoptUnit(line.Points, unit, degUnit);
}

void AdoptUnit(TSLines &lines, tagUnit unit, std::int16_t degUnit) {
  for (int k = 0; k < lines.GetCount(); ++k) AdoptUnit(lines.GetItems()[k], unit, degUnit);
}

TSPoint OwnedPoint(const TPoint3D &p, const TSolid &owner) {
  TSPoint q(p);
  AdoptUnit(q, owner.LengthUnit, owner.DegUnit);
  return q;
}

// Lengths under the limit bypass the two-point constructor, and the end points, measured points
// and lengths are filled in by hand.
TSLine QuietLine(const TSPoint &a, const TSPoint &b) {
  // The same test as the line's own, so that the constructor never boxes.
  if (!(Length3D(b.Pos() - a.Pos()) < 1e-10f)) return TSLine(a, b);
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
  TSLine line;
  line.Start = a;
  line.End = b;
  line.Points.Add(a);
  line.Points.Add(b);
  line.Length = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  line.XYLength = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  return line;
}

void FootOnLine(const TPoint3D &p, const TPoint3D &s, const TPoint3D &e, double foot[3]) {
  const double d[3] = {double(e.x) - s.x, double(e.y) - s.y, double(e.z) - s.z};
  const double v[3] = {double(p.x) - s.x, double(p.y) - s.y, double(p.z) - s.z};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  // t is not clamped, so the foot may lie beyond s or e. For s (0,0,0), e (10,0,0) and p (3,4,0),
  // t is 30 / 100 = 0.3 and the foot (3,0,0).
  const double t = dd > 0.0 ? (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / dd : 0.0;
  foot[0] = s.x + t * d[0];
  foot[1] = s.y + t * d[1];
  foot[2] = s.z + t * d[2];
}

double FootDistanceXY(const TPoint3D &p, const TPoint3D &s, const TPoint3D &e) {
  // Relative to s, so that coordinates far from the origin lose nothing.
  const double d[3] = {double(e.x) - s.x, double(e.y) - s.y, double(e.z) - s.z};
  const double v[3] = {double(p.x) - s.x, double(p.y) - s.y, double(p.z) - s.z};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const double t = dd > 0.0 ? (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / dd : 0.0;
  // The foot is found in 3D and z dropped afterwards: s (0,0,0), e (10,0,10), p (10,0,0) give t =
  // 0.5 and a distance of 5.
  const double rx = v[0] - t * d[0], ry = v[1] - t * d[1];
  return std::sqrt(rx * rx + ry * ry);
}
