// Runs of set pixels, their grouping into 4-connected objects, object masks
// and the cross mark.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "tests/video/PictureTestUtil.h"
#include "video/RunLength.h"

namespace {

// The tuples are (x0, y, x1), whereas the TRunLength constructor takes the row first:
// TRunLength(1, 4, 8) is row 1, columns 4 to 8. Keep the two orders apart when adding expected
// values.
std::vector<std::tuple<int, int, int>> RunsOf(const PTRunLengths &runs) {
  std::vector<std::tuple<int, int, int>> v;
  for (int i = 0; i < runs.GetCount(); ++i)
    v.emplace_back((*runs.At(i))->x0, (*runs.At(i))->y, (*runs.At(i))->x1);
  return v;
}

std::vector<int> AreasOf(const PTImgObjects &objects) {
  std::vector<int> v;
  for (int i = 0; i < objects.GetCount(); ++i) v.push_back((*objects.At(i))->GetArea());
  return v;
}

}  // namespace

TEST(RunLength, RunsAreMaximalRowByRowLeftToRight) {
  const TImg img = PictureOf({".##.#", "#####", ".....", "....#"});
  const PTRunLengths runs(img);
  // Both ends belong to the run: {1, 0, 2} covers columns 1 and 2 and adds 2 to the area.
  EXPECT_EQ(RunsOf(runs), (std::vector<std::tuple<int, int, int>>{
                              {1, 0, 2}, {4, 0, 4}, {0, 1, 4}, {4, 3, 4}}));
  EXPECT_EQ(runs.GetArea(), 2 + 1 + 5 + 1);
  const TRunRect r = runs.GetBoundRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 3);
  EXPECT_EQ(PTRunLengths(TImg(6, 3, 0)).GetCount(), 0);
  TRunLength first;
  EXPECT_FALSE(PTRunLengths().GetFirst(first));
  ASSERT_TRUE(runs.GetFirst(first));
  EXPECT_EQ(first.x1, 2);
  // Ends given the wrong way round are swapped, so 9 and 2 become columns 2 to 9, eight pixels.
  EXPECT_EQ(TRunLength(3, 9, 2).x0, 2);
  EXPECT_EQ(TRunLength(3, 9, 2).GetLength(), 8);
}

TEST(RunLength, ConnectionNeedsAdjacentRowsAndASharedColumn) {
  const TRunLength a(0, 2, 4);
  EXPECT_TRUE(TRunLength::IsConnected(a, TRunLength(1, 4, 8)));
  EXPECT_TRUE(TRunLength::IsConnected(a, TRunLength(1, 0, 9)));  // contains
  EXPECT_TRUE(TRunLength::IsConnected(a, TRunLength(1, 3, 3)));  // inside
  EXPECT_FALSE(TRunLength::IsConnected(a, TRunLength(1, 5, 8)));  // diagonal only
  EXPECT_FALSE(TRunLength::IsConnected(a, TRunLength(2, 2, 4)));
}

TEST(RunLength, CollectConnectedMovesTheWholeGroup) {
  PTRunLengths runs(PictureOf({"#.#", "#.#", "###", "...", "##."}));  // a U, then a bar
  PTRunLengths group;
  TRunLength seed;
  ASSERT_TRUE(runs.GetFirst(seed));
  // The seed is the top of the left arm. The right arm connects only through the bar in row 2, so
  // the search has to go down and then up again. Four runs of one pixel and one of three make five
  // runs and an area of 7, and they leave the source list.
  EXPECT_EQ(runs.CollectConnected(seed, group), 5);
  EXPECT_EQ(group.GetArea(), 7);
  EXPECT_EQ(RunsOf(runs), (std::vector<std::tuple<int, int, int>>{{0, 4, 1}}));
  // The result is an index into the runs that are left. Column 0 of row 3 lies above the bar in
  // row 4, while column 2 only touches its corner and gives -1.
  EXPECT_EQ(runs.FindConnected(TRunLength(3, 0, 0)), 0);
  EXPECT_EQ(runs.FindConnected(TRunLength(3, 2, 2)), -1);
}

