// A simulated frame source for the live video tests: a driver whose frames
// are a moving test pattern (a dark field with a bright bar that moves one
// column to the right with every frame taken), and a window that records what
// is drawn on it.
#pragma once

#include <atomic>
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
  void GrabImage(TRgbPixels *image) override;
  int SaveToFile(const char *file) override;

  // The column of the bar in the current frame.
  int barX = 0;
  int openResult = 1;
  std::atomic<int> checks{0};
  std::atomic<bool> destroyed{false};
  // The operations called, in order.
  std::vector<std::string> calls;
  // Every simulated driver alive, for tests that look at the panel's driver.
  static std::atomic<int> alive;

private:
  void Draw();
};
