/*
 * Checks the overlay laid over video frames: sensing an edge near the centre, measuring focus,
 * drawing the patterns, and storing the settings. The settings are one shared state behind
 * Videoproc, changed through its setters and read through GetState, so the fixture restarts it
 * around each test. Sensing and focus read a TGuardedFrame filled from a function of x and y,
 * while drawing goes to a TRecordCanvas whose calls are compared by kind, arguments, pen and
 * brush. Results depend on the centre and picture size in force, which is why tests set them
 * before measuring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/files.h"
#include "platform/inifile.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/video/GuardedFrame.h"
#include "video/Videoproc.h"

namespace {

class Overlay : public ::testing::Test {
protected:
  void SetUp() override { Videoproc::Restart(7); }
  void TearDown() override { Videoproc::Restart(7); }
  TRecorderHost host;
};

// A frame dark left of column edge and bright from it on.
void VerticalEdge(TGuardedFrame &f, int edge) {
  // The step is 220 - 30 = 190 grey levels, a figure the Sobel test counts on.
  f.Fill([edge](int x, int) { return x >= edge ? 220 : 30; });
}


std::vector<TRecordCanvas::Call> Lines(const TRecordCanvas &c) { return c.Of("LineTo"); }

}  // namespace

TEST_F(Overlay, CentreIsKeptInsideThePictureWithATenPixelMargin) {
  struct Case {
    // A coordinate stays only if it is more than 10 from both borders: 11 and 469 are kept, while
    // 10, and 470 in a height of 480, go to the middle rather than to the nearest allowed value.
    // Each axis is judged by itself, so 5, 300 becomes 320, 300.
    int x, y, cx, cy;
  } cases[] = {{5, 300, 320, 300}, {630, 470, 320, 240}, {11, 11, 11, 11}, {10, 469, 320, 469}};
  for (const Case &c : cases) {
    Videoproc::SetCenter(c.x, c.y, 640, 480);
    const auto s = Videoproc::GetState();
    EXPECT_EQ(s.CentX, c.cx) << c.x;
    EXPECT_EQ(s.CentY, c.cy) << c.y;
    EXPECT_EQ(s.Width, 640);
  }
  // A picture without width is ignored: the last case left x at 320, and the 100 does not replace
  // it.
  Videoproc::SetCenter(100, 100, 0, 480);
  EXPECT_EQ(Videoproc::GetState().CentX, 320);
}

TEST_F(Overlay, RotatedCrossFollowsTheAngle) {
  Videoproc::SetCenter(320, 240, 640, 480);
  // The turned arms reach 640 from the centre, as 240 - 640 = -400 and 240 + 640 = 880 show. The
  // 319 and 239 are part of the expected result, so a change to the rounding would fail here.
  Videoproc::SetPatternAngle(90);
  auto s = Videoproc::GetState();
  const std::vector<int> cross(s.Cross, s.Cross + 8);
  EXPECT_EQ(cross, (std::vector<int>{319, -400, 320, 880, -320, 240, 960, 239}));
  // An angle this small counts as zero, and the cross then runs exactly from border to border.
  Videoproc::SetPatternAngle(0.0005);
  s = Videoproc::GetState();
  EXPECT_EQ(s.Angle, 0.0);
  EXPECT_EQ(std::vector<int>(s.Cross, s.Cross + 8),
            (std::vector<int>{0, 240, 640, 240, 320, 0, 320, 480}));
}

TEST_F(Overlay, EdgeIsSensedWhereItLiesWithinTheSensingLength) {
  TGuardedFrame f(640, 480, 3);
  const int edge = 322;
  VerticalEdge(f, edge);
  for (int cx = 312; cx <= 332; ++cx) {
    Videoproc::SetCenter(cx, 240, 640, 480);
    // The sensing points lie 3 pixels from the centre. Left of the edge, 319 is the first centre
    // that reaches it (319 + 3 = 322); on the other side 324 is the last (324 - 3 = 321, still
    // dark).
    const bool near = cx < edge ? cx + 3 >= edge : cx - 3 < edge;
    EXPECT_EQ(Videoproc::SenseEdge(&f.view), near) << "centre x " << cx;
  }
  EXPECT_FALSE(Videoproc::SenseEdge(nullptr));
}

TEST_F(Overlay, CheckMaskAndSensingCountDecide) {
  TGuardedFrame f(640, 480, 3);
  // Bright above row 238: the three points above the centre differ.
  f.Fill([](int, int y) { return y < 238 ? 220 : 30; });
  Videoproc::SetCenter(320, 240, 640, 480);
  // Three differing points just meet a count of 3, so switching one off below leaves two and the
  // sensing fails.
  Videoproc::SetSensityCount(3);
  EXPECT_TRUE(Videoproc::SenseEdge(&f.view));
  Videoproc::SetCheckMask(3, false);  // the point above the centre
  EXPECT_FALSE(Videoproc::SenseEdge(&f.view));

  for (int i = 0; i < Videoproc::kChecks; ++i) Videoproc::SetCheckMask(i, false);
  // With all points off, even a count of 0 senses nothing. A single point switched on is then
  // enough on an even frame, because no differences are asked for.
  Videoproc::SetSensityCount(0);
  EXPECT_FALSE(Videoproc::SenseEdge(&f.view));
  Videoproc::SetCheckMask(6, true);
  f.Fill([](int, int) { return 50; });
  EXPECT_TRUE(Videoproc::SenseEdge(&f.view));
}

TEST_F(Overlay, SensingUsesTheBytesPerPixelOfTheFrameDrawn) {
  // The stored setting says 4 bytes; frames of 1, 3 and 4 bytes are all read
  // at the right place, with the centre low in the picture.
  ASSERT_EQ(Videoproc::GetState().BytePerPixel, 4);
  for (int bpp : {1, 3, 4}) {
    TGuardedFrame f(640, 480, bpp);
    VerticalEdge(f, 322);
    // Read at 4 bytes per pixel, row 465 would begin at 465 * 640 * 4 = 1190400, past the 640 *
    // 480 * 3 = 921600 bytes of the 3-byte frame. The low centre therefore brings out a wrong
    // pixel size.
    Videoproc::SetCenter(320, 465, 640, 480);
    EXPECT_TRUE(Videoproc::SenseEdge(&f.view)) << bpp;
    // The results are dropped; the two calls are here to make the measures read the frame at this
    // position.
    Videoproc::FocusVariance(&f.view);
    Videoproc::FocusGradient(&f.view);
    // Far from the edge at 322, so sensing must find nothing for the same frame.
    Videoproc::SetCenter(200, 465, 640, 480);
    EXPECT_FALSE(Videoproc::SenseEdge(&f.view)) << bpp;
  }
}

TEST_F(Overlay, MeasuresNeverReadOutsideASmallerFrame) {
  // This centre is valid for 640 x 480 but lies outside the 320 x 240 frame passed below. The
  // measures have to go by the frame's own size and give 0.
  Videoproc::SetCenter(600, 460, 640, 480);
  TGuardedFrame f(320, 240, 3);
  f.Fill([](int x, int y) { return (x + y) % 255; });
  EXPECT_FALSE(Videoproc::SenseEdge(&f.view));
  EXPECT_EQ(Videoproc::FocusVariance(&f.view), 0.0);
  EXPECT_EQ(Videoproc::FocusGradient(&f.view), 0.0);
  TRecordCanvas c;
  // Nothing is compared after this drawing; it has to get through with the centre still outside
  // the frame.
  Videoproc::SetFocusKind(fkSobel);
  Videoproc::DrawOverlay(c, &f.view, 320, 240);
}

TEST_F(Overlay, SobelIsZeroWhereTheNeighbourhoodLeavesTheFrame) {
  TGuardedFrame f(64, 48, 3);
  VerticalEdge(f, 32);
  // The first argument of SobelMagnitude is a byte offset into the frame, y * 192 + x * 3 here.
  const long row = 64 * 3;
  EXPECT_EQ(Videoproc::SobelMagnitude(row + 32 * 3, f.view, 0), 0.0);            // top rows
  EXPECT_EQ(Videoproc::SobelMagnitude(47 * row + 32 * 3, f.view, 0), 0.0);       // bottom row
  EXPECT_EQ(Videoproc::SobelMagnitude(46 * row + 63 * 3, f.view, 2), 0.0);       // would pass the end
  // The neighbours on one side are dark and on the other bright, so the weights 1, 2 and 1 give 4
  // * 190 = 760. At column 10 the neighbourhood is even and gives 0.
  EXPECT_DOUBLE_EQ(Videoproc::SobelMagnitude(20 * row + 32 * 3, f.view, 1), 4.0 * 190);
  EXPECT_DOUBLE_EQ(Videoproc::SobelMagnitude(20 * row + 10 * 3, f.view, 1), 0.0);
}

TEST_F(Overlay, SharpFrameScoresHigherThanBlurredOne) {
  const int w = 640, h = 480;
  auto checker = [](int x, int y) { return ((x / 6 + y / 6) % 2) ? 230 : 20; };
  TGuardedFrame sharp(w, h, 3), blurred(w, h, 3), flat(w, h, 3);
  sharp.Fill(checker);
  // Averages 9 x 9 = 81 points of the same checker pattern. Coordinates that would fall off the
  // left or top are held at 0.
  blurred.Fill([&](int x, int y) {
    int sum = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) sum += checker(std::max(0, x + dx), std::max(0, y + dy));
    return sum / 81;
  });
  flat.Fill([](int, int) { return 128; });
  Videoproc::SetCenter(320, 240, w, h);
  const double vs = Videoproc::FocusVariance(&sharp.view), vb = Videoproc::FocusVariance(&blurred.view);
  const double gs = Videoproc::FocusGradient(&sharp.view), gb = Videoproc::FocusGradient(&blurred.view);
  EXPECT_GT(vs, 2 * vb);
  EXPECT_GT(gs, 2 * gb);
  // Without this, a blurred score of zero would let the twofold comparisons above pass too easily.
  EXPECT_GT(vb, 0.0);
  EXPECT_EQ(Videoproc::FocusVariance(&flat.view), 0.0);
  EXPECT_EQ(Videoproc::FocusGradient(&flat.view), 0.0);
}

TEST_F(Overlay, CrossesBlinkWhileAnEdgeIsSensed) {
  TGuardedFrame edge(640, 480, 3), plain(640, 480, 3);
  VerticalEdge(edge, 322);
  plain.Fill([](int, int) { return 90; });
  Videoproc::SetCenter(320, 240, 640, 480);
  // The blinking colour is the normal one with its bits inverted: 0xFFFFFF ^ 0x0000FF = 0xFFFF00.
  const TColor inv = 0xFFFF00, normal = 0x0000FF;
  struct Step {
    const TBitmapView *frame;
    TColor colour;
  } steps[] = {{&edge.view, inv}, {&edge.view, normal}, {&plain.view, normal}, {&edge.view, inv}};
  // The blink state carries over from one drawing to the next, so the order of the steps matters.
  // The first sensed frame is drawn inverted and the second normal; a frame without an edge is
  // normal, and the edge after it is inverted again.
  for (const Step &s : steps) {
    TRecordCanvas c;
    Videoproc::DrawOverlay(c, s.frame, 640, 480);
    const auto lines = Lines(c);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].pen.Color, s.colour);  // sensing cross
    EXPECT_EQ(lines[2].pen.Color, s.colour);  // long cross
    // The sensing cross reaches 3 pixels to each side of the centre, 317 to 323, while the long
    // cross spans the picture.
    EXPECT_EQ(lines[0].args, (std::vector<int>{317, 240, 323, 240}));
    EXPECT_EQ(lines[3].args, (std::vector<int>{0, 240, 640, 240}));
    EXPECT_EQ(c.Pen.Color, clBlack);  // the canvas pen is given back
  }
}

TEST_F(Overlay, FocusBarShowsThePercentOfTheBestValue) {
  TGuardedFrame f(640, 480, 3);
  f.Fill([](int x, int y) { return ((x / 6 + y / 6) % 2) ? 230 : 20; });
  Videoproc::SetCenter(320, 240, 640, 480);
  Videoproc::SetFocusKind(fkVariant);
  auto filled = [](const TRecordCanvas &c) {
    int n = 0;
    // Adds 1 for each cell drawn with a solid brush; the other cells of the bar do not count as
    // filled.
    for (const auto &r : c.Of("Rectangle")) n += r.brush.Style == bsSolid;
    return n;
  };
  TRecordCanvas first;
  Videoproc::DrawOverlay(first, &f.view, 640, 480);  // the best so far: 100 %
  // The bar has 50 cells, so one cell stands for 2 percent: 100 percent fills 50, and the 50
  // percent shown without a frame fills 25.
  EXPECT_EQ(filled(first), 50);
  const auto cells = first.Of("Rectangle");
  ASSERT_EQ(cells.size(), 50u);
  // Cells follow each other every 12 pixels, 9 of them covered: 10 to 19, then 22 to 31.
  EXPECT_EQ(cells[0].args, (std::vector<int>{10, 410, 19, 422}));
  EXPECT_EQ(cells[1].args, (std::vector<int>{22, 410, 31, 422}));
  EXPECT_EQ(cells[0].pen.Color, clLime);

  TRecordCanvas none;
  Videoproc::DrawOverlay(none, nullptr, 640, 480);  // no frame: 50 %
  EXPECT_EQ(filled(none), 25);

  Videoproc::SetFocusKind(fkNone);
  TRecordCanvas off;
  Videoproc::DrawOverlay(off, &f.view, 640, 480);
  EXPECT_EQ(off.Count("Rectangle"), 0);
}

TEST_F(Overlay, FocusAreaIsKeptInsideThePicture) {
  Videoproc::SetCenter(320, 240, 640, 480);
  TRecordCanvas c;
  Videoproc::DrawFocusBar(c, 0);  // sets the bar height to 12
  // The start at x 100 leaves 640 - 100 = 540 of the 600 asked for. The y of 470 moves up to 480 -
  // 12 = 468 to leave room for the bar, which is why the bar has to be drawn once beforehand.
  Videoproc::SetFocusArea(100, 470, 600, 30);
  const auto s = Videoproc::GetState();
  EXPECT_EQ(s.FocusX, 100);
  EXPECT_EQ(s.FocusY, 468);
  EXPECT_EQ(s.FocusW, 540);
  EXPECT_EQ(s.FocusH, 30);
}

TEST_F(Overlay, PatternChoosesTheFigures) {
  Videoproc::SetCenter(320, 240, 640, 480);
  struct Case {
    // The four lines common to the patterns other than opNO are the sensing cross and the long
    // cross, two lines each. Rectangles and circles come three times, the default count, and
    // opCROSS draws eight lines for each of three figures.
    int pattern;
    int rectangles, ellipses, lines;
  } cases[] = {{opNO, 0, 0, 0},        {opTEN, 0, 0, 4},     {opTENDOT, 0, 0, 4},
               {opRECTANGLE, 3, 0, 4}, {opCIRCLE, 0, 3, 4}, {opCROSS, 0, 0, 3 * 8 + 4}};
  for (const Case &k : cases) {
    Videoproc::SetPattern(k.pattern);
    TRecordCanvas c;
    VideoprocDraw(c, nullptr, 640, 480);
    EXPECT_EQ(c.Count("Rectangle"), k.rectangles) << k.pattern;
    EXPECT_EQ(c.Count("Ellipse"), k.ellipses) << k.pattern;
    EXPECT_EQ(c.Count("LineTo"), k.lines) << k.pattern;
  }
  // The patterns chosen after opTENDOT do not reset the pen style.
  EXPECT_EQ(Videoproc::GetState().PenStyle, psDot);  // from opTENDOT
  EXPECT_EQ(host.Notices(), 0);

  // An unknown number shows a box and leaves the drawing hook as it was, but the number itself is
  // stored.
  const TVideoprocDrawHook before = VideoprocDrawHook.load();
  Videoproc::SetPattern(9);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Pattern no error !");
  EXPECT_EQ(host.boxes[0].caption, "");
  EXPECT_EQ(VideoprocDrawHook.load(), before);
  EXPECT_EQ(Videoproc::GetState().Pattern, 9);
}

TEST_F(Overlay, FiguresUseTheRatiosAndTheRotatedCross) {
  Videoproc::SetCenter(320, 240, 640, 480);
  // The first two values are half the width and half the height: 320 - 50 = 270 and 240 - 40 =
  // 200. The second figure is scaled by 0.9 to 45 and 36, giving 275 and 204.
  Videoproc::SetRectangle(50, 40, 2);
  TRecordCanvas r;
  Videoproc::DrawRectangle(r);
  const auto rects = r.Of("Rectangle");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].args, (std::vector<int>{270, 200, 370, 280}));
  EXPECT_EQ(rects[1].args, (std::vector<int>{275, 204, 365, 276}));  // ratio 0.9
  EXPECT_EQ(rects[0].brush.Style, bsClear);

  Videoproc::SetCircleCount(1);
  TRecordCanvas l;
  Videoproc::DrawLines(l);
  const auto lines = l.Of("LineTo");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].args, (std::vector<int>{-50, 200, 590, 200}));  // line 1 (-,-)
  EXPECT_EQ(lines[1].args, (std::vector<int>{50, 280, 690, 280}));   // line 1 (+,+)
  EXPECT_EQ(lines[2].args, (std::vector<int>{270, -40, 270, 440}));  // line 2 (-,-)
  EXPECT_EQ(lines[4].args, (std::vector<int>{-50, 280, 590, 280}));  // line 1 (-,+)

  // Index 10 lies past the last ratio, 9. The call still answers 1, and the ratio at 9 keeps its
  // value.
  EXPECT_EQ(Videoproc::SetCircleRatio(10, 0.5), 1);
  EXPECT_EQ(Videoproc::GetState().CirRate[9], 0.1);
  // A count of 0 is raised to 1, so one circle is still drawn.
  Videoproc::SetCircleCount(0);
  TRecordCanvas one;
  Videoproc::DrawCircles(one);
  EXPECT_EQ(one.Count("Ellipse"), 1);
  EXPECT_EQ(Videoproc::GetState().nCir, 1);
}

TEST_F(Overlay, FirstHookCallTellsThePictureSize) {
  // Choosing the pattern installs the hook that VideoprocDraw calls. No centre is set here, so
  // size and middle have to come from the arguments of the draw call.
  Videoproc::SetPattern(opTEN);
  TRecordCanvas c;
  VideoprocDraw(c, nullptr, 640, 480);
  const auto s = Videoproc::GetState();
  EXPECT_EQ(s.Width, 640);
  EXPECT_EQ(s.CentX, 320);
  EXPECT_EQ(s.CentY, 240);
}

TEST_F(Overlay, LockReportsWhetherItIsHeld) {
  EXPECT_FALSE(VideoprocIsBusy());
  VideoprocLock();
  // The question comes from the same thread that took the lock, so the answer has to cover the
  // caller's own hold as well.
  EXPECT_TRUE(VideoprocIsBusy());
  VideoprocUnlock();
  EXPECT_FALSE(VideoprocIsBusy());
}

TEST_F(Overlay, SensityFileRoundTrip) {
  TTempDir dir;
  // The values differ from the defaults, such as pen width 3 against 1 and length 7 against 3, so
  // that after the Restart below a setting that was not loaded is noticed.
  Videoproc::SetPen(3, psDashDot, 0x123456);
  Videoproc::SetCenter(200, 150, 640, 480);
  Videoproc::SetCircle(60, 4);
  Videoproc::SetSensity(44, 7);
  Videoproc::SetSensityCount(5);
  Videoproc::SetCheckMask(0, true);
  Videoproc::SetCheckMask(4, false);
  Videoproc::SetPatternAngle(12.5);
  Videoproc::SetPattern(opCIRCLE);
  const auto saved = Videoproc::GetState();
  const std::string file = dir.file("a.sen");
  ASSERT_EQ(Videoproc::SaveSensityFile(file), 1);
  const std::string bytes = dir.read("a.sen");
  // The pattern starts at byte 0, the nine mask flags take bytes 40 to 48 and the 8-byte angle
  // takes 49 to 56, which makes 57. Bytes 40 and 44 are thus the flags 0 and 4 set above.
  ASSERT_EQ(bytes.size(), 57u);
  EXPECT_EQ(bytes[0], opCIRCLE);
  EXPECT_EQ(bytes[40], 1);
  EXPECT_EQ(bytes[44], 0);
  double angle;
  // Copied rather than read through a pointer, because offset 49 is not aligned for a double.
  std::memcpy(&angle, bytes.data() + 49, 8);
  EXPECT_EQ(angle, 12.5);

  Videoproc::Restart(3);
  ASSERT_EQ(Videoproc::LoadSensityFile(file), 1);
  const auto s = Videoproc::GetState();
  EXPECT_EQ(s.Pattern, opCIRCLE);
  EXPECT_EQ(s.PenWidth, 3);
  EXPECT_EQ(s.PenStyle, psDashDot);
  EXPECT_EQ(s.PenColor, 0x123456u);
  EXPECT_EQ(s.CentX, 200);
  EXPECT_EQ(s.CentY, 150);
  EXPECT_EQ(s.nCir, 4);
  EXPECT_EQ(s.SensityLen, 7);
  EXPECT_EQ(s.SensityGray, 44);
  EXPECT_EQ(s.SensityNo, 5);
  EXPECT_TRUE(std::equal(s.Mask, s.Mask + 9, saved.Mask));
  EXPECT_EQ(s.Angle, 12.5);
  // Loading a pattern also installs its drawing hook, which is not stored in the file.
  EXPECT_NE(VideoprocDrawHook.load(), nullptr);
  EXPECT_EQ(host.Notices(), 0);
}

TEST_F(Overlay, MissingOrDamagedSensityFileChangesNothing) {
  TTempDir dir;
  // A missing file is passed over silently, whereas the short one below, 30 bytes instead of 57,
  // brings up a box.
  EXPECT_EQ(Videoproc::LoadSensityFile(dir.file("none.sen")), 0);
  EXPECT_EQ(host.Notices(), 0);
  dir.write("short.sen", std::string(30, '\x01'));
  EXPECT_EQ(Videoproc::LoadSensityFile(dir.file("short.sen")), 0);
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(Videoproc::GetState().PenWidth, 1);

  // Values out of range keep the current ones.
  std::string bad(57, '\0');
  // Writes a 4-byte number at a byte offset of the file. The file has its full length, so it loads
  // with 1, and each value out of range is dropped by itself.
  auto put = [&](int at, std::int32_t v) { std::memcpy(bad.data() + at, &v, 4); };
  put(0, opTEN);
  put(4, 1000000);  // pen width
  put(8, 99);       // pen style
  put(28, 3);
  const double nan = std::nan("");
  std::memcpy(bad.data() + 49, &nan, 8);
  dir.write("bad.sen", bad);
  EXPECT_EQ(Videoproc::LoadSensityFile(dir.file("bad.sen")), 1);
  const auto s = Videoproc::GetState();
  EXPECT_EQ(s.PenWidth, 1);
  EXPECT_EQ(s.PenStyle, psSolid);
  EXPECT_EQ(s.Angle, 0.0);
}

TEST_F(Overlay, VideoKeysRoundTripAndBadValuesKeepTheDefaults) {
  TTempDir dir;
  const std::string file = dir.file("v.ini");
  {
    // The block ends this TIniFile before the next one opens the same name, so the values really
    // pass through the file.
    TIniFile ini(file);
    // The count of 12 exceeds the ten ratios kept, 0 to 9. It is saved as it is, but no key is
    // written for a ratio 10.
    Videoproc::SetCircleCount(12);
    Videoproc::SetCircleRatio(9, 0.25);
    Videoproc::SetPatternAngle(33.5);
    Videoproc::SetFocusKind(fkSobel);
    EXPECT_EQ(Videoproc::SaveVideoIni(ini), 1);
    EXPECT_TRUE(ini.ValueExists("Video", "CirRate 9"));
    EXPECT_FALSE(ini.ValueExists("Video", "CirRate 10"));
    EXPECT_EQ(ini.ReadString("Video", "SensityMask0", ""), "0");
    EXPECT_EQ(ini.ReadString("Video", "SensityMask1", ""), "1");
  }
  // Returns the settings to their defaults, so what is read next can come only from the file.
  Videoproc::Restart(1);
  {
    TIniFile ini(file);
    EXPECT_EQ(Videoproc::LoadVideoIni(ini), 1);
    const auto s = Videoproc::GetState();
    EXPECT_EQ(s.nCir, 12);
    EXPECT_EQ(s.CirRate[9], 0.25);
    EXPECT_EQ(s.Angle, 33.5);
    EXPECT_EQ(s.FocusKind, fkSobel);
  }
  Videoproc::Restart(1);
  {
    TIniFile ini(file);
    // These overwrite entries in the file saved above. A rejected entry gives the default and not
    // the value saved earlier: the angle becomes 0 rather than 33.5, and the focus kind fkNone
    // rather than fkSobel.
    ini.WriteInteger("Video", "BytePerPixel", 7);
    ini.WriteInteger("Video", "FocusGridNo", 0);
    ini.WriteInteger("Video", "PenStyle", 42);
    ini.WriteInteger("Video", "FocusKind", 9);
    ini.WriteString("Video", "SensityAngle", "nan");
    ini.WriteString("Video", "CentX", "x12");
    ini.WriteInteger("Video", "SensityLen", -5);
    Videoproc::LoadVideoIni(ini);
    const auto s = Videoproc::GetState();
    EXPECT_EQ(s.BytePerPixel, 4);
    EXPECT_EQ(s.FocusGridNo, 50);
    EXPECT_EQ(s.PenStyle, 0);
    EXPECT_EQ(s.FocusKind, fkNone);
    EXPECT_EQ(s.Angle, 0.0);
    EXPECT_EQ(s.CentX, 0);
    EXPECT_EQ(s.SensityLen, 3);
  }
}
