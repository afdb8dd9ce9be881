/*
 * Drives the TIV400 board driver against a simulated board library and compares the calls that
 * reach it, in order, with the expected log. The fixture creates the driver on a test window, and
 * host collects the message boxes shown. Several tests open the board, clear the log and then take
 * one step, so that only the calls of that step are compared. The failure tests look at the boxes
 * and at whether the library stays loaded.
 */
#include "platform/boardlib.h"
#include "platform/files.h"
#include "tests/video/BoardFixture.h"
#include "video/boards/IV400.h"

namespace {

class IV400 : public BoardTest {
protected:
  IV400() : BoardTest("libIV4DLLNT.so") {}
  void TearDown() override {
    // The driver was given the address of the fixture's window, so it goes before the base class
    // takes its part down. The platform id is global and one test changes it; 2 selects the NT
    // library the other tests use.
    card.reset();
    SetPlatformId(2);
    BoardTest::TearDown();
  }
  TIV400 &Make() {
    card = std::make_unique<TIV400>(&window, "");
    return *card;
  }
  std::unique_ptr<TIV400> card;
};

}  // namespace

TEST_F(IV400, TheLibraryNameFollowsThePlatform) {
  TIV400 &d = Make();
  const std::pair<int, const char *> cases[] = {
      {0, "IV4DLL95.DLL"}, {1, "IV4DLL95.DLL"}, {2, "IV4DLLNT.DLL"}, {3, "IV4DLL95.DLL"}};
  // The driver exists before the id changes, so the name has to be worked out at each call, not
  // kept from construction.
  for (const auto &c : cases) {
    SetPlatformId(c.first);
    EXPECT_EQ(d.GetDllName(), c.second) << c.first;
  }
}

TEST_F(IV400, OpenSelectsTheStoredChannelAndGrabsLive) {
  TIV400 &d = Make();
  // The 3 stored here comes back as IV4SetChannel(3) in the log of Open().
  EXPECT_EQ(d.SetChannel(3), 0);  // closed: only stored
  EXPECT_EQ(sim.Log(), "");
  ASSERT_EQ(d.Open(), 1);
  EXPECT_EQ(sim.Log(),
            "IV4Open(338)\nIV4Init(0)\nIV4SetTVStandard(0)\nIV4SetChannel(3)\nIV4StartGrab(1)\n");
  EXPECT_TRUE(d.Live);
  EXPECT_EQ(d.GetChannel(), 3);
  EXPECT_EQ(Videoproc::GetState().BytePerPixel, 3);
}

TEST_F(IV400, AWindowSizeUpdateSetsTheBoardUpAndRestoresThePreview) {
  TIV400 &d = Make();
  ASSERT_EQ(d.Open(), 1);
  d.SetPreview(true);
  // Larger than the picture in both directions: the size stays at 640 x 480.
  window.client = TRect{0, 0, 1000, 700};
  sim.ClearLog();
  d.UpdateWindowSize();
  EXPECT_EQ(d.Width, 640);
  EXPECT_EQ(d.Height, 480);
  // Order matters here: grabbing stops and the overlay mode is changed before the frame and window
  // are set, and grabbing starts again before the pixels are read back. The 307200 in the last
  // call is 640 * 480 pixels.
  EXPECT_EQ(sim.Recent(),
            "IV4StopGrab()\n"
            "IV4SetOverlayMode(16777216)\n"
            "IV4SetVideoFrame(2,0,0,0)\n"
            "IV4SetImageFrameOnVideoFrame(0,0,640,480)\n"
            "IV4SetImageWndOnScreen(100,50)\n"
            "IV4SetGrabWindow(68,51,10,640,480)\n"
            "IV4SetRGBColorKey(255,0,255)\n"
            "IV4SetOverlayMode(83886080)\n"
            "IV4StartGrab(1)\n"
            "IV4RdPixelRect(0,0,640,480,2)\n"
            "IV4Yuv2Rgb(307200,24,0)\n");
  EXPECT_TRUE(d.Preview);
  EXPECT_TRUE(d.Live);
  // The window was filled with the key and shows the frame read back there.
  const auto fills = window.canvas.Of("FillRect");
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.back().brush.Color, TIV400::kColorKey);
  EXPECT_EQ(fills.back().args, (std::vector<int>{0, 0, 639, 479}));
  EXPECT_EQ(window.keyFrames, 1);
  EXPECT_EQ(window.keyColour, RGBColor(255, 0, 255));
  EXPECT_EQ(window.updates, 1);
  // The frame read back is the board's picture (its colour bars on top).
  const std::uint8_t *p = d.GetBuffer();
  EXPECT_GT(p[2], 150);  // first bar: light grey
  EXPECT_GT(p[1], 150);
}

