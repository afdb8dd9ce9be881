/*
 * Holds what the 8-bit and 24-bit pictures share: a pixel matrix with rows padded to a multiple of
 * 4 columns, the real width in width_ and a header block in head_. CreateImage sets up matrix and
 * width, and CreateWithHead adds the header. Rows() joins them, giving row pointers from top to
 * bottom whichever way the header says the memory runs. The pixel loops stop at width_, so the
 * padding is not taken for picture. Resizing and turning go through a second picture.
 */
#include "video/BmpImg.h"

#include "video/PixelKernels.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

template <class T>
TBmpImg<T>::TBmpImg(int width, int height, int fill) {
  TBmpImg::CreateImage(height, width, fill);
}

// width_ follows the rows that were really copied: if the copy has none, its width is 0 too.
template <class T>
TBmpImg<T>::TBmpImg(const TBmpImg &src)
    : TMemMatrix<T>(src), TImgPic(), width_(this->GetRows() > 0 ? src.width_ : 0), head_(src.head_) {}

template <class T>
TBmpImg<T> &TBmpImg<T>::operator=(const TBmpImg &src) {
  if (this == &src) return *this;
  TMemMatrix<T>::operator=(src);
  head_ = src.head_;
  width_ = this->GetRows() > 0 ? src.width_ : 0;
  return *this;
}

template <class T>
TBmpImg<T>::~TBmpImg() {
  head_.Free();
}

// Height comes before width here, the other way round from CreateWithHead. width_ is set only once
// the memory is there, so a failure leaves the picture empty.
template <class T>
bool TBmpImg<T>::CreateImage(int height, int width, int fill) {
  width_ = 0;
  const long long cols = (static_cast<long long>(width) + 3) / 4 * 4;
  if (width <= 0 || height <= 0 || cols > std::numeric_limits<int>::max()) {
    this->Create(0, 0);
    return false;
  }
  if (!this->Create(height, static_cast<int>(cols))) return false;
  width_ = width;
  // Only the low byte of fill counts, so -1 fills with 0xFF.
  if (fill != 0) this->Fill(static_cast<std::uint8_t>(fill));
  return true;
}

template <class T>
void TBmpImg<T>::CreateWithHead(int width, int height, int fill) {
  if (!CreateImage(height, width, fill)) {
    // Without pixels the header goes too, or it would still describe the former picture.
    head_.Free();
    return;
  }
  head_.Set(width, -height, Traits::kBits);
}

// Changes the header alone: a positive height makes Rows() take the same memory as bottom row
// first.
template <class T>
void TBmpImg<T>::SetBmpHead(int width, int height, int bits) {
  head_.Set(width, height, bits);
}

template <class T>
bool TBmpImg<T>::IsBottomUp() const {
  return head_.IsBottomUp();
}

template <class T>
T *const *TBmpImg<T>::Rows() const {
  if (!this->ReversedRows() || !this->IsLocked()) this->MakeRows(0);
  return IsBottomUp() ? this->ReversedRows() : this->TopDownRows();
}

TDibHandle CreateDIBSectionFromHead(const void *pixels, std::size_t pixelBytes,
                                    const TBmpHead &head, int /*screen*/) {
  const TDibInfoHeader *h = head.Header();
  if (!h || !pixels) return nullptr;
  if (h->biBitCount != 8 && h->biBitCount != 24) return nullptr;
  if (h->biWidth <= 0 || h->biHeight == 0) return nullptr;
  const std::size_t stride = static_cast<std::size_t>(TDib::StrideOf(h->biWidth, h->biBitCount));
  const std::size_t rows = static_cast<std::size_t>(h->biHeight < 0 ? -static_cast<long long>(h->biHeight)
                                                                    : h->biHeight);
  // The header must describe exactly these bytes; one set for another size or depth gives null.
  // The DIB takes the header's padded width, so a picture 5 wide gives a DIB 8 wide.
  if (stride * rows != pixelBytes || h->biSizeImage != pixelBytes) return nullptr;
  auto dib = std::make_unique<TDib>();
  dib->head = *h;
  if (h->biBitCount == 8) std::memcpy(dib->palette.data(), head.Palette(), 256 * sizeof(TRGBQuad));
  const auto *p = static_cast<const std::uint8_t *>(pixels);
  dib->bits.assign(p, p + pixelBytes);
  return dib;
}

