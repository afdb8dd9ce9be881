// TImg: the 8-bit grey picture (0 black .. 255 white) with the grey image
// operations, the .IMG loader and the grey picture stream.
//
// Picture stream (little-endian): int16 width, int16 height, then height
// rows of width bytes, top row first, no padding. A negative width marks the
// 24-bit form of TBmp24, whose rows hold 3 x -width bytes.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "video/BmpImg.h"

class TBmp24;

class TImg : public TGrayPicture {
public:
  TImg() : TGrayPicture(0, 0, 0xFF) {}
  TImg(int width, int height, int fill = -1) : TGrayPicture(width, height, fill) {}
  // The picture an image control shows (empty when it shows none).
  explicit TImg(TDibImage *image);
  TImg(const TImg &) = default;
  TImg &operator=(const TImg &) = default;
  ~TImg() override;

  // ".img" (any case) reads a grey picture stream; other names go to the
  // JPEG and BMP loaders. The picture is emptied first and stays empty
  // unless the load succeeds. 0 for a name without extension and for an
  // .IMG file that cannot be opened (reported on the standard output);
  // EPictureError for a damaged file.
  int LoadFile(const std::string &fileName) override;
  int KeepLargestObject() override;
  void Dilate(int k) override;
  void Erode(int k) override;
  TRGBPixel GetPixelRGB(int x, int y) const override;
  void SetPixelRGB(int x, int y, TRGBPixel color) override;

  void Invert() override;
  void GainOffset(double gain, int offset) override;
  std::unique_ptr<TImgPic> Crop(int x, int y, int w, int h) override;
  // Draws the whole picture at (0, 0); false for a picture without pixels.
  virtual bool Draw(TCanvas &canvas);
  int MatchColorTo(TRGBPixel color, TImgPic *out) override;
  int BinarizeTo(int level, TImgPic *out, int border) override;
  virtual bool MatchColorToImg(TRGBPixel color, TImg *out);
  virtual bool MatchColorToBmp24(TRGBPixel color, TBmp24 *out);
  virtual bool BinarizeToImg(int level, TImg *out, int border);
  virtual bool BinarizeToBmp24(int level, TBmp24 *out, int border);

  // In place: v < level gives 0, others 255.
  void Binarize(int level);
  // Per pixel (a + b) / 2; an empty picture when the sizes differ.
  static TImg Average(const TImg &a, const TImg &b);
  // The 24-bit picture with each grey value in all three channels.
  TBmp24 ToBmp24() const;

  unsigned char *PixelAddress(int x, int y) { return Rows()[y] + x; }
  void GetRow(int y, unsigned char *buffer) const;
  void PutRow(int y, const unsigned char *buffer);
  // A header for width, positive height (bottom row first in memory) and 8
  // bits, with the palette of the file (768 bytes) or the grey one.
  void SetHeader(const char *paletteFile);

  // The stream of the picture; a picture wider or higher than 32767 sets
  // the stream's badbit and writes nothing.
  static std::ostream &WriteStream(std::ostream &out, const TImg &img);
  // Reads a grey stream (first row on top). A stream that is damaged, short
  // or of the 24-bit form sets the failbit and leaves the picture as it was.
  static std::istream &ReadStream(std::istream &in, TImg &img);

protected:
  int DoFromBitmap(TDibBitmap *bitmap) override;
  int DoFromCanvas(TCanvas *canvas) override;
};

std::ostream &operator<<(std::ostream &out, const TImg &img);
std::istream &operator>>(std::istream &in, TImg &img);

// Helpers of the stream readers: the int16 width and height (false when the
// stream ends first), and n bytes of rows, refused (false) without reading
// when the stream is known to hold fewer.
bool ReadPictureStreamHeader(std::istream &in, int &width, int &height);
bool ReadPictureStreamRows(std::istream &in, std::uint64_t n, std::vector<std::uint8_t> &dst);
