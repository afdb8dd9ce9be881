// The separable in-place spread filters against the former whole-picture
// version, kept here as the reference, on random pictures of odd sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "video/Bmp24.h"
#include "video/Img.h"

namespace {

// ---- reference: best key of the centres covering each pixel, two passes
template <class K, class Pick>
std::vector<K> RefSpreadBest(int w, int h, int k, const std::vector<K> &key, Pick pick, K none) {
  // Centres are the pixels at least k away from each border. The first pass finds the best centre
  // within k columns along each row, the second combines those row results within k rows. Picking
  // a maximum or minimum in two steps gives the same result as searching the whole square.
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<K> out(n, none);
  if (k <= 0 || 2 * k >= w || 2 * k >= h) return out;
  std::vector<K> along(n, none);
  for (int cy = k; cy < h - k; ++cy) {
    const K *row = key.data() + static_cast<std::size_t>(cy) * w;
    K *dst = along.data() + static_cast<std::size_t>(cy) * w;
    for (int x = 0; x < w; ++x) {
      // Since 2 k < w, lo never exceeds hi and row[lo] is a valid centre. With w = 5 and k = 1, x
      // = 0 sees only centre 1, while x = 2 sees centres 1 to 3.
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
    // The first row is copied, not combined with none, so none can't win a minimum.
    std::copy_n(along.data() + static_cast<std::size_t>(lo) * w, w, dst);
    for (int cy = lo + 1; cy <= hi; ++cy) {
      const K *src = along.data() + static_cast<std::size_t>(cy) * w;
      for (int x = 0; x < w; ++x) dst[x] = pick(dst[x], src[x]);
    }
  }
  return out;
}

void RefGrey(TImg &img, int k, bool dilate) {
  const int w = img.GetWidth(), h = img.GetHeight();
  if (img.IsEmpty() || k <= 0 || 2 * k >= w || 2 * k >= h) return;
  auto pick = [dilate](unsigned char a, unsigned char b) { return dilate ? std::max(a, b) : std::min(a, b); };
  // The keys are a copy of the picture, so the writes at the end don't feed back into the search.
  std::vector<unsigned char> key;
  for (int y = 0; y < h; ++y) key.insert(key.end(), img.Rows()[y], img.Rows()[y] + w);
  // The neutral value for each direction: 0 can't win a maximum and 255 can't win a minimum.
  const unsigned char none = dilate ? 0 : 255;
  const std::vector<unsigned char> best = RefSpreadBest(w, h, k, key, pick, none);
  // A pixel also competes with its own value, because border pixels are not centres. In a 3 x 3
  // picture with k = 1 the only centre is (1, 1), and each pixel becomes the better of itself and
  // that one.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Rows()[y][x] = pick(img.Rows()[y][x], best[static_cast<std::size_t>(y) * w + x]);
}

void RefColour(TBmp24 &pic, int k, bool dilate) {
  const int w = pic.GetWidth(), h = pic.GetHeight();
  if (pic.IsEmpty() || k <= 0 || 2 * k >= w || 2 * k >= h) return;
  std::vector<long long> key;
  std::vector<TRGBPixel> colour;
  TRGBPixel *const *rows = pic.Rows();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const long long i = static_cast<long long>(y) * w + x;
      colour.push_back(rows[y][x]);
      // Brightness sits above bit 32 and decides first; the position below it breaks ties in
      // favour of the earliest pixel. For dilation the position is subtracted, since the maximum
      // wins: equal pixels at 3 and 7 give low parts 0xFFFFFFFC and 0xFFFFFFF8, and pixel 3 is
      // taken.
      key.push_back((static_cast<long long>(RGBBrightness(rows[y][x])) << 32) | (dilate ? 0xFFFFFFFFLL - i : i));
    }
  // Real keys are never negative, so -1 can mark a pixel that no centre covers.
  const std::vector<long long> best =
      dilate ? RefSpreadBest(w, h, k, key, [](long long a, long long b) { return std::max(a, b); }, -1LL)
             : RefSpreadBest(w, h, k, key, [](long long a, long long b) { return std::min(a, b); }, -1LL);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const long long c = best[static_cast<std::size_t>(y) * w + x];
      if (c < 0) continue;
      const long long low = c & 0xFFFFFFFFLL;
      const TRGBPixel &win = colour[static_cast<std::size_t>(dilate ? 0xFFFFFFFFLL - low : low)];
      // The comparison is strict, so a pixel as bright as the winner keeps its own colour.
      if (dilate ? RGBBrightness(win) > RGBBrightness(rows[y][x]) : RGBBrightness(win) < RGBBrightness(rows[y][x]))
        rows[y][x] = win;
    }
}

