/*
 * Moves a picture to and from a DIB, and through it to and from bitmaps, controls, canvases and
 * files. The showing calls narrow down to DoToBitmap and DoDraw, which ask CreateDIBSection for
 * the pixels; the filling calls narrow down to DoFromHandle. A derived class that supplies
 * CreateDIBSection, DoFromHandle and its size gets showing, filling, stretching and rectangle
 * copying from here. The base versions of the pixel operations do nothing and return null, zero or
 * black.
 */
#include "video/ImgPic.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/files.h"
#include "video/BmpFile.h"
#include "video/BmpImg.h"
#include "video/JpegFile.h"

TImgPic::~TImgPic() = default;

bool TImgPic::IsBottomUp() const { return false; }
TDibHandle TImgPic::CreateDIBSection(int) { return nullptr; }

void TImgPic::ToImage(TDibImage *image, int screen) {
  if (!image) return;
  ToPicture(image->Picture(), screen);
  image->Refresh();
}

void TImgPic::ToPicture(TDibPicture *picture, int screen) {
  if (picture) DoToBitmap(picture->Bitmap(), screen);
}

void TImgPic::ToBitmap(TDibBitmap *bitmap, int screen) { DoToBitmap(bitmap, screen); }
void TImgPic::DrawTo(TCanvas *canvas, int x, int y) { DoDraw(canvas, x, y); }
int TImgPic::FromHandle(const TDib *dib) { return DoFromHandle(dib); }
int TImgPic::FromImage(TDibImage *image) { return image ? FromPicture(image->Picture()) : 0; }
int TImgPic::FromPicture(TDibPicture *picture) { return picture ? FromBitmap(picture->Bitmap()) : 0; }
int TImgPic::FromBitmap(TDibBitmap *bitmap) { return DoFromBitmap(bitmap); }
int TImgPic::FromCanvas(TCanvas *canvas) { return DoFromCanvas(canvas); }

int TImgPic::LoadFile(const std::string &fileName) {
  // Decoding goes into a local bitmap, so a load that throws does so before FromBitmap has touched
  // this picture.
  TDibBitmap bitmap;
  if (IsJpegFileName(fileName))
    bitmap.SetHandle(LoadJpegFile(fileName));
  else
    bitmap.LoadFromFile(fileName);
  return FromBitmap(&bitmap);
}

namespace {

// A bottom-up copy of a picture of the pixel type T, rows padded white.
template <class T>
bool BottomUpCopy(const TBmpImg<T> &pic, TDibBitmap &bitmap) {
  const int w = pic.GetWidth(), h = pic.GetHeight();
  TBmpImg<T> copy(w, h, 0xFF);
  if (copy.IsEmpty()) return false;
  copy.SetBmpHead(w, h, copy.GetBitsPerPixel());
  T *const *dst = copy.Rows();
  T *const *src = pic.Rows();
  // Copies w pixels per row and no more, so the padding keeps the 0xFF fill instead of taking what
  // the source rows hold there.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<void *>(dst[y]), src[y], static_cast<std::size_t>(w) * sizeof(T));
  copy.ToBitmap(&bitmap, 1);
  return true;
}

}  // namespace

int TImgPic::SaveFile(const std::string &fileName) {
  if (fileName.empty()) return 0;
  if (GetWidth() <= 0 || GetHeight() <= 0) return 0;
  TDibBitmap bitmap;
  if (IsBottomUp()) {
    ToBitmap(&bitmap, 1);
  } else if (auto *colour = dynamic_cast<TColorPicture *>(this)) {
    BottomUpCopy(*colour, bitmap);
  } else if (auto *grey = dynamic_cast<TGrayPicture *>(this)) {
    BottomUpCopy(*grey, bitmap);
  } else {
    ToBitmap(&bitmap, 1);
  }
  // BottomUpCopy leaves the bitmap empty when its copy gets no memory; this test catches that
  // before a file is opened.
  if (bitmap.Empty()) throw EPictureError("Cannot save " + fileName + ": out of memory");
  if (IsJpegFileName(fileName))
    SaveJpegFile(fileName, *bitmap.Handle());
  else
    bitmap.SaveToFile(fileName);
  return 1;
}

