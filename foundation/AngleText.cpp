#include "foundation/AngleText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/numtext.h"

namespace {
constexpr double kPi = 3.141592653589793;

// Numbers are written in the C locale, whatever the desktop's locale.
void Put(char *text, const std::string &s) {
  const std::size_t n = s.size() < kAngleTextSize - 1 ? s.size() : kAngleTextSize - 1;
  std::memcpy(text, s.data(), n);
  text[n] = '\0';
}

// The text of an angle that is not a number or is infinite, in every mode.
const char *NonFiniteText(double v) {
  if (std::isnan(v)) return "nan";
  return v < 0 ? "-inf" : "inf";
}

}  // namespace

float AngleFromUnit(float value, int code) {
  if (code == amDegree || code == amDMS)
    return static_cast<float>(double(value) * kPi * (1.0 / 180.0));
  return value;
}

char *AngleToText(const float *angle, char *text, int decimals, int code) {
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  if (code != amDegree && code != amRadian && code != amDMS) return text;
  if (!std::isfinite(*angle)) {
    Put(text, NonFiniteText(*angle));
    return text;
  }
  switch (code) {
    case amDegree:
      Put(text, Format("%.*f", decimals, double(*angle) * 180.0 * (1.0 / kPi)));
      break;
    case amRadian:
      Put(text, Format("%.*f", decimals, double(*angle)));
      break;
    default: {
      const float deg = static_cast<float>(double(*angle) * 180.0 * (1.0 / kPi));
      if (!std::isfinite(deg)) {
        Put(text, NonFiniteText(deg));
        break;
      }
      const float a = deg < 0 ? -deg : deg;
      // Whole degrees stay in double: a float angle can exceed int's range.
      double d = std::floor(double(a));
      int m = static_cast<int>((double(a) - d) * 60.0);
      const float s = static_cast<float>((double(a) - d) * 3600.0 - m * 60.0);
      int sec = static_cast<int>(s);
      if (double(s) - sec >= 0.5) ++sec;
      if (sec >= 60) {
        sec = 0;
        ++m;
        if (m >= 60) {
          m = 0;
          d += 1.0;
        }
      }
      Put(text, Format(deg < 0 ? "-%.0f.%02d'%02d\"" : "%.0f.%02d'%02d\"", d, m, sec));
      break;
    }
  }
  return text;
}
