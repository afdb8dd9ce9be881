// What the board driver tests share: a display window that records what the
// drivers do with it, and a fixture over one simulated library that turns
// every driver fault the library saw into a failed test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>

#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/boards/BoardSim.h"
#include "video/Video.h"
#include "video/Videoproc.h"

class TBoardWindow : public TVideoWindow {
public:
  TRect ClientRect() override { return client; }
  mTPoint ClientToScreen(mTPoint p) override { return mTPoint(p.x + origin.x, p.y + origin.y); }
  TCanvas *BeginPaint() override {
    lock.lock();
    ++paints;
    if (onPaint) onPaint();
    return &canvas;
  }
  void EndPaint() override { lock.unlock(); }
  void MoveResize(int x, int y, int w, int h) override {
    moves.push_back({x, y, w, h});
    client = TRect{0, 0, w, h};
  }
  bool IsMinimized() override { return minimized; }
  void UpdateNow() override { ++updates; }
  void SetKeyVideo(TColor key, const TBitmapView *frame) override {
    keyColour = key;
    keyFrames += frame ? 1 : 0;
    keyOff += frame ? 0 : 1;
  }
  std::unique_ptr<TCanvas> MemoryCanvas(int w, int h) override {
    return std::make_unique<TRecordCanvas>(w, h);
  }

  std::recursive_mutex lock;
  TRect client{0, 0, 640, 480};
  mTPoint origin{100, 50};
  TRecordCanvas canvas{1024, 768};
  int paints = 0, updates = 0, keyFrames = 0, keyOff = 0;
  TColor keyColour = 0;
  bool minimized = false;
  std::vector<TRect> moves;  // left, top = position; right, bottom = size
  std::function<void()> onPaint;  // inside BeginPaint, on the painting thread
};

// One simulated library, reset before each test; faults checked after it.
class BoardTest : public ::testing::Test {
protected:
  explicit BoardTest(const char *file) : sim(file) {}
  void SetUp() override {
    ::setenv("ORBISK_BOARD_LIBS", BoardSimFolder().c_str(), 1);
    ::setenv("ORBISK_HOME", home.path().c_str(), 1);
    sim.Reset();
    Videoproc::Restart(5);
  }
  void TearDown() override {
    EXPECT_EQ(sim.Faults(), "") << "the library saw driver faults";
    Videoproc::Restart(5);
  }
  void UseFolder(const std::string &folder) { ::setenv("ORBISK_BOARD_LIBS", folder.c_str(), 1); }
  // Texts of the boxes and notices shown, in order.
  std::vector<std::string> Shown() {
    host.RunPosted();
    std::vector<std::string> t;
    for (const auto &b : host.boxes) t.push_back(b.text);
    for (const auto &m : host.messages) t.push_back(m);
    return t;
  }

  TTempDir home;
  TRecorderHost host;
  TBoardSim sim;
  TBoardWindow window;
};
