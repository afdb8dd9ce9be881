/*
 * Converts between Qt images, DIBs and the program's pictures, with a DIB as the middle step in
 * both directions. A picture's DIB can be wider than the picture itself, so the conversions out of
 * a picture cut the rows to its own width.
 */
#include "video/gui/ImageQt.h"

#include <cstring>

#include "platform/qt/QtCanvas.h"

QImage toQImage(const TDib &dib) {
  std::vector<std::uint8_t> scratch;
  std::array<TColor, 256> colors{};
  // scratch and colors are declared outside the view because it may point into them until ToQImage
  // is done.
  const TBitmapView view = dib.View(scratch, colors);
  return view.bits ? ToQImage(view) : QImage();
}

QImage toQImage(TImgPic &picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  TDibHandle dib = picture.CreateDIBSection(1);
  if (!dib || w <= 0 || h <= 0) return QImage();
  const QImage img = toQImage(*dib);
  return img.width() == w ? img : img.copy(0, 0, w, h);
}

TDibHandle dibFromQImage(const QImage &image) {
  if (image.isNull()) return nullptr;
  const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
  // The negative height makes the DIB top-down, so Row(y) and scan line y are the same row.
  auto dib = std::make_unique<TDib>(bgr.width(), -bgr.height(), 24);
  for (int y = 0; y < bgr.height(); ++y)
    std::memcpy(dib->Row(y), bgr.constScanLine(y), static_cast<std::size_t>(bgr.width()) * 3);
  return dib;
}

int fromQImage(TImgPic &picture, const QImage &image) {
  TDibBitmap bitmap;
  bitmap.SetHandle(dibFromQImage(image));
  return bitmap.Handle() ? picture.FromBitmap(&bitmap) : 0;
}

TRgbPixels toRgbPixels(TImgPic &picture) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  TDibHandle dib = picture.CreateDIBSection(1);
  if (!dib || w <= 0 || h <= 0) return TRgbPixels();
  TRgbPixels all = RgbPixelsOfDib(*dib);
  // For a picture 5 wide in a DIB 8 wide, 15 bytes of each row are copied below, each side
  // stepping by its own stride.
  if (all.width == w) return all;
  TRgbPixels cut;
  cut.Resize(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(cut.bits.data() + static_cast<std::size_t>(y) * cut.stride,
                all.bits.data() + static_cast<std::size_t>(y) * all.stride, static_cast<std::size_t>(w) * 3);
  return cut;
}

int fromRgbPixels(TImgPic &picture, const TRgbPixels &pixels) {
  TDibBitmap bitmap;
  bitmap.SetHandle(DibFromRgbPixels(pixels));
  return bitmap.Handle() ? picture.FromBitmap(&bitmap) : 0;
}
