// Grid-line detection: thinning, noise, profiles and bands, line fits,
// crossings, refinement and dots, on pictures drawn with known geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Progress.h"
#include "tests/video/GridPicture.h"
#include "video/GridLines.h"
#include "video/Img.h"

namespace {

TImg Black(int w, int h) { return TImg(w, h, 0); }

// Copies the list's values into a vector, which gtest can compare and print. At() gives a pointer
// to the entry, hence the dereference.
std::vector<int> Bands(const TInts &b) {
  std::vector<int> v;
  for (int k = 0; k < b.GetCount(); ++k) v.push_back(*b.At(k));
  return v;
}

// Counts pixels of any value but 0, so a grey 200 left in place counts just as a 255 does.
int CountSet(const TImg &img) {
  int n = 0;
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) n += img.Rows()[y][x] != 0;
  return n;
}

// An image control whose canvas records the drawing.
class TRecordImage : public TDibImage {
public:
  // This size decides the line ends 479 and 639 that the display test expects.
  TRecordCanvas canvas{640, 480};
  TCanvas *Canvas() override { return &canvas; }
};

}  // namespace

TEST(GridThinning, RunsBecomeTheirWeightedCentre) {
  TImg img = Black(20, 30);
  for (int y = 10; y <= 13; ++y) img.Rows()[y][5] = 255;  // 4 pixels: 46 / 4 = 11.5
  img.Rows()[20][5] = 255;                                // 1 pixel
  img.Rows()[24][6] = img.Rows()[25][6] = 255;            // 2 pixels
  for (int y = 2; y <= 4; ++y) img.Rows()[y][7] = 255;    // 3 pixels
  // The result counts the runs kept: the 4 pixel run in column 5, whose centre 11.5 is cut to row
  // 11, and the 3 pixel run in column 7. Runs of 1 or 2 pixels are erased, so two set pixels
  // remain.
  EXPECT_EQ(ThiningHCenter(img, 200), 2);
  EXPECT_EQ(CountSet(img), 2);
  EXPECT_EQ(img.Rows()[11][5], 255);
  EXPECT_EQ(img.Rows()[3][7], 255);

  TImg v = Black(30, 20);
  for (int x = 10; x <= 13; ++x) v.Rows()[5][x] = 255;
  v.Rows()[8][20] = v.Rows()[8][21] = 255;
  // The same rule along rows: columns 10 to 13 become column 11, and the 2 pixel run at 20 goes.
  EXPECT_EQ(ThinningVCenter(v, 200), 1);
  EXPECT_EQ(CountSet(v), 1);
  EXPECT_EQ(v.Rows()[5][11], 255);

  // A run weighted by its values; values at the level do not count.
  TImg g = Black(4, 12);
  // At level 200 the run is rows 1 to 5. The 200 in row 6 is not above the level, so it ends the
  // run and adds nothing to the centre.
  const unsigned char col[] = {0, 250, 250, 250, 250, 255, 200, 0};
  for (int y = 0; y < 8; ++y) g.Rows()[y][1] = col[y];
  EXPECT_EQ(ThiningHCenter(g, 200), 1);
  // (250 (1 + 2 + 3 + 4) + 255 * 5) / 1255 = 3.008
  EXPECT_EQ(g.Rows()[3][1], 255);
  // The two are the centre in row 3 and the 200 in row 6, which is outside the run and stays as it
  // was.
  EXPECT_EQ(CountSet(g), 2);
  EXPECT_EQ(g.Rows()[6][1], 200);
}

