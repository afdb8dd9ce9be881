/*
 * Everything here works on values passed in: a draw advances the generator's one word of state,
 * and the beep schedule compares clock readings supplied by the caller.
 */
#include "workspace/PrgRun.h"

int TDemoRandom::Next() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7fff);
}

TDemoPoint DemoClick(int x, int y, int r, TDemoRandom &rnd) {
  if (r <= 0) return {x, y};
  const long long span = 2LL * r;
  const long long d1 = rnd.Next() % span;
  const long long d2 = rnd.Next() % span;
  return {static_cast<int>(x + r - d2), static_cast<int>(y + r - d1)};
}

bool TWaitBeeps::Due() {
  // The first beep sets last_ 11 s past the start, ahead of the real clock; testing that order
  // first keeps the unsigned difference from wrapping.
  if (probe_ <= last_ || probe_ - last_ <= kPeriodMs) return false;
  last_ = probe_;
  return true;
}

int TWaitBeeps::MsToNext(std::uint64_t now) const {
  const std::uint64_t due = last_ + kPeriodMs + 1;
  if (due <= now) return 1;
  return static_cast<int>(due - now);
}
