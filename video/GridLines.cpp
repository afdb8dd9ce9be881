/*
 * Finds the crossings of a line grid in a picture, or the centroids of spots set out in rows and
 * columns. Both paths binarise a copy, thin it once per direction, drop stray pixels, project the
 * rest onto an axis and cut the projection into bands. The grid path then erases the crossings,
 * discards weak bands, fits one line per band and intersects the lines; the spot path averages the
 * binary pixels where a row band meets a column band. Bands travel as flat lists of inclusive
 * first and last indices. Loops that report progress stop when ProgressStep returns false, and
 * later steps use the partial result.
 */
#include "video/GridLines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/Progress.h"
#include "platform/canvas.h"
#include "video/Img.h"

namespace {

constexpr TColor kBandStartColor = RGBColor(0, 128, 0);
constexpr TColor kVBandEndColor = RGBColor(255, 0, 0);
constexpr TColor kHBandEndColor = RGBColor(0, 0, 255);

void Show(const TImg &img, TDibImage *display) {
  if (display) const_cast<TImg &>(img).ToImage(display);
}

void Update(TDibImage *display) {
  if (display) display->Refresh();
}

// A band takes two consecutive entries, so the integer division leaves an unpaired last entry out
// of the count.
int BandCount(const TInts &bands) { return bands.GetCount() / 2; }
// k counts from 0 and is shifted by the list's own base, so callers need not know that base.
int BandAt(const TInts &bands, int k) { return *bands.At(bands.GetBase() + k); }

TMatrix RowsToMatrix(const std::vector<double> &values, int cols) {
  // Values lie row by row: 6 values at 2 columns give 3 rows, and an incomplete last row would be
  // cut off.
  const int n = static_cast<int>(values.size()) / cols;
  if (n == 0) return TMatrix();
  TMatrix m(n, cols);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < cols; ++c) m[i][c] = values[static_cast<std::size_t>(i * cols + c)];
  return m;
}

// Horizontal and vertical band lists of a binarised picture; the thinned
// and cleaned copies are kept for the caller.
void MakeBands(const TImg &img, TImg &hImg, TImg &vImg, TInts &hBands, TInts &vBands,
               TDibImage *display, bool update) {
  const int w = img.GetWidth(), h = img.GetHeight();
  hImg = img;
  // Thinning along the columns turns a horizontal line into a trace one pixel thick, while a
  // vertical line shrinks to a few pixels that DeNoise can remove. The level 200 separates the 255
  // that thinning writes from the 0 it leaves behind, so it suits both steps.
  ThiningHCenter(hImg, 200);
  Show(hImg, display);
  if (update) Update(display);
  DeNoise(hImg, 200);
  Show(hImg, display);
  if (update) Update(display);
  std::vector<unsigned char> rowProfile(static_cast<std::size_t>(h), 0);
  CutHLine(hImg, rowProfile.data());
  // Without widening, a small gap in the projection would split one line into two bands.
  WidenProfile(rowProfile.data(), h, 2);
  hBands = GetBands(rowProfile.data(), h);

  // The vertical pass starts again from the binarised picture, because thinning has already
  // collapsed the vertical lines in hImg.
  vImg = img;
  ThinningVCenter(vImg, 200);
  Show(vImg, display);
  if (update) Update(display);
  DeNoise(vImg, 200);
  Show(vImg, display);
  if (update) Update(display);
  std::vector<unsigned char> colProfile(static_cast<std::size_t>(w), 0);
  CutVLine(vImg, colProfile.data());
  WidenProfile(colProfile.data(), w, 2);
  vBands = GetBands(colProfile.data(), w);
}

void DrawBandLines(TDibImage *display, const TInts &vBands, const TInts &hBands, int w, int h) {
  TCanvas *canvas = display ? display->Canvas() : nullptr;
  if (!canvas) return;
  for (int k = 0; k < vBands.GetCount(); ++k) {
    const int x = BandAt(vBands, k);
    // Even entries are the first index of a band and odd ones the last, so the colour tells the
    // two edges apart.
    canvas->Pen.Color = (k % 2 == 0) ? kBandStartColor : kVBandEndColor;
    canvas->MoveTo(x, 0);
    canvas->LineTo(x, h - 1);
  }
  for (int k = 0; k < hBands.GetCount(); ++k) {
    const int y = BandAt(hBands, k);
    canvas->Pen.Color = (k % 2 == 0) ? kBandStartColor : kHBandEndColor;
    canvas->MoveTo(0, y);
    canvas->LineTo(w - 1, y);
  }
}

}  // namespace

