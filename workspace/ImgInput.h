// Points from a window of the picture a measuring view shows: the window in
// view pixels, its edge points (threshold, largest object, dilate, erode,
// boundary pixels) and the crossings of grid lines or the centres of dots in
// it, and every point found mapped back to world coordinates through the
// view's transform. Headless: the view is its rendered picture and its
// world<->pixel mapping.
#pragma once

#include <vector>

#include "foundation/G3DMat.h"
#include "foundation/Matrix.h"
#include "foundation/Point3D.h"
#include "video/Bmp24.h"
#include "video/RGBPixel.h"

class TImgPic;

// A rectangle of view pixels.
struct TPixelWindow {
  int left = 0, top = 0, width = 0, height = 0;
};

// The pixel window of two opposite world corners (any order): left and top
// the smaller screen x and y, width |x1 - x0| + 1, height |y1 - y0| + 1.
// False for corners that map to no pixel (not finite, or far outside any
// picture).
bool WorldWindowToPixels(const T2DToScreen &view, float x0, float y0, float x1, float y1,
                         TPixelWindow &window);
// The window cut to a picture of pw x ph pixels; false when nothing is left.
bool ClampPixelWindow(TPixelWindow &window, int pw, int ph);
// Both steps; the window that comes back lies inside the picture.
bool PictureWindow(const T2DToScreen &view, int pw, int ph, float x0, float y0, float x1, float y1,
                   TPixelWindow &window);

// Edge-point settings: the threshold step's level and colours, the reach of
// dilation and erosion, and the sampling step (taken as 1 when below 1).
struct TEdgeSettings {
  int threshold = 100;
  int sample = 1;
  int dilate = 2;
  int erode = 2;
  TRGBPixel below{255, 255, 255};
  TRGBPixel above{0, 0, 0};
};

inline constexpr int kEdgeLevel = 125;

// The sampling step in use: at least 1.
inline int SampleStep(int sample) { return sample < 1 ? 1 : sample; }
// The number of points every sample-th of count gives: (count + s - 1) / s.
int SampledCount(int count, int sample);

// The unprocessed window as 24 bits (a grey picture is converted).
TBmp24 WindowTo24(const TImgPic &window);
// Threshold, largest object, dilate, erode of the 24-bit window in place,
// then its edge points (cleared first, row by row); the number found.
int ProcessEdgeWindow(TBmp24 &picture, const TEdgeSettings &settings, TRGBPoints &points);

// A red ring of radius 2 around every sample-th edge point (the preview).
void MarkEdgePoints(TBmp24 &picture, const TRGBPoints &points, int sample);

// World points of every sample-th edge point of a window (points 0, s,
// 2s, ...). An edge point lies on the boundary between its pixel and the
// next one right and below, so it is mapped at (left + x + 0.5, top + y +
// 0.5). With close the points are first sorted by angle about their centre
// and the first point is given once more at the end.
std::vector<TPoint2D> EdgePointsToWorld(TRGBPoints &points, int sample, bool close,
                                        const TPixelWindow &window, const T2DToScreen &view);

// Feature detection on a window picture.
enum class TFeatureKind {
  GridCrossings,      // bright lines on a dark ground
  GridCrossingsDark,  // dark lines on a bright ground (the picture is inverted first)
  DotCentresDark,     // dark dots on a bright ground (inverted first)
};
// The feature points (n x 2, window pixels) of the picture, inverted in
// place first for the dark kinds. The grid detector refines the crossings;
// the progress hook is off meanwhile. preview, when given, receives what the
// preview shows: the (inverted) window, or for dots its grey copy binarised
// at the level.
TMatrix DetectFeatures(TImgPic &window, TFeatureKind kind, int level, TBmp24 *preview = nullptr);
// The view pixel of each result row: (x + left, y + top), each truncated
// toward zero.
std::vector<mTPoint> FeaturePixels(const TMatrix &points, const TPixelWindow &window);

// The grid cell size typed for the calibration: a number above 0 (C locale,
// blanks around it allowed). False for other text and for 0 or less.
enum class TCellSize { Ok, NotANumber, NotPositive };
TCellSize ParseCellSize(const std::string &text, float &cell);
