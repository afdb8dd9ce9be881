/*
 * Turns a world rectangle into a pixel window of a view's picture, finds edge points or grid and
 * dot features in it, and maps the points out of the window again. PictureWindow maps the corners
 * and then clamps. Edge points come from ProcessEdgeWindow and go on to MarkEdgePoints or
 * EdgePointsToWorld; features come from DetectFeatures and go on to FeaturePixels. Points count
 * from the window's corner until EdgePointsToWorld or FeaturePixels adds left and top, so those
 * need the same window the picture was cut with.
 */
#include "workspace/ImgInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/Progress.h"
#include "platform/numtext.h"
#include "video/GridLines.h"
#include "video/Img.h"
#include "video/ImgPic.h"

namespace {

// Screen positions beyond this are no pixel of any picture; the corners of
// an unset window (1e20) end up here instead of overflowing an int.
constexpr double kFarPixel = 1e8;

// The view's world-to-pixel mapping, in double, refused when far outside.
bool ToScreen(const T2DToScreen &view, float x, float y, int &px, int &py) {
  // Screen y grows downward: with YFlip world y is measured up from the bottom edge, else down
  // from the top. px and py are set only on success.
  const TScreenRect s = view.GetScreen();
  const double fx = s.left + (double(x) - view.GetX0()) * view.GetSX();
  const double fy = view.GetYFlip() ? s.bottom - (double(y) - view.GetY0()) * view.GetSY()
                                    : s.top + (double(y) - view.GetY0()) * view.GetSY();
  if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > kFarPixel || std::fabs(fy) > kFarPixel)
    return false;
  // As the view maps a point: through float, truncated toward zero.
  px = static_cast<int>(static_cast<float>(fx));
  py = static_cast<int>(static_cast<float>(fy));
  return true;
}

// The two known picture classes are converted by their own means; the pixel loop serves any other
// TImgPic.
TImg GreyOf(const TImgPic &pic) {
  if (auto *grey = dynamic_cast<const TImg *>(&pic)) return *grey;
  if (auto *colour = dynamic_cast<const TBmp24 *>(&pic)) return colour->ToImg();
  TImg out(pic.GetWidth(), pic.GetHeight(), 0);
  for (int y = 0; y < out.GetHeight(); ++y)
    for (int x = 0; x < out.GetWidth(); ++x) out.SetPixelRGB(x, y, TRGBPixel::FromGray(pic.GetPixelRGB(x, y).Gray()));
  return out;
}

}  // namespace

bool WorldWindowToPixels(const T2DToScreen &view, float x0, float y0, float x1, float y1,
                         TPixelWindow &window) {
  int ax = 0, ay = 0, bx = 0, by = 0;
  if (!ToScreen(view, x0, y0, ax, ay) || !ToScreen(view, x1, y1, bx, by)) return false;
  window.left = std::min(ax, bx);
  window.top = std::min(ay, by);
  // Both corner pixels belong to the window: x 10 and 14 give width 5, and equal corners give 1.
  // ToScreen keeps positions within 1e8, so the difference fits an int.
  window.width = std::abs(bx - ax) + 1;
  window.height = std::abs(by - ay) + 1;
  return true;
}

bool ClampPixelWindow(TPixelWindow &window, int pw, int ph) {
  // Summed as long long because left + width could overflow an int. Left -5 and width 20 on a
  // picture 100 wide give l = 0, r = 15 and so width 15; the window is untouched when false is
  // returned.
  const long long l = std::max(0, window.left), t = std::max(0, window.top);
  const long long r = std::min<long long>(pw, static_cast<long long>(window.left) + window.width);
  const long long b = std::min<long long>(ph, static_cast<long long>(window.top) + window.height);
  if (r <= l || b <= t) return false;
  window = TPixelWindow{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t)};
  return true;
}

bool PictureWindow(const T2DToScreen &view, int pw, int ph, float x0, float y0, float x1, float y1,
                   TPixelWindow &window) {
  return WorldWindowToPixels(view, x0, y0, x1, y1, window) && ClampPixelWindow(window, pw, ph);
}

int SampledCount(int count, int sample) {
  const int s = SampleStep(sample);
  // Rounds up, as the sampling loops do: 10 points at step 4 give 13 / 4 = 3, the points 0, 4 and
  // 8. The closing point of EdgePointsToWorld is not counted.
  return count <= 0 ? 0 : (count + s - 1) / s;
}

