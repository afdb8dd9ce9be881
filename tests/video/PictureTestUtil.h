// Small helpers of the picture tests: filling pictures, reading files and
// asking ImageMagick about them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/globalmem.h"
#include "video/Bmp24.h"
#include "video/Img.h"

// A grey picture whose pixel (x, y) is f(x, y).
template <class F>
TImg GreyPicture(int w, int h, F f) {
  TImg img(w, h, -1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Rows()[y][x] = static_cast<unsigned char>(f(x, y));
  return img;
}

template <class F>
TBmp24 ColourPicture(int w, int h, F f) {
  TBmp24 pic(w, h, -1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pic.Rows()[y][x] = f(x, y);
  return pic;
}

// A picture from rows of text: '#' is 255, anything else 0.
TImg PictureOf(std::initializer_list<const char *> rows);
// The picture as rows of text ('#' for non-zero).
std::string RowsOf(const TImgPic &pic);

// Little-endian fields of a file image.
inline std::uint32_t U32(const std::string &s, std::size_t at) {
  const auto *p = reinterpret_cast<const unsigned char *>(s.data() + at);
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::uint16_t U16(const std::string &s, std::size_t at) {
  const auto *p = reinterpret_cast<const unsigned char *>(s.data() + at);
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::string ReadAll(const std::string &path);

// ImageMagick's convert and identify on the PATH.
bool HaveImageMagick();
// Runs a shell command; its standard output.
std::string Capture(const std::string &command);
// The pixels ImageMagick reads from a file, as red, green, blue bytes.
std::string MagickRGB(const std::string &file);
// identify -format text.
std::string MagickIdentify(const std::string &file, const std::string &format);
// Runs convert with the arguments; true when it succeeded.
bool MagickConvert(const std::string &args);

// Caps global memory for the life of the object.
class TMemLimit {
public:
  explicit TMemLimit(std::size_t bytes) { SetGlobalMemLimit(bytes); }
  ~TMemLimit() { SetGlobalMemLimit(0); }
};