TEST(GridThinning, DeNoiseClearsBorderAndLonelyPixels) {
  TImg img = Black(20, 20);
  // Takes x before y, the reverse of Rows(), and returns a reference so that assignments can be
  // chained.
  auto px = [&](int x, int y) -> unsigned char & { return img.Rows()[y][x]; };
  px(10, 2) = px(2, 10) = px(10, 18) = px(18, 10) = 255;  // border band
  px(5, 5) = 255;                                          // lonely
  px(10, 10) = px(9, 10) = px(11, 10) = 255;               // middle has 2 neighbours
  px(14, 14) = 150;                                        // not above the level
  DeNoiseImg(img, 200);
  EXPECT_EQ(px(10, 2), 0);
  EXPECT_EQ(px(2, 10), 0);
  EXPECT_EQ(px(10, 18), 0);
  EXPECT_EQ(px(18, 10), 0);
  EXPECT_EQ(px(5, 5), 0);
  EXPECT_EQ(px(14, 14), 0);
  // The middle pixel stays although both of its neighbours go. A scan along the row that cleared
  // pixels in place would reach it with only one neighbour left.
  EXPECT_EQ(px(10, 10), 255);
  EXPECT_EQ(px(9, 10), 0);  // one neighbour each
  EXPECT_EQ(px(11, 10), 0);
  // Rows 3 and columns 3 are kept when they have neighbours.
  TImg edge = Black(20, 20);
  edge.Rows()[3][3] = edge.Rows()[3][4] = edge.Rows()[4][3] = 255;
  DeNoiseImg(edge, 200);
  EXPECT_EQ(edge.Rows()[3][3], 255);
}

