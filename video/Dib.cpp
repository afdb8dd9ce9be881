/*
 * Builds device-independent bitmaps in memory, gives access to their pixels and copies pixels
 * between bitmaps of 8 and 24 bits. Row hides the storage order, so the copying code counts rows
 * from the top and needs no special case for a bottom-up bitmap. Colours travel as TRGBPixel
 * values, and on the way into an 8-bit bitmap they pass through a TPaletteMatcher that serves one
 * whole operation. TDibBitmap leaves reading and writing files to LoadBmpFile and SaveBmpFile.
 */
#include "video/Dib.h"

#include <algorithm>
#include <cstring>

#include "video/BmpFile.h"

// The sides are tested before the area: 32767 x 2048 (67106816 pixels) passes, 32767 x 2049 has
// permitted sides but too many pixels.
bool SanePictureSize(std::int64_t w, std::int64_t h) {
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
         w * h <= kMaxPicturePixels;
}

const std::array<TRGBQuad, 256> &GrayPalette() {
  // Built on the first call and kept until the process ends, so callers may hold the reference.
  static const std::array<TRGBQuad, 256> palette = [] {
    std::array<TRGBQuad, 256> p{};
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<std::uint8_t>(i);
      p[static_cast<std::size_t>(i)] = TRGBQuad{v, v, v, 0};
    }
    return p;
  }();
  return palette;
}

// A negative width becomes 0, which gives a stride of 0 and no bits. The header fields come first
// because Stride and Height read them: 5 pixels of 24 bits make 120 bits, rounded up to a stride
// of 16 bytes, and a height of -3 then gives 48 bytes.
TDib::TDib(int width, int height, int bitCount) {
  head.biWidth = width < 0 ? 0 : width;
  head.biHeight = height;
  head.biBitCount = static_cast<std::uint16_t>(bitCount);
  head.biSizeImage = static_cast<std::uint32_t>(Stride()) * static_cast<std::uint32_t>(Height());
  bits.assign(head.biSizeImage, 0);
  if (bitCount <= 8) palette = GrayPalette();
}

// In a bottom-up bitmap of 10 rows, y = 0 is stored row 9. y is not tested against the height.
std::uint8_t *TDib::Row(int y) {
  const int h = Height();
  const int r = IsBottomUp() ? h - 1 - y : y;
  return bits.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(Stride());
}

// The cast only shares the address arithmetic: the other overload writes nothing, and the return
// type makes the row const again.
const std::uint8_t *TDib::Row(int y) const { return const_cast<TDib *>(this)->Row(y); }

