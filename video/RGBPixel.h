// Colour pixels and sampled pixel points.
#pragma once

#include <cstdint>

#include "foundation/MapArr.h"

// One 24-bit pixel: blue, green, red, the byte order of a 24-bit bitmap row.
struct TRGBPixel {
  std::uint8_t blue, green, red;

  TRGBPixel() = default;  // sets nothing
  constexpr TRGBPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) : blue(b), green(g), red(r) {}

  static constexpr TRGBPixel FromGray(std::uint8_t v) { return TRGBPixel(v, v, v); }
  // Brightness (red + green + blue) / 3, truncated.
  constexpr std::uint8_t Gray() const {
    return static_cast<std::uint8_t>((red + green + blue) / 3);
  }
  void Invert() {
    blue = static_cast<std::uint8_t>(255 - blue);
    green = static_cast<std::uint8_t>(255 - green);
    red = static_cast<std::uint8_t>(255 - red);
  }
  constexpr bool operator==(const TRGBPixel &o) const {
    return blue == o.blue && green == o.green && red == o.red;
  }
  constexpr bool operator!=(const TRGBPixel &o) const { return !(*this == o); }
};
static_assert(sizeof(TRGBPixel) == 3, "a pixel is three bytes");

inline constexpr int RGBBrightness(const TRGBPixel &p) { return (p.red + p.green + p.blue) / 3; }

inline constexpr TRGBPixel kBlackPixel{0, 0, 0};
inline constexpr TRGBPixel kWhitePixel{255, 255, 255};

// A sampled pixel: its colour and place (column x, row y from the top); the
// angle is set only by the sorting of point lists.
struct TRGBPoint {
  TRGBPixel color{0, 0, 0};
  std::int32_t x = 0;
  std::int32_t y = 0;
  float angle = 0;

  TRGBPoint() = default;
  TRGBPoint(const TRGBPixel &c, int x_, int y_) : color(c), x(x_), y(y_) {}
};

// A list of sampled pixels with the centre the sorting operations fill.
class TRGBPoints : public TMapArr<TRGBPoint> {
public:
  TRGBPoints() : TMapArr<TRGBPoint>(512, 0, 512, 0) {}
  TRGBPoints(const TRGBPoints &) = default;
  TRGBPoints &operator=(const TRGBPoints &) = default;
  ~TRGBPoints() override = default;

  // Sorting by angle about the centre (defined with the image document):
  // the centre becomes the mean of the points (kept when there are none),
  // each angle atan2(y - cy, x - cx), and the points are sorted by rising
  // angle (equal angles in no particular order).
  void CalcCenter();
  void CalcAngles();
  void SortByAngle();

  float cx = 0;
  float cy = 0;
};

// qsort comparison of two TRGBPoint by angle: 1, -1, or 0 when equal or not
// comparable.
int CompareRGBPointAngle(const void *a, const void *b);
