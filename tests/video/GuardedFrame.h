// A frame whose last byte is followed by a page that cannot be read, so any
// read past the end of the frame stops the test at once.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/canvas.h"

class TGuardedFrame {
public:
  TGuardedFrame(int width, int height, int bytesPerPixel) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    size_ = static_cast<std::size_t>(width) * height * bytesPerPixel;
    mapped_ = (size_ + page - 1) / page * page + page;
    base_ = static_cast<std::uint8_t *>(
        ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ::mprotect(base_ + mapped_ - page, page, PROT_NONE);
    bits_ = base_ + (mapped_ - page - size_);
    view.width = width;
    view.height = height;
    view.bytesPerPixel = bytesPerPixel;
    view.stride = width * bytesPerPixel;
    view.bits = bits_;
  }
  ~TGuardedFrame() { ::munmap(base_, mapped_); }
  TGuardedFrame(const TGuardedFrame &) = delete;
  TGuardedFrame &operator=(const TGuardedFrame &) = delete;

  // Sets every channel of every pixel to grey(x, y).
  void Fill(const std::function<int(int, int)> &grey) {
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) {
        const int g = grey(x, y);
        std::memset(bits_ + static_cast<std::size_t>(y) * view.stride + x * view.bytesPerPixel, g,
                    static_cast<std::size_t>(view.bytesPerPixel));
      }
  }
  int At(int x, int y) const { return bits_[static_cast<std::size_t>(y) * view.stride + x * view.bytesPerPixel]; }

  TBitmapView view;

private:
  std::uint8_t *base_ = nullptr, *bits_ = nullptr;
  std::size_t size_ = 0, mapped_ = 0;
};
