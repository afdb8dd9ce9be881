/*
 * Loads, saves, filters, thresholds and converts 8-bit grey pictures, mostly by walking the row
 * pointers of the base class or by handing contiguous spans to the byte kernels. Pixel filters
 * work in place and do nothing on an empty picture. The calls that write into another picture
 * choose a grey or a 24-bit routine from the target's dynamic type. Bitmaps and canvases arrive
 * through a temporary 24-bit picture that is then reduced to grey. The stream reader collects all
 * the row bytes before it resizes its target.
 */
#include "video/Img.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/binstream.h"
#include "platform/files.h"
#include "video/Bmp24.h"
#include "video/PixelKernels.h"
#include "video/RunLength.h"
#include "video/SpreadFilter.h"

TImg::TImg(TDibImage *image) : TGrayPicture(0, 0, 0xFF) { FromImage(image); }

TImg::~TImg() = default;

int TImg::LoadFile(const std::string &fileName) {
  Free();
  width_ = 0;
  head_.Free();
  if (ExtractFileExt(fileName).empty()) return 0;
  if (SameFileExt(fileName, ".IMG")) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
      std::cout << " Error " << fileName << " !!!" << std::endl;
      return 0;
    }
    // Reading goes into a local picture, so a damaged file leaves this one in the emptied state
    // set above when the exception is thrown.
    TImg loaded;
    if (!ReadStream(in, loaded)) throw EPictureError(fileName + ": damaged or truncated picture");
    *this = loaded;
    return 1;
  }
  return TImgPic::LoadFile(fileName);
}

int TImg::KeepLargestObject() {
  // The objects must be collected before Fill(0) wipes the pixels they are found in. The chosen
  // object comes back as a flat 255, so its grey values are lost, and with no object found the
  // picture ends up all 0.
  PTImgObjects objects(*this, 4, INT_MAX);
  objects.SortByArea();
  Fill(0);
  if (objects.GetCount() > 0) (*objects.At(0))->PaintGray(this, 255);
  return 1;
}

void TImg::Dilate(int k) {
  if (!IsEmpty()) SpreadGreyRows(Rows(), width_, GetHeight(), k, true);
}

void TImg::Erode(int k) {
  if (!IsEmpty()) SpreadGreyRows(Rows(), width_, GetHeight(), k, false);
}

// Neither this nor SetPixelRGB checks the position: the picture must hold pixels, with x and y
// inside it.
TRGBPixel TImg::GetPixelRGB(int x, int y) const { return TRGBPixel::FromGray(Rows()[y][x]); }

void TImg::SetPixelRGB(int x, int y, TRGBPixel color) { Rows()[y][x] = color.Gray(); }

void TImg::Invert() {
  if (IsEmpty()) return;
  ForEachSpan([](unsigned char *p, std::size_t n) { pixk::InvertBytes(p, n); });
}

void TImg::GainOffset(double gain, int offset) {
  if (IsEmpty()) return;
  unsigned char table[256];
  for (int v = 0; v < 256; ++v) {
    const double d = v * gain + offset;
    // Results are clamped to 0 .. 255 and the fraction is cut off, not rounded. With gain 1.5 and
    // offset -20, 10 gives -5 and becomes 0, 101 gives 131.5 and becomes 131, and 200 gives 280
    // and becomes 255.
    table[v] = d > 255 ? 255 : d < 0 ? 0 : static_cast<unsigned char>(static_cast<int>(d));
  }
  ForEachSpan([&](unsigned char *p, std::size_t n) {
    // When GainBytes returns false the span goes through the table instead. The two paths must
    // agree on every value, and a refusing GainBytes must leave the span as it was.
    if (!pixk::GainBytes(p, n, gain, offset, table)) pixk::LookupBytes(p, n, table);
  });
}

std::unique_ptr<TImgPic> TImg::Crop(int x, int y, int w, int h) {
  // The row copies below have no bounds checks of their own, so they rely on the rectangle lying
  // inside the picture once CutCropRect has accepted it.
  if (IsEmpty() || !CutCropRect(width_, GetHeight(), x, y, w, h)) return nullptr;
  auto out = std::make_unique<TImg>(w, h, -1);
  if (out->IsEmpty()) return nullptr;
  unsigned char *const *src = Rows();
  unsigned char *const *dst = out->Rows();
  for (int j = 0; j < h; ++j) std::memcpy(dst[j], src[y + j] + x, static_cast<std::size_t>(w));
  return out;
}

bool TImg::Draw(TCanvas &canvas) {
  if (IsEmpty()) return false;
  TDibHandle dib;
  if (head_.HasBlock()) dib = CreateDIBSectionFromHead(MakeRows(0), GetBytes(), head_, 1);
  if (!dib) {
    // The negative height makes the bitmap top-down, so its row y is the picture's row y and the
    // rows can be copied without flipping.
    dib = std::make_unique<TDib>(GetCols(), -GetHeight(), 8);
    unsigned char *const *rows = Rows();
    for (int y = 0; y < GetHeight(); ++y)
      std::memcpy(dib->Row(y), rows[y], static_cast<std::size_t>(GetCols()));
  }
  std::vector<std::uint8_t> scratch;
  std::array<TColor, 256> colors{};
  TBitmapView view = dib->View(scratch, colors);
  // The bitmap may be GetCols() wide; limiting the view to width_ keeps columns beyond the picture
  // proper off the canvas.
  view.width = std::min(view.width, width_);
  if (view.bits) canvas.DrawBitmap(0, 0, view);
  return true;
}

