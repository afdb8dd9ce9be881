/*
 * Keeps a bitmap header and its palette of 256 entries in one memory block, laid out as a DIB has
 * them. Set and the non-const getters allocate the block when needed; the const readers never do
 * and take a missing block as height 0.
 */
#include "video/BmpHead.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void TBmpHead::Set(int width, int height, int bits) {
  // 5 x 3 at 24 bits gives 8 columns, 24 bytes a row and a size of 72. 64-bit sums keep large
  // sizes from overflowing before the test below.
  const long long cols = (static_cast<long long>(width) + 3) / 4 * 4;
  const long long rowBytes = (cols * bits + 7) / 8;
  const long long h = height < 0 ? -static_cast<long long>(height) : height;
  const long long size = rowBytes * h;
  // A refused size returns before GetHeader, so the old header stays.
  if (width <= 0 || size <= 0 || size > 0xFFFFFFFFLL) return;
  TDibInfoHeader *hd = GetHeader();
  if (!hd) return;
  *hd = TDibInfoHeader{};
  hd->biSize = 40;
  hd->biWidth = static_cast<std::int32_t>(cols);
  hd->biHeight = height;
  hd->biPlanes = 1;
  hd->biBitCount = static_cast<std::uint16_t>(bits);
  hd->biCompression = 0;
  hd->biSizeImage = static_cast<std::uint32_t>(size);
  if (bits <= 8) SetGrayPalette();
}

void TBmpHead::SetGrayPalette() {
  if (TRGBQuad *p = GetPalette()) std::memcpy(p, GrayPalette().data(), 256 * sizeof(TRGBQuad));
}

bool TBmpHead::LoadPalette(const std::string &fileName) {
  unsigned char buf[768];
  std::FILE *f = std::fopen(fileName.c_str(), "rb");
  if (!f) return false;
  const std::size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  if (n != sizeof buf) return false;
  TRGBQuad *p = GetPalette();
  if (!p) return false;
  // The file has red first, the entry blue first; 63 becomes 252.
  for (int i = 0; i < 256; ++i)
    p[i] = TRGBQuad{static_cast<std::uint8_t>(buf[3 * i + 2] * 4),
                    static_cast<std::uint8_t>(buf[3 * i + 1] * 4),
                    static_cast<std::uint8_t>(buf[3 * i] * 4), 0};
  return true;
}

bool TBmpHead::IsBottomUp() const {
  const TDibInfoHeader *h = Header();
  return h && h->biHeight > 0;
}

int TBmpHead::GetHeight() const {
  const TDibInfoHeader *h = Header();
  return h ? h->biHeight : 0;
}

TDibInfoHeader *TBmpHead::GetHeader() {
  if (!HasMemory() && !Alloc(kBlockBytes)) return nullptr;
  return reinterpret_cast<TDibInfoHeader *>(Lock());
}

// GetHeader is called first because it allocates the block.
TRGBQuad *TBmpHead::GetPalette() {
  return GetHeader() ? reinterpret_cast<TRGBQuad *>(Lock(40)) : nullptr;
}

const TDibInfoHeader *TBmpHead::Header() const {
  return HasMemory() ? reinterpret_cast<const TDibInfoHeader *>(Lock()) : nullptr;
}

const TRGBQuad *TBmpHead::Palette() const {
  return HasMemory() ? reinterpret_cast<const TRGBQuad *>(Lock(40)) : nullptr;
}
