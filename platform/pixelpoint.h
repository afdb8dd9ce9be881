// A point in pixels (integer device coordinates), as the canvas draws them.
#pragma once

struct mTPoint {
  int x = 0, y = 0;
  mTPoint() = default;
  mTPoint(int x_, int y_) : x(x_), y(y_) {}
};
inline mTPoint operator+(const mTPoint &a, const mTPoint &b) { return mTPoint(a.x + b.x, a.y + b.y); }
inline mTPoint operator-(const mTPoint &a, const mTPoint &b) { return mTPoint(a.x - b.x, a.y - b.y); }
inline bool operator==(const mTPoint &a, const mTPoint &b) { return a.x == b.x && a.y == b.y; }
