// Plain loops of fixed lane count, compiled once per instruction set by
// Highway's foreach_target and picked at run time: the compiler vectorises
// them to the machine's width without changing a single rounding.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "elements/FitMoments.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "elements/FitMoments.h"

HWY_BEFORE_NAMESPACE();
namespace fitm {
namespace HWY_NAMESPACE {

constexpr int kLanes = 8;

constexpr int I(int a, int b, int c) { return FitMomentIndex(a, b, c); }
// Where each sum point() keeps goes, in its order (-1 - i: radial[i]).
constexpr int kPlaceZ[] = {I(1, 0, 0), I(0, 1, 0), I(0, 0, 1), I(2, 0, 0), I(1, 1, 0), I(0, 2, 0),
                           I(1, 0, 1), I(0, 1, 1), I(0, 0, 2), -1, -2, -3};
constexpr int kPlaceXY[] = {I(1, 0, 0), I(0, 1, 0), I(2, 0, 0), I(1, 1, 0), I(0, 2, 0), -1, -2};

template <int kDegree, bool kZ>
void PassT(const TPoint3D *HWY_RESTRICT p, int n, const double *ref, TFitMoments &out) {
  constexpr int kSums = kZ ? (kDegree == 3 ? 12 : 9) : (kDegree == 3 ? 7 : 5);
  alignas(64) double acc[kSums][kLanes] = {};
  alignas(64) float lo[3][kLanes], hi[3][kLanes];
  for (int j = 0; j < kLanes; ++j)
    for (int d = 0; d < 3; ++d) lo[d][j] = hi[d][j] = (&p[0].x)[d];
  const double x0 = ref[0], y0 = ref[1], z0 = ref[2];
  auto point = [&](int k, int j) HWY_ATTR {
    const float x = p[k].x, y = p[k].y, z = p[k].z;
    lo[0][j] = x < lo[0][j] ? x : lo[0][j], hi[0][j] = x > hi[0][j] ? x : hi[0][j];
    lo[1][j] = y < lo[1][j] ? y : lo[1][j], hi[1][j] = y > hi[1][j] ? y : hi[1][j];
    const double u = static_cast<double>(x) - x0, v = static_cast<double>(y) - y0;
    const double uu = u * u, uv = u * v, vv = v * v;
    int s = 0;
    acc[s++][j] += u, acc[s++][j] += v;
    // The box in z too: the same loads in every kind, which vectorises best.
    lo[2][j] = z < lo[2][j] ? z : lo[2][j], hi[2][j] = z > hi[2][j] ? z : hi[2][j];
    double w = 0, ww = 0;
    if constexpr (kZ) {
      w = static_cast<double>(z) - z0, ww = w * w;
      acc[s++][j] += w;
    }
    acc[s++][j] += uu, acc[s++][j] += uv, acc[s++][j] += vv;
    if constexpr (kZ) acc[s++][j] += u * w, acc[s++][j] += v * w, acc[s++][j] += ww;
    if constexpr (kDegree >= 3) {
      const double r2 = kZ ? uu + vv + ww : uu + vv;
      acc[s++][j] += u * r2, acc[s++][j] += v * r2;
      if constexpr (kZ) acc[s++][j] += w * r2;
    }
  };
  int k = 0;
  for (; k + kLanes <= n; k += kLanes)
    for (int j = 0; j < kLanes; ++j) point(k + j, j);
  for (int j = 0; k < n; ++k, ++j) point(k, j);
  // Lanes added pairwise in a fixed order.
  double total[kSums];
  for (int s = 0; s < kSums; ++s) {
    const double *l = acc[s];
    total[s] = ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
  }
  for (int d = 0; d < 3; ++d) {
    out.lo[d] = lo[d][0], out.hi[d] = hi[d][0];
    for (int j = 1; j < kLanes; ++j) {
      out.lo[d] = lo[d][j] < out.lo[d] ? lo[d][j] : out.lo[d];
      out.hi[d] = hi[d][j] > out.hi[d] ? hi[d][j] : out.hi[d];
    }
  }
  for (int i = 0; i < kSums; ++i) {
    const int at = kZ ? kPlaceZ[i] : kPlaceXY[i];
    (at >= 0 ? out.sum[at] : out.radial[-1 - at]) = total[i];
  }
  out.sum[0] = n;
}

void Pass(const TPoint3D *p, int n, const double *ref, int degree, bool withZ, TFitMoments &out) {
  if (withZ) {
    if (degree >= 3)
      PassT<3, true>(p, n, ref, out);
    else
      PassT<2, true>(p, n, ref, out);
  } else if (degree >= 3) {
    PassT<3, false>(p, n, ref, out);
  } else {
    PassT<2, false>(p, n, ref, out);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace fitm
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace fitm {
HWY_EXPORT(Pass);
}  // namespace fitm

void FitMomentsPass(const TPoint3D *points, int n, const double ref[3], int degree, bool withZ,
                    TFitMoments &out) {
  out = TFitMoments{};
  if (n <= 0) return;
  HWY_DYNAMIC_DISPATCH(fitm::Pass)(points, n, ref, degree, withZ, out);
}
#endif
