// Calibration: rendering a 1024 x 768 world window through a fitted table,
// grid-line detection on a 1280 x 1024 grid picture, and a correction
// polynomial mapping 10^6 points. With OpenCV, remap of the same output size
// (the sampling alone, maps made beforehand) stands beside the rendering.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/video/GridPicture.h"
#include "video/FunTable.h"
#include "video/GridLines.h"
#include "video/ImgTab.h"

#ifdef ORBISK_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#ifdef ORBISK_WITH_OPENCV
// The anchor figures are OpenCV on one thread, as ours run.
static const int kOpenCVOneThread = (cv::setNumThreads(1), 1);
#endif

namespace {

// Times the steps of calibration on one drawn grid picture: finding its lines, fitting a map to
// point pairs, mapping points and rendering a world window. The rendering, mapping and fitting
// benchmarks share a single table set, built on first use, so its calibration is done once. The
// optional OpenCV benchmarks sample a picture of the same grid at positions taken from that
// table's map.
constexpr int kSrcW = 1280, kSrcH = 1024, kOutW = 1024, kOutH = 768;

// The grid fits the picture with a margin for its turn of one degree: 25 * 48 = 1200 of 1280
// pixels across and 19 * 48 = 912 of 1024 down.
TGridPicture Grid() {
  TGridPicture g;
  g.width = kSrcW;
  g.height = kSrcH;
  g.nx = 25;
  g.ny = 19;
  g.pitch = 48;
  g.angleDeg = 1.0f;
  g.barrel = -4e-8f;
  return g;
}

// A set of one table whose picture is the grid, fitted by grid calibration.
TImgTabs &Tables() {
  // Built once and kept until the program ends, so references to the set stay valid in later
  // benchmarks.
  static TImgTabs *set = [] {
    auto *s = new TImgTabs;
    auto *t = new TImgTab;
    t->Picture = std::make_unique<TBmp24>(Grid().Draw().ToBmp24());
    s->Add(t);
    s->GridPitch = 0.5f;
    s->Threshold = 128;
    s->CountTable(nullptr, false);
    // Stands in when the grid calibration leaves no valid table, so that the benchmarks still have
    // a map to work with.
    if (!t->IsValid()) t->MakeGridTable(0.01f, 0.01f);
    s->GetRange();
    return s;
  }();
  return *set;
}

void BM_RenderRect_1024x768(benchmark::State &state) {
  TImgTabs &set = Tables();
  for (auto _ : state) {
    // A fresh copy of the range gives each pass the same starting window, whatever the call does
    // to r.
    mTRect r = set.Range;
    auto pic = set.RenderRect(r, kOutW, kOutH, true, nullptr);
    benchmark::DoNotOptimize(pic.get());
  }
  state.SetItemsProcessed(state.iterations() * kOutW * kOutH);
}
BENCHMARK(BM_RenderRect_1024x768)->Unit(benchmark::kMillisecond);

#ifdef ORBISK_WITH_OPENCV
void Remap(benchmark::State &state, int interpolation) {
  const TImg grid = Grid().Draw();
  cv::Mat src(kSrcH, kSrcW, CV_8UC3);
  for (int y = 0; y < kSrcH; ++y)
    for (int x = 0; x < kSrcW; ++x) src.at<cv::Vec3b>(y, x) = cv::Vec3b::all(grid.Rows()[y][x]);
  // The same picture positions as the rendering samples.
  TImgTabs &set = Tables();
  TImgTab *t = *set.At(0);
  mTRect r = set.Range;
  float size = 0;
  // Called for size, the world step of one output pixel, which the loop below needs to place its
  // samples; the picture is dropped.
  set.RenderRect(r, kOutW, kOutH, false, &size);
  cv::Mat mapX(kOutH, kOutW, CV_32FC1), mapY(kOutH, kOutW, CV_32FC1);
  for (int j = 0; j < kOutH; ++j)
    for (int i = 0; i < kOutW; ++i) {
      // A position that Map leaves unset stays at -1, outside the picture, where remap fills in
      // the constant border.
      float u = -1, v = -1;
      t->Map.Map(r.left + i * size, r.top + j * size, u, v);
      // The rows are turned over: j = 0, at r.top, goes to row 767, and j = 767 to row 0.
      mapX.at<float>(kOutH - 1 - j, i) = u;
      mapY.at<float>(kOutH - 1 - j, i) = v;
    }
  cv::Mat out;
  for (auto _ : state) {
    cv::remap(src, out, mapX, mapY, interpolation, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(out.data);
  }
  state.SetItemsProcessed(state.iterations() * kOutW * kOutH);
}
void BM_RenderRect_1024x768_OpenCV_RemapNearest(benchmark::State &state) {
  Remap(state, cv::INTER_NEAREST);
}
void BM_RenderRect_1024x768_OpenCV_RemapLinear(benchmark::State &state) {
  Remap(state, cv::INTER_LINEAR);
}
BENCHMARK(BM_RenderRect_1024x768_OpenCV_RemapNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderRect_1024x768_OpenCV_RemapLinear)->Unit(benchmark::kMillisecond);
#endif

void BM_FindGridLines_1280x1024(benchmark::State &state) {
  const TImg grid = Grid().Draw();
  int cv = 0, ch = 0;
  for (auto _ : state) {
    TMatrix p = FindGridLines(grid, 128, &cv, &ch, state.range(0) != 0, nullptr, false);
    benchmark::DoNotOptimize(p.GetRows());
  }
  // The product of the two counts from the last pass; 25 and 19 would give 475.
  state.counters["crossings"] = cv * ch;
}
BENCHMARK(BM_FindGridLines_1280x1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FunTableMap_1e6(benchmark::State &state) {
  TFunTable &map = (*Tables().At(0))->Map;
  const mTRect r = map.GetRange();
  constexpr int kSide = 1000;
  const float dx = (r.right - r.left) / kSide, dy = (r.bottom - r.top) / kSide;
  for (auto _ : state) {
    float sum = 0;
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        float u, v;
        map.Map(r.left + i * dx, r.top + j * dy, u, v);
        // Summing the results keeps the compiler from dropping the calls.
        sum += u + v;
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_FunTableMap_1e6)->Unit(benchmark::kMillisecond);

void BM_FunTableFit_GridTable(benchmark::State &state) {
  TImgTab *t = *Tables().At(0);
  // The pairs are copied out and fitted into a separate map, so the shared table stays as it was.
  const TMatrix src = t->Map.GetSource(), dst = t->Map.GetDestination();
  TFunTable map;
  for (auto _ : state) benchmark::DoNotOptimize(map.SetPoints(src, dst));
  state.counters["pairs"] = src.GetRows();
}
BENCHMARK(BM_FunTableFit_GridTable)->Unit(benchmark::kMicrosecond);

}  // namespace