// A target that is neither a 24-bit nor a grey picture is refused with 0, as is a null one.
int TImg::MatchColorTo(TRGBPixel color, TImgPic *out) {
  if (!out) return 0;
  if (auto *rgb = dynamic_cast<TBmp24 *>(out)) return MatchColorToBmp24(color, rgb) ? 1 : 0;
  if (auto *grey = dynamic_cast<TImg *>(out)) return MatchColorToImg(color, grey) ? 1 : 0;
  return 0;
}

int TImg::BinarizeTo(int level, TImgPic *out, int border) {
  if (!out) return 0;
  if (auto *rgb = dynamic_cast<TBmp24 *>(out)) return BinarizeToBmp24(level, rgb, border) ? 1 : 0;
  if (auto *grey = dynamic_cast<TImg *>(out)) return BinarizeToImg(level, grey, border) ? 1 : 0;
  return 0;
}

bool TImg::MatchColorToImg(TRGBPixel color, TImg *out) {
  const TImg src(*this);  // out may be this picture
  const unsigned char g = color.Gray();
  *out = src;
  // The assignment from src serves to give the target its size; clearing it here means that the
  // loop has to write matching pixels only.
  out->Fill(0);
  if (out->IsEmpty()) return true;
  unsigned char *const *s = src.Rows();
  unsigned char *const *d = out->Rows();
  for (int y = 0; y < src.GetHeight(); ++y)
    for (int x = 0; x < src.GetWidth(); ++x)
      if (s[y][x] == g) d[y][x] = 255;
  return true;
}

bool TImg::MatchColorToBmp24(TRGBPixel color, TBmp24 *out) {
  const unsigned char g = color.Gray();
  // The target is of another class and cannot be this picture, so the rows can be read directly
  // without the copy that the grey form takes.
  out->FromImg(*this);
  out->Fill(0);
  if (out->IsEmpty()) return true;
  unsigned char *const *s = Rows();
  TRGBPixel *const *d = out->Rows();
  for (int y = 0; y < GetHeight(); ++y)
    for (int x = 0; x < width_; ++x)
      if (s[y][x] == g) d[y][x] = kWhitePixel;
  return true;
}

bool TImg::BinarizeToImg(int level, TImg *out, int border) {
  // The copy lets out be this very picture: Fill(0) would otherwise destroy the values still to be
  // compared.
  const TImg src(*this);
  *out = src;
  out->Fill(0);
  if (out->IsEmpty()) return true;
  const int w = src.GetWidth(), h = src.GetHeight();
  unsigned char *const *s = src.Rows();
  unsigned char *const *d = out->Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The band is border pixels wide on each side and stays 0. With w = 10 and border = 2,
      // columns 0, 1, 8 and 9 belong to it; a border of 0 gives no band.
      const bool band = x < border || y < border || x >= w - border || y >= h - border;
      // Dark pixels become 255 here, the reverse of Binarize, where values below the level become
      // 0.
      d[y][x] = !band && s[y][x] < level ? 255 : 0;
    }
  return true;
}

bool TImg::BinarizeToBmp24(int level, TBmp24 *out, int border) {
  out->FromImg(*this);
  out->Fill(0);
  if (out->IsEmpty()) return true;
  const int w = width_, h = GetHeight();
  unsigned char *const *s = Rows();
  TRGBPixel *const *d = out->Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool band = x < border || y < border || x >= w - border || y >= h - border;
      d[y][x] = !band && s[y][x] < level ? kWhitePixel : kBlackPixel;
    }
  return true;
}

void TImg::Binarize(int level) {
  if (IsEmpty()) return;
  ForEachSpan([&](unsigned char *p, std::size_t n) { pixk::ThresholdBytes(p, n, level, 0, 255); });
}

