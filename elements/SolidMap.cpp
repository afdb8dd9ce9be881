#include "elements/SolidMap.h"

#include <cmath>

#include "foundation/Transform.h"

namespace {

int ClampToPixel(float v) {
  constexpr float kLimit = 1e9f;
  if (std::isnan(v)) return -static_cast<int>(kLimit);
  if (v > kLimit) v = kLimit;
  if (v < -kLimit) v = -kLimit;
  return static_cast<int>(v);  // truncation toward zero
}

}  // namespace

void ProjectToPixel(const TG3DMat &view, float x, float y, float z, mTPoint &pixel) {
  const TPoint3D p = TransformPoint(TPoint3D(x, y, z), view.GetMatrix());
  pixel.x = ClampToPixel(p.x);
  pixel.y = ClampToPixel(p.y);
}

TSolidMap::TSolidMap(int height, int width, const TG3DMat *view)
    : cells_(height, width), view_(view) {
  if (!cells_.IsEmpty()) {
    height_ = cells_.GetRows();
    width_ = cells_.GetCols();
    for (int r = 0; r < height_; ++r)
      if (!cells_[r]) {  // a row that could not be had: no map at all
        cells_.FreeMap();
        height_ = width_ = 0;
        break;
      }
  }
  Clear();
}

TSolidMap::~TSolidMap() = default;

void TSolidMap::Clear() {
  for (int r = 0; r < height_; ++r)
    for (int c = 0; c < width_; ++c) cells_[r][c] = nullptr;
}

void TSolidMap::SetAt(const mTPoint &pixel, TSolid *solid) {
  if (Inside(pixel.x, pixel.y)) cells_[pixel.y][pixel.x] = solid;
}

void TSolidMap::MarkCross(const mTPoint &pixel, TSolid *solid) {
  const long long x = pixel.x, y = pixel.y;
  const long long at[5][2] = {{x, y}, {x + 1, y + 1}, {x - 1, y + 1}, {x - 1, y - 1}, {x + 1, y - 1}};
  for (const auto &p : at)
    if (Inside(p[0], p[1])) cells_[p[1]][p[0]] = solid;
}

void TSolidMap::MarkPoint(float x, float y, float z, TSolid *solid) {
  if (!view_) return;
  mTPoint pixel;
  ProjectToPixel(*view_, x, y, z, pixel);
  MarkCross(pixel, solid);
}

void TSolidMap::MarkPoint2(float x, float y, float z, TSolid *solid) { MarkPoint(x, y, z, solid); }

void TSolidMap::MarkSquare(const TPoint3D &point, int h, TSolid *solid) {
  if (!view_ || h <= 0) return;
  mTPoint pixel;
  ProjectToPixel(*view_, point.x, point.y, point.z, pixel);
  // Only the part of the square that lies in the map is walked.
  long long x0 = static_cast<long long>(pixel.x) - h, x1 = static_cast<long long>(pixel.x) + h;
  long long y0 = static_cast<long long>(pixel.y) - h, y1 = static_cast<long long>(pixel.y) + h;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > width_) x1 = width_;
  if (y1 > height_) y1 = height_;
  for (long long y = y0; y < y1; ++y)
    for (long long x = x0; x < x1; ++x) cells_[y][x] = solid;
}

TSolid *TSolidMap::At(int x, int y) const { return Inside(x, y) ? cells_[y][x] : nullptr; }

TSolid *TSolidMap::Find(const mTPoint &pixel) const {
  const long long x = pixel.x, y = pixel.y;
  if (!Inside(x, y)) return nullptr;
  if (TSolid *s = cells_[y][x]) return s;
  // The nearest marked cell within three pixels: nearest rows first (below
  // before above), within a row nearest columns first (right before left).
  // Cells beside the map are skipped, so an edge row or column searches as
  // far into the map as any other.
  auto at = [&](long long cx, long long cy) -> TSolid * { return Inside(cx, cy) ? cells_[cy][cx] : nullptr; };
  auto scanRow = [&](long long row) -> TSolid * {
    for (long long dx = 0; dx <= kPickReach; ++dx) {
      if (TSolid *s = at(x + dx, row)) return s;
      if (dx == 0) continue;
      if (TSolid *s = at(x - dx, row)) return s;
    }
    return nullptr;
  };
  for (long long dy = 0; dy <= kPickReach; ++dy) {
    if (TSolid *s = scanRow(y + dy)) return s;
    if (dy == 0) continue;
    if (TSolid *s = scanRow(y - dy)) return s;
  }
  return nullptr;
}