// ---- cases: odd sizes (narrow, wider than a vector, tall), radii 1..4
struct TCase {
  int w, h, k;
};
// 7 x 5 with radius 3, 4 x 4 with 2 and 1 x 9 with 1 are too small to have a centre, and both
// versions must leave them unchanged. 3 x 3 with radius 1 has exactly one.
const TCase kCases[] = {{3, 3, 1}, {5, 7, 2}, {7, 5, 3}, {31, 9, 1}, {33, 17, 2}, {67, 13, 1},
                        {101, 37, 3}, {129, 65, 4}, {9, 131, 2}, {257, 5, 1}, {4, 4, 2}, {1, 9, 1}};

// levels == 256: any value; smaller: few distinct values, so ties are many.
TImg RandomGrey(int w, int h, std::mt19937 &rng, int levels) {
  TImg img(w, h, 0);
  // With 3 levels the values are 0, 127 and 255; with 256 each draw is kept as it is. The lower
  // bound of 1 on the divisor keeps a single level from dividing by zero.
  std::uniform_int_distribution<int> v(0, levels - 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Rows()[y][x] = static_cast<unsigned char>(v(rng) * 255 / std::max(1, levels - 1));
  return img;
}

// Colours of few brightness levels but many hues, so equally bright centres
// of different colours compete and the tie rule shows.
TBmp24 RandomColour(int w, int h, std::mt19937 &rng) {
  TBmp24 pic(w, h, 0);
  std::uniform_int_distribution<int> sum(0, 4), part(0, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int s = sum(rng) * 150;  // 0 .. 600
      // Blue takes a random share of the sum, green as much of the rest as fits, and red what
      // remains. A sum of 600 falls short when blue is below 90: with blue 0 the other two reach
      // only 510.
      int b = std::min(255, part(rng) % (s + 1));
      int g = std::min(255, s - b);
      int r = std::min(255, s - b - g);
      // Swapping two channels changes the hue but not the brightness, so ties remain ties.
      if (rng() % 3 == 0) std::swap(b, r);
      pic.Rows()[y][x] = TRGBPixel(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
    }
  return pic;
}

}  // namespace

TEST(SpreadEquivalence, GreyMatchesReference) {
  std::mt19937 rng(3);
  for (const TCase &c : kCases)
    for (int levels : {256, 3})
      for (bool dilate : {true, false}) {
        // b is copied from a before either filter runs, so both versions start from the same
        // picture.
        TImg a = RandomGrey(c.w, c.h, rng, levels), b = a;
        RefGrey(a, c.k, dilate);
        dilate ? b.Dilate(c.k) : b.Erode(c.k);
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x)
            ASSERT_EQ(a.Rows()[y][x], b.Rows()[y][x])
                << c.w << "x" << c.h << " k " << c.k << (dilate ? " dilate" : " erode") << " at " << x << "," << y;
      }
}

TEST(SpreadEquivalence, ColourMatchesReferenceWithTies) {
  std::mt19937 rng(4);
  for (const TCase &c : kCases)
    for (bool dilate : {true, false}) {
      // Whole colours are compared, not brightness, so picking another centre of equal brightness
      // but different colour fails the test.
      TBmp24 a = RandomColour(c.w, c.h, rng), b = a;
      RefColour(a, c.k, dilate);
      dilate ? b.Dilate(c.k) : b.Erode(c.k);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          ASSERT_TRUE(a.Rows()[y][x] == b.Rows()[y][x])
              << c.w << "x" << c.h << " k " << c.k << (dilate ? " dilate" : " erode") << " at " << x << "," << y;
    }
}
