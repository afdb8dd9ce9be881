/*
 * Works on 24-bit pictures whose pixels lie in memory as blue, green, red bytes and are reached
 * through Rows() as rows[y][x]. The mask makers give out the source's size by assigning it a copy,
 * blank it, then write the pixels that pass the test. GainOffset changes the picture in place with
 * tables, while Crop, StretchCopy, ToImg and ApplyMask build a new picture. WriteStream and
 * ReadStream share one format, in which the sign of the width tells colour from grey.
 */
#include "video/Bmp24.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "platform/binstream.h"
#include "video/Img.h"
#include "video/PixelKernels.h"
#include "video/RunLength.h"
#include "video/SpreadFilter.h"

TBmp24::~TBmp24() = default;

// The objects are gathered before Fill wipes the picture, so the order matters. After the sort the
// object at index 0 is painted back in white; a picture without objects ends up black.
int TBmp24::KeepLargestObject() {
  PTImgObjects objects(*this, 4, INT_MAX);
  objects.SortByArea();
  Fill(0);
  if (objects.GetCount() > 0) (*objects.At(0))->PaintRGB(this, kWhitePixel);
  return 1;
}

namespace {

std::uint8_t *Bytes(TRGBPixel *p) { return reinterpret_cast<std::uint8_t *>(p); }

}  // namespace

void TBmp24::Dilate(int k) {
  if (!IsEmpty()) SpreadColourRows(Rows(), width_, GetHeight(), k, true);
}

void TBmp24::Erode(int k) {
  if (!IsEmpty()) SpreadColourRows(Rows(), width_, GetHeight(), k, false);
}

// The caller keeps x and y inside the picture; neither accessor checks them.
TRGBPixel TBmp24::GetPixelRGB(int x, int y) const { return Rows()[y][x]; }

void TBmp24::SetPixelRGB(int x, int y, TRGBPixel color) { Rows()[y][x] = color; }

void TBmp24::Invert() {
  if (IsEmpty()) return;
  ForEachSpan([](TRGBPixel *p, std::size_t n) { pixk::InvertBytes(Bytes(p), 3 * n); });
}

std::unique_ptr<TImgPic> TBmp24::Crop(int x, int y, int w, int h) {
  if (IsEmpty() || !CutCropRect(width_, GetHeight(), x, y, w, h)) return nullptr;
  auto out = std::make_unique<TBmp24>(w, h, -1);
  if (out->IsEmpty()) return nullptr;
  TRGBPixel *const *src = Rows();
  TRGBPixel *const *dst = out->Rows();
  for (int j = 0; j < h; ++j)
    std::memcpy(static_cast<void *>(dst[j]), src[y + j] + x, static_cast<std::size_t>(w) * 3);
  return out;
}

// The casts pick the writer by the real type of out; another type, or null, gives 0. An empty
// source still counts as done and gives 1.
int TBmp24::MatchColorTo(TRGBPixel color, TImgPic *out) {
  if (!out) return 0;
  if (auto *rgb = dynamic_cast<TBmp24 *>(out)) return MatchColorToBmp24(color, rgb) ? 1 : 0;
  if (auto *grey = dynamic_cast<TImg *>(out)) return MatchColorToImg(color, grey) ? 1 : 0;
  return 0;
}

int TBmp24::BinarizeTo(int level, TImgPic *out, int) {
  if (!out) return 0;
  if (auto *rgb = dynamic_cast<TBmp24 *>(out)) return BinarizeToBmp24(level, rgb, 0) ? 1 : 0;
  if (auto *grey = dynamic_cast<TImg *>(out)) return BinarizeToImg(level, grey, 0) ? 1 : 0;
  return 0;
}

// out is a TImg and so cannot be this picture, which is why no copy of the source is taken here.
// ToImg() is assigned for its size; its values are wiped at once.
bool TBmp24::MatchColorToImg(TRGBPixel color, TImg *out) {
  *out = ToImg();
  out->Fill(0);
  if (out->IsEmpty()) return true;
  TRGBPixel *const *s = Rows();
  unsigned char *const *d = out->Rows();
  for (int y = 0; y < GetHeight(); ++y)
    for (int x = 0; x < width_; ++x)
      if (s[y][x] == color) d[y][x] = 255;
  return true;
}

