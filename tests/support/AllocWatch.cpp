/*
 * Replaces the global new and delete with malloc and free, and records the sizes asked for while a
 * watcher exists. All the new operators go through one allocator that updates process-wide
 * atomics; constructing a watcher zeroes them and raises a count that turns recording on. Since
 * the figures are shared, a nested watcher restarts those of the outer one.
 */
#include "tests/support/AllocWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_watching{0};
std::atomic<std::size_t> g_largest{0};
std::atomic<std::size_t> g_total{0};

void *Allocate(std::size_t n) {
  if (g_watching.load(std::memory_order_relaxed)) {
    g_total += n;
    std::size_t seen = g_largest.load();
    // A failed exchange reloads seen, so the loop ends once n is stored or another thread has
    // stored something at least as large.
    while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
    }
  }
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void *AllocateNoThrow(std::size_t n) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

TAllocWatch::TAllocWatch() {
  g_largest = 0;
  g_total = 0;
  ++g_watching;
}

TAllocWatch::~TAllocWatch() { --g_watching; }

std::size_t TAllocWatch::Largest() const { return g_largest; }
std::size_t TAllocWatch::Total() const { return g_total; }

void *operator new(std::size_t n) { return Allocate(n); }
void *operator new[](std::size_t n) { return Allocate(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return AllocateNoThrow(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return AllocateNoThrow(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
