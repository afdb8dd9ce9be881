// The one pass of the fits over their points: the bounding box, the sums of
// u^a v^b w^c (a + b + c up to 2) with u, v, w the offsets of each point from
// a reference point, and for circles and spheres the sums of u r^2, v r^2
// (and w r^2), r^2 = u^2 + v^2 (+ w^2); all in double.
//
// The sums are kept in 8 lanes (point k in lane k mod 8) and the lanes added
// in a fixed order, with no fused operations, so every machine gives the
// same bits whichever instruction set the pass runs on.
#pragma once

#include "foundation/Point3D.h"

// Index of the sum of u^a v^b w^c in TFitMoments::sum.
constexpr int FitMomentIndex(int a, int b, int c) { return a * 16 + b * 4 + c; }

struct TFitMoments {
  double sum[64] = {};  // by FitMomentIndex, a + b + c <= 2
  double radial[3] = {0, 0, 0};  // u r^2, v r^2, w r^2 (degree 3)
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};

// degree 2, or 3 for the radial sums; withZ false leaves out w (and z of the box). n >= 1.
void FitMomentsPass(const TPoint3D *points, int n, const double ref[3], int degree, bool withZ,
                    TFitMoments &out);
