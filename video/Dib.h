// Device-independent bitmaps and the bitmap, picture and image objects that
// pictures are exchanged through: a TDib is what a bitmap handle stands for
// (header, palette, bits), a TDibBitmap holds one, a TDibPicture holds a
// bitmap and a TDibImage (what an image control of the user interface offers)
// shows a picture. The GUI layer turns a TDib into a displayable image
// (video/gui/ImageQt.h); nothing here draws on screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "video/RGBPixel.h"

// A picture file or stream that cannot be opened, read, decoded or written.
class EPictureError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Sizes read from files are refused beyond these.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 26;  // 8192 x 8192
// True when w x h is a size a file may give.
bool SanePictureSize(std::int64_t w, std::int64_t h);

// The bitmap information header, 40 bytes in this order.
struct TDibInfoHeader {
  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;  // negative: top row first
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(TDibInfoHeader) == 40, "the header is 40 bytes");

// A palette entry.
struct TRGBQuad {
  std::uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
static_assert(sizeof(TRGBQuad) == 4, "a palette entry is 4 bytes");

// The process-wide grey palette: entry i is (i, i, i).
const std::array<TRGBQuad, 256> &GrayPalette();

// A DIB section: 8 bits per pixel with a 256-entry palette, or 24 bits
// (blue, green, red). Rows are padded to 4 bytes; a positive biHeight stores
// the bottom row first.
class TDib {
public:
  TDib() = default;
  // A zeroed bitmap of width x |height| (height's sign gives the row order);
  // bits 8 gets the grey palette. Throws std::bad_alloc when out of memory.
  TDib(int width, int height, int bits);

  TDibInfoHeader head;
  std::array<TRGBQuad, 256> palette{};
  std::vector<std::uint8_t> bits;

  int Width() const { return head.biWidth; }
  int Height() const { return head.biHeight < 0 ? -head.biHeight : head.biHeight; }
  int BitCount() const { return head.biBitCount; }
  bool IsBottomUp() const { return head.biHeight > 0; }
  int Stride() const { return StrideOf(head.biWidth, head.biBitCount); }
  static int StrideOf(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

  // Row y counted from the top, whatever the order in memory.
  std::uint8_t *Row(int y);
  const std::uint8_t *Row(int y) const;
  // Colour of pixel (x, y) from the top (no bounds test).
  TRGBPixel Pixel(int x, int y) const;
  // True when the palette is the grey one (entry i is (i, i, i)).
  bool HasGrayPalette() const;
  // A top-down view of the pixels for a canvas; rows are copied into scratch
  // when the bitmap is stored bottom-up. colors receives the palette.
  TBitmapView View(std::vector<std::uint8_t> &scratch, std::array<TColor, 256> &colors) const;
};

// What a bitmap handle is: the owner of a DIB section.
using TDibHandle = std::unique_ptr<TDib>;

// A bitmap as the user-interface library has one: at most one DIB section.
class TDibBitmap {
public:
  TDibBitmap() = default;
  TDibBitmap(const TDibBitmap &) = delete;
  TDibBitmap &operator=(const TDibBitmap &) = delete;

  TDib *Handle() const { return dib_.get(); }
  // Takes the section (and its ownership); the old one is destroyed.
  void SetHandle(TDibHandle dib) { dib_ = std::move(dib); }
  TDibHandle ReleaseHandle() { return std::move(dib_); }
  bool Empty() const { return !dib_ || dib_->Width() <= 0 || dib_->Height() <= 0; }
  int Width() const { return dib_ ? dib_->Width() : 0; }
  int Height() const { return dib_ ? dib_->Height() : 0; }

  // A .bmp file; EPictureError when it cannot be read, and the bitmap is
  // left as it was.
  void LoadFromFile(const std::string &fileName);
  // Writes a .bmp file (safe replace); EPictureError when it cannot.
  void SaveToFile(const std::string &fileName) const;

private:
  TDibHandle dib_;
};

// The picture of an image control: here always a bitmap.
class TDibPicture {
public:
  TDibBitmap *Bitmap() { return &bitmap_; }

private:
  TDibBitmap bitmap_;
};

// An image control as pictures see it: a picture, a canvas over it (when the
// control has one) and a repaint. A control of the GUI layer derives from it
// or copies its bitmap; the plain class only counts its repaints.
class TDibImage {
public:
  virtual ~TDibImage();
  TDibPicture *Picture() { return &picture_; }
  virtual TCanvas *Canvas() { return nullptr; }
  virtual void Refresh() { ++refreshes; }

  int refreshes = 0;

private:
  TDibPicture picture_;
};

// Nearest grey entry of the grey palette for a colour.
inline std::uint8_t NearestGray(int r, int g, int b) {
  return static_cast<std::uint8_t>((r + g + b + 1) / 3);
}

// A 24-bit top-down DIB of canvas pixels, and the canvas pixels of a DIB
// (24-bit, top-down rows), for handing pictures to and from the GUI.
TDibHandle DibFromRgbPixels(const TRgbPixels &pixels);
TRgbPixels RgbPixelsOfDib(const TDib &dib);

// Converts src into dst's format and palette (dst keeps its header, size
// and palette): colours into an 8-bit bitmap go to the nearest palette entry.
// Rows beyond either bitmap are left alone; rows are matched from the top.
void ConvertDibInto(const TDib &src, TDib &dst);

// Copies the rectangle sr of src onto the rectangle dr of dst, stretching
// (nearest pixel) when the sizes differ, with the colour conversion of
// ConvertDibInto. Pixels outside either bitmap are skipped.
void StretchDib(TDib &dst, const TRect &dr, const TDib &src, const TRect &sr);