TBmp24 WindowTo24(const TImgPic &window) {
  if (auto *colour = dynamic_cast<const TBmp24 *>(&window)) return *colour;
  if (auto *grey = dynamic_cast<const TImg *>(&window)) return grey->ToBmp24();
  TBmp24 out(window.GetWidth(), window.GetHeight(), 0);
  for (int y = 0; y < out.GetHeight(); ++y)
    for (int x = 0; x < out.GetWidth(); ++x) out.SetPixelRGB(x, y, window.GetPixelRGB(x, y));
  return out;
}

int ProcessEdgeWindow(TBmp24 &picture, const TEdgeSettings &settings, TRGBPoints &points) {
  picture.Threshold(settings.threshold, settings.below, settings.above);
  // The largest object is picked before dilating, which could otherwise join nearby specks to it.
  // Dilating before eroding closes small gaps in the outline. The picture is overwritten, so a
  // caller that still needs the original must keep a copy.
  picture.KeepLargestObject();
  picture.Dilate(settings.dilate);
  picture.Erode(settings.erode);
  return picture.GetEdgePoints(points, kEdgeLevel);
}

void MarkEdgePoints(TBmp24 &picture, const TRGBPoints &points, int sample) {
  const TRGBPixel red(255, 0, 0);
  const int w = picture.GetWidth(), h = picture.GetHeight();
  for (int i = 0; i < points.GetCount(); i += SampleStep(sample)) {
    const TRGBPoint &p = *points.At(i);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        // Skips the inner 3 x 3 pixels, so only the 16 border pixels of the 5 x 5 square are
        // painted and the point itself stays visible.
        if (std::abs(dx) != 2 && std::abs(dy) != 2) continue;
        const int x = p.x + dx, y = p.y + dy;
        if (x >= 0 && y >= 0 && x < w && y < h) picture.SetPixelRGB(x, y, red);
      }
  }
}

std::vector<TPoint2D> EdgePointsToWorld(TRGBPoints &points, int sample, bool close,
                                        const TPixelWindow &window, const T2DToScreen &view) {
  std::vector<TPoint2D> out;
  // Sorts the caller's own list, and before sampling, so every s-th point follows the outline.
  // Marks drawn with a step above 1 pick other points before this call than after it.
  if (close) points.SortByAngle();
  const int n = points.GetCount(), s = SampleStep(sample);
  for (int i = 0; i < n; i += s) {
    const TRGBPoint &p = *points.At(i);
    out.push_back(view.ToWorld(static_cast<float>(window.left + p.x + 0.5),
                               static_cast<float>(window.top + p.y + 0.5)));
  }
  // Repeats the first point to close the outline; a single point comes back twice.
  if (close && !out.empty()) out.push_back(out.front());
  return out;
}

TMatrix DetectFeatures(TImgPic &window, TFeatureKind kind, int level, TBmp24 *preview) {
  // Must come before the grey copy and the preview, which both show the inverted picture. The
  // caller's window stays inverted, so a second call on it would undo this.
  if (kind != TFeatureKind::GridCrossings) window.Invert();
  TImg grey = GreyOf(window);
  if (preview) {
    if (kind == TFeatureKind::DotCentresDark) {
      // Binarises a copy, since CircleCenter below is given the grey picture itself together with
      // the level.
      TImg bin(grey);
      bin.Binarize(level);
      *preview = bin.ToBmp24();
    } else {
      *preview = WindowTo24(window);
    }
  }
  // ProgressEnable hands back the former setting, which is put back after detection, so a hook
  // that was already off stays off.
  const bool progress = ProgressEnable(false);
  TMatrix points = kind == TFeatureKind::DotCentresDark
                       ? CircleCenter(grey, level, nullptr, nullptr, nullptr)
                       : FindGridLines(grey, level, nullptr, nullptr, true, nullptr, false);
  ProgressEnable(progress);
  return points;
}

std::vector<mTPoint> FeaturePixels(const TMatrix &points, const TPixelWindow &window) {
  std::vector<mTPoint> out;
  if (points.GetCols() < 2) return out;
  for (int i = 0; i < points.GetRows(); ++i) {
    const double x = points[i][0] + window.left, y = points[i][1] + window.top;
    // Rows without a usable position are dropped, so the result can be shorter than the matrix and
    // its indices need not match the rows.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kFarPixel || std::fabs(y) > kFarPixel) continue;
    out.emplace_back(static_cast<int>(x), static_cast<int>(y));
  }
  return out;
}

TCellSize ParseCellSize(const std::string &text, float &cell) {
  double v = 0;
  if (!TryStrToFloat(text, v) || !std::isfinite(v)) return TCellSize::NotANumber;
  if (!(v > 0)) return TCellSize::NotPositive;
  // Reached only for a finite number above 0; on the other results cell keeps its value.
  cell = static_cast<float>(v);
  return TCellSize::Ok;
}
