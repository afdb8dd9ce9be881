/*
 * Runs the PicoloEZ driver against a simulated board library that records each call and can be
 * told to fail at a chosen step. The tests set a condition in sim, open the driver, deliver frames
 * and compare the call log, the notices and the number of paints. Frames arrive on the library's
 * thread, so closing has to wait for a paint that is under way. The loaded library is held by a
 * single shared module, which is unloaded around each test so that no test inherits it.
 */
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <thread>

#include "platform/files.h"
#include "tests/video/BoardFixture.h"
#include "video/boards/PicoloEZ.h"

namespace {

class PicoloEZ : public BoardTest {
protected:
  PicoloEZ() : BoardTest("libBL32.so") {}
  void SetUp() override {
    BoardTest::SetUp();
    // Frames then come when a test asks for them with Deliver, which allows paints to be counted
    // exactly.
    sim.Set("manual", 1);
    TPicoloEZModule::Instance().Unload();
  }
  // The order matters: the driver closes through the library's functions, so it must be gone
  // before the library is unloaded.
  void TearDown() override {
    ez.reset();
    TPicoloEZModule::Instance().Unload();
    BoardTest::TearDown();
  }
  TPicoloEZ &Make() {
    // The new driver is constructed before the old one is destroyed. Tests that make several
    // therefore call ez.reset() first, so that two never share the board.
    ez = std::make_unique<TPicoloEZ>(&window);
    return *ez;
  }
  std::unique_ptr<TPicoloEZ> ez;
};

std::string FileHead(const std::string &path, std::size_t n) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  // A file shorter than n gives what there is, so a comparison fails instead of reading past the
  // end.
  return bytes.substr(0, n);
}

}  // namespace

