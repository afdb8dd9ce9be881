// Picture operations on a 1280 x 1024 frame: threshold, negative, gain and
// offset, a 3 x 3 spread filter, grey-RGB conversion, run lengths and the
// largest object, and JPEG and BMP files. With OpenCV, the same operation
// in OpenCV follows each of ours (names ending in _OpenCV).
#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "video/Bmp24.h"
#include "video/BmpFile.h"
#include "video/Img.h"
#include "video/JpegFile.h"
#include "video/RunLength.h"

#ifdef ORBISK_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#endif

#ifdef ORBISK_WITH_OPENCV
// The anchor figures are OpenCV on one thread, as ours run.
static const int kOpenCVOneThread = (cv::setNumThreads(1), 1);
#endif

namespace {

// All pictures above the Noisy() section have this size, and Pixels() and the Mat() copies count
// on it: 1280 x 1024 is 1,310,720 pixels.
constexpr int kW = 1280, kH = 1024;

// A part under the camera: smooth shading, a few dark holes, some noise.
const TImg &Frame() {
  // Built on the first call and shared from then on. The benchmarks call it before their loop or
  // with the clock stopped, so drawing the picture is not in the figures. The fixed seed gives the
  // same picture in each run.
  static const TImg img = [] {
    TImg f(kW, kH, 0);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The shading runs from 100 to 200, so with noise of at most 12 either way the ground lies
        // in 88 .. 212 and a hole (30) in 18 .. 42. The gap between 42 and 88 is what lets
        // Binary() cut the holes out at 60.
        double v = 150 + 50 * std::sin(x / 90.0) * std::cos(y / 70.0);
        for (int i = 0; i < 6; ++i) {
          // Six circles that neither touch each other nor reach the border. The first has its
          // centre at (150, 200) and radius 40, the last its centre at (1100, 320) and radius 115,
          // so it ends at column 1215.
          const double cx = 150 + 190 * i, cy = 200 + 120 * (i % 4), r = 40 + 15 * i;
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) v = 30;
        }
        // With the present figures n stays within 18 .. 212. The clamp below matters once shading
        // or noise is made stronger, as the cast to a byte would wrap.
        const int n = static_cast<int>(v) + noise(rng);
        f.Rows()[y][x] = static_cast<unsigned char>(n < 0 ? 0 : n > 255 ? 255 : n);
      }
    return f;
  }();
  return img;
}

const TBmp24 &ColourFrame() {
  static const TBmp24 pic = [] {
    TBmp24 c;
    c.FromImg(Frame());
    TRGBPixel *const *rows = c.Rows();
    // Half the red plus a ramp that starts again every 128 columns, so that the picture is not
    // plain grey. The largest sum is 127 + 127 = 254, which still fits the byte.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) rows[y][x].red = static_cast<std::uint8_t>(rows[y][x].red / 2 + x % 128);
    return c;
  }();
  return pic;
}

// The dark holes as white objects, with specks of noise.
const TImg &Binary() {
  static const TImg img = [] {
    TImg b;
    // Works on a copy, which leaves the shared frame as it is for the other benchmarks.
    TImg f = Frame();
    f.BinarizeToImg(60, &b, 0);
    std::mt19937 rng(9);
    // At most 20000 specks, about 1.5 % of the pixels: a place drawn twice, or one that is white
    // already, adds nothing.
    for (int i = 0; i < 20000; ++i) b.Rows()[rng() % kH][rng() % kW] = 255;
    return b;
  }();
  return img;
}

// Call it after the loop, when iterations() holds the full number of passes. Ten passes count as
// 13,107,200 items, and the report shows pixels per second. A colour pixel counts as one item, not
// three.
void Pixels(benchmark::State &state) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kW) * kH);
}