template <class T>
TDibHandle TBmpImg<T>::CreateDIBSection(int screen) {
  if (IsEmpty()) return nullptr;
  // A picture made by the constructor has pixels but no header yet.
  if (!head_.HasBlock()) head_.Set(width_, -this->GetRows(), Traits::kBits);
  return CreateDIBSectionFromHead(this->MakeRows(0), this->GetBytes(), head_, screen);
}

template <class T>
int TBmpImg<T>::DoFromHandle(const TDib *dib) {
  if (!dib) return 0;
  const int w = dib->Width(), h = dib->Height();
  CreateWithHead(w, h, 0xFF);
  if (!head_.HasBlock() || IsEmpty()) return 0;
  T *const *rows = Rows();
  // Rows are copied as they stand only when the bytes mean the same on both sides. An 8-bit DIB
  // with a colour palette holds indexes, not grey values, so it is converted pixel by pixel.
  const bool direct = (Traits::kBits == 24 && dib->BitCount() == 24) ||
                      (Traits::kBits == 8 && dib->BitCount() == 8 && dib->HasGrayPalette());
  for (int y = 0; y < h; ++y) {
    T *dst = rows[y];
    if (direct) {
      std::memcpy(static_cast<void *>(dst), dib->Row(y), static_cast<std::size_t>(w) * sizeof(T));
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const TRGBPixel c = dib->Pixel(x, y);
      if constexpr (Traits::kBits == 8)
        dst[x] = NearestGray(c.red, c.green, c.blue);
      else
        dst[x] = c;
    }
  }
  return 1;
}

template <class T>
int TBmpImg<T>::LoadFile(const std::string &fileName) {
  return TImgPic::LoadFile(fileName);
}

// The old picture is copied first because CreateWithHead replaces the pixels; added columns keep
// the 0xFF fill. A width of 0 empties the picture and loses its height as well.
template <class T>
void TBmpImg<T>::SetWidth(int width) {
  if (width == width_) return;
  const int oldW = width_, oldH = this->GetRows();
  TBmpImg<T> old;
  if (oldW != 0 && oldH != 0) old = *this;
  CreateWithHead(width, oldH, 0xFF);
  if (oldW != 0 && oldH != 0 && width != 0 && !IsEmpty())
    CopyRect(TRect{0, 0, oldW, oldH}, &old, TRect{0, 0, oldW, oldH});
}

// Works as SetWidth does, with added rows at the bottom.
template <class T>
void TBmpImg<T>::SetHeight(int height) {
  const int oldW = width_, oldH = this->GetRows();
  if (height == oldH) return;
  TBmpImg<T> old;
  if (oldW != 0 && oldH != 0) old = *this;
  CreateWithHead(oldW, height, 0xFF);
  if (oldW != 0 && oldH != 0 && height != 0 && !IsEmpty())
    CopyRect(TRect{0, 0, oldW, oldH}, &old, TRect{0, 0, oldW, oldH});
}

// ------------------------------------------------------------ pixel operations

template <class T>
TRGBPixel TBmpImg<T>::GetPixelRGB(int x, int y) const {
  return Traits::ToRGB(Rows()[y][x]);
}

template <class T>
void TBmpImg<T>::SetPixelRGB(int x, int y, TRGBPixel color) {
  Rows()[y][x] = Traits::FromRGB(color);
}

template <class T>
void TBmpImg<T>::FlipVertical() {
  const int h = GetHeight();
  if (h <= 1 || width_ <= 0) return;
  T *const *rows = Rows();
  for (int y = 0; y < h / 2; ++y) {
    T *a = rows[y], *b = rows[h - 1 - y];
    for (int x = 0; x < width_; ++x) std::swap(a[x], b[x]);
  }
}

template <class T>
void TBmpImg<T>::FlipHorizontal() {
  const int h = GetHeight();
  if (width_ <= 1 || h <= 0) return;
  T *const *rows = Rows();
  for (int y = 0; y < h; ++y) {
    T *r = rows[y];
    for (int x = 0; x < width_ / 2; ++x) std::swap(r[x], r[width_ - 1 - x]);
  }
}

