/*
 * Exercises the PV100Card driver against a simulated board library and checks three things: which
 * library calls it makes, what the user is told in message boxes, and what it leaves in the
 * overlay state. A test sets named values in sim, lets the driver act, and compares the recorded
 * calls as text. Card and Videoproc share the overlay's centre and pattern, so a change made
 * through one is seen in the other. Tests that need frames or masks open the card first and then
 * call UpdateWindowSize, because the output window gives the buffer its size.
 */
#include <unistd.h>

#include "platform/files.h"
#include "platform/inifile.h"
#include "tests/video/BoardFixture.h"
#include "video/boards/PV100Card.h"

namespace {

// The card is a member rather than a local of the test, so a test can drop or replace it midway
// and TearDown can still end it ahead of the base fixture.
class Tek : public BoardTest {
protected:
  Tek() : BoardTest("libtekdci32.so") {}
  // The card goes first because it holds a pointer to window, which belongs to the base fixture.
  void TearDown() override {
    card.reset();
    BoardTest::TearDown();
  }
  // Replaces the held card. The new card is built before the assignment destroys the old one, so
  // both exist for a moment, and a reference returned by an earlier call dangles afterwards.
  PV100Card &Make() {
    card = std::make_unique<PV100Card>(&window);
    return *card;
  }
  // Uses EXPECT, since gtest's ASSERT macros need a function returning void. A failed Open is
  // therefore recorded while the test runs on.
  PV100Card &Opened() {
    PV100Card &d = Make();
    EXPECT_EQ(d.Open(), 1);
    return d;
  }
  // Reads one pixel of a mask with one bit per pixel, the leftmost pixel in the highest bit. For x
  // 315 that is byte 39 of the row and 0x80 >> 3 = 0x10. bmBits must not be null.
  bool MaskBit(const PV100Card &d, int x, int y) {
    return d.MaskBitmap.bmBits[static_cast<std::size_t>(y) * d.MaskBitmap.bmWidthBytes + x / 8] &
           (0x80 >> (x % 8));
  }
  // The total runs from the start of the record, so the tests compare it with a count taken just
  // before the step they look at.
  int Refreshes() { return static_cast<int>(sim.Calls("TEK_Freeze_32").size()); }
  std::unique_ptr<PV100Card> card;
};

}  // namespace

TEST_F(Tek, SystemIniGetsItsPagesOnceAndAnExistingValueStays) {
  Opened();
  TIniFile ini(SystemIniFileName());
  EXPECT_EQ(ini.ReadString("VDMAMemD", "NumberOfPages", ""), "256");
  card.reset();
  // Text that is not a number shows that the presence of the value decides, not its meaning.
  ini.WriteString("VDMAMemD", "NumberOfPages", "abc");
  Opened();
  EXPECT_EQ(TIniFile(SystemIniFileName()).ReadString("VDMAMemD", "NumberOfPages", ""), "abc");
}

TEST_F(Tek, OpenReadsTheColourControlsAndSelectsTheStoredChannel) {
  // Limits and value have to be in the simulator before Open, which is when the driver reads them.
  sim.Set("lower0", -10);
  sim.Set("upper0", 50);
  sim.Set("value0", 20);
  PV100Card &d = Make();
  // Chosen while closed, the channel is just stored; Open then passes it to the board.
  d.SetChannel(1);
  ASSERT_EQ(d.Open(), 1);
  EXPECT_EQ(sim.Calls("TEK_GetVideoColor_32").size(), 4u);
  EXPECT_EQ(sim.Calls("TEK_SetActiveSource_32").back(), "TEK_SetActiveSource_32(0,1)");
  EXPECT_EQ(d.Color0.Value, 20);
  EXPECT_TRUE(d.Live);
  EXPECT_EQ(VideoprocDrawHook.load(), &Videoproc::DrawEditHints);
  // Channels out of range, above or below, fall back to 0.
  for (int ch : {2, -1}) {
    EXPECT_EQ(d.SetChannel(ch), 0);
    EXPECT_EQ(sim.Calls("TEK_SetActiveSource_32").back(), "TEK_SetActiveSource_32(0,0)");
  }
  // Colour values are held to the control's limits.
  const std::pair<int, int> colours[] = {{80, 50}, {-20, -10}, {30, 30}};
  // With the limits -10 and 50 set above, 80 becomes 50 and -20 becomes -10. The 30 passes
  // unchanged and comes last, so it is the value still expected after Close.
  for (const auto &c : colours) {
    d.SetVideoColor0(c.first);
    EXPECT_EQ(sim.Calls("TEK_SetVideoColor_32").back(),
              "TEK_SetVideoColor_32(0,0," + std::to_string(c.second) + ")");
    EXPECT_EQ(d.GetVideoColor0(), c.second);
  }
  d.Close();
  d.SetVideoColor0(5);
  EXPECT_EQ(d.GetVideoColor0(), 30);  // closed: not stored
}

