// Pixel access, mirrors, quarter turns, threshold, lines, counting and edge
// points of the picture template.
#include <gtest/gtest.h>

#include <vector>

#include "tests/video/PictureTestUtil.h"

namespace {

// The points come out as (x, y) in row order, top to bottom and left to right. An expected list
// compared with == must be written in that order, whatever direction the line was drawn in.
std::vector<std::pair<int, int>> Plotted(const TImg &img) {
  std::vector<std::pair<int, int>> p;
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x)
      if (img.Rows()[y][x]) p.emplace_back(x, y);
  return p;
}

}  // namespace

TEST(PixelOps, GreyPixelsConvertThroughBrightness) {
  TGrayPicture g(4, 4, 0);
  // The grey value is the truncated mean: 10 + 20 + 31 = 61, and 61 / 3 gives 20. The colour
  // picture below keeps the three channels as they are.
  g.SetPixelRGB(1, 2, TRGBPixel(10, 20, 31));
  EXPECT_EQ(g.Rows()[2][1], 20);
  EXPECT_EQ(g.GetPixelRGB(1, 2), TRGBPixel(20, 20, 20));
  TColorPicture c(4, 4, 0);
  c.SetPixelRGB(3, 0, TRGBPixel(10, 20, 31));
  EXPECT_EQ(c.GetPixelRGB(3, 0), TRGBPixel(10, 20, 31));
}

TEST(PixelOps, FlipsMirrorInPlaceAndKeepTheMiddle) {
  // Each value spells out its origin, so 21 is row 2, column 1. With three rows the middle one has
  // no partner and must stay where it is.
  TImg v = GreyPicture(2, 3, [](int x, int y) { return 10 * y + x; });
  v.FlipVertical();
  EXPECT_EQ(v.Rows()[0][1], 21);
  EXPECT_EQ(v.Rows()[1][0], 10);
  EXPECT_EQ(v.Rows()[2][0], 0);
  TImg h = GreyPicture(3, 2, [](int x, int y) { return 10 * y + x; });
  h.FlipHorizontal();
  EXPECT_EQ(h.Rows()[1][0], 12);
  EXPECT_EQ(h.Rows()[1][1], 11);
  EXPECT_EQ(h.Rows()[1][2], 10);
  TImg one = GreyPicture(1, 1, [](int, int) { return 5; });
  one.FlipVertical();
  one.FlipHorizontal();
  EXPECT_EQ(one.Rows()[0][0], 5);
}

TEST(PixelOps, QuarterTurns) {
  // A picture one column wide is expected to keep its 1 x 10 shape, whereas the 2 x 1 row below
  // does become 1 x 2.
  TImg narrow = GreyPicture(1, 10, [](int, int y) { return y; });
  narrow.RotateRight();
  EXPECT_EQ(narrow.GetWidth(), 1);
  EXPECT_EQ(narrow.GetHeight(), 10);

  TImg pair = GreyPicture(2, 1, [](int x, int) { return 100 + x; });
  pair.RotateRight();
  ASSERT_EQ(pair.GetWidth(), 1);
  ASSERT_EQ(pair.GetHeight(), 2);
  EXPECT_EQ(pair.Rows()[0][0], 100);
  EXPECT_EQ(pair.Rows()[1][0], 101);

  // 3 x 2: clockwise, the old top-left corner goes to the top-right.
  TBmp24 c;
  c.CreateWithHead(3, 2, 0);  // with a header, which the turn drops
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) c.Rows()[y][x] = TRGBPixel(x, y, 0);
  // Each pixel of c holds its own coordinates, so after a turn a pixel tells where it came from.
  // Clockwise, (x, y) lands in row x, column 1 - y: (2, 1) goes to row 2, column 0.
  TBmp24 r = c;
  r.RotateRight();
  ASSERT_EQ(r.GetWidth(), 2);
  ASSERT_EQ(r.GetHeight(), 3);
  EXPECT_FALSE(r.Header().HasBlock());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(r.Rows()[x][1 - y], TRGBPixel(x, y, 0));
  TBmp24 l = c;
  l.RotateLeft();
  // Counter-clockwise, (x, y) lands in row 2 - x, column y, so the old top-right corner (2, 0)
  // becomes the top-left.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(l.Rows()[2 - x][y], TRGBPixel(x, y, 0));
  // r has already been turned right, so a left turn must bring back the first layout.
  r.RotateLeft();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(r.Rows()[y][x], TRGBPixel(x, y, 0));
}