TEST(GridProfile, BandsAndWidening) {
  const unsigned char p[] = {0, kProfileSet, kProfileSet, 0};
  // Bands come as a flat list of first and last entry, both inclusive.
  EXPECT_EQ(Bands(GetBands(p, 4)), (std::vector<int>{1, 2}));
  unsigned char w[] = {0, 0, 0, kProfileSet, 0, 0, 0};
  WidenProfile(w, 7, 2);
  // Widening by 2 is not symmetric: the entry at 3 spreads one place down to 2 and two places up
  // to 5.
  const unsigned char expect[] = {0, 0, kProfileSet, kProfileSet, kProfileSet, kProfileSet, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(w[i], expect[i]) << i;
  // Entry 0 is never looked at.
  unsigned char first[] = {kProfileSet, 0, 0, 0};
  WidenProfile(first, 4, 2);
  EXPECT_EQ(first[1], 0);
  // A band that runs into the last entry has no end.
  const unsigned char open[] = {0, kProfileSet, 0, 0, kProfileSet, kProfileSet};
  // The second band has a start, 4, but no end, so the list holds three numbers. Code that walks
  // it in pairs has to allow for an odd count.
  EXPECT_EQ(Bands(GetBands(open, 6)), (std::vector<int>{1, 1, 4}));

  TImg img = Black(5, 4);
  img.Rows()[2][3] = 1;
  // The caller supplies the buffers: one entry per row for CutHLine (4) and one per column for
  // CutVLine (5). A single pixel of value 1 is enough to set both of its entries.
  unsigned char rows[4], cols[5];
  CutHLine(img, rows);
  CutVLine(img, cols);
  EXPECT_EQ(rows[2], kProfileSet);
  EXPECT_EQ(rows[1], 0);
  EXPECT_EQ(cols[3], kProfileSet);
  EXPECT_EQ(cols[4], 0);
}

TEST(GridBands, ThinBandsAreDroppedAndRectsClamped) {
  TImg img = Black(640, 100);
  // 32 pixels are a twentieth of the width of 640 and are still refused; 33 are accepted.
  for (int x = 0; x < 32; ++x) img.Rows()[10][x] = 255;
  for (int x = 0; x < 33; ++x) img.Rows()[50][x] = 255;
  EXPECT_FALSE(IsHLineBand(img, 8, 12));
  EXPECT_TRUE(IsHLineBand(img, 48, 52));
  TInts bands(4, 0, 4);
  for (int v : {8, 12, 48, 52}) bands.Add(v);
  // A refused band loses both of its numbers, so the pairs that remain stay in step.
  EXPECT_EQ(Bands(FilterHBands(img, bands)), (std::vector<int>{48, 52}));

  TImg before(img);
  // The rectangle lies wholly left of the picture: the result is false and no pixel is cleared.
  EXPECT_FALSE(ClearRect(img, -20, 0, -5, 99));
  EXPECT_EQ(CountSet(img), CountSet(before));
  // Clamped to columns 0 to 10 and rows 45 to 99. The edges are inclusive, so column 10 is cleared
  // and column 11 is kept.
  EXPECT_TRUE(ClearRect(img, -5, 45, 10, 200));
  EXPECT_EQ(img.Rows()[50][10], 0);
  EXPECT_EQ(img.Rows()[50][11], 255);
}

TEST(GridLineFit, BandFitsAndFallbacks) {
  TImg img = Black(640, 200);
  for (int x = 0; x < 640; ++x) img.Rows()[100][x] = 255;
  // A line is one row a, b, c with a x + b y = c, not scaled to unit length. Here 6.4 y = 640
  // gives y = 100.
  const TMatrix l = FitHLine(img, 95, 105);
  EXPECT_NEAR(l[0][0], 0, 1e-9);
  EXPECT_NEAR(l[0][1], 6.4, 1e-9);
  EXPECT_EQ(l[0][2], 640);

  // Fewer than 2 pixels: the middle row (integer division) or column.
  const TMatrix none = FitHLine(img, 11, 20);
  EXPECT_EQ(none[0][0], 0);
  EXPECT_EQ(none[0][1], 1);
  EXPECT_EQ(none[0][2], 15);
  const TMatrix vnone = FitVLine(Black(640, 200), 3, 6);
  EXPECT_EQ(vnone[0][0], 1);
  EXPECT_EQ(vnone[0][1], 0);
  EXPECT_EQ(vnone[0][2], 4);

  // A slanted line y = 0.1 x + 20 fits a x + b y = c.
  TImg s = Black(400, 100);
  // Only every tenth column is set, where the line meets a whole row exactly. The pixels then
  // carry no rounding error and the tolerance can be as small as 1e-6.
  for (int x = 0; x < 400; x += 10) s.Rows()[20 + x / 10][x] = 255;
  const TMatrix f = FitHLine(s, 0, 99);
  for (int x = 0; x < 400; x += 10)
    EXPECT_NEAR(f[0][0] * x + f[0][1] * (20 + x / 10), f[0][2], 1e-6);
}

TEST(GridCrossings, ParallelLinesAreLeftOut) {
  TMatrix h(2, 3), v(2, 3);
  // The rows are a, b, c again: y = 10 and y = 20 here, x = 5 and y = 30 below.
  const double hr[2][3] = {{0, 1, 10}, {0, 1, 20}};
  const double vr[2][3] = {{1, 0, 5}, {0, 1, 30}};  // the second is horizontal too
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 3; ++c) {
      h[i][c] = hr[i][c];
      v[i][c] = vr[i][c];
    }
  // Of the four pairs, the two with y = 30 have no crossing. They get no row at all, so a row
  // number does not tell which pair of lines it came from.
  const TMatrix p = GetLineCrossPoint(h, v);
  ASSERT_EQ(p.GetRows(), 2);
  EXPECT_EQ(p[0][0], 5);
  EXPECT_EQ(p[0][1], 10);
  EXPECT_EQ(p[1][0], 5);
  EXPECT_EQ(p[1][1], 20);
}

