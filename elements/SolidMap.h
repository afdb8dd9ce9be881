// TSolidMap: the pick map of a view, one element pointer per pixel. The view
// clears it and lets every element mark the pixels it covers; a click reads
// the cell under the mouse or the nearest marked cell around it.
#pragma once

#include "elements/Solid.h"
#include "foundation/G3DMat.h"
#include "foundation/Matrix.h"

// The pixel of a world point: the point times the view's combined matrix, x
// and y truncated toward zero. Coordinates beyond +-1e9 (or not numbers) are
// clamped first, so a far point lands far outside every map.
void ProjectToPixel(const TG3DMat &view, float x, float y, float z, mTPoint &pixel);

class TSolidMap {
public:
  // Rows first; the view is not owned.
  TSolidMap(int height, int width, const TG3DMat *view);
  ~TSolidMap();
  TSolidMap(const TSolidMap &) = delete;
  TSolidMap &operator=(const TSolidMap &) = delete;

  void Clear();
  // Pixels outside the map are ignored.
  void SetAt(const mTPoint &pixel, TSolid *solid);
  // The pixel and its four diagonal neighbours.
  void MarkCross(const mTPoint &pixel, TSolid *solid);
  void MarkPoint(float x, float y, float z, TSolid *solid);
  void MarkPoint2(float x, float y, float z, TSolid *solid);
  // Every cell with px - h <= x < px + h and py - h <= y < py + h.
  void MarkSquare(const TPoint3D &point, int h, TSolid *solid);
  // The element at the pixel, else the nearest one within kPickReach pixels
  // (rows before columns, below before above, right before left); null
  // outside the map or when nothing is there.
  static constexpr int kPickReach = 3;
  TSolid *Find(const mTPoint &pixel) const;
  TSolid *At(int x, int y) const;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  const TG3DMat *GetView() const { return view_; }

private:
  bool Inside(long long x, long long y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  TMapTab<TSolid *> cells_;
  const TG3DMat *view_;
  int width_ = 0;
  int height_ = 0;
};