TEST_F(IV400, GrabStopsALiveBoardAndTakesOneFrameOtherwise) {
  TIV400 &d = Make();
  ASSERT_EQ(d.Open(), 1);
  sim.ClearLog();
  // The first call finds the board live and only stops it. The second finds it stopped and starts
  // a grab with 2, where live grabbing uses 1.
  EXPECT_EQ(d.Grab(), 1);
  EXPECT_EQ(sim.Recent(), "IV4StopGrab()\n");
  EXPECT_FALSE(d.Live);
  sim.ClearLog();
  EXPECT_EQ(d.Grab(), 1);
  EXPECT_EQ(sim.Recent(), "IV4StartGrab(2)\n");
  EXPECT_FALSE(d.Live);
}

TEST_F(IV400, AMinimisedWindowReadsNothingBack) {
  TIV400 &d = Make();
  ASSERT_EQ(d.Open(), 1);
  d.UpdateWindowSize();
  window.minimized = true;
  sim.ClearLog();
  d.CheckVideo();
  EXPECT_EQ(sim.Recent(), "");
  // The window state is looked at in each CheckVideo(), so reading resumes without another Open().
  window.minimized = false;
  d.CheckVideo();
  EXPECT_NE(sim.Recent().find("IV4RdPixelRect"), std::string::npos);
}

TEST_F(IV400, SavingWritesBitmapDataOf640x480WhateverTheExtension) {
  TIV400 &d = Make();
  ASSERT_EQ(d.Open(), 1);
  const std::string file = home.file("x.jpg");
  EXPECT_EQ(d.SaveToFile(file.c_str()), 1);
  EXPECT_EQ(sim.Calls("IV4BMPSave").back(), "IV4BMPSave(" + file + ",0,0,640,480,4)");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // Bytes 18 and 19 are the low bytes of the width in the bitmap header, low byte first: 128 + 2 *
  // 256 = 640. Without the casts a signed char would turn 128 into a negative number.
  EXPECT_EQ(static_cast<unsigned char>(bytes[18]) | (static_cast<unsigned char>(bytes[19]) << 8), 640);
  // A file the library cannot write is said, not taken as saved.
  EXPECT_EQ(d.SaveToFile((home.path() + "/no/such/folder/y.bmp").c_str()), 0);
  EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(IV400, NoBoardIsSaidAndTheLibraryStaysUntilClose) {
  sim.Set("open", 1);
  TIV400 &d = Make();
  EXPECT_EQ(d.Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Can not open board, program terminiated!");
  EXPECT_EQ(host.boxes[0].caption, "message");
  EXPECT_TRUE(TIV400::LibraryLoaded());
  // The panel still hands the failed driver its settings: the overlay
  // setters fill the window with the key, nothing reaches the board.
  window.canvas.Clear();
  d.UpdateWindowSize();
  d.SetOverlayPattern(opCROSS);
  d.SetOverlayCenter(100, 100);
  EXPECT_EQ(window.canvas.Count("FillRect"), 2);
  EXPECT_EQ(sim.Calls("IV4RdPixelRect").size(), 0u);
  d.Close();
  EXPECT_FALSE(TIV400::LibraryLoaded());
}

TEST_F(IV400, AMissingLibraryIsSaidAtEveryOpenAndAMissingEntryIsRefused) {
  TTempDir empty;
  UseFolder(empty.path());
  TIV400 &d = Make();
  EXPECT_EQ(d.Open(), 0);
  EXPECT_EQ(d.Open(), 0);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "MainWndProc(): LoadLibrary ('iv4dll95.DLL') failed");
  EXPECT_EQ(host.boxes[0].caption, "Err! - TV");
  EXPECT_FALSE(TIV400::LibraryLoaded());
  host.ClearRecord();
  // This library loads but lacks an entry. The box names both the entry and the library, and the
  // library is unloaded again.
  UseFolder(BrokenBoardSimFolder());
  EXPECT_EQ(d.Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("IV4BMPSave"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("IV4DLLNT.DLL"), std::string::npos);
  EXPECT_FALSE(TIV400::LibraryLoaded());
}

TEST_F(IV400, ASecondOpenClosesAndReloadsFirst) {
  TIV400 &d = Make();
  ASSERT_EQ(d.Open(), 1);
  sim.ClearLog();
  ASSERT_EQ(d.Open(), 1);
  // rfind with position 0 tests only how the log begins; the calls after IV4Open are not compared.
  EXPECT_EQ(sim.Recent().rfind("IV4StopGrab()\nIV4SetOverlayMode(16777216)\nIV4Close()\nIV4Open(338)", 0), 0u);
}