bool TBmp24::MatchColorToBmp24(TRGBPixel color, TBmp24 *out) {
  const TBmp24 src(*this);  // out may be this picture
  *out = src;
  out->Fill(0);
  if (out->IsEmpty()) return true;
  TRGBPixel *const *s = src.Rows();
  TRGBPixel *const *d = out->Rows();
  for (int y = 0; y < src.GetHeight(); ++y)
    for (int x = 0; x < src.GetWidth(); ++x)
      if (s[y][x] == color) d[y][x] = kWhitePixel;
  return true;
}

bool TBmp24::BinarizeToImg(int level, TImg *out, int border) {
  *out = ToImg();
  out->Fill(0);
  if (out->IsEmpty()) return true;
  const int w = width_, h = GetHeight();
  TRGBPixel *const *s = Rows();
  unsigned char *const *d = out->Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The band is border pixels deep on all four sides: with w = 10 and border = 2, columns 0,
      // 1, 8 and 9 belong to it and come out 0.
      const bool band = x < border || y < border || x >= w - border || y >= h - border;
      // Dark pixels become 255: at level 128 a pixel of 100, 120, 140 has brightness 120 and is
      // set, while a brightness of 128 is not.
      d[y][x] = !band && RGBBrightness(s[y][x]) < level ? 255 : 0;
    }
  return true;
}

bool TBmp24::BinarizeToBmp24(int level, TBmp24 *out, int border) {
  // Tests read this copy, since out may be this very picture and Fill(0) would wipe the source.
  const TBmp24 src(*this);
  *out = src;
  out->Fill(0);
  if (out->IsEmpty()) return true;
  const int w = src.GetWidth(), h = src.GetHeight();
  TRGBPixel *const *s = src.Rows();
  TRGBPixel *const *d = out->Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool band = x < border || y < border || x >= w - border || y >= h - border;
      d[y][x] = !band && RGBBrightness(s[y][x]) < level ? kWhitePixel : kBlackPixel;
    }
  return true;
}

