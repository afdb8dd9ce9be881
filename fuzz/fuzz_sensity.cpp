// Sensity files: a file that loads saves and loads back as the same bytes,
// and the overlay it sets draws and senses edges on a frame without reading
// outside it, also when the frame is smaller than the picture the overlay
// was set up for. Bytes behind the file's 57 choose the frame's size, its
// bytes per pixel and the focus measure.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/canvas.h"
#include "video/Videoproc.h"

namespace {

constexpr std::size_t kFileSize = 57;

std::string Saved(const std::string &file) {
  FUZZ_CHECK(Videoproc::SaveSensityFile(file) == 1);
  return FuzzReadFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  Videoproc::Restart(1);
  const std::size_t fileSize = std::min(size, kFileSize);
  const std::string file = FuzzFile(data, fileSize, ".sen");
  if (Videoproc::LoadSensityFile(file) != 1) return 0;

  const std::string again = file + ".again.sen";
  const std::string once = Saved(again);
  FUZZ_CHECK(Videoproc::LoadSensityFile(again) == 1);
  FUZZ_CHECK(Saved(again) == once);
  std::remove(again.c_str());

  // The frame: up to 255 x 255 pixels of 1, 3 or 4 bytes, dark left of the
  // middle and bright from it on.
  const std::uint8_t *extra = data + fileSize;
  const std::size_t extraSize = size - fileSize;
  const int width = extraSize > 0 ? std::max<int>(extra[0], 1) : 64;
  const int height = extraSize > 1 ? std::max<int>(extra[1], 1) : 48;
  const int bpp = extraSize > 2 ? (extra[2] % 3 == 0 ? 1 : extra[2] % 3 == 1 ? 3 : 4) : 3;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * height * bpp);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * bpp; ++x)
      bits[static_cast<std::size_t>(y) * width * bpp + x] = x / bpp >= width / 2 ? 220 : 30;
  TBitmapView frame;
  frame.width = width;
  frame.height = height;
  frame.stride = width * bpp;
  frame.bytesPerPixel = bpp;
  frame.bits = bits.data();

  Videoproc::SetFocusKind(static_cast<tagFocusKind>(extraSize > 3 ? extra[3] % 3 : fkVariant));

  TRecordCanvas canvas(8, 8);
  Videoproc::DrawOverlayAt(canvas, &frame, width, height);
  Videoproc::SenseEdge(&frame);
  Videoproc::FocusVariance(&frame);
  Videoproc::FocusGradient(&frame);
  // The top left quarter of the same bytes, the overlay left as it was.
  frame.width = std::max(width / 2, 1);
  frame.height = std::max(height / 2, 1);
  Videoproc::SenseEdge(&frame);
  Videoproc::FocusVariance(&frame);
  Videoproc::FocusGradient(&frame);
  Videoproc::DrawOverlay(canvas, &frame, width, height);
  return 0;
}
