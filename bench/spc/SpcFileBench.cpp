// Writing and reading a .spc file of 10^4 and 10^5 values in one test (the
// cost should grow linearly).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>

#include "spc/SpcFile.h"

namespace {

// Times saving and loading one test of n values, drawn from a fixed seed so that runs compare.
// Both benchmarks build the data before the timed loop and remove the file after it; writing saves
// over the same path in each pass.
TSpcObj DataOf(int n) {
  TSpcObj o("bench");
  TFeature f("diameter", 10, 10.05f, 9.95f, 1);
  o.Features.Add(f);
  TSpcTest t(f.Name, f);
  std::mt19937 rng(3);
  std::normal_distribution<float> v(10.0f, 0.01f);
  for (int i = 0; i < n; ++i) t.Add(TTest(v(rng), TMyTime()));
  o.Tests.Add(t);
  return o;
}

// The process id keeps programs that run at once apart; both benchmarks of one process share the
// path.
std::string TempName() { return "/tmp/orbisk_bench_" + std::to_string(getpid()) + ".spc"; }

void BM_WriteSpc(benchmark::State &state) {
  TSpcObj data = DataOf(static_cast<int>(state.range(0)));
  const std::string name = TempName();
  for (auto _ : state) {
    TSpcFile doc;
    doc.SetSpcObj(&data);
    benchmark::DoNotOptimize(doc.Save(name));
  }
  std::remove(name.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadSpc(benchmark::State &state) {
  TSpcObj data = DataOf(static_cast<int>(state.range(0)));
  const std::string name = TempName();
  {
    // This save is not timed, and the block destroys the writing document before the first read.
    TSpcFile doc;
    doc.SetSpcObj(&data);
    doc.Save(name);
  }
  for (auto _ : state) {
    TSpcFile doc(name);
    benchmark::DoNotOptimize(doc.GetFlag());
  }
  std::remove(name.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_WriteSpc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSpc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
