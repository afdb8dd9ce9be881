// Makes the sample picture of a part and its calibration table: a dark
// plate with straight edges and three round holes on a bright back light,
// rendered at a known pixel size with a slight blur and noise, written as
// an 8-bit JPEG, and the plain calibration table of that pixel size (.scn).
//
//   orbisk_make_samples <folder>   writes plate.jpg and plate.scn there
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "video/Img.h"
#include "video/ImgTab.h"
#include "video/JpegFile.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr double kPixel = 0.02;  // mm per pixel
constexpr int kLight = 232, kPlate = 38;

// The plate in mm, world y upwards: outline and holes (centre, diameter).
struct THole {
  double x, y, d;
};
constexpr double kLeft = 2.0, kBottom = 2.0, kRight = 18.0, kTop = 13.0;
constexpr THole kHoles[] = {{6.0, 7.5, 6.0}, {12.5, 9.5, 3.0}, {14.5, 4.5, 2.0}};

bool Solid(double x, double y) {
  if (x < kLeft || x > kRight || y < kBottom || y > kTop) return false;
  for (const THole &h : kHoles)
    if (std::hypot(x - h.x, y - h.y) < h.d / 2) return false;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // 4 x 4 samples per pixel: the edges fall between pixels as a lens has them.
  std::vector<double> grey(static_cast<std::size_t>(kWidth) * kHeight);
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      int solid = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double x = (c - 0.5 + (sx + 0.5) / 4) * kPixel;
          const double y = (kHeight - 1 - r + 0.5 - (sy + 0.5) / 4) * kPixel;
          solid += Solid(x, y) ? 1 : 0;
        }
      grey[static_cast<std::size_t>(r) * kWidth + c] = kLight + (kPlate - kLight) * solid / 16.0;
    }
  // A little blur (3 x 3 binomial) and noise (+-4 grey values, fixed seed).
  TImg picture(kWidth, kHeight, 0);
  std::uint32_t seed = 12345;
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      double sum = 0, wsum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int y = r + dy, x = c + dx;
          if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
          const double w = (dx ? 1 : 2) * (dy ? 1 : 2);
          sum += w * grey[static_cast<std::size_t>(y) * kWidth + x];
          wsum += w;
        }
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 29) - 4 + static_cast<int>((seed >> 28) & 1);
      const int v = static_cast<int>(std::lround(sum / wsum)) + noise;
      picture.Rows()[r][c] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  try {
    picture.SaveFile(folder + "/plate.jpg");
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  TImgTabs tables;
  auto *t = new TImgTab;
  t->Picture = std::make_unique<TImg>(picture);
  tables.Add(t);
  tables.MakeGridTable(static_cast<float>(kPixel), static_cast<float>(kPixel), 0);
  if (!tables.SaveFile(folder + "/plate.scn")) {
    std::fprintf(stderr, "%s/plate.scn cannot be written\n", folder.c_str());
    return 1;
  }
  return 0;
}