TEST(ImgObjects, CornerTouchingSquaresAreTwoObjectsAndASharedColumnJoinsThem) {
  // The last two arguments are the smallest and largest area kept. The squares meet only at a
  // corner, (1, 1) against (2, 2), so they stay apart with four pixels each.
  const PTImgObjects corner(PictureOf({"##..", "##..", "..##", "..##"}), 1, 1000);
  EXPECT_EQ(AreasOf(corner), (std::vector<int>{4, 4}));
  const PTImgObjects joined(PictureOf({"##..", "##..", ".###", "..##"}), 1, 1000);
  EXPECT_EQ(AreasOf(joined), (std::vector<int>{9}));
  // The arms begin as two separate runs and are joined only by the last row, so grouping must
  // merge objects it has already started: 2 + 2 + 4 = 8.
  const PTImgObjects u(PictureOf({"#..#", "#..#", "####"}), 1, 1000);
  EXPECT_EQ(AreasOf(u), (std::vector<int>{8}));
}

TEST(ImgObjects, AreaRangeOrderAndMask) {
  const TImg img = PictureOf({
      "..........#.",
      "###.......#.",
      "..........#.",
      "..........#.",
      "....#.....#.",
      "....#.....##",
      ".........###",
  });
  const PTImgObjects all(img, 1, 1000);
  // In the order of their first run: topmost, then leftmost.
  ASSERT_EQ(all.GetCount(), 3);
  // The first object starts with the run at column 10, but its left edge is 9 because the last row
  // reaches further left. The order follows the first run, not the bounding box.
  EXPECT_EQ((*all.At(0))->GetLeft(), 9);
  EXPECT_EQ((*all.At(1))->GetLeft(), 0);
  EXPECT_EQ((*all.At(2))->GetLeft(), 4);
  // Both limits are inclusive. The areas are 10, 3 and 2, so the range 3 to 3 keeps just the bar.
  const PTImgObjects mid(img, 3, 3);
  ASSERT_EQ(mid.GetCount(), 1);
  EXPECT_EQ((*mid.At(0))->GetTop(), 1);

  const TImgObject &stick = **all.At(0);
  EXPECT_EQ(stick.GetTop(), 0);
  // The mask covers only the bounding box, so its pixel (0, 0) is picture pixel (9, 0) here. Add
  // GetLeft and GetTop to get back to picture coordinates.
  const TImg *mask = stick.GetMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetWidth(), 3);
  EXPECT_EQ(mask->GetHeight(), 7);
  EXPECT_EQ(RowsOf(*mask), ".#.\n.#.\n.#.\n.#.\n.#.\n.##\n###\n");
  EXPECT_EQ(mask->Rows()[0][1], 255);
  EXPECT_EQ(stick.GetArea(), 10);

  TImg target(12, 7, 0);
  // Painting puts the object back at its place in the picture: mask row 6, column 0 appears at row
  // 6, column 9.
  stick.PaintGray(&target, 77);
  EXPECT_EQ(target.CountNonZero(), 10);
  EXPECT_EQ(target.Rows()[6][9], 77);
  TBmp24 colour(12, 7, 0);
  stick.PaintRGB(&colour, TRGBPixel(1, 2, 3));
  EXPECT_EQ(colour.GetPixelRGB(11, 5), TRGBPixel(1, 2, 3));
}

TEST(ImgObjects, SortByAreaPutsTheLargestFirst) {
  // The picture order is 1, 3, 2, 7, so neither leaving it alone nor reversing it would pass.
  PTImgObjects objects(PictureOf({"#.###.##", "........", "#######."}), 1, 1000);
  objects.SortByArea();
  EXPECT_EQ(AreasOf(objects), (std::vector<int>{7, 3, 2, 1}));
}

