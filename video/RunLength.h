// Run lengths and image objects: a binary picture (a grey picture's non-zero
// pixels, an RGB picture's pixels of brightness 1 or more) taken apart into
// horizontal runs of set pixels, and the runs grouped into 4-connected
// objects, each with its own mask and area.
#pragma once

#include <memory>

#include "foundation/MapArr.h"
#include "platform/canvas.h"
#include "video/RGBPixel.h"

class TImg;
class TBmp24;
class TImgPic;
class TDibImage;

// One run of set pixels on row y, from column x0 to column x1 (x0 <= x1).
struct TRunLength {
  std::int32_t x0 = 0;
  std::int32_t y = 0;
  std::int32_t x1 = 0;

  TRunLength() = default;
  TRunLength(int y_, int xa, int xb) : x0(xa < xb ? xa : xb), y(y_), x1(xa < xb ? xb : xa) {}
  int GetLength() const { return x1 - x0 + 1; }
  // On adjacent (or the same) rows and sharing at least one column.
  static bool IsConnected(const TRunLength &a, const TRunLength &b);
};

// An integer rectangle, right and bottom included.
struct TRunRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A list of runs that owns them.
class PTRunLengths : public TMapArr<TRunLength *> {
public:
  PTRunLengths();  // empty (capacity 1024, growing by 1024)
  // Every run of the picture, row by row from the top, left to right.
  explicit PTRunLengths(const TImg &img);
  explicit PTRunLengths(const TBmp24 &pic);
  PTRunLengths(const PTRunLengths &) = delete;
  PTRunLengths &operator=(const PTRunLengths &) = delete;
  ~PTRunLengths() override;

  // Index of the first run connected to run, -1 when none.
  int FindConnected(const TRunLength &run) const;
  TRunRect GetBoundRect() const;
  int GetArea() const;
  // False for an empty list.
  bool GetFirst(TRunLength &first) const;
  // Moves every run connected to seed, directly or through other runs, from
  // this list into group; returns the group's count.
  int CollectConnected(const TRunLength &seed, PTRunLengths &group);
  // Deletes every run and empties the list.
  void DeleteAll();
};

// One connected object: its bounding box's corner in the source picture, a
// mask of the box's size (255 at the object's pixels, 0 elsewhere) and its
// area, counted once when first asked for.
class TImgObject {
public:
  explicit TImgObject(const PTRunLengths &group);
  TImgObject(TRunLength *const *runs, int count);
  TImgObject(const TImgObject &) = delete;
  TImgObject &operator=(const TImgObject &) = delete;
  virtual ~TImgObject();

  int GetArea() const;
  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  const TImg *GetMask() const;
  // Paints the object's pixels into the picture it came from.
  void PaintGray(TImg *img, int value) const;
  void PaintRGB(TBmp24 *pic, TRGBPixel color) const;
  void FreeMask();

private:
  int left_ = 0;
  int top_ = 0;
  std::unique_ptr<TImgPic> mask_;
  mutable int area_ = -1;
};

// The objects of a picture whose area lies in [minArea, maxArea], in the
// order of their first run (topmost first, then leftmost). Owns them.
class PTImgObjects : public TMapArr<TImgObject *> {
public:
  PTImgObjects(const TImg &img, int minArea, int maxArea);
  PTImgObjects(const TBmp24 &pic, int minArea, int maxArea);
  PTImgObjects(const PTImgObjects &) = delete;
  PTImgObjects &operator=(const PTImgObjects &) = delete;
  ~PTImgObjects() override;

  // Largest area first (the order of equal areas is not defined).
  void SortByArea();

private:
  void Build(PTRunLengths &runs, int minArea, int maxArea);
};

// A cross of half-size 5 pixels at (x, y) with the canvas's current pen.
void DrawCrossMark(TCanvas *canvas, int x, int y);
void DrawCrossMark(TDibImage *image, int x, int y);