TEST_F(PicoloEZ, OpenSetsTheChannelUpAndPaintsEveryFilledSurface) {
  TPicoloEZ &d = Make();
  ASSERT_EQ(d.Open(), 1);
  const std::vector<std::string> set = sim.Calls("MultiCamChannelSetParameterInt");
  // The order is part of the check: the general parameters first, then those of the colour format.
  // Later calls may follow and are not compared.
  const std::vector<std::string> expected = {
      "(1,163,0)", "(1,149,0)", "(1,150,0)", "(1,151,1)", "(1,152,0)", "(1,153,0)", "(1,154,0)",
      "(1,155,1)", "(1,156,0)", "(1,157,-1)", "(1,158,0)", "(1,159,0)", "(1,160,1)",
      // SetColorFormat (cfRGB32) with the standard NTSC
      "(1,146,1)", "(1,13,3)", "(1,14,0)", "(1,15,0)", "(1,18,2)"};
  ASSERT_GE(set.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(set[i], "MultiCamChannelSetParameterInt" + expected[i]) << i;
  const auto surfaces = sim.Calls("MultiCamSurfaceCreate");
  ASSERT_EQ(surfaces.size(), 3u);
  // Four bytes per pixel give rows of 2560 bytes and a surface of 1,228,800.
  EXPECT_EQ(surfaces[0], "MultiCamSurfaceCreate(40,1,0," + std::to_string(640 * 480 * 4) + "," +
                             std::to_string(640 * 4) + ",0)");
  EXPECT_TRUE(d.RefreshItself);
  EXPECT_TRUE(d.Live);
  EXPECT_EQ(d.Width, 640);
  EXPECT_EQ(d.Height, 480);

  const int before = window.paints;
  EXPECT_EQ(sim.Deliver(3), 3);
  EXPECT_EQ(window.paints - before, 3);
  // The surfaces are filled in turn; the one painted last is the one shown.
  EXPECT_TRUE(d.ShownPicture() == d.SurfaceAddress[0] || d.ShownPicture() == d.SurfaceAddress[1] ||
              d.ShownPicture() == d.SurfaceAddress[2]);
  // The pattern's colour bars reached the window (a surface starts grey 0x80).
  EXPECT_NE(window.canvas.GetPixel(5, 5), RGBColor(0x80, 0x80, 0x80));
  EXPECT_EQ(d.Close(), 1);
  // A second Close finds nothing open and reports 0.
  EXPECT_EQ(d.Close(), 0);
}

TEST_F(PicoloEZ, TheChannelIsLoweredToTheBoardsLastInput) {
  const struct {
    // The connector is 100 plus the channel, limited by the inputs: channel 7 of 4 inputs gives
    // 103. A board reporting no inputs gets 100, and channel -1 ends at the last input.
    int inputs, channel, connector;
  } cases[] = {{4, 7, 103}, {4, 2, 102}, {0, 5, 100}, {4, -1, 103}};
  for (const auto &c : cases) {
    sim.Reset();
    // Reset also clears the settings made in SetUp, so manual delivery has to be asked for again.
    sim.Set("manual", 1);
    sim.Set("inputs", c.inputs);
    TPicoloEZ &d = Make();
    d.SetChannel(c.channel);
    ASSERT_EQ(d.Open(), 1);
    EXPECT_EQ(sim.Calls("MultiCamChannelCreate")[0],
              "MultiCamChannelCreate(0,#0," + std::to_string(c.connector) + ")")
        << c.inputs << " " << c.channel;
    ez.reset();
  }
}

TEST_F(PicoloEZ, ColourFormatsBuildTheirSurfacesAndBitmapDescription) {
  const struct {
    tagColorFormat format;
    int param, bits;
  } cases[] = {{cfGray, 0, 8}, {cfRGB24, 2, 24}, {cfRGB32, 1, 32}};
  TPicoloEZ &d = Make();
  ASSERT_EQ(d.Open(), 1);
  for (const auto &c : cases) {
    // With the log cleared, the searches below see only the calls of this format change and not
    // those of Open.
    sim.ClearLog();
    d.SetColorFormat(c.format);
    EXPECT_NE(sim.Recent().find("MultiCamChannelSetParameterInt(1,146," + std::to_string(c.param) + ")"),
              std::string::npos);
    EXPECT_EQ(d.Info.biBitCount, c.bits);
    EXPECT_EQ(d.Info.biWidth, 640);
    // A negative height marks a bitmap whose first row is the top one.
    EXPECT_EQ(d.Info.biHeight, -480);
    EXPECT_EQ(d.Info.biSizeImage, 640u * 480u * (c.bits / 8));
    // Only the grey format needs a palette; for the others the entries must be back at 0, whatever
    // format came before.
    EXPECT_EQ(d.Palette[200].rgbGreen, c.format == cfGray ? 200 : 0);
    EXPECT_EQ(Videoproc::GetState().BytePerPixel, c.bits / 8);
    // The old surfaces went before the new ones came, with acquisition stopped.
    const std::string recent = sim.Recent();
    EXPECT_LT(recent.find("MultiCamSystemAcquisitionStop"), recent.find("MultiCamSurfaceCreate"));
    EXPECT_EQ(sim.Deliver(2), 2);
  }
  // Three formats with two frames each: no frame was lost in a change of format.
  EXPECT_EQ(window.paints, 6);
}

TEST_F(PicoloEZ, EveryFailureCodeGivesItsNoticeAndNothingIsLeft) {
  const struct {
    const char *key;
    long value;
    const char *text;
    // Expected result of Open. It is 0 only while there is no channel yet; a failure after that
    // gives its notice but still leaves the driver open with 1.
    int open;
  } cases[] = {{"init", 1, "Cannot Initialize device driver", 0},
               {"channel", -1, "Cannot Create Channel to board #0", 0},
               {"surface", -1, "Cannot Create Surface", 1},
               {"add", 1, "Cannot add surface into channel", 1},
               {"register", 1, "Cannot Register Signal Handler", 1},
               {"mask", 1, "Cannot Enable Signal Handler", 1},
               {"errreg", 1, "Cannot Register Error Signal Handler", 1},
               {"start", 1, "Cannot enable acquisition", 1}};
  for (const auto &c : cases) {
    sim.Reset();
    sim.Set("manual", 1);
    sim.Set(c.key, c.value);
    host.ClearRecord();
    TPicoloEZ &d = Make();
    EXPECT_EQ(d.Open(), c.open) << c.key;
    EXPECT_EQ(Shown(), std::vector<std::string>{c.text}) << c.key;
    // No frame reaches the window.
    sim.Deliver(2, 200);
    EXPECT_EQ(window.paints, 0) << c.key;
    // Closing removes everything made so far (the library faults a channel
    // deleted with surfaces left or a surface deleted twice).
    ez.reset();
    EXPECT_EQ(sim.Faults(), "") << c.key;
  }
}

TEST_F(PicoloEZ, AMissingLibraryOrEntryIsSaidAtEveryOpen) {
  TTempDir empty;
  UseFolder(empty.path());
  TPicoloEZ &d = Make();
  EXPECT_EQ(d.Open(), 0);
  EXPECT_EQ(d.Open(), 0);
  // The failure is not remembered: each Open tries to load again and reports again.
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, "LoadLibrary ('BL32.dll') failed");
  EXPECT_EQ(host.boxes[0].caption, "Error");
  EXPECT_EQ(host.boxes[0].icon, miWarning);
  EXPECT_FALSE(d.Opened);

  host.ClearRecord();
  UseFolder(BrokenBoardSimFolder());
  EXPECT_EQ(d.Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("BL32.DLL"), std::string::npos);
  // This library can be loaded but lacks an entry. The notice names that entry, and the module
  // must not stay loaded half filled.
  EXPECT_NE(host.boxes[0].text.find("_MultiCamSignalMask@8"), std::string::npos);
  EXPECT_FALSE(TPicoloEZModule::Instance().Loaded());
}

