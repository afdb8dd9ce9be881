// TBmp24: the 24-bit colour picture. Its thresholds and spread filters work
// on a pixel's brightness (red + green + blue) / 3 and move whole colours.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "video/BmpImg.h"

class TImg;

class TBmp24 : public TColorPicture {
public:
  TBmp24() : TColorPicture(0, 0, 0xFF) {}
  TBmp24(int width, int height, int fill = -1) : TColorPicture(width, height, fill) {}
  TBmp24(const TBmp24 &) = default;
  TBmp24 &operator=(const TBmp24 &) = default;
  ~TBmp24() override;

  int KeepLargestObject() override;
  void Dilate(int k) override;
  void Erode(int k) override;
  TRGBPixel GetPixelRGB(int x, int y) const override;
  void SetPixelRGB(int x, int y, TRGBPixel color) override;

  void Invert() override;
  std::unique_ptr<TImgPic> Crop(int x, int y, int w, int h) override;
  int MatchColorTo(TRGBPixel color, TImgPic *out) override;
  // The border is not used: always 0.
  int BinarizeTo(int level, TImgPic *out, int border) override;
  virtual bool MatchColorToImg(TRGBPixel color, TImg *out);
  virtual bool MatchColorToBmp24(TRGBPixel color, TBmp24 *out);
  virtual bool BinarizeToImg(int level, TImg *out, int border);
  virtual bool BinarizeToBmp24(int level, TBmp24 *out, int border);
  // One factor per pixel for all three channels, limited so that no channel
  // passes 255; a gain of 0 or below scales down from 255 - offset.
  void GainOffset(double gain, int offset) override;
  // A new picture of this one resized to w x h (this one is not changed).
  virtual TBmp24 StretchCopy(int w, int h) const;

  // The grey picture of the brightness.
  TImg ToImg() const;
  // Becomes the grey picture's size with each value in all three channels.
  TBmp24 &FromImg(const TImg &grey);
  // A copy in which every pixel that is black in the mask is black; pixels
  // beyond a smaller mask are kept.
  TBmp24 ApplyMask(const TBmp24 &mask) const;
  // a.ApplyMask(mask).
  static TBmp24 KeepColor(const TBmp24 &a, const TBmp24 &mask);

  // The 24-bit stream (negative width); a picture wider or higher than
  // 32767 sets the badbit and writes nothing.
  static std::ostream &WriteStream(std::ostream &out, const TBmp24 &pic);
  // Reads either form, first row on top. A damaged or short stream sets the
  // failbit and leaves the picture as it was.
  static std::istream &ReadStream(std::istream &in, TBmp24 &pic);
};

std::ostream &operator<<(std::ostream &out, const TBmp24 &pic);
std::istream &operator>>(std::istream &in, TBmp24 &pic);
