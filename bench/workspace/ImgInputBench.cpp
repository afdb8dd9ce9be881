// Image inputs: the edge points of a 400 x 400 window around a hole of a
// 1280 x 1024 plate picture, from the cut to the world points (with OpenCV's
// threshold, 5 x 5 closing and contours of the same window beside it), and
// one grid calibration from a 1280 x 1024 grid picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/video/GridPicture.h"
#include "tests/workspace/imgin/PlatePicture.h"
#include "video/ImgTab.h"
#include "workspace/ImgInput.h"

#ifdef ORBISK_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
// The comma expression sets the thread count while the program's statics are initialised, before
// any benchmark runs.
static const int kOpenCVOneThread = (cv::setNumThreads(1), 1);
#endif

namespace {

constexpr int kW = 1280, kH = 1024;

TBmp24 Plate() {
  TPlatePicture p;
  p.width = kW, p.height = kH;
  p.left = 100, p.top = 100, p.right = 1180, p.bottom = 920;
  // The hole's centre is the middle of the window 300 .. 699 that both edge benchmarks cut.
  p.holes = {{500, 500, 150}};
  return p.Draw().ToBmp24();
}

void BM_EdgeInput_400x400_of_1280x1024(benchmark::State &state) {
  TBmp24 picture = Plate();
  T2DToScreen view(0, 0, kW * 0.01f, kH * 0.01f, 0, 0, kW - 1, kH - 1);
  // With y upwards, world y 7.24 lies 10.24 - 7.24 = 3.00 below the top, about row 300, and 3.25
  // about row 699. At 0.01 a pixel this is close to the cv::Rect(300, 300, 400, 400) used below.
  view.SetYFlip(true);
  TEdgeSettings s;
  s.threshold = 130;
  size_t n = 0;
  for (auto _ : state) {
    TPixelWindow w;
    PictureWindow(view, kW, kH, 3.0f, 7.24f, 6.99f, 3.25f, w);
    std::unique_ptr<TImgPic> cut = picture.Crop(w.left, w.top, w.width, w.height);
    // work and pts are new in each pass, so no pass starts from the result of another.
    TBmp24 work = WindowTo24(*cut);
    TRGBPoints pts;
    ProcessEdgeWindow(work, s, pts);
    n = EdgePointsToWorld(pts, 1, false, w, view).size();
    benchmark::DoNotOptimize(n);
  }
  state.counters["points"] = static_cast<double>(n);
}
BENCHMARK(BM_EdgeInput_400x400_of_1280x1024)->Unit(benchmark::kMillisecond);

#ifdef ORBISK_WITH_OPENCV
void BM_EdgeInput_400x400_OpenCV_ThresholdCloseContours(benchmark::State &state) {
  (void)kOpenCVOneThread;
  const TBmp24 picture = Plate();
  cv::Mat src(kH, kW, CV_8UC3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const TRGBPixel p = picture.GetPixelRGB(x, y);
      src.at<cv::Vec3b>(y, x) = cv::Vec3b(p.blue, p.green, p.red);
    }
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5));
  size_t n = 0;
  for (auto _ : state) {
    cv::Mat grey, bin;
    // The Rect is a view into src without a copy; the conversion writes to grey, so src stays
    // whole.
    cv::cvtColor(src(cv::Rect(300, 300, 400, 400)), grey, cv::COLOR_BGR2GRAY);
    // Inverted, as findContours takes non-zero pixels for objects: 130 and below turn white.
    cv::threshold(grey, bin, 130, 255, cv::THRESH_BINARY_INV);
    cv::morphologyEx(bin, bin, cv::MORPH_CLOSE, kernel);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    // Counts contours, not points, so it does not compare with the "points" counter above.
    n = contours.size();
    benchmark::DoNotOptimize(n);
  }
  state.counters["contours"] = static_cast<double>(n);
}
BENCHMARK(BM_EdgeInput_400x400_OpenCV_ThresholdCloseContours)->Unit(benchmark::kMillisecond);
#endif

void BM_GridCount_1280x1024(benchmark::State &state) {
  TGridPicture g;
  g.width = kW, g.height = kH, g.nx = 25, g.ny = 19, g.pitch = 48, g.angleDeg = 1.0f, g.barrel = -4e-8f;
  g.ground = 220, g.ink = 25;
  const TImg grid = g.Draw();
  TImgTabs set;
  auto *t = new TImgTab;
  t->Picture = std::make_unique<TImg>(grid);
  set.Add(t);
  set.GridPitch = 0.5f;
  // Lies between the ink (25) and the ground (220).
  set.Threshold = 128;
  for (auto _ : state) benchmark::DoNotOptimize(set.CountTable(nullptr, true));
  // t is read after it was added to the set: CountTable leaves the counts in it.
  state.counters["crossings"] = t->CountX * t->CountY;
}
BENCHMARK(BM_GridCount_1280x1024)->Unit(benchmark::kMillisecond);

}  // namespace
