// Geometric kernels shared by the element classes: intersections of lines and
// circles, the angle between two lines and the tangents from a point to a
// circle. No solution is an empty array; the callers show their own boxes.
#pragma once

#include "elements/SCircle.h"
#include "elements/SLine.h"
#include "foundation/Matrix.h"

// One row (x, y, z).
TMatrix PointToMatrix(const TPoint3D &p);
// 0 or 1 point: the intersection of the infinite lines (for skew lines the
// point of line 1 nearest to line 2).
TSPoints IntersectLines(const TSLine &line1, const TSLine &line2);
// 0 or 2 points in XY, the one further along the line first; a tangent line
// gives none.
TSPoints IntersectLineCircle(const TSLine &line, const TSCircle &circle);
// 0 or 2 points in XY, on circle 2 at the height of circle 1's centre.
TSPoints IntersectCircles(const TSCircle &circle1, const TSCircle &circle2);
// Signed angle in radians between the directions of line 1 and line 2.
float LineAngle(const TSLine &line1, const TSLine &line2);
// 0 or 2 lines from the tangent points to the point.
TSLines TangentLines(const TSPoint &point, const TSCircle &circle);