// Inversion acts on a private copy, and the refinement gets that same copy, so both stages see the
// same polarity and level. The counts come from the first detection; refinement moves points but
// does not change the counts.
TMatrix FindGridLines(const TImg &picture, int level, int *countV, int *countH, bool adjust,
                      TDibImage *display, bool invert) {
  TImg copy(picture);
  if (invert) copy.Invert();
  TMatrix points = FindGridCrossings(copy, level, countV, countH, display);
  if (adjust && points.GetRows() >= 2) points = AdjustCrossPoints(copy, level, points);
  return points;
}

// Returns one (x, y) row per crossing, grouped by vertical line. The counts are cleared first, so
// each early return reports 0 lines. They can also be 0 while a point is returned, because GetVEqu
// and GetHEqu still fit one line when filtering has removed all bands.
TMatrix FindGridCrossings(const TImg &picture, int level, int *countV, int *countH,
                          TDibImage *display) {
  if (countV) *countV = 0;
  if (countH) *countH = 0;
  if (picture.IsEmpty()) return TMatrix();
  const int w = picture.GetWidth(), h = picture.GetHeight();
  TImg img(picture);
  img.Binarize(level);
  Show(img, display);
  Update(display);

  TImg hImg, vImg;
  TInts hBands(1, 0, 16), vBands(1, 0, 16);
  MakeBands(img, hImg, vImg, hBands, vBands, display, true);

  // These count band edges, two per band, so a value below 2 means there is no complete band.
  const int eV = vBands.GetCount(), eH = hBands.GetCount();
  if (eV < 2 && eH < 2) return TMatrix();
  int m1 = 0, m2 = 0;
  // With a height of 480 and 8 vertical bands, eV is 16 and m1 is 480 / 16 * 0.25 = 7.5, cut to 7.
  // The smaller of the two margins is applied on both axes.
  if (eV >= 2) m1 = static_cast<int>(static_cast<double>(h) / eV * 0.25);
  if (eH >= 2) m2 = static_cast<int>(static_cast<double>(w) / eH * 0.25);
  const int margin = std::min(m1, m2);
  // Near a crossing the thinned trace is pulled away by the other line, so those pixels are
  // removed before fitting. Both images must be erased with the unfiltered band lists, hence
  // filtering comes afterwards and judges only the pixels left between crossings.
  EraseCenter(hImg, vBands, hBands, margin);
  EraseCenter(vImg, vBands, hBands, margin);
  vBands = FilterVBands(vImg, vBands);
  hBands = FilterHBands(hImg, hBands);

  if (display) {
    TImg avg = TImg::Average(hImg, vImg);
    Show(avg, display);
    Update(display);
    DrawBandLines(display, vBands, hBands, w, h);
    Update(display);
  }
  if (countV) *countV = BandCount(vBands);
  if (countH) *countH = BandCount(hBands);
  const TMatrix vEqu = GetVEqu(vImg, vBands);
  const TMatrix hEqu = GetHEqu(hImg, hBands);
  return GetLineCrossPoint(hEqu, vEqu);
}

