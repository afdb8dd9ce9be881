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
  std::vector<std::uint8_t> down(n), along(n);
  std::vector<const std::uint8_t *> from(static_cast<std::size_t>(2 * k + 1));
  auto saved = [&](int y) { return ring.data() + static_cast<std::size_t>(y % (k + 1)) * n; };
  const int inLo = 2 * k, inHi = w - 2 * k;  // columns whose window is unclipped: [inLo, inHi)
  for (int y = 0; y < h; ++y) {
    std::copy_n(rows[y], n, saved(y));
    const int lo = FirstCentre(y, k), hi = LastCentre(y, k, h);
    int c = 0;
    for (int cy = lo; cy <= hi; ++cy) from[static_cast<std::size_t>(c++)] = cy <= y ? saved(cy) : rows[cy];
    pixk::BestOfRows(from.data(), c, down.data(), n, dilate);
    for (int x = 0; x < w; ++x) {
      if (x == inLo && inLo < inHi) {
        pixk::BestAlongRow(down.data(), along.data(), static_cast<std::size_t>(inLo),
                           static_cast<std::size_t>(inHi), k, dilate);
        x = inHi - 1;
        continue;
      }
      const int a = FirstCentre(x, k), b = LastCentre(x, k, w);
      std::uint8_t m = down[static_cast<std::size_t>(a)];
      for (int cx = a + 1; cx <= b; ++cx) {
        const std::uint8_t v = down[static_cast<std::size_t>(cx)];
        m = dilate ? std::max(m, v) : std::min(m, v);
      }
      along[static_cast<std::size_t>(x)] = m;
    }
    const std::uint8_t *pair[2] = {saved(y), along.data()};
    pixk::BestOfRows(pair, 2, rows[y], n, dilate);
  }
}

void SpreadColourRows(TRGBPixel *const *rows, int w, int h, int k, bool dilate) {
  if (!rows || k <= 0 || 2 * k >= w || 2 * k >= h) return;
  const std::size_t n = static_cast<std::size_t>(w);
  auto bytes = [](TRGBPixel *p) { return reinterpret_cast<std::uint8_t *>(p); };
  // Best centre along each centre row, for the last 2k + 1 centre rows.
  std::vector<TPlaneRow> along;
  for (int i = 0; i < 2 * k + 1; ++i) along.emplace_back(w);
  std::vector<pixk::TPlanes> from(static_cast<std::size_t>(2 * k + 1));
  TPlaneRow src(w), own(w), down(w);
  const int inLo = 2 * k, inHi = w - 2 * k;
  auto alongRow = [&](int cy) -> pixk::TPlanes & {
    return along[static_cast<std::size_t>(cy % (2 * k + 1))].p;
  };
  int next = k;  // next centre row to go along
  for (int y = 0; y < h; ++y) {
    for (; next <= LastCentre(y, k, h); ++next) {
      pixk::BgrToPlanes(bytes(rows[next]), src.p, n);
      const pixk::TPlanes &o = alongRow(next);
      for (int x = 0; x < w; ++x) {
        if (x == inLo && inLo < inHi) {
          pixk::PickAlongRow(src.p, o, static_cast<std::size_t>(inLo), static_cast<std::size_t>(inHi), k, dilate);
          x = inHi - 1;
          continue;
        }
        const int a = FirstCentre(x, k), b = LastCentre(x, k, w);
        int win = a;
        for (int cx = a + 1; cx <= b; ++cx)
          if (dilate ? src.p.y[cx] > src.p.y[win] : src.p.y[cx] < src.p.y[win]) win = cx;
        o.y[x] = src.p.y[win], o.b[x] = src.p.b[win], o.g[x] = src.p.g[win], o.r[x] = src.p.r[win];
      }
    }
    const int lo = FirstCentre(y, k), hi = LastCentre(y, k, h);
    int c = 0;
    for (int cy = lo; cy <= hi; ++cy) from[static_cast<std::size_t>(c++)] = alongRow(cy);
    pixk::PickOfRows(from.data(), c, down.p, n, dilate);
    pixk::BgrToPlanes(bytes(rows[y]), own.p, n);
    const pixk::TPlanes pair[2] = {own.p, down.p};
    pixk::PickOfRows(pair, 2, own.p, n, dilate);
    pixk::PlanesToBgr(own.p, bytes(rows[y]), n);
  }
}
