// Small helpers of the constructed elements: points and lines made inside an
// element take the element's unit, and the point-to-line distance that several
// elements share.
#pragma once

#include "elements/SLine.h"

// Sets unit and flag without converting (the coordinates are already in that
// unit); a line passes them on to its end points and measured points.
void AdoptUnit(TSPoint &p, tagUnit unit, std::int16_t degUnit);
void AdoptUnit(TSLine &line, tagUnit unit, std::int16_t degUnit);
void AdoptUnit(TSPoints &points, tagUnit unit, std::int16_t degUnit);
void AdoptUnit(TSLines &lines, tagUnit unit, std::int16_t degUnit);

// A point element at p with the owner's unit and flag.
TSPoint OwnedPoint(const TPoint3D &p, const TSolid &owner);

// The line from a to b as the two-point constructor makes it, but without the
// coincident-points box: two points closer than 1e-10 give a line of length
// 0 whose equation stays 0.
TSLine QuietLine(const TSPoint &a, const TSPoint &b);

// The foot of p on the infinite line through s and e (the 3D projection; s
// itself when s and e meet), in double.
void FootOnLine(const TPoint3D &p, const TPoint3D &s, const TPoint3D &e, double foot[3]);
// The XY distance (z ignored) of p from its foot on the line through s and e.
double FootDistanceXY(const TPoint3D &p, const TPoint3D &s, const TPoint3D &e);

// Bounding boxes: the running maximum and minimum start from -1e20 / 1e20.
inline TPoint3D BoxMaxStart() { return TPoint3D(-1e20f, -1e20f, -1e20f); }
inline TPoint3D BoxMinStart() { return TPoint3D(1e20f, 1e20f, 1e20f); }