// With gain 2 and offset 5, base is 5 and a channel of 200 limits the factor to 250 / 200 = 1.25,
// so a pixel of 200, 100, 50 becomes 255, 130, 67. Limiting each channel alone would change the
// proportions between them.
void TBmp24::GainOffset(double gain, int offset) {
  if (IsEmpty()) return;
  const double s = gain > 0 ? 1.0 : -1.0;
  const double f0 = gain < 0 ? -gain : gain;
  const double base = gain > 0 ? offset : 255 - offset;
  // The factor's limit for a channel value c: (255 - base) / c.
  double limit[256];
  limit[0] = f0;  // a channel of 0 sets no limit
  for (int c = 1; c < 256; ++c) limit[c] = (255 - base) / c;
  auto channel = [&](int c, double f) {
    const int t = static_cast<int>(base + c * s * f);  // toward zero
    return static_cast<std::uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
  };
  // A pixel's factor is f0 held to the limits of its three channels, in
  // turn: the least of eff[red], eff[green], eff[blue]. Ranking the 256
  // values of eff (equal values equal rank), the factor is that of the
  // pixel's least rank, and the output a row of a table by rank, each row
  // made when first needed.
  double eff[256];
  for (int c = 0; c < 256; ++c) eff[c] = f0 > limit[c] ? limit[c] : f0;
  // A NaN is the one value not equal to itself. These gains leave before the ranking, which rests
  // on comparing factors.
  if (!(f0 == f0) || f0 > 1e300) {
    // Not finite: the pixel-by-pixel rule.
    TRGBPixel *const *rows = Rows();
    for (int y = 0; y < GetHeight(); ++y)
      for (int x = 0; x < width_; ++x) {
        TRGBPixel &p = rows[y][x];
        double f = f0;
        if (f > limit[p.red]) f = limit[p.red];
        if (f > limit[p.green]) f = limit[p.green];
        if (f > limit[p.blue]) f = limit[p.blue];
        p = TRGBPixel(channel(p.red, f), channel(p.green, f), channel(p.blue, f));
      }
    return;
  }
  std::array<int, 256> order;
  for (int c = 0; c < 256; ++c) order[static_cast<std::size_t>(c)] = c;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return eff[a] < eff[b]; });
  // There are at most 256 distinct factors, so ranks run from 0 to 255 and fit a byte. A lower
  // rank means a smaller factor, so the least rank of three channels finds the least factor
  // without comparing doubles.
  std::uint8_t rank[256];
  double rankFactor[256];
  int r = 0;
  for (int i = 0; i < 256; ++i) {
    const int c = order[static_cast<std::size_t>(i)];
    if (i > 0 && eff[c] != eff[order[static_cast<std::size_t>(i - 1)]]) ++r;
    rank[c] = static_cast<std::uint8_t>(r);
    rankFactor[r] = eff[c];
  }
  struct TRanked {
    const std::uint8_t *rank;
    const double *factor;
    decltype(channel) *rule;
    std::vector<std::uint8_t> table = std::vector<std::uint8_t>(256 * 256);
    bool made[256] = {};
    // n counts pixels, q steps over bytes. All three bytes are read before one is written back,
    // since together they decide the row.
    void Run(std::uint8_t *__restrict q, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i, q += 3) {
        const std::uint8_t b = q[0], g = q[1], rd = q[2];
        const std::uint8_t k = std::min(rank[b], std::min(rank[g], rank[rd]));
        std::uint8_t *row = table.data() + 256 * static_cast<std::size_t>(k);
        // Only ranks that occur in the picture cost 256 calls of the rule, and a row once made
        // serves all later spans.
        if (!made[k]) {
          for (int c = 0; c < 256; ++c) row[c] = (*rule)(c, factor[k]);
          made[k] = true;
        }
        q[0] = row[b], q[1] = row[g], q[2] = row[rd];
      }
    }
  } ranked{rank, rankFactor, &channel};
  // Pixels whose channels all lie below the first value whose limit holds
  // f0 keep f0: one table for every byte, run through the vector rule.
  int held = 0;
  while (held < 256 && eff[held] == f0) ++held;
  // With gain 2 and offset 5 the limit 250 / c is at least 2 up to c = 125, so held is 126 and
  // plain fits pixels whose channels are all below 126.
  std::uint8_t plain[256];
  for (int c = 0; c < 256; ++c) plain[c] = channel(c, f0);
  ForEachSpan([&](TRGBPixel *p, std::size_t n) {
    // Run is handed over as a plain function with ranked as its context, for pixels that plain
    // does not fit. When GainBgr gives false, the whole span goes through the ranked table.
    if (!pixk::GainBgr(Bytes(p), n, s * f0, base, plain, held,
                       [](void *ctx, std::uint8_t *q, std::size_t k) { static_cast<TRanked *>(ctx)->Run(q, k); },
                       &ranked))
      ranked.Run(Bytes(p), n);
  });
}

TBmp24 TBmp24::StretchCopy(int w, int h) const {
  TBmp24 out(w, h, -1);
  if (out.IsEmpty() || IsEmpty()) return out;
  TDibBitmap from, to;
  const_cast<TBmp24 *>(this)->ToBitmap(&from, 1);
  out.ToBitmap(&to, 1);
  // If either bitmap cannot be made, the caller gets the w x h picture still in its white fill.
  if (from.Empty() || to.Empty()) return out;
  StretchDib(*to.Handle(), TRect{0, 0, w, h}, *from.Handle(), TRect{0, 0, from.Width(), from.Height()});
  out.FromBitmap(&to);
  return out;
}

TImg TBmp24::ToImg() const {
  TImg out(width_, GetHeight(), -1);
  if (out.IsEmpty()) return out;
  TRGBPixel *const *s = Rows();
  unsigned char *const *d = out.Rows();
  const int h = GetHeight();
  for (int y = 0; y < h; ++y) pixk::BgrToGrey(Bytes(s[y]), d[y], static_cast<std::size_t>(width_));
  return out;
}