#ifdef ORBISK_WITH_OPENCV
// A copy of its own, so OpenCV can work in place without touching the shared picture. It goes row
// by row, since Rows() gives a pointer for each row and does not promise one block. The picture
// must be at least kW x kH.
cv::Mat Mat(const TImg &img) {
  cv::Mat m(kH, kW, CV_8UC1);
  for (int y = 0; y < kH; ++y) std::memcpy(m.ptr(y), img.Rows()[y], kW);
  return m;
}
// Needs TRGBPixel to be three packed bytes: a row is 1280 * 3 = 3840 bytes. The bytes are not
// reordered, and the OpenCV conversions below read them as blue, green, red.
cv::Mat Mat(const TBmp24 &pic) {
  cv::Mat m(kH, kW, CV_8UC3);
  for (int y = 0; y < kH; ++y) std::memcpy(m.ptr(y), pic.Rows()[y], kW * 3);
  return m;
}
#endif

}  // namespace

static void BM_Threshold(benchmark::State &state) {
  TImg img = Frame();
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs the grey frame again, as the last one left a thresholded picture. The copy
    // is made with the clock stopped.
    img = Frame();
    state.ResumeTiming();
    img.Threshold(100, kBlackPixel, kWhitePixel);
    // Reading a pixel of the result keeps the compiler from dropping work whose outcome nobody
    // uses.
    benchmark::DoNotOptimize(img.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_Threshold)->Unit(benchmark::kMillisecond);

static void BM_Invert(benchmark::State &state) {
  TImg img = Frame();
  // No fresh copy is needed: a second negative brings the first picture back, so the passes
  // alternate between two pictures.
  for (auto _ : state) {
    img.Invert();
    benchmark::DoNotOptimize(img.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond);

// Gain and offset start from the frame each time (applied over and over, the
// picture would end all white).
static void BM_GainOffset(benchmark::State &state) {
  TImg img = Frame();
  for (auto _ : state) {
    state.PauseTiming();
    img = Frame();
    state.ResumeTiming();
    img.GainOffset(1.2, -10);
    benchmark::DoNotOptimize(img.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_GainOffset)->Unit(benchmark::kMillisecond);

static void BM_GainOffsetRGB(benchmark::State &state) {
  TBmp24 pic = ColourFrame();
  for (auto _ : state) {
    state.PauseTiming();
    // Restored with the clock stopped, as in BM_GainOffset, so that gains do not pile up from pass
    // to pass.
    pic = ColourFrame();
    state.ResumeTiming();
    pic.GainOffset(1.2, -10);
    benchmark::DoNotOptimize(pic.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_GainOffsetRGB)->Unit(benchmark::kMillisecond);

static void BM_Dilate3x3(benchmark::State &state) {
  TImg img = Frame();
  // Each pass spreads the result of the one before, with no reset. DilateOpenCV does the same, so
  // both sides see a picture that grows flatter with the passes.
  for (auto _ : state) {
    img.Dilate(1);
    benchmark::DoNotOptimize(img.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_Dilate3x3)->Unit(benchmark::kMillisecond);

static void BM_Dilate3x3RGB(benchmark::State &state) {
  TBmp24 pic = ColourFrame();
  for (auto _ : state) {
    pic.Dilate(1);
    benchmark::DoNotOptimize(pic.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_Dilate3x3RGB)->Unit(benchmark::kMillisecond);

static void BM_GreyToRGB(benchmark::State &state) {
  const TImg &img = Frame();
  // Declared outside the loop, so the later passes convert into a picture that already has its
  // size.
  TBmp24 pic;
  for (auto _ : state) {
    pic.FromImg(img);
    benchmark::DoNotOptimize(pic.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_GreyToRGB)->Unit(benchmark::kMillisecond);

static void BM_RGBToGrey(benchmark::State &state) {
  const TBmp24 &pic = ColourFrame();
  for (auto _ : state) {
    // The grey picture is made and destroyed in each pass, so its memory is part of the time. The
    // OpenCV counterpart keeps its dst from pass to pass.
    TImg img = pic.ToImg();
    benchmark::DoNotOptimize(img.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_RGBToGrey)->Unit(benchmark::kMillisecond);

static void BM_RunLengths(benchmark::State &state) {
  const TImg &img = Binary();
  for (auto _ : state) {
    // The runs are built, counted and freed within the timed part. The picture is only read, so
    // one shared reference serves all passes.
    PTRunLengths runs(img);
    benchmark::DoNotOptimize(runs.GetCount());
  }
  Pixels(state);
}
BENCHMARK(BM_RunLengths)->Unit(benchmark::kMillisecond);

static void BM_KeepLargestObject(benchmark::State &state) {
  TImg img;
  for (auto _ : state) {
    state.PauseTiming();
    // The operation changes the picture, so the specks must be put back before each pass. The
    // first assignment also gives the empty img its size.
    img = Binary();
    state.ResumeTiming();
    img.KeepLargestObject();
    benchmark::DoNotOptimize(img.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_KeepLargestObject)->Unit(benchmark::kMillisecond);

static void BM_JpegSave(benchmark::State &state) {
  TDibBitmap bmp;
  const_cast<TBmp24 &>(ColourFrame()).ToBitmap(&bmp);
  // The bitmap is made once before the loop, so only the encoding is timed. It goes to memory,
  // with no disk in the figure.
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(*bmp.Handle()).size());
  Pixels(state);
}
BENCHMARK(BM_JpegSave)->Unit(benchmark::kMillisecond);

static void BM_JpegLoad(benchmark::State &state) {
  TDibBitmap bmp;
  const_cast<TBmp24 &>(ColourFrame()).ToBitmap(&bmp);
  const std::string bytes = EncodeJpeg(*bmp.Handle());
  for (auto _ : state) {
    TBmp24 pic;
    TDibBitmap b;
    // The timed path is decoding, handing the result to a bitmap and converting that to a 24-bit
    // picture. The OpenCV counterpart ends with the decoded Mat.
    b.SetHandle(DecodeJpeg(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), "frame"));
    pic.FromBitmap(&b);
    benchmark::DoNotOptimize(pic.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_JpegLoad)->Unit(benchmark::kMillisecond);

static void BM_BmpSave(benchmark::State &state) {
  TDibBitmap bmp;
  const_cast<TBmp24 &>(ColourFrame()).ToBitmap(&bmp);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp(*bmp.Handle()).size());
  Pixels(state);
}
BENCHMARK(BM_BmpSave)->Unit(benchmark::kMillisecond);

static void BM_BmpLoad(benchmark::State &state) {
  TDibBitmap bmp;
  const_cast<TBmp24 &>(ColourFrame()).ToBitmap(&bmp);
  // Encoded once ahead of the loop, so the loop measures reading alone, from memory.
  const std::string bytes = EncodeBmp(*bmp.Handle());
  for (auto _ : state) {
    TBmp24 pic;
    TDibBitmap b;
    b.SetHandle(DecodeBmp(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), "frame"));
    pic.FromBitmap(&b);
    benchmark::DoNotOptimize(pic.Rows()[0][0]);
  }
  Pixels(state);
}
BENCHMARK(BM_BmpLoad)->Unit(benchmark::kMillisecond);

// Growth with the picture: a noisy side x side frame (every pixel an edge
// point at threshold 1, half the pixels set for runs and objects). Each step
// is 4 times the pixels; linear work takes about 4 times as long.
namespace {
// One random bit decides each pixel, so about half are white. The same seed and side give the same
// picture again.
TImg Noisy(int side, unsigned seed) {
  TImg img(side, side, 0);
  std::mt19937 rng(seed);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) img.Rows()[y][x] = static_cast<unsigned char>(rng() & 1 ? 255 : 0);
  return img;
}
// The sides give 65,536, 262,144 and 1,048,576 pixels. A benchmark applied with this reads its
// side from state.range(0).
void Sides(benchmark::internal::Benchmark *b) { b->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond); }
}  // namespace

static void BM_EdgePointsNoisy(benchmark::State &state) {
  const TImg img = Noisy(static_cast<int>(state.range(0)), 2);
  for (auto _ : state) {
    // A new list in each pass, or the points of earlier passes would pile up in it.
    TRGBPoints points;
    benchmark::DoNotOptimize(img.GetEdgePoints(points, 1));
  }
  // The items are side * side, not Pixels(), which counts the fixed frame. If the work is linear,
  // items per second stay about level over the three sides.
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_EdgePointsNoisy)->Apply(Sides);

static void BM_RunLengthsNoisy(benchmark::State &state) {
  const TImg img = Noisy(static_cast<int>(state.range(0)), 3);
  for (auto _ : state) {
    PTRunLengths runs(img);
    benchmark::DoNotOptimize(runs.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_RunLengthsNoisy)->Apply(Sides);

static void BM_ObjectsNoisy(benchmark::State &state) {
  // Another seed than in BM_RunLengthsNoisy: the same density of white, but not the same pixels.
  const TImg img = Noisy(static_cast<int>(state.range(0)), 4);
  for (auto _ : state) {
    PTImgObjects objects(img, 1, INT_MAX);
    benchmark::DoNotOptimize(objects.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_ObjectsNoisy)->Apply(Sides);

#ifdef ORBISK_WITH_OPENCV

static void BM_Threshold_OpenCV(benchmark::State &state) {
  const cv::Mat src = Mat(Frame());
  cv::Mat dst;
  for (auto _ : state) {
    // THRESH_BINARY turns values above the limit white, so with 99 a pixel of 99 goes black and
    // one of 100 white. src is not changed, so no copy has to be restored.
    cv::threshold(src, dst, 99, 255, cv::THRESH_BINARY);
    benchmark::DoNotOptimize(dst.data);
  }
  Pixels(state);
}
BENCHMARK(BM_Threshold_OpenCV)->Unit(benchmark::kMillisecond);

static void BM_Invert_OpenCV(benchmark::State &state) {
  cv::Mat m = Mat(Frame());
  for (auto _ : state) {
    // In place on a private copy; as with ours, every second pass brings the first picture back.
    cv::bitwise_not(m, m);
    benchmark::DoNotOptimize(m.data);
  }
  Pixels(state);
}
BENCHMARK(BM_Invert_OpenCV)->Unit(benchmark::kMillisecond);

// Gain and offset on a fresh copy of src each time; for colour, on each
// channel alone (ours holds the three channels to one factor).
static void GainOffsetOpenCV(benchmark::State &state, const cv::Mat &src) {
  // The clone gives m its size and type, so copyTo() fills the memory that is there. One function
  // serves grey and colour, as the Mat carries its number of channels.
  cv::Mat m = src.clone();
  for (auto _ : state) {
    state.PauseTiming();
    src.copyTo(m);
    state.ResumeTiming();
    // The -1 keeps the 8-bit depth, and results outside the byte are held at its ends: 150 gives
    // 170, 230 gives 266 and so 255, 5 gives -4 and so 0.
    m.convertTo(m, -1, 1.2, -10);
    benchmark::DoNotOptimize(m.data);
  }
  Pixels(state);
}
static void BM_GainOffset_OpenCV(benchmark::State &state) { GainOffsetOpenCV(state, Mat(Frame())); }
BENCHMARK(BM_GainOffset_OpenCV)->Unit(benchmark::kMillisecond);
static void BM_GainOffsetRGB_OpenCV(benchmark::State &state) { GainOffsetOpenCV(state, Mat(ColourFrame())); }
BENCHMARK(BM_GainOffsetRGB_OpenCV)->Unit(benchmark::kMillisecond);

// 3 x 3 dilation in place; colour pictures dilate each channel alone.
static void DilateOpenCV(benchmark::State &state, cv::Mat m) {
  // A full square of ones: each pixel takes the largest value among itself and its eight
  // neighbours.
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
  for (auto _ : state) {
    cv::dilate(m, m, kernel);
    benchmark::DoNotOptimize(m.data);
  }
  Pixels(state);
}
static void BM_Dilate3x3_OpenCV(benchmark::State &state) { DilateOpenCV(state, Mat(Frame())); }
BENCHMARK(BM_Dilate3x3_OpenCV)->Unit(benchmark::kMillisecond);
static void BM_Dilate3x3RGB_OpenCV(benchmark::State &state) { DilateOpenCV(state, Mat(ColourFrame())); }
BENCHMARK(BM_Dilate3x3RGB_OpenCV)->Unit(benchmark::kMillisecond);

static void BM_GreyToRGB_OpenCV(benchmark::State &state) {
  const cv::Mat src = Mat(Frame());
  cv::Mat dst;
  for (auto _ : state) {
    // dst gets its memory in the first pass and keeps it, since size and type stay the same.
    cv::cvtColor(src, dst, cv::COLOR_GRAY2BGR);
    benchmark::DoNotOptimize(dst.data);
  }
  Pixels(state);
}
BENCHMARK(BM_GreyToRGB_OpenCV)->Unit(benchmark::kMillisecond);

static void BM_RGBToGrey_OpenCV(benchmark::State &state) {
  const cv::Mat src = Mat(ColourFrame());
  cv::Mat dst;
  for (auto _ : state) {
    cv::cvtColor(src, dst, cv::COLOR_BGR2GRAY);
    benchmark::DoNotOptimize(dst.data);
  }
  Pixels(state);
}
BENCHMARK(BM_RGBToGrey_OpenCV)->Unit(benchmark::kMillisecond);

// Connected components with their areas: the work of finding the largest
// object.
static void BM_KeepLargestObject_OpenCV(benchmark::State &state) {
  const cv::Mat src = Mat(Binary());
  cv::Mat labels, stats, centroids, out;
  for (auto _ : state) {
    // Neighbours count across the four sides only, not the corners. n includes label 0, the
    // background, so the search below starts at 1.
    const int n = cv::connectedComponentsWithStats(src, labels, stats, centroids, 4, CV_32S);
    // An area of -1 lets the first object win at once. On a tie the lower label stays: areas 40,
    // 90, 90 for labels 1 to 3 give best = 2.
    int best = 0, area = -1;
    for (int i = 1; i < n; ++i)
      if (stats.at<int>(i, cv::CC_STAT_AREA) > area) area = stats.at<int>(i, cv::CC_STAT_AREA), best = i;
    // The comparison gives an 8-bit mask, 255 on the chosen object and 0 elsewhere, so specks and
    // smaller holes vanish.
    out = labels == best;
    benchmark::DoNotOptimize(out.data);
  }
  Pixels(state);
}
BENCHMARK(BM_KeepLargestObject_OpenCV)->Unit(benchmark::kMillisecond);

static void BM_JpegSave_OpenCV(benchmark::State &state) {
  const cv::Mat m = Mat(ColourFrame());
  std::vector<uchar> buf;
  for (auto _ : state) {
    cv::imencode(".jpg", m, buf, {cv::IMWRITE_JPEG_QUALITY, 75});
    benchmark::DoNotOptimize(buf.data());
  }
  Pixels(state);
}
BENCHMARK(BM_JpegSave_OpenCV)->Unit(benchmark::kMillisecond);

static void BM_JpegLoad_OpenCV(benchmark::State &state) {
  const cv::Mat m = Mat(ColourFrame());
  std::vector<uchar> buf;
  cv::imencode(".jpg", m, buf);
  for (auto _ : state) {
    // d is new in each pass, so its memory is timed, as that of pic is in BM_JpegLoad.
    const cv::Mat d = cv::imdecode(buf, cv::IMREAD_COLOR);
    benchmark::DoNotOptimize(d.data);
  }
  Pixels(state);
}
BENCHMARK(BM_JpegLoad_OpenCV)->Unit(benchmark::kMillisecond);

static void BM_BmpSave_OpenCV(benchmark::State &state) {
  const cv::Mat m = Mat(ColourFrame());
  std::vector<uchar> buf;
  for (auto _ : state) {
    // Rows of 3840 bytes divide by four and need no BMP padding, so the pixel data come to 3840 *
    // 1024 = 3,932,160 bytes.
    cv::imencode(".bmp", m, buf);
    benchmark::DoNotOptimize(buf.data());
  }
  Pixels(state);
}
BENCHMARK(BM_BmpSave_OpenCV)->Unit(benchmark::kMillisecond);

static void BM_BmpLoad_OpenCV(benchmark::State &state) {
  const cv::Mat m = Mat(ColourFrame());
  std::vector<uchar> buf;
  cv::imencode(".bmp", m, buf);
  for (auto _ : state) {
    const cv::Mat d = cv::imdecode(buf, cv::IMREAD_COLOR);
    benchmark::DoNotOptimize(d.data);
  }
  Pixels(state);
}
BENCHMARK(BM_BmpLoad_OpenCV)->Unit(benchmark::kMillisecond);

#endif
