// The spread filters (dilate, erode) of the pictures: every centre at least
// k from each edge spreads its value over the (2k+1) x (2k+1) square around
// it where it is better than what lies there; of several equally good
// centres the first in scan order (top to bottom, left to right) wins, and a
// pixel keeps its own value against centres that are only as good.
//
// Computed in two passes (best centre along each row, then down each
// column), which gives exactly the pixel-by-pixel result.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// key holds w x h values (row by row); better(a, b) is true when a strictly
// beats b. The result holds, for every pixel, the index of the centre whose
// value it takes, or -1 when it keeps its own.
template <class Better>
std::vector<int> SpreadWinners(int w, int h, int k, const std::vector<int> &key, Better better) {
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<int> win(n, -1);
  if (k <= 0 || 2 * k >= w || 2 * k >= h) return win;
  std::vector<int> along(n, -1);
  for (int cy = k; cy < h - k; ++cy) {
    const int row = cy * w;
    for (int x = 0; x < w; ++x) {
      const int lo = std::max(k, x - k), hi = std::min(w - k - 1, x + k);
      int best = lo;
      for (int cx = lo + 1; cx <= hi; ++cx)
        if (better(key[static_cast<std::size_t>(row + cx)], key[static_cast<std::size_t>(row + best)]))
          best = cx;
      along[static_cast<std::size_t>(row + x)] = row + best;
    }
  }
  for (int y = 0; y < h; ++y) {
    const int lo = std::max(k, y - k), hi = std::min(h - k - 1, y + k);
    if (lo > hi) continue;
    for (int x = 0; x < w; ++x) {
      int best = along[static_cast<std::size_t>(lo * w + x)];
      for (int cy = lo + 1; cy <= hi; ++cy) {
        const int c = along[static_cast<std::size_t>(cy * w + x)];
        if (better(key[static_cast<std::size_t>(c)], key[static_cast<std::size_t>(best)])) best = c;
      }
      const std::size_t self = static_cast<std::size_t>(y * w + x);
      if (better(key[static_cast<std::size_t>(best)], key[self])) win[self] = best;
    }
  }
  return win;
}