TEST_F(PicoloEZ, AWrongFrameSizeIsRefusedAndNothingIsPainted) {
  // Zero, negative and far too large widths are caught before a surface size is computed from
  // them, so no surface is requested.
  for (long width : {0L, -640L, 100000L}) {
    sim.Reset();
    sim.Set("manual", 1);
    sim.Set("width", width);
    host.ClearRecord();
    TPicoloEZ &d = Make();
    EXPECT_EQ(d.Open(), 1);
    ASSERT_EQ(Shown().size(), 1u);
    // rfind with position 0 tests only the beginning of the text; what follows is left open.
    EXPECT_EQ(Shown()[0].rfind("Wrong frame size", 0), 0u);
    EXPECT_EQ(sim.Calls("MultiCamSurfaceCreate").size(), 0u);
    sim.Deliver(1, 200);
    EXPECT_EQ(window.paints, 0);
    ez.reset();
  }
}

TEST_F(PicoloEZ, NoSignalOnEveryFrameShowsOneNoticeAtATime) {
  sim.Set("nosignal", 1);
  TPicoloEZ &d = Make();
  ASSERT_EQ(d.Open(), 1);
  EXPECT_EQ(sim.Deliver(20), 20);
  EXPECT_EQ(window.paints, 20);  // the frames are still painted
  EXPECT_EQ(Shown(), std::vector<std::string>{"Error: No Video Signal ..."});
  // Once it was shown, the next one may come.
  EXPECT_EQ(sim.Deliver(5), 5);
  // Five more frames add one notice and not five, so there are two for 25 frames in all.
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(PicoloEZ, GrabStopsAndScanResumesAndAStillLeavesItLive) {
  TPicoloEZ &d = Make();
  ASSERT_EQ(d.Open(), 1);
  EXPECT_EQ(d.Grab(), 1);
  EXPECT_FALSE(d.Live);
  // Stopping shows in the log as parameter 163 set to 1; opening sets the same one to 0.
  EXPECT_EQ(sim.Calls("MultiCamChannelSetParameterInt").back(), "MultiCamChannelSetParameterInt(1,163,1)");
  EXPECT_EQ(d.Scan(), 1);
  EXPECT_TRUE(d.Live);
  sim.Deliver(1);
  TRgbPixels still;
  d.GrabImage(&still);
  EXPECT_EQ(still.width, 640);
  EXPECT_EQ(still.height, 480);
  EXPECT_TRUE(d.Live);
  d.Close();
  // Closed: no picture is read, no operation reaches the library.
  d.GrabImage(&still);
  // The 640 from the earlier still must not survive: a closed driver empties the picture it is
  // given.
  EXPECT_EQ(still.width, 0);
  EXPECT_EQ(d.Scan(), 0);
  EXPECT_EQ(d.Grab(), 0);
  EXPECT_EQ(d.GrabOne(), 0);
}

TEST_F(PicoloEZ, SavingWritesJpegUnderTheCapitalExtensionElseBitmapData) {
  TPicoloEZ &d = Make();
  EXPECT_EQ(d.SaveToFile(home.file("x.bmp").c_str()), 0);  // not open
  ASSERT_EQ(d.Open(), 1);
  sim.Deliver(1);
  EXPECT_EQ(d.SaveToFile(home.file("a.jpg").c_str()), 1);
  // FF D8 is the start marker of a JPEG file. The name is changed as well, so the picture must be
  // looked for under .JPG.
  EXPECT_EQ(FileHead(home.file("a.JPG"), 2), "\xFF\xD8");
  EXPECT_EQ(d.SaveToFile(home.file("b.tif").c_str()), 1);
  // Any other extension, even .tif, gets bitmap data, recognised by its first two letters.
  EXPECT_EQ(FileHead(home.file("b.tif"), 2), "BM");
}

TEST_F(PicoloEZ, ScaledPaintsStretchedAndLeavesTheWindowAlone) {
  TPicoloEZ &d = Make();
  ASSERT_EQ(d.Open(), 1);
  d.UpdateWindowSize();
  ASSERT_EQ(window.moves.size(), 1u);
  EXPECT_EQ(window.moves[0].Right, 640);
  EXPECT_EQ(window.moves[0].Bottom, 480);
  d.SetScaled(true);
  window.client = TRect{0, 0, 800, 600};
  d.UpdateWindowSize();
  // The count stays at the one move made before scaling: now the picture follows the window and
  // not the window the picture.
  EXPECT_EQ(window.moves.size(), 1u);
  window.canvas.Clear();
  sim.Deliver(1);
  const auto stretched = window.canvas.Of("StretchDraw");
  ASSERT_EQ(stretched.size(), 1u);
  EXPECT_EQ(stretched[0].args[2], 800);
  EXPECT_EQ(stretched[0].args[3], 600);
}

// Closing while a frame is being painted on the library's thread waits for
// that paint; no frame is painted after Close.
TEST_F(PicoloEZ, CloseWaitsForAPaintInFlightAndNothingIsPaintedAfter) {
  TPicoloEZ &d = Make();
  ASSERT_EQ(d.Open(), 1);
  std::mutex m;
  std::condition_variable cv;
  bool inPaint = false, release = false;
  // Holds the paint open until the test releases it, so that Close surely meets a paint in
  // progress.
  window.onPaint = [&] {
    std::unique_lock<std::mutex> lk(m);
    inPaint = true;
    cv.notify_all();
    cv.wait(lk, [&] { return release; });
  };
  std::thread frame([&] { sim.Deliver(1); });
  {
    std::unique_lock<std::mutex> lk(m);
    // Close may start only once the paint has begun. The time limit keeps a paint that never comes
    // from hanging the test.
    ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(3), [&] { return inPaint; }));
  }
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    d.Close();
    closed = true;
  });
  // Gives a Close that does not wait enough time to return and be noticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(closed);
  {
    std::lock_guard<std::mutex> lk(m);
    // Set under the mutex, so the change can't slip between the waiting paint's check and its
    // sleep, which would lose the wake-up.
    release = true;
  }
  cv.notify_all();
  closer.join();
  frame.join();
  EXPECT_TRUE(closed);
  window.onPaint = nullptr;
  const int painted = window.paints;
  sim.Deliver(3, 200);
  EXPECT_EQ(window.paints, painted);
}