TBmp24 &TBmp24::FromImg(const TImg &grey) {
  const int gw = grey.GetWidth(), gh = grey.GetHeight();
  if (IsEmpty() || gw != width_ || gh != GetHeight() || !head_.HasBlock()) {
    CreateWithHead(gw, gh, -1);
  } else {
    // Same size: the block is kept, its padding set as a new one has it.
    head_.Set(gw, -gh, 24);
    // Rows() is called after the header is set, because it takes the row order from there. A
    // picture that was bottom-up has its top row first from here on.
    TRGBPixel *const *d = Rows();
    // A width of 5 is stored in 8 columns, so 3 spare pixels, 9 bytes, follow each row.
    const std::size_t pad = static_cast<std::size_t>(GetCols() - gw) * 3;
    if (pad > 0)
      for (int y = 0; y < gh; ++y) std::memset(Bytes(d[y] + gw), 0xFF, pad);
  }
  if (IsEmpty()) return *this;
  unsigned char *const *s = grey.Rows();
  TRGBPixel *const *d = Rows();
  const int h = GetHeight();
  for (int y = 0; y < h; ++y) pixk::GreyToBgr(s[y], Bytes(d[y]), static_cast<std::size_t>(width_));
  return *this;
}

TBmp24 TBmp24::ApplyMask(const TBmp24 &mask) const {
  TBmp24 out(*this);
  if (out.IsEmpty() || mask.IsEmpty()) return out;
  const int w = std::min(width_, mask.GetWidth()), h = std::min(GetHeight(), mask.GetHeight());
  TRGBPixel *const *m = mask.Rows();
  TRGBPixel *const *d = out.Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (m[y][x] == kBlackPixel) d[y][x] = kBlackPixel;
  return out;
}

TBmp24 TBmp24::KeepColor(const TBmp24 &a, const TBmp24 &mask) { return a.ApplyMask(mask); }

std::ostream &TBmp24::WriteStream(std::ostream &out, const TBmp24 &pic) {
  const int w = pic.GetWidth(), h = pic.GetHeight();
  // Sizes travel as signed 16-bit numbers, so 32767 is the largest that fits once the sign of the
  // width marks colour.
  if (w > 32767 || h > 32767) {
    out.setstate(std::ios::badbit);
    return out;
  }
  TBinWriter wr(out);
  wr.I16(static_cast<std::int16_t>(-w));
  wr.I16(static_cast<std::int16_t>(h));
  if (pic.IsEmpty()) return out;
  TRGBPixel *const *rows = pic.Rows();
  for (int y = 0; y < h; ++y) wr.Bytes(rows[y], static_cast<std::size_t>(w) * 3);
  return out;
}

std::istream &TBmp24::ReadStream(std::istream &in, TBmp24 &pic) {
  int w = 0, h = 0;
  if (!ReadPictureStreamHeader(in, w, h) || h < 0) {
    in.setstate(std::ios::failbit);
    return in;
  }
  const bool colour = w < 1;
  const int aw = colour ? -w : w;
  // A size of 0 is a valid stream: the picture becomes empty and the failbit stays clear.
  if (aw == 0 || h == 0) {
    pic.CreateWithHead(0, 0, -1);
    return in;
  }
  std::vector<std::uint8_t> bytes;
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(aw) * (colour ? 3 : 1);
  // The size is tested first, so an absurd header is refused before memory for its rows is asked
  // for. All rows are read into bytes before pic is touched, so a short stream cannot leave it
  // half filled.
  if (!SanePictureSize(aw, h) || !ReadPictureStreamRows(in, rowBytes * h, bytes)) {
    in.setstate(std::ios::failbit);
    return in;
  }
  pic.CreateWithHead(aw, h, -1);
  if (pic.IsEmpty()) {
    in.setstate(std::ios::failbit);
    return in;
  }
  TRGBPixel *const *rows = pic.Rows();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t *src = bytes.data() + static_cast<std::size_t>(y) * rowBytes;
    if (colour)
      std::memcpy(static_cast<void *>(rows[y]), src, static_cast<std::size_t>(rowBytes));
    else
      for (int x = 0; x < aw; ++x) rows[y][x] = TRGBPixel::FromGray(src[x]);
  }
  return in;
}

std::ostream &operator<<(std::ostream &out, const TBmp24 &pic) { return TBmp24::WriteStream(out, pic); }
std::istream &operator>>(std::istream &in, TBmp24 &pic) { return TBmp24::ReadStream(in, pic); }
