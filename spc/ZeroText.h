// Number texts without a sign on zero: a value that rounds to zero at the
// decimals shown is written "0.000", never "-0.000".
#pragma once

#include <string>

// The text without its leading minus when no digit of it is above 0.
inline std::string WithoutNegativeZero(std::string text) {
  if (text.empty() || text[0] != '-') return text;
  for (char c : text)
    if (c >= '1' && c <= '9') return text;
  text.erase(0, 1);
  return text;
}
