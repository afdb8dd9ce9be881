// The spread filters (dilate, erode) of the pictures: every centre at least
// k from each edge spreads its value over the (2k+1) x (2k+1) square around
// it where it is better than what lies there; of several equally good
// centres the first in scan order (top to bottom, left to right) wins, and a
// pixel keeps its own value against centres that are only as good.
//
// Computed in two passes (best centre along each row, then down each
// column), which gives exactly the pixel-by-pixel result when the keys are
// ordered so that the winning centre has the best key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// key holds w x h keys (row by row). Returns for every pixel the best key of
// the centres whose square covers it (by pick(a, b), the better of two), or
// none where no centre does. Nothing is covered when 2k >= w or 2k >= h.
template <class K, class Pick>
std::vector<K> SpreadBest(int w, int h, int k, const std::vector<K> &key, Pick pick, K none) {
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<K> out(n, none);
  if (k <= 0 || 2 * k >= w || 2 * k >= h) return out;
  std::vector<K> along(n, none);
  for (int cy = k; cy < h - k; ++cy) {
    const K *row = key.data() + static_cast<std::size_t>(cy) * w;
    K *dst = along.data() + static_cast<std::size_t>(cy) * w;
    for (int x = 0; x < w; ++x) {
      const int lo = std::max(k, x - k), hi = std::min(w - k - 1, x + k);
      K best = row[lo];
      for (int cx = lo + 1; cx <= hi; ++cx) best = pick(best, row[cx]);
      dst[x] = best;
    }
  }
  for (int y = 0; y < h; ++y) {
    const int lo = std::max(k, y - k), hi = std::min(h - k - 1, y + k);
    if (lo > hi) continue;
    K *dst = out.data() + static_cast<std::size_t>(y) * w;
    std::copy_n(along.data() + static_cast<std::size_t>(lo) * w, w, dst);
    for (int cy = lo + 1; cy <= hi; ++cy) {
      const K *src = along.data() + static_cast<std::size_t>(cy) * w;
      for (int x = 0; x < w; ++x) dst[x] = pick(dst[x], src[x]);
    }
  }
  return out;
}