TEST(GridDetection, CleanThreeByThreeGrid) {
  TGridPicture g;
  // With three lines each way and the centre at (319.5, 239.5), the vertical lines lie at x =
  // 199.5, 319.5 and 439.5.
  g.pitch = 120;
  const TImg img = g.Draw();
  const TImg copy(img);
  int cv = -1, ch = -1;
  const TMatrix p = FindGridLines(img, 128, &cv, &ch, false, nullptr, false);
  EXPECT_EQ(cv, 3);
  EXPECT_EQ(ch, 3);
  // The points run down one vertical line before the next begins, so point (i, j) is row i * 3 +
  // j. The loops below index by this count, hence the ASSERT.
  ASSERT_EQ(p.GetRows(), 9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const TPoint2D t = g.Truth(i, j);
      EXPECT_NEAR(p[i * 3 + j][0], t.x, 0.6) << i << "," << j;
      EXPECT_NEAR(p[i * 3 + j][1], t.y, 0.6) << i << "," << j;
    }
  // Point 1: first vertical line, second horizontal line.
  EXPECT_LT(p[1][0], p[3][0]);
  EXPECT_GT(p[1][1], p[0][1]);
  EXPECT_NEAR(p[1][0], p[0][0], 0.6);
  // The picture is not changed.
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) ASSERT_EQ(img.Rows()[y][x], copy.Rows()[y][x]);

  // An axis-aligned grid is not refined: the same points come back.
  const TMatrix a = FindGridLines(img, 128, nullptr, nullptr, true, nullptr, false);
  ASSERT_EQ(a.GetRows(), 9);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(a[k][0], p[k][0]);
    EXPECT_EQ(a[k][1], p[k][1]);
  }
}

TEST(GridDetection, DarkLinesWithInversionAndRotatedGridRefined) {
  TGridPicture g;
  g.nx = 6;
  g.ny = 4;
  g.pitch = 60;
  g.angleDeg = 4;
  g.ground = 230;
  g.ink = 20;
  const TImg img = g.Draw();
  int cv = 0, ch = 0;
  // Without inversion the ground of 230 is above the level 128 and the lines of 20 are below it,
  // so the ground is what gets looked at.
  const TMatrix none = FindGridLines(img, 128, &cv, &ch, true, nullptr, false);
  EXPECT_NE(cv * ch, 24);  // the bright ground is no grid
  const TMatrix p = FindGridLines(img, 128, &cv, &ch, true, nullptr, true);
  ASSERT_EQ(cv, 6);
  ASSERT_EQ(ch, 4);
  ASSERT_EQ(p.GetRows(), 24);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) {
      const TPoint2D t = g.Truth(i, j);
      EXPECT_NEAR(p[i * 4 + j][0], t.x, 0.75) << i << "," << j;
      EXPECT_NEAR(p[i * 4 + j][1], t.y, 0.75) << i << "," << j;
    }
}

TEST(GridDetection, NothingFoundAndThinLinesVanish) {
  // Grey 100 stays below the level 128 everywhere. The counts start at 9 to show that they are set
  // to 0 when nothing is found.
  TImg dark(320, 240, 100);
  int cv = 9, ch = 9;
  EXPECT_EQ(FindGridLines(dark, 128, &cv, &ch, true, nullptr, false).GetRows(), 0);
  EXPECT_EQ(cv, 0);
  EXPECT_EQ(ch, 0);

  TGridPicture g;
  g.pitch = 100;
  // Thinning erases runs of fewer than 3 pixels, so these lines are gone before bands are looked
  // for.
  g.lineWidth = 1.5f;  // 1 or 2 pixels wide
  cv = ch = 9;
  EXPECT_EQ(FindGridLines(g.Draw(), 128, &cv, &ch, false, nullptr, false).GetRows(), 0);
  EXPECT_EQ(cv, 0);
  EXPECT_EQ(ch, 0);
}

TEST(GridDetection, LinesInOneDirectionOnlyCrossTheFallbackLine) {
  TImg img(320, 240, 0);
  for (int y : {60, 120, 180})
    for (int dy = -2; dy <= 2; ++dy)
      for (int x = 20; x < 300; ++x) img.Rows()[y + dy][x] = 255;
  int cv = -1, ch = -1;
  const TMatrix p = FindGridLines(img, 128, &cv, &ch, true, nullptr, false);
  EXPECT_EQ(cv, 0);
  EXPECT_EQ(ch, 3);
  // The fallback line is not counted in cv, so there are three points although cv * ch is 0. The
  // number of points has to come from GetRows().
  ASSERT_EQ(p.GetRows(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k][1], 60 + 60 * k, 0.5);
}

