// Limits and capability of one test of up to 10^6 values for every chart
// kind, and the attribute charts over as many count rows. The anchor is one
// pass that sums the same values; the kinds should cost a fixed multiple of
// it (linear growth: see the fitted complexity).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "spc/Capability.h"
#include "spc/ChartData.h"
#include "spc/CounterChartData.h"

namespace {

TSpcTest ValueTest(int n) {
  TSpcTest t("bench", TFeature("d", 10.0f, 10.1f, 9.9f, 1));
  t.ReInitArr(n, 0, 50, 0);  // the list's own growth step would copy it n / 50 times
  std::mt19937 rng(5);
  std::normal_distribution<float> v(10.0f, 0.02f);
  for (int i = 0; i < n; ++i) t.Add(TTest(v(rng), TMyTime()));
  return t;
}

TSpcTest CountRowTest(int n) {
  TSpcTest t("bench", TFeature());
  t.Counts.ReInitArr(n, 0, 50, 0);
  std::mt19937 rng(9);
  std::binomial_distribution<int> defects(50, 0.05);
  for (int i = 0; i < n; ++i)
    t.AddCount(TCount(static_cast<float>(defects(rng)), 50.0f, TMyTime(), "cause " + std::to_string(i % 12)));
  return t;
}

void BM_Anchor_SumValues(benchmark::State &state) {
  TSpcTest t = ValueTest(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(t.SumValue());
  state.SetComplexityN(state.range(0));
}

// Limits and every index of a variables kind (subgroups of 5; the histogram
// with its automatic class count).
void BM_VariablesKind(benchmark::State &state, int kind) {
  TSpcTest t = ValueTest(static_cast<int>(state.range(0)));
  auto p = MakeChartData(kind, &t);
  auto &d = static_cast<TNumberChartData &>(*p);
  for (auto _ : state) {
    d.Calc(kind == skHistogram ? 0 : 5, nullptr);
    benchmark::DoNotOptimize(CalcCa(d) + CalcCp(d) + CalcCpk(d) + CalcPp(d) + CalcPpk(d));
  }
  state.SetComplexityN(state.range(0));
}

void BM_AttributeKind(benchmark::State &state, int kind) {
  TSpcTest t = CountRowTest(static_cast<int>(state.range(0)));
  auto d = MakeChartData(kind, &t);
  for (auto _ : state) {
    d->Calc(0, nullptr);
    benchmark::DoNotOptimize(d->CL.GetItems());
  }
  state.SetComplexityN(state.range(0));
}

constexpr int kFrom = 1 << 14, kTo = 1 << 20;

}  // namespace

BENCHMARK(BM_Anchor_SumValues)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_VariablesKind, XR, skXR)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_VariablesKind, XmR, skXmR)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_VariablesKind, XRm, skXRm)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_VariablesKind, XS, skXS)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_VariablesKind, XS1, skXS1)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_VariablesKind, Histogram, skHistogram)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_VariablesKind, Capability, skCapability)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_AttributeKind, P, skP)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_AttributeKind, Np, skPn)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_AttributeKind, C, skC)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_AttributeKind, U, skU)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_AttributeKind, Pareto, skPareto)->RangeMultiplier(4)->Range(kFrom, kTo)->Complexity(benchmark::oN);