TEST(PixelOps, ThresholdIsStrictBelowTheLevel) {
  TImg g = GreyPicture(2, 1, [](int x, int) { return 127 + x; });
  // A grey picture takes the brightness of the two colours: (10 + 20 + 30) / 3 = 20, and 601 / 3
  // is truncated to 200.
  g.Threshold(128, TRGBPixel(10, 20, 30), TRGBPixel(200, 200, 201));
  EXPECT_EQ(g.Rows()[0][0], 20);
  EXPECT_EQ(g.Rows()[0][1], 200);
  TBmp24 c = ColourPicture(2, 1, [](int x, int) {
    return x ? TRGBPixel(128, 128, 128) : TRGBPixel(255, 126, 0);  // brightness 127
  });
  c.Threshold(128, kBlackPixel, TRGBPixel(1, 2, 3));
  EXPECT_EQ(c.Rows()[0][0], kBlackPixel);
  EXPECT_EQ(c.Rows()[0][1], TRGBPixel(1, 2, 3));
}

TEST(PixelOps, LinesWalkFromTheLeftEndAndClip) {
  TImg a(8, 4, 0);
  // The line is given from right to left, yet the pixels follow y = 0.4 x from the left end,
  // rounded: 0, 0.4, 0.8, 1.2, 1.6, 2 give rows 0, 0, 1, 1, 2, 2. Checking the count and then each
  // point proves there are no extra pixels.
  a.DrawLine(5, 2, 0, 0, kWhitePixel);
  const std::vector<std::pair<int, int>> walk = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
  auto got = Plotted(a);
  EXPECT_EQ(got.size(), walk.size());
  for (const auto &p : walk) EXPECT_EQ(a.Rows()[p.second][p.first], 255) << p.first << "," << p.second;

  TImg b(8, 2, 0);
  // Columns -3 to -1 are cut off and the end column 3 is included, which leaves four pixels.
  b.DrawLine(-3, 0, 3, 0, TRGBPixel(90, 90, 90));
  EXPECT_EQ(Plotted(b), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(b.Rows()[0][0], 90);

  TImg steep(4, 8, 0);
  // Covering rows 0 to 7 without a gap takes eight pixels, so a steep line has to step by rows,
  // not by its two columns.
  steep.DrawLine(0, 0, 2, 7, kWhitePixel);
  EXPECT_EQ(Plotted(steep).size(), 8u);
  EXPECT_EQ(steep.Rows()[0][0], 255);
  EXPECT_EQ(steep.Rows()[7][2], 255);
}

TEST(PixelOps, CountNonZero) {
  // Pixels are counted, not channels: 6 x 3 white pixels give 18. A pixel with blue 1 counts
  // although its brightness, 1 / 3, truncates to 0.
  EXPECT_EQ(TBmp24(6, 3, 0).CountNonZero(), 0);
  EXPECT_EQ(TBmp24(6, 3, 0xFF).CountNonZero(), 18);
  TBmp24 c(6, 3, 0);
  c.Rows()[1][1] = TRGBPixel(0, 0, 1);
  EXPECT_EQ(c.CountNonZero(), 1);
  EXPECT_EQ(PictureOf({"#.#", "..#"}).CountNonZero(), 3);
}

TEST(PixelOps, EdgePointsCompareRightLowerAndDiagonalNeighbours) {
  // A step between columns 1 and 2; the last row and column never count.
  TImg g = GreyPicture(4, 3, [](int x, int) { return x < 2 ? 0 : 100; });
  TRGBPoints pts;
  // This leftover point must be gone after the call: the list is emptied before the two new points
  // go in.
  pts.Add(TRGBPoint(kWhitePixel, 9, 9));
  ASSERT_EQ(g.GetEdgePoints(pts, 50), 2);
  EXPECT_EQ(pts.At(0)->x, 1);
  EXPECT_EQ(pts.At(0)->y, 0);
  EXPECT_EQ(pts.At(1)->x, 1);
  EXPECT_EQ(pts.At(1)->y, 1);
  EXPECT_EQ(pts.At(0)->color, TRGBPixel(0, 0, 0));
  EXPECT_EQ(g.GetEdgePoints(pts, 101), 0);

  // Only the diagonal neighbour differs.
  TImg d = GreyPicture(2, 2, [](int x, int y) { return x == 1 && y == 1 ? 60 : 0; });
  // In a 2 x 2 picture only (0, 0) has all three neighbours. Its difference of exactly 60 counts
  // at level 60, so the comparison includes the level.
  EXPECT_EQ(d.GetEdgePoints(pts, 60), 1);

  TBmp24 c = ColourPicture(3, 2, [](int x, int) {
    return x == 0 ? TRGBPixel(90, 0, 0) : TRGBPixel(0, 0, 0);  // brightness 30
  });
  // The difference is taken on brightness, 30 against 0, but the point stores the pixel's own
  // colour.
  ASSERT_EQ(c.GetEdgePoints(pts, 30), 1);
  EXPECT_EQ(pts.At(0)->color, TRGBPixel(90, 0, 0));

  // With a single column or row no pixel has all its neighbours, so even level 0 finds nothing.
  // The list still held a point from the previous call and must come back empty.
  EXPECT_EQ(TImg(1, 9, 0).GetEdgePoints(pts, 0), 0);
  EXPECT_EQ(pts.GetCount(), 0);
  EXPECT_EQ(TImg(9, 1, 0).GetEdgePoints(pts, 0), 0);
}