// A depth other than 8 is read as three bytes per pixel, stored blue first.
TRGBPixel TDib::Pixel(int x, int y) const {
  const std::uint8_t *row = Row(y);
  if (head.biBitCount == 8) {
    const TRGBQuad &q = palette[row[x]];
    return TRGBPixel(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
  const std::uint8_t *p = row + static_cast<std::size_t>(x) * 3;
  return TRGBPixel(p[2], p[1], p[0]);
}

// rgbReserved is left out of the comparison, since it carries no colour.
bool TDib::HasGrayPalette() const {
  const auto &g = GrayPalette();
  for (int i = 0; i < 256; ++i) {
    const TRGBQuad &a = palette[static_cast<std::size_t>(i)], &b = g[static_cast<std::size_t>(i)];
    if (a.rgbBlue != b.rgbBlue || a.rgbGreen != b.rgbGreen || a.rgbRed != b.rgbRed) return false;
  }
  return true;
}

// The view only borrows memory: the bits of this bitmap or scratch, and colors for 8-bit pictures.
// These must outlive the view and must not be resized meanwhile. An empty bitmap, another depth or
// too few bits gives a default view.
TBitmapView TDib::View(std::vector<std::uint8_t> &scratch, std::array<TColor, 256> &colors) const {
  TBitmapView v;
  const int w = Width(), h = Height(), stride = Stride();
  if (w <= 0 || h <= 0 || (head.biBitCount != 8 && head.biBitCount != 24) ||
      bits.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(h))
    return v;
  v.width = w;
  v.height = h;
  v.stride = stride;
  v.bytesPerPixel = head.biBitCount / 8;
  // Whole strides are copied, padding included, so v.stride holds for both branches.
  if (IsBottomUp()) {
    scratch.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
      std::memcpy(scratch.data() + static_cast<std::size_t>(y) * stride, Row(y),
                  static_cast<std::size_t>(stride));
    v.bits = scratch.data();
  } else {
    v.bits = bits.data();
  }
  if (head.biBitCount == 8) {
    for (int i = 0; i < 256; ++i) {
      const TRGBQuad &q = palette[static_cast<std::size_t>(i)];
      colors[static_cast<std::size_t>(i)] = RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    v.palette = colors.data();
  }
  return v;
}

TDibImage::~TDibImage() = default;

// The file is loaded before the assignment, so an exception leaves the old section in place.
void TDibBitmap::LoadFromFile(const std::string &fileName) { dib_ = LoadBmpFile(fileName); }

void TDibBitmap::SaveToFile(const std::string &fileName) const {
  if (!dib_) throw EPictureError("No picture to save to " + fileName);
  SaveBmpFile(fileName, *dib_);
}

// Only width * 3 bytes of each row are copied, because the two strides may differ. An empty
// picture gives null.
TDibHandle DibFromRgbPixels(const TRgbPixels &pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  auto dib = std::make_unique<TDib>(pixels.width, -pixels.height, 24);
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(dib->Row(y), pixels.bits.data() + static_cast<std::size_t>(y) * pixels.stride,
                static_cast<std::size_t>(pixels.width) * 3);
  return dib;
}

TRgbPixels RgbPixelsOfDib(const TDib &dib) {
  TRgbPixels out;
  if (dib.Width() <= 0 || dib.Height() <= 0) return out;
  out.Resize(dib.Width(), dib.Height());
  for (int y = 0; y < out.height; ++y) {
    std::uint8_t *d = out.bits.data() + static_cast<std::size_t>(y) * out.stride;
    for (int x = 0; x < out.width; ++x, d += 3) {
      const TRGBPixel c = dib.Pixel(x, y);
      d[0] = c.blue;
      d[1] = c.green;
      d[2] = c.red;
    }
  }
  return out;
}

namespace {

// Maps colours into an 8-bit bitmap's palette, remembering what it found.
class TPaletteMatcher {
public:
  // The palette is examined once here, so it must not change while the matcher is in use.
  explicit TPaletteMatcher(const TDib &dst) : dst_(dst), gray_(dst.HasGrayPalette()) {}
  // A grey palette needs no search: (10, 20, 31) gives (61 + 1) / 3 = 20. Otherwise the entry with
  // the smallest squared distance is taken, the lowest index among equals.
  std::uint8_t Index(const TRGBPixel &c) {
    if (gray_) return NearestGray(c.red, c.green, c.blue);
    const std::uint32_t key = (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
    if (key == lastKey_) return last_;
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < 256; ++i) {
      const TRGBQuad &q = dst_.palette[static_cast<std::size_t>(i)];
      const long dr = long(q.rgbRed) - c.red, dg = long(q.rgbGreen) - c.green,
                 db = long(q.rgbBlue) - c.blue;
      const long d = dr * dr + dg * dg + db * db;
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = i;
      }
    }
    lastKey_ = key;
    last_ = static_cast<std::uint8_t>(best);
    return last_;
  }

private:
  const TDib &dst_;
  bool gray_;
  // A key has 24 bits, so this start value matches no colour and the first call searches.
  std::uint32_t lastKey_ = 0xFFFFFFFF;
  std::uint8_t last_ = 0;
};

}  // namespace

void ConvertDibInto(const TDib &src, TDib &dst) {
  const int w = std::min(src.Width(), dst.Width());
  const int h = std::min(src.Height(), dst.Height());
  if (w <= 0 || h <= 0) return;
  if (src.BitCount() == dst.BitCount() && src.BitCount() == 24) {
    for (int y = 0; y < h; ++y) std::memcpy(dst.Row(y), src.Row(y), static_cast<std::size_t>(w) * 3);
    return;
  }
  if (dst.BitCount() == 24) {
    for (int y = 0; y < h; ++y) {
      std::uint8_t *d = dst.Row(y);
      for (int x = 0; x < w; ++x, d += 3) {
        const TRGBPixel c = src.Pixel(x, y);
        d[0] = c.blue;
        d[1] = c.green;
        d[2] = c.red;
      }
    }
    return;
  }
  // Two 8-bit bitmaps also go through colours, as the same index may mean different colours in
  // their palettes.
  TPaletteMatcher match(dst);
  for (int y = 0; y < h; ++y) {
    std::uint8_t *d = dst.Row(y);
    for (int x = 0; x < w; ++x) d[x] = match.Index(src.Pixel(x, y));
  }
}

void StretchDib(TDib &dst, const TRect &dr, const TDib &src, const TRect &sr) {
  const int dw = dr.Width(), dh = dr.Height(), sw = sr.Width(), sh = sr.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int dstW = dst.Width(), dstH = dst.Height(), srcW = src.Width(), srcH = src.Height();
  const bool to24 = dst.BitCount() == 24;
  TPaletteMatcher match(dst);
  std::vector<int> sxOf(static_cast<std::size_t>(dw));
  // The source column for each target column, worked out once for all rows. With sw = 2 and dw = 4
  // the columns are 0, 0, 1, 1; with sw = 4 and dw = 2 they are 0 and 2. The 64-bit product keeps
  // i * sw from overflowing.
  for (int i = 0; i < dw; ++i)
    sxOf[static_cast<std::size_t>(i)] =
        sr.Left + static_cast<int>(static_cast<std::int64_t>(i) * sw / dw);
  for (int j = 0; j < dh; ++j) {
    const int y = dr.Top + j;
    // Positions outside are skipped one by one instead of trimming the rectangles, so clipping
    // does not change the scale of what remains.
    if (y < 0 || y >= dstH) continue;
    const int sy = sr.Top + static_cast<int>(static_cast<std::int64_t>(j) * sh / dh);
    if (sy < 0 || sy >= srcH) continue;
    std::uint8_t *row = dst.Row(y);
    for (int i = 0; i < dw; ++i) {
      const int x = dr.Left + i;
      const int sx = sxOf[static_cast<std::size_t>(i)];
      if (x < 0 || x >= dstW || sx < 0 || sx >= srcW) continue;
      const TRGBPixel c = src.Pixel(sx, sy);
      if (to24) {
        std::uint8_t *d = row + static_cast<std::size_t>(x) * 3;
        d[0] = c.blue;
        d[1] = c.green;
        d[2] = c.red;
      } else {
        row[x] = match.Index(c);
      }
    }
  }
}
