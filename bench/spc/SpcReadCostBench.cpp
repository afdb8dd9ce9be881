// The heap that reading an SPC file takes at its peak, per byte of the file,
// for the costliest file of each kind that the readers take: records as
// short as their lines allow (a lone LF ends a line), and a program written
// by our own writer for comparison. The counter peak_per_byte is the most
// heap in use at once while the file is read (the file's own bytes
// included) over the file's length; it should stay below 32.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "spc/Advice.h"
#include "spc/SpcFile.h"
#include "spc/SpcUser.h"

namespace {

std::atomic<long long> g_live{0}, g_peak{0};

void Count(void *p) {
  if (!p) return;
  const long long now = g_live += static_cast<long long>(malloc_usable_size(p));
  long long seen = g_peak.load();
  while (now > seen && !g_peak.compare_exchange_weak(seen, now)) {
  }
}

}  // namespace

namespace {
void *Allocate(std::size_t n) noexcept {
  void *p = std::malloc(n ? n : 1);
  Count(p);
  return p;
}
void Free(void *p) noexcept {
  if (p) g_live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void *operator new(std::size_t n) {
  if (void *p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
  if (void *p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return Allocate(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return Allocate(n); }
void operator delete(void *p) noexcept { Free(p); }
void operator delete[](void *p) noexcept { Free(p); }
void operator delete(void *p, std::size_t) noexcept { Free(p); }
void operator delete[](void *p, std::size_t) noexcept { Free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { Free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { Free(p); }

namespace {

std::string Folder() {
  // Kept to the end, for the removal at exit.
  static const std::string *dir = [] {
    auto *d = new std::string("/tmp/orbisk_readcost_" + std::to_string(getpid()));
    if (::mkdir(d->c_str(), 0700) != 0) std::abort();
    setenv("ORBISK_HOME", d->c_str(), 1);
    std::atexit([] { ::rmdir(Folder().c_str()); });
    return d;
  }();
  return *dir;
}

std::string Put(const std::string &name, const std::string &bytes) {
  const std::string path = Folder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

std::string Lines(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

// Signature, a creator with no rights, two time stamps.
std::string Head() { return std::string(kSpcSignature) + "\n" + Lines(5 + 1 + 12); }

// A data set of n empty tests (no features), each line as short as it gets;
// the counts say 0 by being empty.
std::string EmptyTests(int n) { return Lines(3) + "\n" + std::to_string(n) + "\n" + Lines(18 * n); }

std::string ProgramOfEmptyTests(std::size_t bytes) {
  const int n = static_cast<int>(bytes / 18);
  return Head() + "\n" + EmptyTests(n) + "1\n0\n";
}

std::string DataOfEmptyTests(std::size_t bytes) {
  const int n = static_cast<int>(bytes / 18);
  return Head() + ",0\n" + EmptyTests(n);
}

std::string DataOfFeatures(std::size_t bytes) {
  const int n = static_cast<int>(bytes / 11);
  return Head() + ",0\n" + Lines(3) + std::to_string(n) + "\n" + Lines(11 * n) + "0\n";
}

// One test of n count rows of eleven short lines.
std::string DataOfCountRows(std::size_t bytes) {
  const int n = static_cast<int>(bytes / 11);
  return Head() + ",0\n" + Lines(3) + "0\n1\n" + Lines(1 + 11 + 4) + "0\n" + std::to_string(n) + "\n" +
         Lines(11 * n);
}

// One test of n values of seven short lines.
std::string DataOfValues(std::size_t bytes) {
  const int n = static_cast<int>(bytes / 7);
  return Head() + ",0\n" + Lines(3) + "0\n1\n" + Lines(1 + 11 + 4) + std::to_string(n) + "\n" +
         Lines(7 * n) + "0\n";
}

// A program of our own writer: features, one test each, values.
std::string WrittenProgram(std::size_t bytes) {
  TSpcPrg p;
  int i = 0;
  for (;;) {
    TFeature f("feature " + std::to_string(i), 10, 10.1f, 9.9f, 1);
    p.AddSpcCode(TSpcCode(i, 0).GetCode(), TSpcTest(f.Name, f));
    for (int k = 0; k < 20; ++k) p.SpcObj.AddTest(TTest(10.0f + 0.001f * k, TMyTime()), i);
    ++i;
    if (i % 64 == 0) {
      const std::string path = Folder() + "/written.spr";
      p.SaveAs(path);
      std::ifstream in(path, std::ios::binary);
      std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (s.size() >= bytes) {
        std::remove(path.c_str());
        return s;
      }
    }
  }
}

std::string UsersOfNoRights(std::size_t bytes) {
  const int n = static_cast<int>(bytes / 6);
  return "plant\n" + std::to_string(n) + "\n" + Lines(6 * n);
}

std::string AdviceRows(std::size_t bytes) {
  const int n = static_cast<int>(bytes / 8);
  std::string s = "t\n" + std::to_string(n) + "\n";
  s.reserve(bytes + 64);
  for (int i = 0; i < n; ++i) s += "[0,0]a:\n";
  return s;
}

// Reads the file once per iteration and reports the peak over its length.
template <class Read>
void Measure(benchmark::State &state, const std::string &bytes, const std::string &name, Read read) {
  const std::string path = Put(name, bytes);
  long long worst = 0;
  for (auto _ : state) {
    g_peak = g_live.load();
    const long long before = g_live.load();
    read(path);
    worst = std::max(worst, g_peak.load() - before);
  }
  std::remove(path.c_str());
  state.counters["input_bytes"] = static_cast<double>(bytes.size());
  state.counters["peak_per_byte"] = static_cast<double>(worst) / static_cast<double>(bytes.size());
}

void OpenProgram(const std::string &path) {
  TSpcPrg p;
  benchmark::DoNotOptimize(p.Open(path));
}

void ReadData(const std::string &path) {
  TSpcFile doc(path);
  benchmark::DoNotOptimize(doc.GetFlag());
}

constexpr std::size_t kSpr = 1200 * 1000, kSpc = 12 * 1000 * 1000;

void BM_SprEmptyTests(benchmark::State &state) {
  Measure(state, ProgramOfEmptyTests(kSpr), "a.spr", OpenProgram);
}
void BM_SprWritten(benchmark::State &state) { Measure(state, WrittenProgram(kSpr), "w.spr", OpenProgram); }
void BM_SpcEmptyTests(benchmark::State &state) {
  Measure(state, DataOfEmptyTests(kSpc), "a.spc", ReadData);
}
void BM_SpcFeatures(benchmark::State &state) { Measure(state, DataOfFeatures(kSpc), "f.spc", ReadData); }
void BM_SpcCountRows(benchmark::State &state) { Measure(state, DataOfCountRows(kSpc), "c.spc", ReadData); }
void BM_SpcValues(benchmark::State &state) { Measure(state, DataOfValues(kSpc), "v.spc", ReadData); }
void BM_UsersFile(benchmark::State &state) {
  Measure(state, UsersOfNoRights(kSpr), "users.txt", [](const std::string &) {
    TMySystem sys("", "");
    benchmark::DoNotOptimize(sys.Load("users.txt"));
  });
}
void BM_AdviceTable(benchmark::State &state) {
  Measure(state, AdviceRows(kSpr), "Ca.txt", [](const std::string &) {
    TCaHlp ca;
    benchmark::DoNotOptimize(ca.GetCount());
  });
}
void BM_CompanyName(benchmark::State &state) {
  Measure(state, std::string(kSpc, 'c'), "company.txt",
          [](const std::string &) { benchmark::DoNotOptimize(GetCompany()); });
}

}  // namespace

BENCHMARK(BM_SprEmptyTests)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SprWritten)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SpcEmptyTests)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpcFeatures)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpcCountRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpcValues)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UsersFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AdviceTable)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompanyName)->Unit(benchmark::kMillisecond)->Iterations(2);
