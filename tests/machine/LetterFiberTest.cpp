// Letter-field counters (Topcon, A&C Precision) and the Fiber Computer.
#include "tests/machine/FamilyFixture.h"

namespace {

using LetterField = FamilyFixture;

TEST_F(LetterField, EveryKindReadsItsFields) {
  const TKindRow rows[] = {
      {SONY, "topcon", {12.345, -1, 0}, raKey, {12.345f, -1, 0}, 1, ""},
      {SONYTOPCON, "topcon", {-0.5, 250.25, 0}, raKey, {-0.5f, 250.25f, 0}, 1, ""},
      {ARPRECISION, "acprecision", {12.345, -1, 0.5}, raKey, {12.345f, -1, 0.5f}, 1, ""},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(LetterField, TopconLines) {
  Use(SONY, "topcon");
  Feed("X=+0012.345 Y=-0001.000\r\n");  // the empty line behind the CR does nothing
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.345f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -1.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  Feed("X=+0002.000\r");  // X only: no point
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 2.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  Feed("X=+0003.000 Y\r");  // a letter with nothing behind it: dropped
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 2.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
}

TEST_F(LetterField, ACPrecisionReadings) {
  Use(ARPRECISION, "acprecision");
  Feed("X:+12.345,9\r\nY:-1.000,\r\nD:+0.500,\r\n\r\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.345f);  // the text behind ',' is not part of it
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -1.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 0.5f);
  EXPECT_EQ(Points3DBufCount(), 1);
  // A reading with a damaged line gives no point; the next one does.
  Feed("X:+1.000,\r\nY:abc,\r\n\r\nX:+2.000,\r\n\r\n");
  Tick();
  EXPECT_EQ(Points3DBufCount(), 2);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 2.0f);
  Feed("hello\n");  // text without an axis is no point
  Tick();
  EXPECT_EQ(Points3DBufCount(), 2);
}

using Fiber = FamilyFixture;

std::string FiberData(const std::string &x, const std::string &y) { return x + y + "\r\n"; }

TEST_F(Fiber, FramesUpdateAndMarkedFramesArePoints) {
  // The box streams its frames; its key sends a marked frame.
  TKindRow rows[] = {
      {FIBERCOMPUTER, "fiber", {-12.345, 1, 5}, raPoll, {-12.345f, 1, 0}, 0, ""},
      {FIBERCOMPUTER, "fiber", {3.5, -0.25, 5}, raKey, {3.5f, -0.25f, 0}, 1, ""},
  };
  for (const TKindRow &r : rows) RunRow(r);

  Use(FIBERCOMPUTER, "fiber");
  Quiet();
  Feed("\x11\xCC" + FiberData("-012345", "0001000"));
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -12.345f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 1.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  Feed("\x11" + FiberData("0012345", "0001000"));
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.345f);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(PosBufGetAxis(2), 0.0f);
}

TEST_F(Fiber, ShortFrameIsDroppedNeverAStalePoint) {
  Use(FIBERCOMPUTER, "fiber");
  Quiet();
  Feed("\x11" + FiberData("0001000", "0002000"));
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2.0f);
  // Cut short right behind the marker, and after a few bytes.
  for (const std::string &cut : {std::string("\x11\xCC"), std::string("\x11\xCC" "00050")}) {
    Feed(cut);
    Tick();
    EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
    EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2.0f);
    EXPECT_EQ(Points3DBufCount(), 0);
  }
  Feed("\x11");  // nothing behind the DC1
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
  // Columns that are no numbers.
  Feed("\x11\xCC" + FiberData("abcdefg", "0002000"));
  Tick();
  EXPECT_EQ(Points3DBufCount(), 0);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
}

TEST_F(Fiber, TheFrameIsReadFortyMillisecondsAfterThePollBegan) {
  Use(FIBERCOMPUTER, "fiber");
  Quiet();
  // The DC1 is in, the rest arrives at 9600 baud while the reader waits.
  link->Send("\x11");
  host.Advance(5);
  link->Pump();
  link->Send("\xCC" + FiberData("0004000", "0005000"));
  const std::uint64_t before = host.now;
  MachinePoll();
  EXPECT_GE(host.now - before, 40u);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 4.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(link->Received(), "");  // the request is empty
}

}  // namespace