// Pixel (x, y) goes to row x, column h - 1 - y: in a 3 x 2 picture the top left pixel lands in row
// 0, column 1, the new top right corner.
template <class T>
void TBmpImg<T>::RotateRight() {
  if (width_ < 2) return;
  const int w = width_, h = GetHeight();
  TBmpImg<T> turned(h, w, 0xFF);
  if (turned.IsEmpty()) return;
  T *const *src = Rows();
  T *const *dst = turned.Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dst[x][h - 1 - y] = src[y][x];
  *this = turned;
}

// Pixel (x, y) goes to row w - 1 - x, column y: in a 3 x 2 picture the top left pixel lands in row
// 2, column 0, the new bottom left corner.
template <class T>
void TBmpImg<T>::RotateLeft() {
  if (width_ < 2) return;
  const int w = width_, h = GetHeight();
  TBmpImg<T> turned(h, w, 0xFF);
  if (turned.IsEmpty()) return;
  T *const *src = Rows();
  T *const *dst = turned.Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dst[w - 1 - x][y] = src[y][x];
  *this = turned;
}

template <class T>
int TBmpImg<T>::CountNonZero() const {
  const int h = GetHeight();
  if (IsEmpty()) return 0;
  T *const *rows = Rows();
  int n = 0;
  for (int y = 0; y < h; ++y) {
    const T *r = rows[y];
    // The padding may hold 0xFF from the fill, so counting up to GetCols() would add pixels that
    // are not in the picture.
    for (int x = 0; x < width_; ++x) n += Traits::NonZero(r[x]) ? 1 : 0;
  }
  return n;
}

template <class T>
void TBmpImg<T>::Threshold(int level, TRGBPixel low, TRGBPixel high) {
  if (IsEmpty()) return;
  const T lo = Traits::FromRGB(low), hi = Traits::FromRGB(high);
  ForEachSpan([&](T *p, std::size_t n) {
    if constexpr (Traits::kBits == 8) {
      pixk::ThresholdBytes(p, n, level, lo, hi);
    } else {
      const std::uint8_t l[3] = {lo.blue, lo.green, lo.red}, u[3] = {hi.blue, hi.green, hi.red};
      pixk::ThresholdBgr(reinterpret_cast<std::uint8_t *>(p), n, level, l, u);
    }
  });
}

template <class T>
void TBmpImg<T>::DrawLine(int x1, int y1, int x2, int y2, TRGBPixel color) {
  if (IsEmpty()) return;
  const T v = Traits::FromRGB(color);
  T *const *rows = Rows();
  const int w = width_, h = GetHeight();
  // Points outside are dropped one by one, so the ends may lie beyond the picture and the part
  // inside is still drawn.
  WalkLine(x1, y1, x2, y2, [&](int x, int y) {
    if (x >= 0 && x < w && y >= 0 && y < h) rows[y][x] = v;
  });
}

// Compares each pixel with its right, lower and lower right neighbours, so the last row and column
// serve only as neighbours. At threshold 50, a 10 to the left of a 60 is an edge, recorded at the
// 10 with its colour. A threshold of 0 takes every pixel compared.
template <class T>
int TBmpImg<T>::GetEdgePoints(TRGBPoints &points, int threshold) const {
  points.Clear();
  const int w = width_, h = GetHeight();
  if (w < 2 || h < 2) return 0;
  T *const *rows = Rows();
  for (int y = 0; y < h - 1; ++y) {
    const T *r0 = rows[y], *r1 = rows[y + 1];
    for (int x = 0; x < w - 1; ++x) {
      const int c = Traits::Value(r0[x]);
      const int r = Traits::Value(r0[x + 1]);
      const int d = Traits::Value(r1[x]);
      const int e = Traits::Value(r1[x + 1]);
      if (std::abs(c - r) >= threshold || std::abs(c - d) >= threshold ||
          std::abs(c - e) >= threshold)
        points.Add(TRGBPoint(Traits::ToRGB(r0[x]), x, y));
    }
  }
  return points.GetCount();
}

// The template bodies stand in this source, so a further pixel type needs its own line here to
// link.
template class TBmpImg<unsigned char>;
template class TBmpImg<TRGBPixel>;
