// The overlay drawn over the live picture: every pattern with edge sensing and
// the focus measure, on 640 x 480 and 1280 x 1024 frames, first with a canvas
// that draws nothing (the cost of the overlay's own work), then drawn with
// QPainter; and one whole refresh of a frame-buffer driver as the panel runs
// it (picture copied onto the back buffer, overlay over it).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "platform/qt/QtCanvas.h"
#include "video/Video.h"
#include "video/Videoproc.h"

namespace {

class TNullCanvas : public TCanvas {
public:
  void LineTo(int x, int y) override { PenPos = mTPoint(x, y); }
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void Polygon(const mTPoint *, int) override {}
  void Polyline(const mTPoint *, int) override {}
  void FillRect(const TRect &) override {}
  void FrameRect(const TRect &) override {}
  void TextOut(int, int, const std::string &) override {}
  int TabbedTextOut(int, int, const char *, int, int, const int *, int) override { return 0; }
  int TextWidth(const std::string &) override { return 0; }
  int TextHeight(const std::string &) override { return 0; }
  void SetPixel(int, int, TColor) override {}
  TColor GetPixel(int, int) override { return 0; }
  TRect ClipRect() override { return {}; }
  void DrawBitmap(int, int, const TBitmapView &) override {}
  void StretchDraw(const TRect &, const TBitmapView &) override {}
  bool ReadPixels(const TRect &, TRgbPixels &) override { return false; }
};

struct TFrame {
  std::vector<std::uint8_t> bits;
  TBitmapView view;
  TFrame(int w, int h) : bits(static_cast<std::size_t>(w) * h * 3) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t v = ((x / 7 + y / 7) % 2) ? 220 : 30;
        std::uint8_t *p = bits.data() + (static_cast<std::size_t>(y) * w + x) * 3;
        p[0] = p[1] = p[2] = v;
      }
    view = TBitmapView{w, h, w * 3, 3, bits.data(), nullptr};
  }
};

void Setup(int pattern, int w, int h, tagFocusKind focus) {
  Videoproc::Restart(1);
  Videoproc::SetCenter(w / 2 + 3, h / 2, w, h);
  Videoproc::SetCircle(80, 5);
  Videoproc::SetPatternAngle(30);
  Videoproc::SetFocusKind(focus);
  Videoproc::SetPattern(pattern);
}

const char *const kPatterns[] = {"opNO", "opTEN", "opTENDOT", "opTENMIX",
                                 "opRECTANGLE", "opCIRCLE", "opCROSS"};

// args: pattern, width, height, focus kind
void BM_OverlayWork(benchmark::State &state) {
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  TFrame f(w, h);
  Setup(static_cast<int>(state.range(0)), w, h, static_cast<tagFocusKind>(state.range(3)));
  TNullCanvas c;
  for (auto _ : state) {
    if (state.range(0) == opNO)
      Videoproc::DrawOverlayAt(c, &f.view, w, h);  // sensing and focus without figures
    else
      VideoprocDraw(c, &f.view, w, h);
  }
  state.SetLabel(kPatterns[state.range(0)]);
}

void BM_OverlayDrawn(benchmark::State &state) {
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  TFrame f(w, h);
  Setup(static_cast<int>(state.range(0)), w, h, static_cast<tagFocusKind>(state.range(3)));
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::black);
  for (auto _ : state) {
    TQtCanvas c(img);
    if (state.range(0) == opNO)
      Videoproc::DrawOverlayAt(c, &f.view, w, h);
    else
      VideoprocDraw(c, &f.view, w, h);
  }
  state.SetLabel(kPatterns[state.range(0)]);
}

void Patterns(benchmark::internal::Benchmark *b) {
  for (int p = opNO; p <= opCROSS; ++p)
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1280, 1024}})
      for (int focus : {fkVariant, fkSobel}) b->Args({p, w, h, focus});
}

BENCHMARK(BM_OverlayWork)->Apply(Patterns);
BENCHMARK(BM_OverlayDrawn)->Apply(Patterns)->Unit(benchmark::kMicrosecond);

// A driver keeping its frame in memory, painting onto a QImage back buffer as
// the panel's surface does.
class TBenchWindow : public TVideoWindow {
public:
  TBenchWindow(int w, int h) : img(w, h, QImage::Format_RGB32) {}
  TRect ClientRect() override { return {0, 0, img.width(), img.height()}; }
  mTPoint ClientToScreen(mTPoint p) override { return p; }
  TCanvas *BeginPaint() override {
    canvas = std::make_unique<TQtCanvas>(img);
    return canvas.get();
  }
  // The panel then shows the back buffer on the screen (paintEvent).
  void EndPaint() override {
    canvas.reset();
    QPainter p(&screen);
    p.drawImage(0, 0, img);
  }
  QImage img;
  QImage screen{img.size(), QImage::Format_RGB32};
  std::unique_ptr<TQtCanvas> canvas;
};

class TBenchVideo : public TBmpVideo {
public:
  TBenchVideo(TVideoWindow *w, int width, int height) : TBmpVideo(w, nullptr) {
    Width = width;
    Height = height;
    Opened = 1;
    AllocFrameBuffer();
    TFrame f(width, height);
    std::copy(f.bits.begin(), f.bits.end(), FrameBuffer);
  }
};

void BM_PanelRefresh(benchmark::State &state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Setup(opCROSS, w, h, fkSobel);
  TBenchWindow win(w, h);
  TBenchVideo v(&win, w, h);
  for (auto _ : state) v.CheckVideo();
  // The share of one core that 30 and 60 refreshes a second take, from the
  // CPU time of the whole process (every thread).
  state.counters["core_at_30fps"] =
      benchmark::Counter(1.0 / 30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["core_at_60fps"] =
      benchmark::Counter(1.0 / 60, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PanelRefresh)
    ->Args({640, 480})
    ->Args({1280, 1024})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
