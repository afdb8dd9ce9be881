// Grid-line detection: the straight lines of a calibration grid (bright
// lines on a dark ground, dark ones when inverted) in a grey picture, and
// the picture positions of their crossings; the dot variant finds the
// centres of circular marks.
//
// Horizontal lines are thinned across their width, profiled row by row and
// cut into bands of rows; vertical lines likewise column by column. The
// crossings of the bands are cleared, thin bands dropped, one straight line
// fitted to each band, and every vertical line intersected with every
// horizontal one. Crossings are ordered column by column: point
// v * (horizontal lines) + h. Dot centres are ordered row by row.
//
// Picture coordinates are pixels, x from the left, y from the top. A line
// equation is a row (a, b, c) of a n x 3 matrix: a x + b y = c. A band list
// holds pairs (first, last) of rows or columns.
#pragma once

#include "foundation/MapArr.h"
#include "foundation/Matrix.h"

class TImg;
class TDibImage;

// Profile entry of a row or column holding set pixels.
inline constexpr unsigned char kProfileSet = 122;

// The crossings (n x 2) of the grid; the picture is not changed. countV and
// countH receive the numbers of vertical and horizontal lines (null:
// skipped). With adjust, each crossing is refined in a small window around
// it. The display, when given, shows the intermediate pictures.
TMatrix FindGridLines(const TImg &picture, int level, int *countV, int *countH, bool adjust,
                      TDibImage *display, bool invert);
TMatrix FindGridCrossings(const TImg &picture, int level, int *countV, int *countH,
                          TDibImage *display);
// Each crossing found again in a window around it; a point keeps its place
// when its window does not hold exactly one line in each direction, when it
// lies outside the picture, and for all points when the first two are level
// or plumb with each other.
TMatrix AdjustCrossPoints(const TImg &picture, int level, const TMatrix &points);
// Centres of the dots (n x 2), dot row outer, dot column inner.
TMatrix CircleCenter(const TImg &picture, int level, int *countV, int *countH,
                     TDibImage *display);

// Thinning: every run of at least 3 pixels above the level along a column
// (H) or row (V) becomes its one weighted centre pixel (255); shorter runs
// vanish. Returns the number of pixels kept.
int ThiningHCenter(TImg &img, int level);
int ThinningVCenter(TImg &img, int level);
// Clears the border (rows and columns 0 - 2, the last two), pixels not above
// the level, and pixels with fewer than 2 of 8 neighbours above it.
void DeNoiseImg(TImg &img, int level);
void DeNoise(TImg &img, int level);  // DeNoiseImg twice

// Profiles: one entry per row (H, height entries) or column (V, width
// entries), kProfileSet when it holds a non-zero pixel, else 0.
void CutHLine(const TImg &img, unsigned char *profile);
void CutVLine(const TImg &img, unsigned char *profile);
void WidenProfile(unsigned char *profile, int n, int width);
TInts GetBands(const unsigned char *profile, int n);

bool EraseCenter(TImg &img, const TInts &vBands, const TInts &hBands, int margin);
// Clears the rectangle (inclusive, clamped); false when nothing is left.
bool ClearRect(TImg &img, int x0, int y0, int x1, int y1);
TInts FilterHBands(const TImg &img, const TInts &bands);
TInts FilterVBands(const TImg &img, const TInts &bands);
bool IsHLineBand(const TImg &img, int first, int last);
bool IsVLineBand(const TImg &img, int first, int last);
TMatrix FitHLine(const TImg &img, int first, int last);
TMatrix FitVLine(const TImg &img, int first, int last);
TMatrix GetHEqu(const TImg &img, const TInts &bands);
TMatrix GetVEqu(const TImg &img, const TInts &bands);
// Vertical lines outer, horizontal inner. A pair of parallel lines (no
// finite crossing) is left out.
TMatrix GetLineCrossPoint(const TMatrix &hEqu, const TMatrix &vEqu);
// Mean position of the non-zero pixels in the rectangle (inclusive); false
// and (0, 0) when there are none.
bool RectCentroid(const TImg &img, int x0, int y0, int x1, int y1, double &x, double &y);
// Called by the measurements with each found point; does nothing.
void GridDetectHook(TImg &img, int x, int y, int n);
