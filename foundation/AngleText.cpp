#include "foundation/AngleText.h"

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
}

float AngleFromUnit(float value, int code) {
  if (code == amDegree || code == amDMS)
    return static_cast<float>(double(value) * kPi * (1.0 / 180.0));
  return value;
}

char *AngleToText(const float *angle, char *text, int decimals, int code) {
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  char fmt[16];
  switch (code) {
    case amDegree:
      std::snprintf(fmt, sizeof fmt, "%%.%df", decimals);
      Put(text, Format(fmt, double(*angle) * 180.0 * (1.0 / kPi)));
      break;
    case amRadian:
      std::snprintf(fmt, sizeof fmt, "%%.%df", decimals);
      Put(text, Format(fmt, double(*angle)));
      break;
    case amDMS: {
      const float deg = static_cast<float>(double(*angle) * 180.0 * (1.0 / kPi));
      const float a = deg < 0 ? -deg : deg;
      int d = static_cast<int>(a);
      int m = static_cast<int>((double(a) - d) * 60.0);
      const float s = static_cast<float>((double(a) - d) * 3600.0 - m * 60.0);
      int sec = static_cast<int>(s);
      if (double(s) - sec >= 0.5) ++sec;
      if (sec >= 60) {
        sec = 0;
        ++m;
        if (m >= 60) {
          m = 0;
          ++d;
        }
      }
      std::snprintf(text, kAngleTextSize, deg < 0 ? "-%d.%02d'%02d\"" : "%d.%02d'%02d\"", d, m,
                    sec);
      break;
    }
    default:
      break;
  }
  return text;
}
