// Transforming points through a 4x4 transform, and matrix inversion.
#include <benchmark/benchmark.h>

#include <random>

#include "foundation/MapArr.h"
#include "foundation/Transform.h"

// Times two matrix jobs on random data from fixed seeds. The million points go in place through
// one combined matrix made beforehand, so each pass starts from the positions the last one left.
static void BM_TransformMillionPoints(benchmark::State &state) {
  const int n = 1000000;
  TPoints3D pts(n, 0, n, 0);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(-300.0f, 300.0f);
  for (int i = 0; i < n; ++i) pts.Add(TPoint3D(u(rng), u(rng), u(rng)));
  const TMatrix m = RotateZMatrix(0.3f) * RotateXMatrix(0.1f) * TranslateMatrix(250, 180, 5);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) TransformPointSelf(*pts.At(i), m);
    benchmark::DoNotOptimize(pts.At(0));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TransformMillionPoints)->Unit(benchmark::kMillisecond);

static TMatrix RandomMatrix(int n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  TMatrix m(n, n);
  // The n added on the diagonal keeps the matrix from being singular: for n = 4 a diagonal entry
  // is at least 3, against three others of at most 1 in size.
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) m[r][c] = u(rng) + (r == c ? n : 0);
  return m;
}

static void BM_Inverse(benchmark::State &state) {
  const TMatrix m = RandomMatrix(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMatrix w = m;
    benchmark::DoNotOptimize(w.Inverse());
  }
}
BENCHMARK(BM_Inverse)->Arg(4)->Arg(50);
