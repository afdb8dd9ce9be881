/*
 * Runs TPicoloCard against a simulated board library and checks the calls it makes, the paints it
 * causes and the messages it shows. A test sets up the simulator, builds a card with Make, opens
 * it, and then compares the simulator's call log with the expected text. The module is one shared
 * instance, so it is unloaded before and after each test and none starts with a library another
 * one loaded.
 */
#include "tests/video/BoardFixture.h"
#include "video/boards/PicoloCard.h"

namespace {

class Picolo : public BoardTest {
protected:
  Picolo() : BoardTest("libpicolo32.so") {}
  void SetUp() override {
    BoardTest::SetUp();
    sim.Set("manual", 1);
    TPicoloModule::Instance().Unload();
  }
  void TearDown() override {
    // The card goes first, while the module is still loaded, so its destructor does not run over
    // an unloaded library.
    card.reset();
    TPicoloModule::Instance().Unload();
    BoardTest::TearDown();
  }
  TPicoloCard &Make() {
    // The new card is built before the assignment destroys the old one, so tests that loop reset
    // card at the end of each round to keep two from existing at once.
    card = std::make_unique<TPicoloCard>(&window);
    return *card;
  }
  std::unique_ptr<TPicoloCard> card;
};

}  // namespace

TEST_F(Picolo, OpenLendsABufferAndPaintsEachFrame) {
  TPicoloCard &d = Make();
  d.SetChannel(2);
  ASSERT_EQ(d.Open(), 1);
  const std::string log = sim.Log();
  const std::vector<std::string> order = {
      "PicoloStart(0)",          "PicoloSelectImageFormat(1,1)", "PicoloSelectVideoInput(1,2,2)",
      "PicoloGetImageSize(1)",   "PicoloGetImageBufferSize(1)",
      "PicoloSetImageBuffer(1,1," + std::to_string(640 * 480 * 4 + 32) + ",32)",
      "PicoloRegisterAcquisitionCallback(1)", "PicoloAcquire(1,2,1)"};
  // Each search starts where the last call was found, so the calls must come in this order, but
  // others may lie between them.
  std::size_t at = 0;
  for (const auto &call : order) {
    const std::size_t found = log.find(call, at);
    ASSERT_NE(found, std::string::npos) << call << "\n" << log;
    at = found;
  }
  EXPECT_TRUE(d.RefreshItself);
  EXPECT_EQ(sim.Deliver(2), 2);
  EXPECT_EQ(window.paints, 2);
  EXPECT_EQ(window.updates, 2);  // each paint ends by updating the window
  EXPECT_EQ(d.Close(), 1);
  EXPECT_EQ(sim.Calls("PicoloStop").size(), 1u);
  EXPECT_EQ(sim.Deliver(2, 200), 0);
  EXPECT_EQ(window.paints, 2);
}

TEST_F(Picolo, StartFailuresLeaveTheDriverClosed) {
  const struct {
    long code;
    const char *text;
  } cases[] = {{-2, "Picolo is already started"}, {-3, "Picolo board not found"},
               {-7, "Picolo board not found"}};
  for (const auto &c : cases) {
    sim.Reset();
    sim.Set("start", c.code);
    host.ClearRecord();
    TPicoloCard &d = Make();
    EXPECT_EQ(d.Open(), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.text);
    EXPECT_EQ(host.boxes[0].caption, "Hardware Error");
    EXPECT_EQ(host.boxes[0].icon, miStop);
    EXPECT_FALSE(d.Opened);
    // A failed Open leaves nothing to close, so Close gives 0 here and 1 after a successful Open.
    EXPECT_EQ(d.Close(), 0);
    card.reset();
  }
}

TEST_F(Picolo, TheChannelSwitchesAtOnceWhenOpenAndIsOnlyStoredWhenClosed) {
  TPicoloCard &d = Make();
  EXPECT_EQ(d.SetChannel(3), 3);
  EXPECT_TRUE(sim.Calls("PicoloSelectVideoInput").empty());
  ASSERT_EQ(d.Open(), 1);
  EXPECT_EQ(sim.Calls("PicoloSelectVideoInput").back(), "PicoloSelectVideoInput(1,3,2)");
  d.SetInputSource(isPAL);
  // The new source changes just the last argument, from 2 to 1; the channel stays 3.
  EXPECT_EQ(sim.Calls("PicoloSelectVideoInput").back(), "PicoloSelectVideoInput(1,3,1)");
  d.SetChannel(2);
  EXPECT_EQ(sim.Calls("PicoloSelectVideoInput").back(), "PicoloSelectVideoInput(1,2,1)");
}

