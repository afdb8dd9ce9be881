// TCode: a 4-byte code word, read as a signed 32-bit int, as the bits of a
// 32-bit float, or as two signed 16-bit halves (half 0 the low bits).
#pragma once

#include <bit>
#include <cstdint>

#include "foundation/MapArr.h"

struct TCode {
  TCode() : half_{0, 0} {}
  TCode(int value) { Set(static_cast<std::uint32_t>(value)); }
  TCode(float value) { Set(std::bit_cast<std::uint32_t>(value)); }
  TCode(short high, short low) : half_{low, high} {}

  // Half i: 0 the low 16 bits, 1 the high 16 bits. No bounds check.
  std::int16_t &operator[](int i) { return half_[i]; }
  std::int16_t operator[](int i) const { return half_[i]; }

  int GetCode() const {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(half_[0])) |
                            (static_cast<std::uint32_t>(static_cast<std::uint16_t>(half_[1])) << 16));
  }
  float GetFloat() const { return std::bit_cast<float>(static_cast<std::uint32_t>(GetCode())); }

  bool operator==(const TCode &other) const { return GetCode() == other.GetCode(); }

private:
  void Set(std::uint32_t w) {
    half_[0] = static_cast<std::int16_t>(w & 0xFFFFu);
    half_[1] = static_cast<std::int16_t>(w >> 16);
  }
  std::int16_t half_[2];
};

static_assert(sizeof(TCode) == 4);

using TCodes = TMapArr<TCode>;