// Repeats the detection in a small window around each point and takes the new position only if the
// window holds exactly one line each way. Points that fail keep their old coordinates, so the
// result has the same rows in the same order as the input.
TMatrix AdjustCrossPoints(const TImg &picture, int level, const TMatrix &points) {
  const int n = points.GetRows();
  if (n < 2) return points;
  // The first two points serve as the measure of the grid spacing.
  const double d0 = std::fabs(points[0][0] - points[1][0]);
  const double d1 = std::fabs(points[0][1] - points[1][1]);
  // This test must precede the casts, since converting a non-finite or too large double to int is
  // undefined.
  if (!std::isfinite(d0) || !std::isfinite(d1) || d0 > 1e6 || d1 > 1e6) return points;
  const int dx = static_cast<int>(d0), dy = static_cast<int>(d1);
  if (dx == 0 || dy == 0) return points;
  // The window reaches two thirds of the larger distance to each side. A distance of 50 gives half
  // = 33 and a window of 66, so a line a full 50 away from the centre stays outside.
  const int half = static_cast<int>(std::max(dx, dy) * 2 * (1.0 / 3));
  const int size = 2 * half;
  const int w = picture.GetWidth(), h = picture.GetHeight();
  TMatrix out(points);
  ProgressBegin("Adjust", n, 0);
  for (int i = 0; i < n; ++i) {
    if (!ProgressStep(i, 0)) break;
    const double x = points[i][0], y = points[i][1];
    // Crossings beyond the picture (extrapolated lines) are not refined.
    if (!(x >= 0 && y >= 0 && x < w && y < h)) continue;
    // Clamping shifts the window rather than shrinking it: with x = 10 and half = 33 it starts at
    // 0 and still has the full size. The point is then off centre, which does no harm because wx
    // and wy are added back below.
    int wx = static_cast<int>(x - half), wy = static_cast<int>(y - half);
    if (wx < 0) wx = 0;
    if (wy < 0) wy = 0;
    // Crop does not change the picture.
    std::unique_ptr<TImgPic> window = const_cast<TImg &>(picture).Crop(wx, wy, size, size);
    // The pointer only borrows the window, which the unique_ptr frees at the end of each pass.
    auto *win = dynamic_cast<TImg *>(window.get());
    if (!win) continue;
    int cv = 0, ch = 0;
    // The nested detection makes its own progress calls, so progress is switched off around it and
    // the returned state is put back.
    const bool old = ProgressEnable(false);
    TMatrix one = FindGridCrossings(*win, level, &cv, &ch, nullptr);
    ProgressEnable(old);
    // The counts are needed as well as the row count: a window without bands can still yield one
    // point from the fallback lines, but then reports 0.
    if (cv == 1 && ch == 1 && one.GetRows() == 1) {
      out[i][0] = wx + one[0][0];
      out[i][1] = wy + one[0][1];
    }
  }
  ProgressEnd();
  return out;
}

// The thinned copies serve only to find the bands; the centroids are taken from the unthinned
// binary picture. Centres are listed row band by row band, and a cell without set pixels adds
// nothing, so there may be fewer rows than countV times countH.
TMatrix CircleCenter(const TImg &picture, int level, int *countV, int *countH,
                     TDibImage *display) {
  if (countV) *countV = 0;
  if (countH) *countH = 0;
  if (picture.IsEmpty()) return TMatrix();
  TImg img(picture);
  img.Binarize(level);
  TImg hImg, vImg;
  TInts hBands(1, 0, 16), vBands(1, 0, 16);
  MakeBands(img, hImg, vImg, hBands, vBands, display, false);
  if (countV) *countV = BandCount(vBands);
  if (countH) *countH = BandCount(hBands);
  std::vector<double> centres;
  const int rows = BandCount(hBands), cols = BandCount(vBands);
  ProgressBegin("CircleCenter", rows, 0);
  for (int r = 0; r < rows; ++r) {
    if (!ProgressStep(r, 0)) break;
    const int top = BandAt(hBands, 2 * r), bottom = BandAt(hBands, 2 * r + 1);
    for (int c = 0; c < cols; ++c) {
      const int left = BandAt(vBands, 2 * c), right = BandAt(vBands, 2 * c + 1);
      double x = 0, y = 0;
      if (RectCentroid(img, left, top, right, bottom, x, y)) {
        centres.push_back(x);
        centres.push_back(y);
      }
    }
  }
  ProgressEnd();
  return RowsToMatrix(centres, 2);
}

// In each column, replaces a run of at least 3 pixels above the level by one pixel of 255 at its
// weighted mean and erases shorter runs. Returns the number of runs kept. The picture is changed
// in place.
int ThiningHCenter(TImg &img, int level) {
  if (img.IsEmpty()) return 0;
  const int w = img.GetWidth(), h = img.GetHeight();
  unsigned char *const *rows = img.Rows();
  int kept = 0;
  ProgressBegin("ThiningHCenter", w, 0);
  for (int x = 0; x < w; ++x) {
    if (!ProgressStep(x, 0)) break;
    int y = 0;
    while (y < h) {
      if (rows[y][x] <= level) {
        ++y;
        continue;
      }
      double wsum = 0, s = 0;
      const int start = y;
      while (y < h && rows[y][x] > level) {
        wsum += rows[y][x];
        s += static_cast<double>(y) * rows[y][x];
        rows[y][x] = 0;
        ++y;
      }
      if (y - start >= 3 && wsum > 0) {
        // The mean is truncated: equal pixels in rows 10 to 13 average 11.5 and leave a pixel in
        // row 11. That row lies inside the run already passed, so the scan does not meet it again.
        rows[static_cast<int>(s / wsum)][x] = 255;
        ++kept;
      }
      ++y;  // the pixel that ended the run
    }
  }
  ProgressEnd();
  return kept;
}

