// TBmpImg: the picture template over a pixel type (one byte of grey, or a
// TRGBPixel), joining the pixel block and its row tables, the DIB header and
// the picture interface. The grey picture TImg and the colour picture TBmp24
// derive from its two instances.
//
// Row order: Rows()[y][x] is pixel (x, y), y counted from the top, whatever
// the order in memory: a bottom-up header (positive height) means the block
// holds the bottom row first. Giving a picture a header of the other order
// moves no byte. Rows are the width rounded up to a multiple of 4 long; the
// pixel operations never touch the items past the width.
//
// A picture is empty (0 x 0, no memory, no header) or holds its block. A
// picture whose memory could not be had is empty.
#pragma once

#include <string>
#include <utility>

#include "video/BmpHead.h"
#include "video/ImgPic.h"
#include "video/MemArray.h"

// Pixel conversions of the two instances.
template <class T>
struct TPixelTraits;
template <>
struct TPixelTraits<unsigned char> {
  static constexpr int kBits = 8;
  static TRGBPixel ToRGB(unsigned char v) { return TRGBPixel::FromGray(v); }
  static unsigned char FromRGB(const TRGBPixel &c) { return c.Gray(); }
  static int Value(unsigned char v) { return v; }
  static bool NonZero(unsigned char v) { return v != 0; }
};
template <>
struct TPixelTraits<TRGBPixel> {
  static constexpr int kBits = 24;
  static TRGBPixel ToRGB(const TRGBPixel &c) { return c; }
  static TRGBPixel FromRGB(const TRGBPixel &c) { return c; }
  static int Value(const TRGBPixel &c) { return c.Gray(); }
  static bool NonZero(const TRGBPixel &c) { return c != kBlackPixel; }
};

template <class T>
class TBmpImg : public TMemMatrix<T>, public TImgPic {
public:
  using TPixel = T;
  using Traits = TPixelTraits<T>;

  // width x height pixels; a fill other than 0 is written into every byte
  // (-1 and 0xFF give white), 0 leaves the zeroed memory (black).
  explicit TBmpImg(int width = 0, int height = 0, int fill = 0xFF);
  TBmpImg(const TBmpImg &src);
  TBmpImg &operator=(const TBmpImg &src);
  ~TBmpImg() override;

  // Re-creates the block for width x height (header untouched); false when
  // the picture ends empty.
  virtual bool CreateImage(int height, int width, int fill);
  // Sets the header: the caller chooses the order (height's sign) and bits.
  virtual void SetBmpHead(int width, int height, int bits);
  bool IsBottomUp() const override;
  virtual int GetStride() const { return this->GetCols(); }
  TDibHandle CreateDIBSection(int screen) override;
  int LoadFile(const std::string &fileName) override;
  void FlipVertical() override;
  void FlipHorizontal() override;
  void RotateRight() override;
  void RotateLeft() override;
  int CountNonZero() const override;
  void Threshold(int level, TRGBPixel low, TRGBPixel high) override;
  int GetEdgePoints(TRGBPoints &points, int threshold) const override;
  int KeepLargestObject() override { return 0; }
  void Dilate(int) override {}
  void Erode(int) override {}
  TRGBPixel GetPixelRGB(int x, int y) const override;
  void SetPixelRGB(int x, int y, TRGBPixel color) override;
  void DrawLine(int x1, int y1, int x2, int y2, TRGBPixel color) override;
  int GetWidth() const override { return width_; }
  int GetHeight() const override { return this->GetRows(); }
  void SetWidth(int width) override;
  void SetHeight(int height) override;

  // CreateImage, then a top-down header (grey palette for grey pictures);
  // an empty picture keeps no header.
  void CreateWithHead(int width, int height, int fill);
  int GetBitsPerPixel() const { return Traits::kBits; }
  bool IsEmpty() const { return width_ <= 0 || this->GetRows() <= 0; }
  // The row table in display order (null for an empty picture).
  T *const *Rows() const;
  // Calls f(first, count) over the pixels in memory order, for operations on
  // each pixel alone: once over the block when rows have no padding, else
  // row by row (the padding is never touched).
  template <class F>
  void ForEachSpan(F f) const {
    if (IsEmpty()) return;
    const std::size_t w = static_cast<std::size_t>(width_);
    if (width_ == this->GetCols()) {
      f(this->MakeRows(0), w * static_cast<std::size_t>(this->GetRows()));
      return;
    }
    T *const *rows = Rows();
    for (int y = 0; y < this->GetRows(); ++y) f(rows[y], w);
  }
  TBmpHead &Header() { return head_; }
  const TBmpHead &Header() const { return head_; }

protected:
  int DoFromHandle(const TDib *dib) override;

  int width_ = 0;
  TBmpHead head_;
};

using TGrayPicture = TBmpImg<unsigned char>;
using TColorPicture = TBmpImg<TRGBPixel>;

extern template class TBmpImg<unsigned char>;
extern template class TBmpImg<TRGBPixel>;

// A DIB section of pixels described by head (null without a header, or when
// the header does not describe pixelBytes bytes of 8-bit or 24-bit rows).
TDibHandle CreateDIBSectionFromHead(const void *pixels, std::size_t pixelBytes,
                                    const TBmpHead &head, int screen);

// The integer line walk shared by DrawLine and GetLinePoints: end points
// exchanged so that x rises, max(dx, dy) + 1 points, both ends included.
template <class Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot plot) {
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const int sy = y2 > y1 ? 1 : -1;
  int x = x1, y = y1;
  if (dx < dy) {
    int err = -((dy + 1) >> 1);
    for (;;) {
      if (err >= 0) {
        ++x;
        err -= dy;
      }
      plot(x, y);
      if (y == y2) break;
      y += sy;
      err += dx;
    }
  } else {
    int err = -((dx + 1) >> 1);
    for (;;) {
      if (err >= 0) {
        y += sy;
        err -= dx;
      }
      plot(x, y);
      if (x == x2) break;
      ++x;
      err += dy;
    }
  }
}