TEST(ImgObjects, GroupingMatchesCollectingOneObjectAtATime) {
  std::mt19937 rng(3);
  // About two pixels in five are set, which gives many small objects as well as branching ones
  // that have to be merged.
  TImg img = GreyPicture(40, 30, [&](int, int) { return rng() % 5 < 2 ? 255 : 0; });
  // The objects as the list operations collect them, in order.
  std::vector<std::set<std::tuple<int, int, int>>> expected;
  PTRunLengths runs(img);
  TRunLength seed;
  // Each pass takes the first run still in the list and moves its whole group out, so the list
  // shrinks until GetFirst fails. The groups therefore come out in the order of their first runs,
  // the order expected of PTImgObjects.
  while (runs.GetFirst(seed)) {
    PTRunLengths group;
    runs.CollectConnected(seed, group);
    // A set is used because the order in which a group gathers its runs does not matter here.
    std::set<std::tuple<int, int, int>> s;
    for (int i = 0; i < group.GetCount(); ++i)
      s.emplace((*group.At(i))->x0, (*group.At(i))->y, (*group.At(i))->x1);
    expected.push_back(s);
    group.DeleteAll();
  }
  // The upper limit is far above the 1200 pixels of the picture, so no object is filtered out and
  // the counts can be compared.
  const PTImgObjects objects(img, 1, 1 << 30);
  ASSERT_EQ(objects.GetCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < objects.GetCount(); ++i) {
    const TImgObject &o = **objects.At(i);
    int total = 0;
    // The last column belongs to the run, hence the + 1.
    for (const auto &r : expected[static_cast<std::size_t>(i)]) total += std::get<2>(r) - std::get<0>(r) + 1;
    EXPECT_EQ(o.GetArea(), total) << i;
    // Every run of the expected object is in the mask.
    for (const auto &[x0, y, x1] : expected[static_cast<std::size_t>(i)])
      for (int x = x0; x <= x1; ++x)
        EXPECT_TRUE(o.GetMask()->Rows()[y - o.GetTop()][x - o.GetLeft()]) << i;
  }
}

TEST(KeepLargestObject, SmallObjectsAreDroppedAndFourPixelsCount) {
  TImg small = PictureOf({"##.#", "#..#", "...#"});
  // Both objects have three pixels, one short of the limit. The picture ends up blank, yet the
  // call still returns 1.
  EXPECT_EQ(small.KeepLargestObject(), 1);
  EXPECT_EQ(small.CountNonZero(), 0);
  TImg four = PictureOf({"##..", "##.#"});
  four.KeepLargestObject();
  EXPECT_EQ(RowsOf(four), "##..\n##..\n");
  // Two squares of equal size: exactly one must remain, and the test leaves open which.
  TImg tie = PictureOf({"##.##", "##.##"});
  tie.KeepLargestObject();
  EXPECT_EQ(tie.CountNonZero(), 4);
}

TEST(CrossMark, TwoLinesOfHalfSizeFive) {
  TRecordCanvas canvas;
  DrawCrossMark(&canvas, 100, 50);
  const auto moves = canvas.Of("MoveTo");
  const auto lines = canvas.Of("LineTo");
  ASSERT_EQ(moves.size(), 2u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(moves[0].args, (std::vector<int>{95, 50}));
  // The canvas records a LineTo with its start point before its end point, so it has four numbers
  // where a MoveTo has two.
  EXPECT_EQ(lines[0].args, (std::vector<int>{95, 50, 105, 50}));
  EXPECT_EQ(moves[1].args, (std::vector<int>{100, 45}));
  EXPECT_EQ(lines[1].args, (std::vector<int>{100, 45, 100, 55}));
  TDibImage noCanvas;
  DrawCrossMark(&noCanvas, 1, 1);  // an image without canvas draws nothing
}
