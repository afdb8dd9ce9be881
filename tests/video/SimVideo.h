// A simulated frame source for the live video tests: a driver whose frames
// are a moving test pattern (a dark field with a bright bar that moves one
// column to the right with every frame taken), and a window that records what
// is drawn on it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "video/Video.h"

class TRecordWindow : public TVideoWindow {
public:
  explicit TRecordWindow(int width = 640, int height = 480);
  TRect ClientRect() override { return client; }
  mTPoint ClientToScreen(mTPoint p) override { return mTPoint(p.x + origin.x, p.y + origin.y); }
  TCanvas *BeginPaint() override;
  void EndPaint() override;

  TRect client;
  mTPoint origin{100, 50};
  TRecordCanvas canvas;
  int begins = 0, ends = 0;
};

class TSimVideo : public TBmpVideo {
public:
  TSimVideo(TVideoWindow *window, const char *name = nullptr);
  ~TSimVideo() override;

  int Open() override;
  int Close() override;
  void CheckVideo() override;
  int Scan() override;
  int GrabOne() override;
  int SetupSource() override;
  int SetupDisplay() override;
  int SetupFormat() override;
  int SetupCompression() override;
  bool HasSetup(int kind) override { return Opened && ((setups >> kind) & 1); }
  void GrabImage(TRgbPixels *image) override;
  int SaveToFile(const char *file) override;
  int SetChannel(int channel) override;
  void SetInputSource(tagInputSource source) override;
  void SetColorFormat(tagColorFormat format) override;
  bool SetOverlay(bool on) override;
  bool SetScaled(bool on) override;
  int SetRate(int rate) override;
  void UpdateWindowSize() override;
  bool SetPreview(bool on) override;
  void SetOverlayPen(int width, int style, TColor colour) override;
  void SetOverlayPattern(int pattern) override;
  void SetOverlayCircle(int radius, int count) override;
  void SetOverlayCenter(int x, int y) override;

  // The column of the bar in the current frame.
  int barX = 0;
  int openResult = 1;
  // The setup dialogs it offers while open: bit k for kind k (0 source,
  // 1 display, 2 format, 3 compression).
  int setups = 0;
  std::atomic<int> checks{0};
  std::atomic<bool> destroyed{false};
  // The operations called, in order.
  std::vector<std::string> calls;
  // Runs inside every refresh (on the thread that refreshes).
  std::function<void()> onCheck;
  // Numbered in order of creation.
  int serial;
  // Every simulated driver alive, for tests that look at the panel's driver.
  static std::atomic<int> alive;
  static std::atomic<int> created;

private:
  void Draw();
};
