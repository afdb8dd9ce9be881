#include "video/SpreadFilter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "video/PixelKernels.h"

namespace {

// The centre rows (or columns) whose square covers row y: [lo, hi].
inline int FirstCentre(int y, int k) { return std::max(k, y - k); }
inline int LastCentre(int y, int k, int h) { return std::min(h - k - 1, y + k); }

// A row of planes of width w in one block.
struct TPlaneRow {
  std::vector<std::uint8_t> bytes;
  pixk::TPlanes p{};
  explicit TPlaneRow(int w) : bytes(static_cast<std::size_t>(w) * 4) {
    std::uint8_t *b = bytes.data();
    const std::size_t n = static_cast<std::size_t>(w);
    p = pixk::TPlanes{b, b + n, b + 2 * n, b + 3 * n};
  }
};

}  // namespace

void SpreadGreyRows(unsigned char *const *rows, int w, int h, int k, bool dilate) {
  if (!rows || k <= 0 || 2 * k >= w || 2 * k >= h) return;
  const std::size_t n = static_cast<std::size_t>(w);
  // Originals of the last k + 1 rows written.
  std::vector<std::uint8_t> ring(n * static_cast<std::size_t>(k + 1));
  std::vector<std::uint8_t> down(n);
  std::vector<const std::uint8_t *> from(static_cast<std::size_t>(2 * k + 1));
  auto saved = [&](int y) { return ring.data() + static_cast<std::size_t>(y % (k + 1)) * n; };
  const int inLo = 2 * k, inHi = w - 2 * k;  // columns whose window is unclipped: [inLo, inHi)
  for (int y = 0; y < h; ++y) {
    std::uint8_t *own = saved(y);
    std::copy_n(rows[y], n, own);
    const int lo = FirstCentre(y, k), hi = LastCentre(y, k, h);
    int c = 0;
    for (int cy = lo; cy <= hi; ++cy) from[static_cast<std::size_t>(c++)] = cy <= y ? saved(cy) : rows[cy];
    pixk::BestOfRows(from.data(), c, down.data(), n, dilate);
    for (int x = 0; x < w; ++x) {
      if (x == inLo && inLo < inHi) {
        pixk::BestAlongRow(down.data(), own, rows[y], static_cast<std::size_t>(inLo), static_cast<std::size_t>(inHi),
                           k, dilate);
        x = inHi - 1;
        continue;
      }
      std::uint8_t m = own[x];
      for (int cx = FirstCentre(x, k); cx <= LastCentre(x, k, w); ++cx) {
        const std::uint8_t v = down[static_cast<std::size_t>(cx)];
        m = dilate ? std::max(m, v) : std::min(m, v);
      }
      rows[y][x] = m;
    }
  }
}

void SpreadColourRows(TRGBPixel *const *rows, int w, int h, int k, bool dilate) {
  if (!rows || k <= 0 || 2 * k >= w || 2 * k >= h) return;
  const std::size_t n = static_cast<std::size_t>(w);
  auto bytes = [](TRGBPixel *p) { return reinterpret_cast<std::uint8_t *>(p); };
  // Planes of the centre rows not yet written (k + 1), and the best centre
  // along each of the last 2k + 1 centre rows.
  std::vector<TPlaneRow> source, along;
  for (int i = 0; i < k + 1; ++i) source.emplace_back(w);
  for (int i = 0; i < 2 * k + 1; ++i) along.emplace_back(w);
  std::vector<pixk::TPlanes> from(static_cast<std::size_t>(2 * k + 2));
  TPlaneRow edge(w);
  const int inLo = 2 * k, inHi = w - 2 * k;
  auto sourceRow = [&](int cy) -> pixk::TPlanes & { return source[static_cast<std::size_t>(cy % (k + 1))].p; };
  auto alongRow = [&](int cy) -> pixk::TPlanes & { return along[static_cast<std::size_t>(cy % (2 * k + 1))].p; };
  int next = k;  // next centre row to go along
  for (int y = 0; y < h; ++y) {
    for (; next <= LastCentre(y, k, h); ++next) {
      const pixk::TPlanes &src = sourceRow(next);
      pixk::BgrToPlanes(bytes(rows[next]), src, n);
      const pixk::TPlanes &o = alongRow(next);
      for (int x = 0; x < w; ++x) {
        if (x == inLo && inLo < inHi) {
          pixk::PickAlongRow(src, o, static_cast<std::size_t>(inLo), static_cast<std::size_t>(inHi), k, dilate);
          x = inHi - 1;
          continue;
        }
        const int a = FirstCentre(x, k), b = LastCentre(x, k, w);
        int win = a;
        for (int cx = a + 1; cx <= b; ++cx)
          if (dilate ? src.y[cx] > src.y[win] : src.y[cx] < src.y[win]) win = cx;
        o.y[x] = src.y[win], o.b[x] = src.b[win], o.g[x] = src.g[win], o.r[x] = src.r[win];
      }
    }
    // The pixel itself first: a centre must beat it, and earlier centres
    // win over later ones as bright.
    if (y >= k && y < h - k) {
      from[0] = sourceRow(y);
    } else {
      pixk::BgrToPlanes(bytes(rows[y]), edge.p, n);
      from[0] = edge.p;
    }
    int c = 1;
    for (int cy = FirstCentre(y, k); cy <= LastCentre(y, k, h); ++cy) from[static_cast<std::size_t>(c++)] = alongRow(cy);
    pixk::PickOfRows(from.data(), c, bytes(rows[y]), n, dilate);
  }
}
