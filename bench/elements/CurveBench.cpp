// Every curve method on 10^2 and 10^4 measured points, 201 curve points each,
// and the multi-point line element (fit, length, area and deviations).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "elements/Curve.h"
#include "elements/CurveMethods.h"

namespace {

// A measured edge far from the origin: x rising, y a gentle wave with noise.
std::vector<float> EdgePoints(int n) {
  std::vector<float> p;
  std::mt19937 rng(5);
  std::normal_distribution<double> noise(0.0, 1e-3);
  for (int k = 0; k < n; ++k) {
    const double x = 250.0 + 20.0 * k / (n - 1);
    p.push_back(float(x));
    p.push_back(float(180.0 + 0.5 * std::sin((x - 250.0) * 0.3) + noise(rng)));
    p.push_back(0.0f);
  }
  return p;
}

void BM_CurveMethod(benchmark::State &state) {
  const int method = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  const std::vector<float> in = EdgePoints(n);
  std::vector<float> out(3 * 202);
  const int oldMethod = SetCurveMethod(method), oldParam = SetCurveParam(10);
  int result = 0;
  for (auto _ : state) {
    result = CountCurve(n, in.data(), 201, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  SetCurveMethod(oldMethod);
  SetCurveParam(oldParam);
  state.SetLabel(std::string(CurveMethodNames[method]) + (result ? "" : " (fails)"));
}
BENCHMARK(BM_CurveMethod)
    ->ArgsProduct({{cmLagrange, cmSpline, cmPolynomial, cmGauss, cmBSpline, cmBezier}, {100, 10000}})
    ->Unit(benchmark::kMillisecond);

void BM_MultiPointLine(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> in = EdgePoints(n);
  TSLeastLine line(n, 200);
  for (int k = 0; k < n; ++k) line.Points.Add(TSPoint(in[3 * k], in[3 * k + 1], in[3 * k + 2]));
  for (auto _ : state) benchmark::DoNotOptimize(line.Finish());
}
BENCHMARK(BM_MultiPointLine)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