TEST_F(Tek, NoBoardIsSaidAndASecondOpenWhileLoadedIsRefused) {
  const struct {
    const char *key;
    long value;
  } cases[] = {{"detect", 0}, {"init", -1}};
  // A board that is not detected and one that fails to initialise lead to the same message.
  for (const auto &c : cases) {
    sim.Reset();
    sim.Set(c.key, c.value);
    host.ClearRecord();
    PV100Card &d = Make();
    EXPECT_EQ(d.Open(), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Image Card Not Found.");
    EXPECT_EQ(host.boxes[0].caption, "Err! - TV");
    // The failed Open leaves the library loaded, which is why the second Open is refused. Close
    // releases it for the next case.
    EXPECT_TRUE(PV100Card::LibraryLoaded());
    EXPECT_EQ(d.Open(), 0);
    EXPECT_EQ(host.boxes.back().text, "Image Card Already has been Used.");
    d.Close();
    EXPECT_FALSE(PV100Card::LibraryLoaded());
  }
  TTempDir empty;
  // With nothing in the folder, loading the library itself fails.
  UseFolder(empty.path());
  host.ClearRecord();
  EXPECT_EQ(Make().Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "MainWndProc(): LoadLibrary ('tekdci.DLL') failed");
  // The library in this folder fails in another way, and the message has to name the function
  // concerned.
  UseFolder(BrokenBoardSimFolder());
  host.ClearRecord();
  EXPECT_EQ(Make().Open(), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("TEK_GrabFrameToFile_32"), std::string::npos);
}

TEST_F(Tek, AWindowSizeUpdateRecentresTheOverlayAndFitsTheCircles) {
  PV100Card &d = Opened();
  // The width is cut to 640 while the height of 300 fits. The centre becomes 320, 150 and the
  // circle radius 150, half the height.
  window.client = TRect{0, 0, 1000, 300};
  d.UpdateWindowSize();
  EXPECT_EQ(d.Width, 640);
  EXPECT_EQ(d.Height, 300);
  EXPECT_EQ(sim.Calls("TEK_SetOutputWindow_32").back(), "TEK_SetOutputWindow_32(0,100,50,640,300)");
  const Videoproc::TState s = Videoproc::GetState();
  EXPECT_EQ(s.CentX, 320);
  EXPECT_EQ(s.CentY, 150);
  EXPECT_EQ(s.RectX, 150);
  // The board's buffer is the output window's size; a frame of it is painted.
  d.CheckVideo();
  EXPECT_EQ(window.canvas.Of("DrawBitmap").back().args, (std::vector<int>{0, 0, 640, 300}));
}

TEST_F(Tek, TheCrossMaskSetsItsSixRuns) {
  PV100Card &d = Opened();
  d.UpdateWindowSize();
  // These calls come after UpdateWindowSize, which recentres the overlay, and before
  // SetOverlayPattern, which builds the mask from them.
  Videoproc::SetSensity(30, 10);
  Videoproc::SetCenter(320, 240, 640, 480);
  d.SetOverlayPattern(opTEN);
  ASSERT_NE(d.MaskBitmap.bmBits, nullptr);
  EXPECT_EQ(d.MaskBitmap.bmWidthBytes, 80);
  // With length 10 the row through the centre has three runs: 0 to 299, 310 to 329 and 340 to 639,
  // with gaps of ten pixels between. The column through 320 is cut the same way around 240, which
  // makes six runs.
  for (int x : {0, 299, 310, 329, 340, 639}) EXPECT_TRUE(MaskBit(d, x, 240)) << x;
  for (int x : {300, 305, 309, 330, 339}) EXPECT_FALSE(MaskBit(d, x, 240)) << x;
  EXPECT_EQ(d.MaskBitmap.bmBits[240 * 80 + 39] & 0x10, 0x10);  // pixel (315, 240)
  for (int y : {0, 219, 230, 249, 260, 479}) EXPECT_TRUE(MaskBit(d, 320, y)) << y;
  EXPECT_FALSE(MaskBit(d, 320, 225));
  EXPECT_FALSE(MaskBit(d, 100, 100));
}

TEST_F(Tek, PatternChangesRefreshTheBoardAsTheMaskNeeds) {
  PV100Card &d = Opened();
  d.UpdateWindowSize();
  int before = Refreshes();
  d.SetOverlayPattern(opCROSS);  // no mask for this one
  EXPECT_EQ(Refreshes(), before);
  // The overlay has taken the new pattern before the driver looks: the old
  // mask is removed and the new one shown, each a refresh.
  d.SetOverlayPattern(opTEN);
  EXPECT_EQ(Refreshes(), before + 2);
  before = Refreshes();
  d.SetOverlayPattern(opTENDOT);  // remove, then show
  EXPECT_EQ(Refreshes(), before + 2);
  // Each refresh waits a little over a second on the host clock.
  EXPECT_GE(host.now, 2000u);
  EXPECT_EQ(sim.Get("usermask"), 1);
  // The overlay has taken opNO first; the mask still on the board goes, once.
  before = Refreshes();
  Videoproc::SetPattern(opNO);
  // The overlay already holds opNO, so comparing patterns would show no change. The driver has to
  // go by the mask it still has.
  d.SetOverlayPattern(opNO);
  EXPECT_EQ(Refreshes(), before + 1);
  EXPECT_EQ(sim.Get("usermask"), 0);
  EXPECT_EQ(d.MaskBitmap.bmBits, nullptr);
  d.SetOverlayPattern(opNO);  // nothing left to remove
  EXPECT_EQ(Refreshes(), before + 1);
  // The centre is moved off the middle on purpose; opTENMIX has to bring it back to 320, 240.
  Videoproc::SetCenter(100, 100, 640, 480);
  d.SetOverlayPattern(opTENMIX);
  EXPECT_EQ(Videoproc::GetState().CentX, 320);
  EXPECT_EQ(Videoproc::GetState().CentY, 240);
  // The mask goes to the board with every refresh.
  EXPECT_FALSE(sim.Calls("TEK_SetUserMask").empty());
}

TEST_F(Tek, SavingGoesThroughMemoryAndAnUnknownExtensionIsRefused) {
  PV100Card &d = Opened();
  d.UpdateWindowSize();
  const std::string bmp = home.file("a.BMP"), jpg = home.file("b.jpeg"), tif = home.file("c.tif");
  EXPECT_EQ(d.SaveToFile(bmp.c_str()), 1);
  EXPECT_EQ(sim.Calls("TEK_GrabFrameToFile_32").back(), "TEK_GrabFrameToFile_32(0," + bmp + ")");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(bmp, bytes));
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // The JPEG is made without asking the library to write a file, so the count below stays at the
  // one call made for the bitmap.
  EXPECT_EQ(d.SaveToFile(jpg.c_str()), 1);
  ASSERT_TRUE(ReadFileBytes(jpg, bytes));
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(sim.Calls("TEK_GrabFrameToFile_32").size(), 1u);  // no temporary file
  EXPECT_FALSE(FileExists("_tmp_.bmp"));
  EXPECT_EQ(d.SaveToFile(tif.c_str()), 0);
  EXPECT_FALSE(FileExists(tif));
  EXPECT_EQ(host.boxes.size(), 1u);
  TRgbPixels still;
  d.GrabImage(&still);
  EXPECT_EQ(still.width, 640);
}