// The counterpart of ThiningHCenter with the axes exchanged: runs are followed along each row, so
// vertical lines become thin traces.
int ThinningVCenter(TImg &img, int level) {
  if (img.IsEmpty()) return 0;
  const int w = img.GetWidth(), h = img.GetHeight();
  unsigned char *const *rows = img.Rows();
  int kept = 0;
  ProgressBegin("ThinningVCenter", h, 0);
  for (int y = 0; y < h; ++y) {
    if (!ProgressStep(y, 0)) break;
    unsigned char *row = rows[y];
    int x = 0;
    while (x < w) {
      if (row[x] <= level) {
        ++x;
        continue;
      }
      double wsum = 0, s = 0;
      const int start = x;
      while (x < w && row[x] > level) {
        wsum += row[x];
        s += static_cast<double>(x) * row[x];
        row[x] = 0;
        ++x;
      }
      if (x - start >= 3 && wsum > 0) {
        row[static_cast<int>(s / wsum)] = 255;
        ++kept;
      }
      ++x;
    }
  }
  ProgressEnd();
  return kept;
}

void DeNoiseImg(TImg &img, int level) {
  if (img.IsEmpty()) return;
  const int w = img.GetWidth(), h = img.GetHeight();
  // Neighbours are counted in an untouched copy; otherwise each removal would affect the pixels
  // examined after it.
  const TImg before(img);
  unsigned char *const *src = before.Rows();
  unsigned char *const *dst = img.Rows();
  ProgressBegin("DeNoise", h, 0);
  for (int y = 0; y < h; ++y) {
    if (!ProgressStep(y, 0)) break;
    for (int x = 0; x < w; ++x) {
      // Clearing the border keeps the 3 x 3 neighbourhood inside the picture. It also leaves the
      // start of the later projection clear, which GetBands relies on to pair its entries.
      if (y <= 2 || x <= 2 || y >= h - 2 || x >= w - 2 || src[y][x] <= level) {
        dst[y][x] = 0;
        continue;
      }
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && src[y + dy][x + dx] > level) ++n;
      if (n < 2) dst[y][x] = 0;
    }
  }
  ProgressEnd();
}

// Each pass takes the end pixels off an isolated thin trace, as they have only one neighbour. A
// row of 4 pixels shrinks to 2 and then vanishes, while a row of 5 shrinks to 3 and then to 1.
// Long lines lose just a little at their ends.
void DeNoise(TImg &img, int level) {
  DeNoiseImg(img, level);
  DeNoiseImg(img, level);
}

// Marks each row that has at least one nonzero pixel. The profile must have room for as many
// entries as the picture has rows; it is left untouched for an empty picture.
void CutHLine(const TImg &img, unsigned char *profile) {
  if (img.IsEmpty() || !profile) return;
  const int w = img.GetWidth(), h = img.GetHeight();
  unsigned char *const *rows = img.Rows();
  for (int y = 0; y < h; ++y) profile[y] = 0;
  ProgressBegin("CutHLine", h, 0);
  for (int y = 0; y < h; ++y) {
    if (!ProgressStep(y, 0)) break;
    const unsigned char *row = rows[y];
    for (int x = 0; x < w; ++x)
      if (row[x]) {
        profile[y] = kProfileSet;
        break;
      }
  }
  ProgressEnd();
}

// Marks each column that has at least one nonzero pixel; the profile needs one entry per picture
// column.
void CutVLine(const TImg &img, unsigned char *profile) {
  if (img.IsEmpty() || !profile) return;
  const int w = img.GetWidth(), h = img.GetHeight();
  unsigned char *const *rows = img.Rows();
  for (int x = 0; x < w; ++x) profile[x] = 0;
  ProgressBegin("CutVLine", w, 0);
  for (int x = 0; x < w; ++x) {
    if (!ProgressStep(x, 0)) break;
    for (int y = 0; y < h; ++y)
      if (rows[y][x]) {
        profile[x] = kProfileSet;
        break;
      }
  }
  ProgressEnd();
}

