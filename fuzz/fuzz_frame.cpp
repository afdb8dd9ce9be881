// Camera frames as the device delivers them: the first byte chooses the
// pixel format (YUYV, BGR, RGB, grey, MJPEG), the next two the width and
// height (1 .. 64), the fourth the padding of a row; the rest is the frame.
// The conversion fills the picture or refuses the frame, reading nothing
// outside it.
#include <linux/videodev2.h>

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "video/VideoCap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  if (size < 4) return 0;
  static const std::uint32_t kFormats[] = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24,
                                           V4L2_PIX_FMT_GREY, V4L2_PIX_FMT_MJPEG};
  const std::uint32_t fourcc = kFormats[data[0] % 5];
  const int width = 1 + data[1] % 64, height = 1 + data[2] % 64;
  const int bytesPerPixel = fourcc == V4L2_PIX_FMT_YUYV ? 2 : fourcc == V4L2_PIX_FMT_GREY ? 1 : 3;
  const int bytesPerLine = width * bytesPerPixel + data[3] % 16;
  // The frame in a buffer of its own size, so a read past it is seen.
  const std::vector<std::uint8_t> frame(data + 4, data + size);
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * height * 3);
  ConvertCameraFrame(fourcc, width, height, bytesPerLine, frame.empty() ? data : frame.data(),
                     frame.size(), bgr);
  return 0;
}