TImg TImg::Average(const TImg &a, const TImg &b) {
  if (a.IsEmpty() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return TImg();
  TImg r(a.GetWidth(), a.GetHeight(), 0);
  if (r.IsEmpty()) return r;
  unsigned char *const *ra = a.Rows();
  unsigned char *const *rb = b.Rows();
  unsigned char *const *rr = r.Rows();
  const std::size_t w = static_cast<std::size_t>(a.GetWidth());
  const int h = a.GetHeight();
  for (int y = 0; y < h; ++y) pixk::AverageBytes(ra[y], rb[y], rr[y], w);
  return r;
}

TBmp24 TImg::ToBmp24() const {
  TBmp24 out;
  out.FromImg(*this);
  return out;
}

// The buffer must hold width_ bytes and y must be a valid row. An empty picture leaves the buffer
// untouched, so callers cannot count on it being filled.
void TImg::GetRow(int y, unsigned char *buffer) const {
  if (IsEmpty()) return;
  std::memcpy(buffer, Rows()[y], static_cast<std::size_t>(width_));
}

void TImg::PutRow(int y, const unsigned char *buffer) {
  if (IsEmpty()) return;
  std::memcpy(Rows()[y], buffer, static_cast<std::size_t>(width_));
}

void TImg::SetHeader(const char *paletteFile) {
  head_.Set(width_, GetHeight(), 8);
  if (paletteFile && head_.HasBlock()) head_.LoadPalette(paletteFile);
}

// Without a bitmap handle the result is 0 and the picture keeps its content.
int TImg::DoFromBitmap(TDibBitmap *bitmap) {
  if (!bitmap || !bitmap->Handle()) return 0;
  TBmp24 colour;
  colour.FromHandle(bitmap->Handle());
  *this = colour.ToImg();
  return 1;
}

int TImg::DoFromCanvas(TCanvas *canvas) {
  if (!canvas) return 0;
  TBmp24 colour;
  if (!colour.FromCanvas(canvas)) return 0;
  *this = colour.ToImg();
  return 1;
}

// ------------------------------------------------------------ stream

bool ReadPictureStreamHeader(std::istream &in, int &width, int &height) {
  TBinReader r(in);
  width = r.I16();
  height = r.I16();
  // One test after both reads is enough to catch a stream that ends in either number; on false the
  // two sizes must not be used.
  return r.ok();
}

bool ReadPictureStreamRows(std::istream &in, std::uint64_t n, std::vector<std::uint8_t> &dst) {
  dst.clear();
  const std::streampos here = in.tellg();
  if (here != std::streampos(-1)) {
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    // The position is put back before the length is judged, so a refusal leaves the stream where
    // it was and a success reads from the right place.
    in.seekg(here);
    if (!in || end == std::streampos(-1)) {
      // Failing to find the end is no proof of missing data. The error state is cleared, since
      // reads would fail while it is set, and the piecewise loop finds out the true length.
      in.clear();
      in.seekg(here);
    } else if (static_cast<std::uint64_t>(end - here) < n) {
      return false;
    }
  }
  // Read in pieces, so a stream that cannot tell its length never makes us
  // allocate more than it holds.
  constexpr std::uint64_t kPiece = 1 << 20;
  while (dst.size() < n) {
    // With n = 2500000 the pieces are 1048576, 1048576 and 402848 bytes. After a failed read dst
    // still has the size of the last attempt, so its content counts only when true is returned.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, n - dst.size()));
    const std::size_t at = dst.size();
    dst.resize(at + take);
    if (!in.read(reinterpret_cast<char *>(dst.data() + at), static_cast<std::streamsize>(take)))
      return false;
  }
  return true;
}

std::ostream &TImg::WriteStream(std::ostream &out, const TImg &img) {
  const int w = img.GetWidth(), h = img.GetHeight();
  // Tested before the first write, because the sizes are stored as int16 and a larger value would
  // not survive the cast.
  if (w > 32767 || h > 32767) {
    out.setstate(std::ios::badbit);
    return out;
  }
  TBinWriter wr(out);
  wr.I16(static_cast<std::int16_t>(w));
  wr.I16(static_cast<std::int16_t>(h));
  std::vector<unsigned char> row(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    img.GetRow(y, row.data());
    wr.Bytes(row.data(), row.size());
  }
  return out;
}

std::istream &TImg::ReadStream(std::istream &in, TImg &img) {
  int w = 0, h = 0;
  // A negative width is the mark of the 24-bit form, which this reader refuses.
  if (!ReadPictureStreamHeader(in, w, h) || w < 0 || h < 0) {
    in.setstate(std::ios::failbit);
    return in;
  }
  // A zero size is valid and yields an empty picture, not an error; no row bytes are read.
  if (w == 0 || h == 0) {
    img.CreateWithHead(0, 0, -1);
    return in;
  }
  std::vector<std::uint8_t> bytes;
  // The size is judged first, so an absurd header is refused before any row is read. img is still
  // unchanged at this point.
  if (!SanePictureSize(w, h) ||
      !ReadPictureStreamRows(in, static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h), bytes)) {
    in.setstate(std::ios::failbit);
    return in;
  }
  img.CreateWithHead(w, h, -1);
  if (img.IsEmpty()) {
    in.setstate(std::ios::failbit);
    return in;
  }
  // The header stays top-down: the first stream row is the top row.
  for (int y = 0; y < h; ++y) img.PutRow(y, bytes.data() + static_cast<std::size_t>(y) * w);
  return in;
}

std::ostream &operator<<(std::ostream &out, const TImg &img) { return TImg::WriteStream(out, img); }
std::istream &operator>>(std::istream &in, TImg &img) { return TImg::ReadStream(in, img); }
