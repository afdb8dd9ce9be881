// The sampled geometry that the canvas drawing, the pick map and the 3D
// drawing of the elements share, so that all three follow the same vertices.
#pragma once

#include <vector>

#include "foundation/Point3D.h"

class TSCircle;
class TSArc;

// Chords of a drawn circle.
inline constexpr int CircleSegments = 150;
// Steps of a drawn arc.
inline constexpr int ArcSegments = 250;

// The circle's vertices of angles 0, d, 2d, ..., (N + 1) d with d = 2 pi / N:
// (radius, 0) turned by d in double precision each step, through the
// circle's plane matrix, about the centre. N + 2 points; the last repeats
// the second.
std::vector<TPoint3D> CircleVertices(const TSCircle &c);

// The arc's points P(a0 + k step), k = 0 .. 250, a accumulated as a float,
// step = swept angle / 250 (negated when the direction flag is 0), a0 the
// angle of the first measured point, in the plane z = centre z. Empty when
// the arc has no angle list.
std::vector<TPoint3D> ArcVertices(const TSArc &a);