// From here on, a derived class overrides just the operations it has; for the others callers see
// null, 0 or an unchanged picture.
std::unique_ptr<TImgPic> TImgPic::Crop(int, int, int, int) { return nullptr; }
int TImgPic::MatchColorTo(TRGBPixel, TImgPic *) { return 0; }
int TImgPic::BinarizeTo(int, TImgPic *, int) { return 0; }
void TImgPic::Threshold(int, TRGBPixel, TRGBPixel) {}
int TImgPic::GetEdgePoints(TRGBPoints &, int) const { return 0; }
int TImgPic::KeepLargestObject() { return 0; }
void TImgPic::Dilate(int) {}
void TImgPic::Erode(int) {}
void TImgPic::FlipVertical() {}
void TImgPic::FlipHorizontal() {}
void TImgPic::Invert() {}
void TImgPic::RotateRight() {}
void TImgPic::RotateLeft() {}
void TImgPic::GainOffset(double, int) {}
TRGBPixel TImgPic::GetPixelRGB(int, int) const { return TRGBPixel(0, 0, 0); }
void TImgPic::SetPixelRGB(int, int, TRGBPixel) {}
void TImgPic::DrawLine(int, int, int, int, TRGBPixel) {}

TRGBPoints TImgPic::GetLinePoints(int x1, int y1, int x2, int y2) const {
  TRGBPoints points;
  const int w = GetWidth(), h = GetHeight();
  WalkLine(x1, y1, x2, y2, [&](int x, int y) {
    if (x >= 0 && x < w && y >= 0 && y < h) points.Add(TRGBPoint(GetPixelRGB(x, y), x, y));
  });
  return points;
}

void TImgPic::SetPoints(const TRGBPoints &points) {
  const int w = GetWidth(), h = GetHeight();
  for (int i = 0; i < points.GetCount(); ++i) {
    const TRGBPoint &p = *points.At(i);
    if (p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) SetPixelRGB(p.x, p.y, p.color);
  }
}

// Works on bitmaps of both pictures, so the two may differ in pixel type. src may also be this
// picture, since its pixels are copied out first.
void TImgPic::CopyRect(const TRect &dr, TImgPic *src, const TRect &sr) {
  if (!src) return;
  TDibBitmap mine, theirs;
  ToBitmap(&mine, 1);
  src->ToBitmap(&theirs, 1);
  if (mine.Empty() || theirs.Empty()) return;
  StretchDib(*mine.Handle(), dr, *theirs.Handle(), sr);
  FromBitmap(&mine);
}

void TImgPic::Stretch(int width, int height) {
  if (width == GetWidth() && height == GetHeight()) return;
  if (width <= 0 || height <= 0) return;
  TDibBitmap from, to;
  ToBitmap(&from, 1);
  std::unique_ptr<TImgPic> fresh;
  // The blank picture gives a target bitmap of the right size and pixel type: colour for a colour
  // picture, grey otherwise. Its 0xFF fill is what remains when this picture had no pixels to
  // stretch.
  if (dynamic_cast<TColorPicture *>(this))
    fresh = std::make_unique<TColorPicture>(width, height, 0xFF);
  else
    fresh = std::make_unique<TGrayPicture>(width, height, 0xFF);
  fresh->ToBitmap(&to, 1);
  if (to.Empty()) return;  // no memory for the new size
  if (!from.Empty())
    StretchDib(*to.Handle(), TRect{0, 0, width, height}, *from.Handle(),
               TRect{0, 0, from.Width(), from.Height()});
  FromBitmap(&to);
}

void TImgPic::StretchKeepAspect(int width, int height) {
  const int w0 = GetWidth(), h0 = GetHeight();
  if (w0 <= 0 || h0 <= 0) return;
  if (width == w0 && height == h0) return;
  const double rx = static_cast<double>(width) / w0;
  const double ry = static_cast<double>(height) / h0;
  // The smaller ratio wins, so neither side exceeds the box: 400 x 300 into 200 x 200 gives rx =
  // 0.5 and ry = 0.667, and the height becomes 300 * 0.5 + 0.5, cut to 150. Equal ratios leave
  // both sides as asked.
  if (rx > ry)
    width = static_cast<int>(w0 * ry + 0.5);
  else if (ry > rx)
    height = static_cast<int>(h0 * rx + 0.5);
  Stretch(width, height);
}