TEST_F(Picolo, ANewColourFormatTakesTheBufferBackAndLendsOneOfTheNewSize) {
  TPicoloCard &d = Make();
  ASSERT_EQ(d.Open(), 1);
  ASSERT_TRUE(d.Live);
  sim.ClearLog();
  d.SetColorFormat(cfGray);
  const std::string recent = sim.Recent();
  // Live capture has to end before the buffer is taken back; Grab sends the same
  // PicoloAcquire(1,4,1) to stop it.
  EXPECT_LT(recent.find("PicoloAcquire(1,4,1)"), recent.find("PicoloReleaseImageBuffer(1,1)"));
  EXPECT_NE(recent.find("PicoloSelectImageFormat(1,7)"), std::string::npos);
  EXPECT_NE(recent.find("PicoloSetImageBuffer(1,1," + std::to_string(640 * 480 + 32) + ",32)"),
            std::string::npos);
  // A pixel shrinks from 4 bytes to 1, so the buffer goes from 1228832 bytes to 307232.
  EXPECT_EQ(d.BufferSize(), static_cast<std::size_t>(640 * 480 + 32));
  EXPECT_EQ(d.Info.biBitCount, 8);
  EXPECT_EQ(d.Palette[7].rgbBlue, 7);
  EXPECT_EQ(d.Palette[7].rgbReserved, 0);
  EXPECT_TRUE(d.Live);
  EXPECT_EQ(sim.Deliver(1), 1);
  EXPECT_EQ(window.paints, 1);
  // A still of a grey frame is grey.
  TRgbPixels still;
  d.GrabImage(&still);
  ASSERT_EQ(still.width, 640);
  const std::uint8_t *p = still.bits.data() + 300 * still.stride + 100 * 3;
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
}

TEST_F(Picolo, ABufferOfTheWrongSizeOrARefusedOneMeansNoVideo) {
  const struct {
    const char *key;
    long value;
    const char *text;
  } cases[] = {{"buffersize", 1000, "Wrong frame size 640 x 480 (1000 bytes)"},
               {"width", 100000, "Wrong frame size 100000 x 480"},
               {"refuse", 1, "Cannot set image buffer"}};
  for (const auto &c : cases) {
    sim.Reset();
    sim.Set("manual", 1);
    sim.Set(c.key, c.value);
    host.ClearRecord();
    TPicoloCard &d = Make();
    EXPECT_EQ(d.Open(), 1) << c.key;  // the board stays open
    ASSERT_EQ(host.boxes.size(), 1u) << c.key;
    // rfind from 0 can match just at the start, so each text is a prefix and may leave out what
    // follows it.
    EXPECT_EQ(host.boxes[0].text.rfind(c.text, 0), 0u) << host.boxes[0].text;
    EXPECT_TRUE(sim.Calls("PicoloAcquire").empty());
    EXPECT_TRUE(sim.Calls("PicoloRegisterAcquisitionCallback").empty());
    card.reset();
  }
}

TEST_F(Picolo, AMissingLibraryOrEntryIsOneMessage) {
  TTempDir empty;
  UseFolder(empty.path());
  TPicoloCard &d = Make();
  EXPECT_EQ(d.Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "LoadLibrary failed");
  host.ClearRecord();
  // The same card tries again with another folder, so a failed load must not stop a later one.
  UseFolder(BrokenBoardSimFolder());
  EXPECT_EQ(d.Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("_PicoloUnregisterAcquisitionCallback@4"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("picolo32.DLL"), std::string::npos);
}

TEST_F(Picolo, GrabWaitsForTheFrameEndAndScanResumes) {
  TPicoloCard &d = Make();
  ASSERT_EQ(d.Open(), 1);
  sim.ClearLog();
  EXPECT_EQ(d.Grab(), 1);
  EXPECT_FALSE(d.Live);
  // The whole log is compared, so Grab must not release the buffer or make another call.
  EXPECT_EQ(sim.Recent(), "PicoloAcquire(1,4,1)\nPicoloWaitAcquisitionEnd(1)\n");
  EXPECT_EQ(d.Grab(), 1);  // not live: nothing more
  EXPECT_EQ(d.Scan(), 1);
  EXPECT_TRUE(d.Live);
  EXPECT_EQ(sim.Calls("PicoloAcquire").back(), "PicoloAcquire(1,2,1)");
}