void WidenProfile(unsigned char *profile, int n, int width) {
  if (!profile || n <= 0) return;
  // Reading from a copy stops fresh marks from spreading further along the profile.
  const std::vector<unsigned char> copy(profile, profile + n);
  for (int i = 0; i < n; ++i) {
    if (profile[i]) continue;
    // The upper bound is exclusive, so the widening is uneven: with width 2, a mark at 10 also
    // sets 9, 11 and 12. Marks at 10 and 14 therefore join, while marks at 10 and 15 leave 13
    // clear.
    const int lo = std::max(i - width, 1), hi = std::min(i + width, n);
    for (int j = lo; j < hi; ++j)
      if (copy[static_cast<std::size_t>(j)]) {
        profile[i] = kProfileSet;
        break;
      }
  }
}

// Turns each run of set entries into its first and last index: 0 0 1 1 1 0 gives 2, 4. Entry 0
// must be clear, or the list would begin with a last index and shift the pairs. A run that reaches
// the final entry adds only its start, which BandCount then ignores.
TInts GetBands(const unsigned char *profile, int n) {
  TInts bands(n > 0 ? n : 1, 0, 16);
  if (!profile) return bands;
  for (int i = 0; i + 1 < n; ++i) {
    if (!profile[i] && profile[i + 1]) bands.Add(i + 1);
    if (profile[i] && !profile[i + 1]) bands.Add(i);
  }
  return bands;
}

// Clears the rectangle where each vertical band meets each horizontal one, enlarged by the margin
// on all sides. Bands 20 to 24 with a margin of 7 clear 13 to 31. The result is true even when the
// progress call ended the work early.
bool EraseCenter(TImg &img, const TInts &vBands, const TInts &hBands, int margin) {
  const int nh = BandCount(hBands), nv = BandCount(vBands);
  ProgressBegin("Erase Center", nh, 0);
  for (int j = 0; j < nh; ++j) {
    const int top = BandAt(hBands, 2 * j), bottom = BandAt(hBands, 2 * j + 1);
    bool go = true;
    for (int i = 0; i < nv && go; ++i) {
      if (!ProgressStep(j, 0)) {
        go = false;
        break;
      }
      const int left = BandAt(vBands, 2 * i), right = BandAt(vBands, 2 * i + 1);
      ClearRect(img, left - margin, top - margin, right + margin, bottom + margin);
    }
    if (!go) break;
  }
  ProgressEnd();
  return true;
}

// Both corners are inclusive and are clipped to the picture; false means that nothing was left to
// clear.
bool ClearRect(TImg &img, int x0, int y0, int x1, int y1) {
  if (img.IsEmpty()) return false;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > img.GetWidth() - 1) x1 = img.GetWidth() - 1;
  if (y1 > img.GetHeight() - 1) y1 = img.GetHeight() - 1;
  if (x1 < x0 || y1 < y0) return false;
  unsigned char *const *rows = img.Rows();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) rows[y][x] = 0;
  return true;
}

bool IsHLineBand(const TImg &img, int first, int last) {
  if (img.IsEmpty()) return false;
  const int w = img.GetWidth();
  if (first < 0) first = 0;
  if (last > img.GetHeight() - 1) last = img.GetHeight() - 1;
  unsigned char *const *rows = img.Rows();
  int n = 0;
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < w; ++x)
      if (rows[y][x]) ++n;
  // The integer division sets the threshold: a width of 640 gives 32, so a band needs at least 33
  // set pixels. Below a width of 20 a single pixel is enough.
  return n > w / 20;
}

bool IsVLineBand(const TImg &img, int first, int last) {
  if (img.IsEmpty()) return false;
  const int h = img.GetHeight();
  if (first < 0) first = 0;
  if (last > img.GetWidth() - 1) last = img.GetWidth() - 1;
  unsigned char *const *rows = img.Rows();
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = first; x <= last; ++x)
      if (rows[y][x]) ++n;
  return n > h / 20;
}

