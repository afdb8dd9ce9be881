// TImgPic: the picture interface. The rest of the system shows, converts,
// loads, saves and processes a picture through it without knowing whether it
// is grey (TImg) or colour (TBmp24). Pixels are (x, y): column from the
// left, row from the top.
//
// Files: LoadFile and SaveFile choose JPEG for ".jpg" and ".jpeg" (any case)
// and BMP for every other name. A file that cannot be opened, read or decoded
// throws EPictureError and leaves the picture as it was (a TImg is emptied
// before it loads); a file that cannot be written throws EPictureError too.
#pragma once

#include <memory>
#include <string>

#include "platform/canvas.h"
#include "video/Dib.h"
#include "video/RGBPixel.h"

class TImgPic {
public:
  virtual ~TImgPic();

  virtual bool IsBottomUp() const;
  // A DIB section of the picture (null for an empty picture); the caller
  // owns it. The flag only chose the device of the section once; it is kept
  // for the callers.
  virtual TDibHandle CreateDIBSection(int screen);

  // Showing: the picture into an image control (which then repaints), into
  // a picture or a bitmap. An empty picture leaves the target unchanged.
  virtual void ToImage(TDibImage *image, int screen = 0);
  virtual void ToPicture(TDibPicture *picture, int screen = 0);
  virtual void ToBitmap(TDibBitmap *bitmap, int screen = 0);
  // Draws the picture on the canvas with its top-left corner at (x, y).
  virtual void DrawTo(TCanvas *canvas, int x, int y);

  // Filling: 1 on success, 0 when there was nothing to take.
  virtual int FromHandle(const TDib *dib);
  virtual int FromImage(TDibImage *image);
  virtual int FromPicture(TDibPicture *picture);
  virtual int FromBitmap(TDibBitmap *bitmap);
  virtual int FromCanvas(TCanvas *canvas);

  virtual int LoadFile(const std::string &fileName);
  // 0 for an empty name (nothing written), else 1.
  virtual int SaveFile(const std::string &fileName);

  // A new picture of the rectangle (owned by the caller), or null.
  virtual std::unique_ptr<TImgPic> Crop(int x, int y, int w, int h);
  virtual int MatchColorTo(TRGBPixel color, TImgPic *out);
  virtual int BinarizeTo(int level, TImgPic *out, int border);
  virtual void Threshold(int level, TRGBPixel low, TRGBPixel high);
  virtual int GetEdgePoints(TRGBPoints &points, int threshold) const;
  virtual int KeepLargestObject();
  virtual void Dilate(int k);
  virtual void Erode(int k);
  virtual void FlipVertical();
  virtual void FlipHorizontal();
  virtual void Invert();
  virtual void RotateRight();
  virtual void RotateLeft();
  virtual void GainOffset(double gain, int offset);
  virtual TRGBPixel GetPixelRGB(int x, int y) const;
  virtual void SetPixelRGB(int x, int y, TRGBPixel color);
  virtual void DrawLine(int x1, int y1, int x2, int y2, TRGBPixel color);
  // The pixels of the line walk of DrawLine that lie in the picture.
  virtual TRGBPoints GetLinePoints(int x1, int y1, int x2, int y2) const;
  // Writes the points back; points outside the picture are skipped.
  virtual void SetPoints(const TRGBPoints &points);
  // Copies the rectangle sr of src onto the rectangle dr of this picture,
  // stretched to fit; the picture comes back through a bitmap.
  virtual void CopyRect(const TRect &dr, TImgPic *src, const TRect &sr);
  // Resizes in place (the width comes back rounded up to a multiple of 4).
  virtual void Stretch(int width, int height);
  // Resizes to fit inside width x height, keeping the proportions.
  virtual void StretchKeepAspect(int width, int height);
  virtual int CountNonZero() const;
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual void SetWidth(int width);
  virtual void SetHeight(int height);

protected:
  virtual void DoToBitmap(TDibBitmap *bitmap, int screen);
  virtual void DoDraw(TCanvas *canvas, int x, int y);
  virtual int DoFromHandle(const TDib *dib);
  virtual int DoFromBitmap(TDibBitmap *bitmap);
  virtual int DoFromCanvas(TCanvas *canvas);
};

// A 24-bit DIB section of width x height (negative: top row first), zeroed;
// bits receives the address of its pixels when given.
TDibHandle CreateDIBSection24(int width, int height, std::uint8_t **bits = nullptr);
// The bitmap takes the section; 0 when either is missing.
int AssignBitmapHandle(TDibHandle dib, TDibBitmap *bitmap);
// Draws the section on the canvas at (x, y), then lets it go; 0 when either
// is missing.
int DrawBitmapHandle(TDibHandle dib, TCanvas *canvas, int x, int y);
// True when the file name's extension (with its dot) is ext, in any case.
bool SameFileExt(const std::string &fileName, const std::string &ext);
// True for ".jpg" and ".jpeg".
bool IsJpegFileName(const std::string &fileName);
// The crop rectangle within a picture of pw x ph: a negative corner moves to
// 0 (the size kept), then the rectangle is cut at the far edges. False when
// nothing is left.
bool CutCropRect(int pw, int ph, int &x, int &y, int &w, int &h);
