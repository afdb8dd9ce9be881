// Steps built from their words, and little-endian bytes built by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "workspace/PrgCode.h"

// A step of the items (ints or floats) with the four header words.
inline TPrgCode Step(std::initializer_list<TCode> items, std::int16_t least = 0, std::int16_t w0 = 0,
                     std::int16_t w2 = 4, std::int16_t w3 = 10) {
  TPrgCode s(w0);
  s.LeastNo = least;
  s.Word2 = w2;
  s.Word3 = w3;
  for (const TCode &c : items) s.Add(c);
  return s;
}

inline std::string Le16(int v) {
  const auto u = static_cast<std::uint16_t>(v);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
inline std::string Le32(std::int64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  std::string s;
  for (int k = 0; k < 4; ++k) s += static_cast<char>((u >> (8 * k)) & 0xFF);
  return s;
}
inline std::string LeF(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return Le32(u);
}