// Bands are kept or dropped as whole pairs, which preserves both the order and the first/last
// pairing.
TInts FilterHBands(const TImg &img, const TInts &bands) {
  TInts kept(bands.GetCount() > 0 ? bands.GetCount() : 1, 0, 16);
  for (int k = 0; k < BandCount(bands); ++k) {
    const int first = BandAt(bands, 2 * k), last = BandAt(bands, 2 * k + 1);
    if (IsHLineBand(img, first, last)) {
      kept.Add(first);
      kept.Add(last);
    }
  }
  return kept;
}

TInts FilterVBands(const TImg &img, const TInts &bands) {
  TInts kept(bands.GetCount() > 0 ? bands.GetCount() : 1, 0, 16);
  for (int k = 0; k < BandCount(bands); ++k) {
    const int first = BandAt(bands, 2 * k), last = BandAt(bands, 2 * k + 1);
    if (IsVLineBand(img, first, last)) {
      kept.Add(first);
      kept.Add(last);
    }
  }
  return kept;
}

namespace {

// The least-squares line a u + b v = 1 through the points (u, v) = (x, y) /
// norm, as (a, b, norm); fallback when fewer than 2 points or degenerate.
TMatrix FitLine(double su2, double suv, double sv2, double su, double sv, int count,
                double norm, const double fallback[3]) {
  TMatrix line(1, 3);
  bool fitted = false;
  if (count >= 2) {
    TMatrix m(2, 2);
    // Normal equations for a u + b v = 1: the matrix of squared sums times (a, b) equals (su, sv).
    // A line through the origin cannot be written in this form, and its points make the matrix
    // singular, which leads to the fallback.
    m[0][0] = su2;
    m[0][1] = suv;
    m[1][0] = suv;
    m[1][1] = sv2;
    if (!m.IsSingular()) {
      m.Inverse();
      // Inverse works in place, so m now holds the inverse. Since u and v are coordinates divided
      // by norm, storing norm as the third value makes the row read a x + b y = norm in pixels.
      line[0][0] = su * m[0][0] + sv * m[1][0];
      line[0][1] = su * m[0][1] + sv * m[1][1];
      line[0][2] = norm;
      fitted = true;
    }
  }
  if (!fitted)
    for (int c = 0; c < 3; ++c) line[0][c] = fallback[c];
  return line;
}

}  // namespace

TMatrix FitHLine(const TImg &img, int first, int last) {
  const int w = img.GetWidth(), h = img.GetHeight();
  if (first < 0) first = 0;
  if (last > h - 1) last = h - 1;
  double su2 = 0, suv = 0, sv2 = 0, su = 0, sv = 0, sy = 0;
  int count = 0;
  if (!img.IsEmpty()) {
    unsigned char *const *rows = img.Rows();
    for (int y = first; y <= last; ++y)
      for (int x = 0; x < w; ++x)
        if (rows[y][x]) {
          // Both coordinates are divided by the width, so one factor restores pixels. For a level
          // line at y = 50 in a picture 100 wide, v is 0.5, the fit gives a = 0 and b = 2, and the
          // row 2 y = 100 means y = 50 again.
          const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / w;
          su2 += u * u;
          suv += u * v;
          sv2 += v * v;
          su += u;
          sv += v;
          sy += y;
          ++count;
        }
  }
  // The fallback is the level line y = mean row, or the middle of the band when fewer than 2
  // pixels are set.
  const double fallback[3] = {0, 1, count < 2 ? static_cast<double>((first + last) / 2) : sy / count};
  return FitLine(su2, suv, sv2, su, sv, count, w, fallback);
}

TMatrix FitVLine(const TImg &img, int first, int last) {
  const int w = img.GetWidth(), h = img.GetHeight();
  if (first < 0) first = 0;
  if (last > w - 1) last = w - 1;
  double su2 = 0, suv = 0, sv2 = 0, su = 0, sv = 0, sx = 0;
  int count = 0;
  if (!img.IsEmpty()) {
    unsigned char *const *rows = img.Rows();
    for (int y = 0; y < h; ++y)
      for (int x = first; x <= last; ++x)
        if (rows[y][x]) {
          // Here the height is the common divisor, so the row reads a x + b y = height.
          const double u = static_cast<double>(x) / h, v = static_cast<double>(y) / h;
          su2 += u * u;
          suv += u * v;
          sv2 += v * v;
          su += u;
          sv += v;
          sx += x;
          ++count;
        }
  }
  // The fallback is the upright line x = mean column, or the middle of the band when fewer than 2
  // pixels are set.
  const double fallback[3] = {1, 0, count < 2 ? static_cast<double>((first + last) / 2) : sx / count};
  return FitLine(su2, suv, sv2, su, sv, count, h, fallback);
}