TEST(GridDetection, RefinementLeavesPointsOutsideThePicture) {
  TGridPicture g;
  g.nx = 4;
  g.ny = 3;
  g.pitch = 80;
  g.angleDeg = 3;
  const TImg img = g.Draw();
  TMatrix pts(4, 2);
  const double in[4][2] = {{-50, -40}, {700, 20}, {100, 900}, {NAN, 5}};
  for (int i = 0; i < 4; ++i) {
    pts[i][0] = in[i][0];
    pts[i][1] = in[i][1];
  }
  const TMatrix out = AdjustCrossPoints(img, 128, pts);
  // The NaN point is passed in but left out of the comparison, since NaN is not equal even to
  // itself.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i][0], in[i][0]);
    EXPECT_EQ(out[i][1], in[i][1]);
  }
}

TEST(GridDetection, DotCentresRowByRow) {
  TGridPicture g;
  g.dots = true;
  g.nx = 5;
  g.ny = 3;
  g.pitch = 80;
  // For dots this is the diameter: a radius of 12 pixels at a pitch of 80.
  g.lineWidth = 24;
  int cv = 0, ch = 0;
  const TMatrix c = CircleCenter(g.Draw(), 128, &cv, &ch, nullptr);
  EXPECT_EQ(cv, 5);
  EXPECT_EQ(ch, 3);
  // Dots are ordered along a row first, j * 5 + i, whereas FindGridLines orders its points down a
  // column first.
  ASSERT_EQ(c.GetRows(), 15);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 5; ++i) {
      const TPoint2D t = g.Truth(i, j);
      EXPECT_NEAR(c[j * 5 + i][0], t.x, 0.3);
      EXPECT_NEAR(c[j * 5 + i][1], t.y, 0.3);
    }
  // Start at 1 to show that both are set to 0 when the rectangle holds no set pixel.
  double x = 1, y = 1;
  EXPECT_FALSE(RectCentroid(TImg(10, 10, 0), 0, 0, 9, 9, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

namespace {
std::vector<std::string> begun;
// The callback gets no context argument, so the names go into a variable of the file, which the
// test clears first.
int RecordBegin(const char *name, int, int) {
  begun.push_back(name);
  return 1;
}
}  // namespace

TEST(GridDetection, ProgressStepsAndDisplay) {
  begun.clear();
  // The hook is global. It is put back right after the call, before the first ASSERT, so a failing
  // check cannot leave RecordBegin installed for later tests.
  const auto saved = ProgressHook;
  ProgressHook.begin = RecordBegin;
  ProgressHook.checkEsc = 0;
  ProgressEnable(true);
  TGridPicture g;
  g.pitch = 120;
  TRecordImage display;
  int cv = 0, ch = 0;
  FindGridCrossings(g.Draw(), 128, &cv, &ch, &display);
  ProgressHook = saved;
  for (const char *name : {"CutHLine", "CutVLine", "ThiningHCenter", "ThinningVCenter", "DeNoise",
                           "Erase Center", "GetHEqu", "GetVEqu", "GetLineCrossPoint"})
    EXPECT_NE(std::find(begun.begin(), begun.end(), name), begun.end()) << name;
  EXPECT_GT(display.refreshes, 5);
  // One line per band entry: starts green, vertical ends red, horizontal ends blue.
  const auto lines = display.canvas.Of("LineTo");
  // Three vertical and three horizontal bands with two ends each make 12. The vertical ones come
  // first, at 0 to 5, and an odd index is the end of a band.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0].pen.Color, RGBColor(0, 128, 0));
  EXPECT_EQ(lines[1].pen.Color, RGBColor(255, 0, 0));
  EXPECT_EQ(lines[1].args[1], 0);
  EXPECT_EQ(lines[1].args[3], 479);
  EXPECT_EQ(lines[7].pen.Color, RGBColor(0, 0, 255));
  EXPECT_EQ(lines[7].args[0], 0);
  EXPECT_EQ(lines[7].args[2], 639);
}
