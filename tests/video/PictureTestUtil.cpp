/*
 * Turns small pictures into text and back, and runs ImageMagick through the shell so that tests
 * can compare our files with its results. PictureOf and RowsOf use '#' for lit pixels. The
 * ImageMagick calls throw their error output away, so a failure shows just as missing output or
 * false.
 */
#include "tests/video/PictureTestUtil.h"

#include <array>
#include <fstream>
#include <sstream>

TImg PictureOf(std::initializer_list<const char *> rows) {
  const int h = static_cast<int>(rows.size());
  // The first row sets the width, so the others must be at least as long.
  const int w = h ? static_cast<int>(std::string(*rows.begin()).size()) : 0;
  TImg img(w, h, 0);
  int y = 0;
  for (const char *r : rows) {
    for (int x = 0; x < w; ++x) img.Rows()[y][x] = r[x] == '#' ? 255 : 0;
    ++y;
  }
  return img;
}

std::string RowsOf(const TImgPic &pic) {
  std::string s;
  for (int y = 0; y < pic.GetHeight(); ++y) {
    for (int x = 0; x < pic.GetWidth(); ++x) s += pic.GetPixelRGB(x, y).Gray() ? '#' : '.';
    s += '\n';
  }
  return s;
}

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool HaveImageMagick() {
  // Static, so the shell is asked once per process.
  static const bool have =
      std::system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") == 0;
  return have;
}

std::string Capture(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  if (!p) return out;
  // The output is appended by length, since pixel data may hold zero bytes.
  std::array<char, 65536> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

std::string MagickRGB(const std::string &file) {
  return Capture("convert '" + file + "' -depth 8 rgb:- 2>/dev/null");
}

std::string MagickIdentify(const std::string &file, const std::string &format) {
  return Capture("identify -format '" + format + "' '" + file + "' 2>/dev/null");
}

bool MagickConvert(const std::string &args) {
  return std::system(("convert " + args + " >/dev/null 2>&1").c_str()) == 0;
}