TMatrix GetHEqu(const TImg &img, const TInts &bands) {
  const int n = BandCount(bands);
  // Without bands one line is still fitted, so the number of rows does not show that no band was
  // found. FitHLine clips the last index to the picture.
  if (n == 0) return FitHLine(img, 0, img.GetWidth());
  std::vector<double> rows;
  ProgressBegin("GetHEqu", n, 0);
  for (int k = 0; k < n; ++k) {
    if (!ProgressStep(k, 0)) break;
    const TMatrix line = FitHLine(img, BandAt(bands, 2 * k), BandAt(bands, 2 * k + 1));
    for (int c = 0; c < 3; ++c) rows.push_back(line[0][c]);
  }
  ProgressEnd();
  return RowsToMatrix(rows, 3);
}

TMatrix GetVEqu(const TImg &img, const TInts &bands) {
  const int n = BandCount(bands);
  if (n == 0) return FitVLine(img, 0, img.GetHeight());
  std::vector<double> rows;
  ProgressBegin("GetVEqu", n, 0);
  for (int k = 0; k < n; ++k) {
    if (!ProgressStep(k, 0)) break;
    const TMatrix line = FitVLine(img, BandAt(bands, 2 * k), BandAt(bands, 2 * k + 1));
    for (int c = 0; c < 3; ++c) rows.push_back(line[0][c]);
  }
  ProgressEnd();
  return RowsToMatrix(rows, 3);
}

// Solves each pair of lines by Cramer's rule. The vertical line x = 30 as (1, 0, 30) and the
// horizontal line (0, 2, 100) give det = 2, x = 60 / 2 = 30 and y = 100 / 2 = 50. The vertical
// lines form the outer loop, so neighbouring rows normally lie on the same vertical line. Points
// may fall outside the picture.
TMatrix GetLineCrossPoint(const TMatrix &hEqu, const TMatrix &vEqu) {
  std::vector<double> points;
  const int nv = vEqu.GetRows(), nh = hEqu.GetRows();
  if (vEqu.GetCols() < 3 || hEqu.GetCols() < 3) return TMatrix();
  ProgressBegin("GetLineCrossPoint", nv, 0);
  for (int i = 0; i < nv; ++i) {
    if (!ProgressStep(i, 0)) break;
    const double a1 = vEqu[i][0], b1 = vEqu[i][1], c1 = vEqu[i][2];
    for (int j = 0; j < nh; ++j) {
      const double a2 = hEqu[j][0], b2 = hEqu[j][1], c2 = hEqu[j][2];
      const double det = a1 * b2 - a2 * b1;
      // Parallel lines have no single crossing and are skipped, which makes the result shorter
      // than nv * nh.
      if (det == 0) continue;
      const double x = (c1 * b2 - c2 * b1) / det, y = (a1 * c2 - a2 * c1) / det;
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      points.push_back(x);
      points.push_back(y);
    }
  }
  ProgressEnd();
  return RowsToMatrix(points, 2);
}

// Each nonzero pixel counts equally, whatever its value. The corners are inclusive and clipped;
// when no pixel is set, or nothing remains after clipping, the result is false and x and y are 0.
bool RectCentroid(const TImg &img, int x0, int y0, int x1, int y1, double &x, double &y) {
  x = y = 0;
  if (img.IsEmpty()) return false;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.GetWidth() - 1);
  y1 = std::min(y1, img.GetHeight() - 1);
  unsigned char *const *rows = img.Rows();
  double sx = 0, sy = 0;
  long n = 0;
  for (int j = y0; j <= y1; ++j)
    for (int i = x0; i <= x1; ++i)
      if (rows[j][i]) {
        sx += i;
        sy += j;
        ++n;
      }
  if (n == 0) return false;
  x = sx / n;
  y = sy / n;
  return true;
}

void GridDetectHook(TImg &, int, int, int) {}
