// The least-squares fits on 10, 10^3 and 10^6 points far from the origin.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "elements/Fit.h"

namespace {

TPoints3D CirclePoints(int n, double tiltZ) {
  TPoints3D pts(n, 0, n, 0);
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 1e-4);
  for (int k = 0; k < n; ++k) {
    const double t = 6.283185307179586 * k / n;
    const double x = 250.0 + 0.5 * std::cos(t) + noise(rng);
    const double y = 180.0 + 0.5 * std::sin(t) + noise(rng);
    pts.Add(TPoint3D(float(x), float(y), float(10.0 + tiltZ * (x - 250.0))));
  }
  return pts;
}

TPoints3D SpherePoints(int n) {
  TPoints3D pts(n, 0, n, 0);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k < n; ++k) {
    double x, y, z, l;
    do {
      x = u(rng), y = u(rng), z = u(rng);
      l = std::sqrt(x * x + y * y + z * z);
    } while (l < 1e-3);
    pts.Add(TPoint3D(float(250.0 + 0.5 * x / l), float(180.0 + 0.5 * y / l),
                     float(20.0 + 0.5 * z / l)));
  }
  return pts;
}

void BM_FitCircle(benchmark::State &state) {
  const TPoints3D pts = CirclePoints(int(state.range(0)), 0.0);
  float cx, cy, r;
  for (auto _ : state) benchmark::DoNotOptimize(FitCircle(pts, &cx, &cy, &r));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FitSphere(benchmark::State &state) {
  const TPoints3D pts = SpherePoints(int(state.range(0)));
  float cx, cy, cz, r;
  for (auto _ : state) benchmark::DoNotOptimize(FitSphere(pts, &cx, &cy, &cz, &r));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A tilted plane (z = 0.2 (x - 250) + 10).
void BM_FitPlane(benchmark::State &state) {
  const TPoints3D pts = CirclePoints(int(state.range(0)), 0.2);
  float a, b, c, d;
  for (auto _ : state) benchmark::DoNotOptimize(FitPlane(pts, &a, &b, &c, &d));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A plane rising in x and y (z = 0.2 x + 0.1 y + c on a square grid): the
// low corner of the bounding box lies on it, so the normal equations about
// that corner are singular and the orthogonal plane answers.
void BM_FitPlaneRising(benchmark::State &state) {
  const int n = int(state.range(0));
  const int side = int(std::sqrt(double(n)));
  TPoints3D pts(side * side, 0, side * side, 0);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const double x = 250.0 + 0.5 * i / side, y = 180.0 + 0.5 * j / side;
      pts.Add(TPoint3D(float(x), float(y), float(10.0 + 0.2 * (x - 250.0) + 0.1 * (y - 180.0))));
    }
  float a, b, c, d;
  for (auto _ : state) benchmark::DoNotOptimize(FitPlane(pts, &a, &b, &c, &d));
  state.SetItemsProcessed(state.iterations() * pts.GetCount());
}

// The reference for the fits: one pass over the points summing x, y and z
// in double, the least any fit of them must do.
void BM_OnePassReference(benchmark::State &state) {
  const TPoints3D pts = SpherePoints(int(state.range(0)));
  for (auto _ : state) {
    const TPoint3D *p = pts.GetItems();
    double sx = 0, sy = 0, sz = 0;
    for (int k = 0, n = pts.GetCount(); k < n; ++k) sx += p[k].x, sy += p[k].y, sz += p[k].z;
    benchmark::DoNotOptimize(sx + sy + sz);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_OnePassReference)->Arg(1000000);
BENCHMARK(BM_FitPlaneRising)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FitCircle)->Arg(10)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FitSphere)->Arg(10)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FitPlane)->Arg(10)->Arg(1000)->Arg(1000000);