TEST_F(Tek, GrabFailuresAreSaid) {
  PV100Card &d = Opened();
  d.UpdateWindowSize();
  sim.Set("grab", 0);
  EXPECT_EQ(d.Grab(), 0);
  EXPECT_EQ(host.boxes.back().text, "GrabFrame Error");
  sim.Set("grab", 1);
  // A grab that succeeds without giving a buffer still returns 1; just the box tells of it. The
  // last grab adds no box, so the count stays at two.
  sim.Set("nullbuf", 1);
  EXPECT_EQ(d.Grab(), 1);
  EXPECT_EQ(host.boxes.back().caption, "GetGrabBufPointer");
  sim.Set("nullbuf", 0);
  EXPECT_EQ(d.Grab(), 1);
  EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(Tek, AnOutputWindowOfAnotherSizeIsRefused) {
  PV100Card &d = Opened();
  // The simulator now reports a width the driver did not ask for. The buffer pointer is then
  // withheld, and both painting and grabbing stop there.
  sim.Set("outwidth", 4000);
  d.UpdateWindowSize();
  ASSERT_FALSE(host.messages.empty());
  // Searching backwards from position 0 can match only at the start, so the rest of the message is
  // left open.
  EXPECT_EQ(host.messages.back().rfind("Wrong frame size 4000", 0), 0u);
  EXPECT_EQ(d.GetBuffer(), nullptr);
  const int paints = window.paints;
  d.CheckVideo();
  EXPECT_EQ(d.Grab(), 0);
  EXPECT_EQ(window.paints, paints);  // nothing read from the board's buffer
}

TEST_F(Tek, TheGreyCopyWeighsTheColoursAndTurnsTheRows) {
  // A picture whose top half is (blue 10, green 20, red 30) and bottom half black.
  std::string bmp;
  {
    // 2 x 2, 24-bit, bottom-up rows padded to 8 bytes.
    const unsigned char head[54] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                    2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0};
    // The header gives a file size of 70: 54 bytes of header and two rows of 8.
    bmp.assign(reinterpret_cast<const char *>(head), 54);
    // The length is passed because the text holds zero bytes, and a string built without it would
    // end at the first.
    bmp += std::string("\0\0\0\0\0\0\0\0", 8);                       // bottom row: black
    bmp += std::string("\x0A\x14\x1E\x0A\x14\x1E\0\0", 8);            // top row
  }
  home.write("p.bmp", bmp);
  ASSERT_TRUE(sim.Picture(home.file("p.bmp")));
  PV100Card &d = Opened();
  d.UpdateWindowSize();
  auto grey = d.AllocGreyBuffer();
  ASSERT_NE(grey, nullptr);
  const auto *g = static_cast<const std::uint8_t *>(grey->Lock());
  EXPECT_EQ(g[0], 0);                               // the frame's last row first
  EXPECT_EQ(g[(d.Height - 1) * d.Width], 21);       // (30*30 + 59*20 + 11*10) / 100
}
