// Replay helpers that need no window: the pseudo-random jitter of demo
// clicks, and the beep schedule of the wait for a point.
#pragma once

#include <cstdint>

// The run-time library's pseudo-random integers (a linear congruential
// sequence of 15-bit values, 0 to 32767): the same seed gives the same draws.
class TDemoRandom {
public:
  explicit TDemoRandom(std::uint32_t seed = 1) : state_(seed) {}
  void Seed(std::uint32_t seed) { state_ = seed; }
  int Next();

private:
  std::uint32_t state_;
};

struct TDemoPoint {
  int x, y;
};

// The demo click of a recorded pixel (x, y) with jitter r: y + r - d1, then
// x + r - d2, where d1 and d2 are two successive draws modulo 2r. The click
// lands within x - r + 1 .. x + r (and so for y); exactly on the pixel, with
// no draw taken, when r is 0 or less.
TDemoPoint DemoClick(int x, int y, int r, TDemoRandom &rnd);

// Beeps of the wait for a point: the first at once, the next when more than
// 10 s have passed since 11 s after the start (about 21 s), then about every
// 10 s. Each round of the wait asks Due() first, then handles the events and
// notes the clock with Probe().
class TWaitBeeps {
public:
  explicit TWaitBeeps(std::uint64_t now) : last_(now), probe_(now + 11000) {}
  // True when a beep is due in this round (the schedule then moves on).
  bool Due();
  void Probe(std::uint64_t now) { probe_ = now; }
  // Milliseconds from now until a round can next be due (1 or more).
  int MsToNext(std::uint64_t now) const;

  static constexpr std::uint64_t kPeriodMs = 10000;

private:
  std::uint64_t last_, probe_;
};