// At size 0, SaveFile and StretchKeepAspect return early and GetLinePoints and SetPoints drop
// every point, so a derived class has to report its real size.
int TImgPic::CountNonZero() const { return 0; }
int TImgPic::GetWidth() const { return 0; }
int TImgPic::GetHeight() const { return 0; }
void TImgPic::SetWidth(int) {}
void TImgPic::SetHeight(int) {}

void TImgPic::DoToBitmap(TDibBitmap *bitmap, int screen) {
  if (!bitmap) return;
  AssignBitmapHandle(CreateDIBSection(screen), bitmap);
}

void TImgPic::DoDraw(TCanvas *canvas, int x, int y) {
  if (!canvas) return;
  DrawBitmapHandle(CreateDIBSection(1), canvas, x, y);
}

int TImgPic::DoFromHandle(const TDib *) { return 0; }

int TImgPic::DoFromBitmap(TDibBitmap *bitmap) { return bitmap ? DoFromHandle(bitmap->Handle()) : 0; }

int TImgPic::DoFromCanvas(TCanvas *canvas) {
  if (!canvas) return 0;
  const TRect clip = canvas->ClipRect();
  const int w = clip.Width(), h = clip.Height();
  if (w <= 0 || h <= 0) return 0;
  std::uint8_t *bits = nullptr;
  // The negative height puts the top row first, and the section starts zeroed, so parts that
  // ReadPixels does not cover stay black.
  TDibHandle dib = CreateDIBSection24(w, -h, &bits);
  TRgbPixels px;
  if (!canvas->ReadPixels(TRect{0, 0, w, h}, px)) return 0;
  for (int y = 0; y < h && y < px.height; ++y)
    std::memcpy(dib->Row(y), px.bits.data() + static_cast<std::size_t>(y) * px.stride,
                static_cast<std::size_t>(std::min(w, px.width)) * 3);
  DoFromHandle(dib.get());
  return 1;
}

TDibHandle CreateDIBSection24(int width, int height, std::uint8_t **bits) {
  auto dib = std::make_unique<TDib>(width, height, 24);
  dib->head.biXPelsPerMeter = 96;
  dib->head.biYPelsPerMeter = 96;
  if (bits) *bits = dib->bits.data();
  return dib;
}

int AssignBitmapHandle(TDibHandle dib, TDibBitmap *bitmap) {
  if (!dib || !bitmap) return 0;
  bitmap->SetHandle(std::move(dib));
  return 1;
}

int DrawBitmapHandle(TDibHandle dib, TCanvas *canvas, int x, int y) {
  if (!dib || !canvas) return 0;
  // Both buffers are handed to View and have to outlive the view, so they stay in scope until
  // DrawBitmap is done.
  std::vector<std::uint8_t> scratch;
  std::array<TColor, 256> colors{};
  const TBitmapView view = dib->View(scratch, colors);
  if (view.bits) canvas->DrawBitmap(x, y, view);
  return 1;
}

// The sums are taken in 64 bits, so a huge w or h cannot overflow them. With pw = 100, x = 90 and
// w = 20, 109 >= 100 cuts w to 10; x = 120 makes w -20, and the result is false.
bool CutCropRect(int pw, int ph, int &x, int &y, int &w, int &h) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (static_cast<long long>(y) + h - 1 >= ph) h = ph - y;
  if (static_cast<long long>(x) + w - 1 >= pw) w = pw - x;
  return w > 0 && h > 0;
}

bool SameFileExt(const std::string &fileName, const std::string &ext) {
  const std::string e = ExtractFileExt(fileName);
  if (e.size() != ext.size()) return false;
  // tolower is undefined for negative values other than EOF, so each byte goes through unsigned
  // char first.
  for (std::size_t i = 0; i < e.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(e[i])) !=
        std::tolower(static_cast<unsigned char>(ext[i])))
      return false;
  return true;
}

bool IsJpegFileName(const std::string &fileName) {
  return SameFileExt(fileName, ".JPG") || SameFileExt(fileName, ".JPEG");
}
