/*
 * Checks the common driver interface, first on TVideo itself and then on TSimVideo, and the
 * factory that chooses a driver for a card kind. TSimVideo supplies frames of its own, so sizing,
 * freezing and painting can be followed on a recording window. The overlay settings live outside
 * the drivers in Videoproc, and the fixture therefore restarts them before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/RecorderHost.h"
#include "tests/video/SimVideo.h"
#include "video/VideoCap.h"
#include "video/VideoFactory.h"
#include "video/Videoproc.h"

namespace {
class Driver : public ::testing::Test {
protected:
  void SetUp() override { Videoproc::Restart(5); }
  void TearDown() override { Videoproc::Restart(5); }
  // Host and window are members so that they outlive the drivers in the test bodies, which are
  // given a pointer to window.
  TRecorderHost host;
  TRecordWindow window;
};
}  // namespace

TEST_F(Driver, DefaultsOfTheInterface) {
  TVideo v(&window, nullptr);
  EXPECT_EQ(v.GetName(), nullptr);
  EXPECT_EQ(v.GetWidth(), 640);
  EXPECT_EQ(v.GetHeight(), 480);
  EXPECT_EQ(v.BytePerPixel, 4);
  EXPECT_EQ(v.GetColorFormat(), cfRGB32);
  EXPECT_EQ(v.GetInputSource(), isNTSC);
  EXPECT_EQ(v.GetDllName(), "");
  EXPECT_EQ(v.Open(), 1);
  EXPECT_EQ(v.Close(), 1);
  EXPECT_EQ(v.Grab(), 0);
  EXPECT_EQ(v.Scan(), 0);
  EXPECT_EQ(v.SetupSource(), 0);
  EXPECT_EQ(v.SaveToFile("x.bmp"), 0);
  EXPECT_EQ(v.Reserved14(), 8);
  EXPECT_EQ(v.Reserved18(), 768);
  EXPECT_EQ(v.Reserved19(5), 5);
  EXPECT_FALSE(v.IsReady());
  const int three = 3;
  EXPECT_EQ(v.SelectSource(&three), 0);
  EXPECT_EQ(v.GetSource(), 3);
  // A null source is accepted and changes nothing: the next call still finds channel 3.
  EXPECT_EQ(v.SelectSource(nullptr), 0);
  // The setters answer with the value they replace, so SetChannel(6) gives the earlier 3 and
  // SetPreview(true) the false stored just before.
  EXPECT_EQ(v.SetChannel(6), 3);
  EXPECT_EQ(v.SetRate(10), 30);
  EXPECT_TRUE(v.SetPreview(false));
  EXPECT_FALSE(v.SetPreview(true));
  v.SetVideoColor4(9);
  EXPECT_EQ(v.GetVideoColor4(), 9);
  v.SetName("cam");
  EXPECT_STREQ(v.GetName(), "cam");
  // An empty name is kept as an empty string and stays distinct from no name, which reads back as
  // null.
  TVideo named(&window, "");
  EXPECT_STREQ(named.GetName(), "");
}

TEST_F(Driver, ColourFormatGivesBytesPerPixel) {
  TVideo v(&window, nullptr);
  // The unknown format 7 is counted as three bytes.
  const std::pair<int, int> cases[] = {{cfGray, 1}, {cfRGB24, 3}, {cfRGB32, 4}, {7, 3}};
  for (auto [format, bpp] : cases) {
    v.SetColorFormat(static_cast<tagColorFormat>(format));
    EXPECT_EQ(v.BytePerPixel, bpp) << format;
  }
}

TEST_F(Driver, WindowSizeIsRoundedAndLimited) {
  TSimVideo v(&window);
  window.client = TRect{0, 0, 1000, 700};
  v.UpdateWindowSize();  // not opened: nothing changes
  EXPECT_EQ(v.Width, 640);
  EXPECT_EQ(v.ScreenX, 0);
  ASSERT_EQ(v.Open(), 1);
  // The size is held between 160 x 120 and 640 x 480, and the width is rounded up to a multiple of
  // 4, as 321 becomes 324.
  struct Case {
    int w, h, width, height;
  } cases[] = {{1000, 700, 640, 480}, {150, 100, 160, 120}, {321, 240, 324, 240}};
  for (const Case &c : cases) {
    window.client = TRect{0, 0, c.w, c.h};
    v.UpdateWindowSize();
    EXPECT_EQ(v.Width, c.width);
    EXPECT_EQ(v.Height, c.height);
  }
  EXPECT_EQ(v.ScreenX, 100);
  EXPECT_EQ(v.ScreenY, 50);
}

TEST_F(Driver, FreezeAndUnfreeze) {
  TSimVideo v(&window);
  v.Open();
  // Nothing is frozen yet, so there is nothing to undo, and the call does not start live display
  // either.
  EXPECT_EQ(v.UnFreeze(), 0);
  EXPECT_FALSE(v.Live);  // no Scan
  EXPECT_EQ(v.Freeze(), 1);
  EXPECT_EQ(v.Freeze(), 0);
  EXPECT_EQ(v.UnFreeze(), 1);
  EXPECT_TRUE(v.Live);
  // This driver does not let preview be switched off; the flag stays set.
  EXPECT_FALSE(v.SetPreview(false));
  EXPECT_TRUE(v.Preview);
  EXPECT_EQ(v.GetBufferSize(), 640 * 480 * 3);
}

TEST_F(Driver, PaintShowsTheFrameAndDrawsTheOverlayOverIt) {
  TSimVideo v(&window);
  v.CheckVideo();  // not opened: nothing
  EXPECT_EQ(window.begins, 0);
  v.Open();
  // Taking a frame moves the bar on by one. It stands at 464 in the painted frame, right beside
  // the centre at 465, so an edge is sensed.
  v.barX = 463;
  // The centre low in the picture on a 3-byte frame, the bar under it.
  Videoproc::SetCenter(465, 465, 640, 480);
  Videoproc::SetPattern(opTEN);
  v.CheckVideo();
  EXPECT_EQ(window.begins, 1);
  EXPECT_EQ(window.ends, 1);
  const auto bitmaps = window.canvas.Of("DrawBitmap");
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].args, (std::vector<int>{0, 0, 639, 479}));
  const auto lines = window.canvas.Of("LineTo");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].pen.Color, 0xFFFF00u);  // sensed: blinking
  EXPECT_FALSE(v.Frozen);
  EXPECT_EQ(v.barX, 464);  // one frame taken

  TRgbPixels still;
  ASSERT_TRUE(v.GetBitmap(still));
  EXPECT_EQ(still.width, 640);
  // Column 464 of the first stored row has the bar's brightness, so the copy shows the bar where
  // it was painted.
  EXPECT_EQ(still.bits[464 * 3], 230);
}

TEST_F(Driver, OverlayForwardersUseTheDriverSize) {
  TSimVideo v(&window);
  v.Width = 320;
  v.Height = 240;
  // In a width of 320 the value 315 lies within ten pixels of the border, so the centre goes to
  // 160. A width of 640 would have kept 315, which shows that the driver's own size is used.
  v.SetOverlayCenter(315, 100);
  EXPECT_EQ(Videoproc::GetState().CentX, 160);
  EXPECT_EQ(Videoproc::GetState().CentY, 100);
  v.SetOverlayPen(2, psDash, clBlue);
  EXPECT_EQ(Videoproc::GetState().PenStyle, psDash);
  v.SetOverlayCircle(40, 2);
  EXPECT_EQ(Videoproc::GetState().RectY, 40);
  v.SetOverlaySensity(70, 5);
  EXPECT_EQ(Videoproc::GetState().SensityLen, 5);
  EXPECT_EQ(v.LoadSensity("/nonexistent/x.sen"), 0);
}

TEST_F(Driver, EachCardKindGetsItsDriverAndUnknownKindsTheCamera) {
  // Kinds without a board driver fall back to the camera, which is given the index and left
  // closed.
  for (int kind : {0, 7}) {
    std::unique_ptr<TVideo> v(
        CreateVideoDriver(static_cast<tagCardKind>(kind), &window, "Video", 2));
    auto *cap = dynamic_cast<TVideoCap *>(v.get());
    ASSERT_NE(cap, nullptr) << kind;
    EXPECT_EQ(cap->DriverIndex, 2);
    EXPECT_EQ(v->Opened, 0);
  }
  const std::pair<int, const char *> boards[] = {
      {ckTEKCARD, "tekdci32.DLL"}, {ckPICOLO, "picolo32.DLL"}, {ckPICOLOEZ, "BL32.DLL"}};
  for (const auto &b : boards) {
    std::unique_ptr<TVideo> v(CreateVideoDriver(static_cast<tagCardKind>(b.first), &window, "Video", 2));
    EXPECT_EQ(dynamic_cast<TVideoCap *>(v.get()), nullptr) << b.first;
    EXPECT_EQ(v->GetDllName(), b.second);
    EXPECT_EQ(v->Opened, 0);
  }
  std::unique_ptr<TVideo> iv(CreateVideoDriver(ckIV400, &window, "Video", 2));
  EXPECT_EQ(iv->GetCardName(), "IV400");
  std::unique_ptr<TVideo> vfw(CreateVideoDriver(ckVFW, &window, "Video", 0));
  EXPECT_STREQ(vfw->GetName(), "Video");

  // The replacement stays in force until it is changed again, so the earlier factory is put back
  // at the end. The check between uses EXPECT, which lets a failure still reach that line.
  auto previous = SetVideoFactory([](tagCardKind, TVideoWindow *w, const std::string &, int) {
    return new TSimVideo(w);
  });
  std::unique_ptr<TVideo> sim(CreateVideoDriver(ckVFW, &window, "", 0));
  EXPECT_NE(dynamic_cast<TSimVideo *>(sim.get()), nullptr);
  SetVideoFactory(previous);
}
