// Least-squares fits of a plane, a circle and a sphere to measured points, on
// coordinates normalised to the points' bounding box. Each answers 1 with the
// results written, or 0 with the outputs left as they were (FitPlane sets d to
// 1 before it finds a system singular).
#pragma once

#include "foundation/MapArr.h"

// Plane a x + b y + c z = d; (a, b, c) is not of unit length. Axis-parallel
// point sets give (0, 0, 1), (1, 0, 0) or (0, 1, 0) without fitting. When the
// normal equations are singular but the points span a plane, the plane is the
// orthogonal least-squares plane, given in the same form.
int FitPlane(const TPoints3D &points, float *a, float *b, float *c, float *d);
// Circle in X and Y (z ignored): x^2 + y^2 + D x + E y + F = 0.
int FitCircle(const TPoints3D &points, float *cx, float *cy, float *r);
// Sphere; the points must spread in all three axes.
int FitSphere(const TPoints3D &points, float *cx, float *cy, float *cz, float *r);
