/*
 * Solves the line and circle problems in closed form and returns the solutions in an array that
 * stays empty when there are none. IntersectLines works in space by least squares, while the
 * circle kernels work in XY and take their height from a circle's centre. TangentLines is built on
 * IntersectCircles, so the order of its two circles matters there.
 */
#include "elements/Kernels.h"

#include <cmath>

TMatrix PointToMatrix(const TPoint3D &p) {
  TMatrix m(1, 3);
  m[0][0] = p.x;
  m[0][1] = p.y;
  m[0][2] = p.z;
  return m;
}

TSPoints IntersectLines(const TSLine &line1, const TSLine &line2) {
  TSPoints result(1, 0, 1, 0);
  const TPoint3D d1 = line1.End.Pos() - line1.Start.Pos();
  // Reversed on purpose: line1.Start + w0 d1 = line2.Start - w1 d2 then becomes w A = r, with d1
  // and d2 as the rows of A.
  const TPoint3D d2 = line2.Start.Pos() - line2.End.Pos();
  const TMatrix A = PointToMatrix(d1) || PointToMatrix(d2);
  const TMatrix At = A.Transpose();
  const TMatrix G = A * At;
  // Parallel lines, or a line of no length, make the rows dependent, and G has no inverse.
  if (G.IsSingular()) return result;
  const TMatrix r = PointToMatrix(line2.Start.Pos() - line1.Start.Pos());
  const TMatrix w = r * At * G.Inv();
  const TMatrix p = PointToMatrix(line1.Start.Pos()) + w[0][0] * PointToMatrix(d1);
  result.Add(TSPoint(static_cast<float>(p[0][0]), static_cast<float>(p[0][1]),
                     static_cast<float>(p[0][2])));
  return result;
}

TSPoints IntersectLineCircle(const TSLine &line, const TSCircle &circle) {
  TSPoints result(1, 0, 1, 0);
  const float dx = line.End.x - line.Start.x, dy = line.End.y - line.Start.y;
  const float wx = line.Start.x - circle.Centre.x, wy = line.Start.y - circle.Centre.y;
  const float a = dx * dx + dy * dy;
  const float b = 2.0f * (dx * wx + dy * wy);
  const float c = wx * wx + wy * wy - circle.Radius * circle.Radius;
  const float disc = b * b - 4.0f * a * c;
  // A line of no length in XY gives a = b = 0 and leaves here too, before the division by a. For
  // (-2,0) to (2,0) and the unit circle, a = 16, b = -16, c = 3, disc = 64, so t = 0.75 and 0.25,
  // x = 1 and -1.
  if (disc < 1e-10f) return result;
  const float s = std::sqrt(disc);
  const float t1 = (-b + s) / (2.0f * a), t2 = (-b - s) / (2.0f * a);
  result.Add(TSPoint(line.Start.x + dx * t1, line.Start.y + dy * t1, circle.Centre.z));
  result.Add(TSPoint(line.Start.x + dx * t2, line.Start.y + dy * t2, circle.Centre.z));
  return result;
}

TSPoints IntersectCircles(const TSCircle &circle1, const TSCircle &circle2) {
  TSPoints result(1, 0, 1, 0);
  const TPoint3D v(circle2.Centre.x - circle1.Centre.x, circle2.Centre.y - circle1.Centre.y, 0.0f);
  const float dist = Length3D(v);
  const float r1 = circle1.Radius, r2 = circle2.Radius;
  if (r1 + r2 - dist < 0.0f) return result;
  // A point of circle 2 at angle t lies on circle 1 when B cos t + C sin t = A. Radii 5 and 5 with
  // centres 6 apart along x give A = -36, B = 60, cos t = -0.6: the points (3, 4) and (3, -4) from
  // centre 1.
  const double A = double(r1) * r1 - TPoint3D::Dot(v, v) - double(r2) * r2;
  const double B = 2.0 * v.x * r2, C = 2.0 * v.y * r2;
  const double S = B * B + C * C;
  if (S < 1e-5) return result;
  const double s = std::sqrt(S);
  // One circle lies inside the other; acos would get an argument beyond 1.
  if (std::fabs(A) > s) return result;
  const double phi = std::atan2(C, B);
  const double t[2] = {phi + std::acos(A / s), phi - std::acos(A / s)};
  for (double tk : t)
    result.Add(TSPoint(static_cast<float>(circle2.Centre.x + r2 * std::cos(tk)),
                       static_cast<float>(circle2.Centre.y + r2 * std::sin(tk)),
                       circle1.Centre.z));
  return result;
}

float LineAngle(const TSLine &line1, const TSLine &line2) {
  return Angle3DOf(line1.End.Pos() - line1.Start.Pos(), line2.End.Pos() - line2.Start.Pos());
}

TSLines TangentLines(const TSPoint &point, const TSCircle &circle) {
  TSLines result(1, 0, 1, 0);
  const TPoint3D c(circle.Centre.x, circle.Centre.y, 0.0f), p(point.x, point.y, 0.0f);
  const TPoint3D cp = c - p;
  const double q = TPoint3D::Dot(cp, cp) - double(circle.Radius) * circle.Radius;
  if (q <= 0.0) return result;
  TSCircle K;
  // K has the tangent length as radius, so it cuts the circle at the touching points: distance 5
  // and radius 3 give 4.
  K.Centre.SetPos(p);
  K.Radius = static_cast<float>(std::sqrt(q));
  const TSPoints touch = IntersectCircles(circle, K);
  // The point at the height of the circle's centre, as the tangent points
  // are: the tangent lies in the circle's plane whatever height it is at.
  const TSPoint from(TPoint3D(p.x, p.y, circle.Centre.z));
  for (int k = 0; k < touch.GetCount(); ++k) result.Add(TSLine(touch.GetItems()[k], from));
  return result;
}
