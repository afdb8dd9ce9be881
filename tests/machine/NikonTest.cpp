// Nikon SC112, SC113, SC212 and SC213 counters.
#include "tests/machine/FamilyFixture.h"

namespace {

using Nikon = FamilyFixture;

// Rows with a poll expect 0 points and those that end in a reading expect 1. The position given to
// a two-axis kind still has a non-zero Z, such as 5 in the first row, so the expected 0 shows that
// Z is not stored.
TEST_F(Nikon, EveryKindReadsItsReplyForm) {
  const TKindRow rows[] = {
      {NIKON, "nikon", {12.345, -6.789, 5}, raPoll, {12.345f, -6.789f, 0}, 0, "QXY\r\n"},
      {NIKON2, "nikon", {1, 2, 3}, raTrigger, {1, 2, 0}, 1, "QXY\r\n"},
      {NIKON2, "nikon", {1, 2, 3}, raKey, {1, 2, 0}, 1, "SXY\r\n"},
      {NIKONSC112NEW, "nikon-letter", {-1.5, 0.25, 3}, raPoll, {-1.5f, 0.25f, 0}, 0, "QXY\r\n"},
      {NIKONSC112NEW2, "nikon-letter", {4, -5, 3}, raKey, {4, -5, 0}, 1, "SXY\r\n"},
      // The pedal sends one more send command; the answer waits for the key.
      {NIKONSC112NEW2, "nikon-letter", {4, -5, 3}, raTrigger, {0, 0, 0}, 0, "SXY\r\n"},
      {NIKONSC212NEW, "nikon", {7, 8, 9}, raPoll, {7, 8, 0}, 0, "QXY\r\n"},
      {NIKONSC213NEW2, "nikon", {7, 8, 9}, raTrigger, {7, 8, 9}, 1, "QXYZ\r\n"},
      {NIKONSC213NEW2, "nikon", {7, 8, 9}, raKey, {7, 8, 9}, 1, "SXYZ\r\n"},
      {NIKONSC213NEW, "nikon", {-7, 8, -9}, raPoll, {-7, 8, -9}, 0, "QXYZ\r\n"},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(Nikon, ConnectProbesOrLeavesASendWaiting) {
  // A polled kind has its query answered during the connect, so no request is left open
  // afterwards.
  Use(NIKON, "nikon");
  EXPECT_EQ(connectTraffic, "QXY\r\n");
  EXPECT_TRUE(AxisPresent[0] && AxisPresent[1] && AxisPresent[2]);
  EXPECT_FALSE(RequestSent);

  {
    Fresh();
    // The link is built by hand because it has to be silent before the connect runs, so that the
    // probe meets no answer.
    TCounterLink silent(port, "nikon");
    silent.SetSilent(true);
    host.onPump = [&] { silent.Pump(); };
    Select(NIKONSC213NEW);
    const std::uint64_t start = host.now;
    MachineConnectAxes();
    EXPECT_EQ(silent.Received(), "QXYZ\r\n");
    EXPECT_FALSE(AxisPresent[0]);  // no answer within 500 ms
    EXPECT_TRUE(AxisPresent[1] && AxisPresent[2]);
    EXPECT_GE(host.now - start, 500u);
    // The hook holds a reference to the local link, so it must be cleared before the block ends
    // and the link is destroyed.
    host.onPump = nullptr;
  }

  // Here the connect itself sends the send command, and RequestSent stays true because no key has
  // been pressed yet. The missing answer does not cost the X axis its presence.
  Use(NIKONSC213NEW2, "nikon");
  EXPECT_EQ(connectTraffic, "SXYZ\r\n");
  EXPECT_TRUE(RequestSent);
  EXPECT_TRUE(AxisPresent[0]);
}

TEST_F(Nikon, CommaLines) {
  Use(NIKONSC213NEW, "nikon");
  // With the link silent, the lines fed by hand are the only replies the reader sees.
  link->SetSilent(true);
  Tick();
  EXPECT_TRUE(RequestSent);
  Feed("12.345\r");  // no comma: dropped
  Tick();
  EXPECT_TRUE(RequestSent);
  EXPECT_EQ(PosBufGetAxis(0), 0.0f);
  // Two values are enough to answer the query of this three-axis kind. Z keeps its 0 until a line
  // brings a third value.
  Feed("1,2\r\n");  // the empty line between CR and LF does nothing
  Tick();
  EXPECT_FALSE(RequestSent);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2);
  EXPECT_EQ(PosBufGetAxis(2), 0.0f);
  Feed("1,2,3\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 3);
}

TEST_F(Nikon, LetterLines) {
  Use(NIKONSC112NEW, "nikon-letter");
  link->SetSilent(true);
  Tick();
  Feed("X+0012.345 Y-0001.000\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.345f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -1.0f);
  Tick();
  EXPECT_TRUE(RequestSent);
  // One letter is enough for a polled kind: Y alone is stored and ends the request, while the send
  // kind below needs both letters for its point.
  Feed("Y 5\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 5.0f);
  EXPECT_FALSE(RequestSent);

  Use(NIKONSC112NEW2, "nikon-letter");
  link->SetSilent(true);
  Feed("X 1.5\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.5f);
  EXPECT_EQ(Points3DBufCount(), 0);
  EXPECT_TRUE(RequestSent);  // the send command stays waiting
  Feed("X 1.5 Y 2.5\r");
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_FALSE(RequestSent);
  // This empties what was sent so far, so the next check sees only the new command.
  link->TakeReceived();
  Tick();
  EXPECT_EQ(link->TakeReceived(), "SXY\r\n");  // the next send goes out at once
}

TEST_F(Nikon, LostQueryIsRepeatedAWaitingSendIsNot) {
  Use(NIKON, "nikon");
  link->SetSilent(true);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "QXY\r\n");
  // The first tick asks, the second and third stay quiet, and the fourth repeats the query.
  Tick(2);
  EXPECT_EQ(link->TakeReceived(), "");
  Tick();
  EXPECT_EQ(link->TakeReceived(), "QXY\r\n");

  Use(NIKON2, "nikon");
  Tick(10);
  EXPECT_EQ(link->TakeReceived(), "");  // the send of the connect waits for the key
  // The key releases the answer to the waiting send. Its point is taken, and a fresh SXY goes out
  // within the same two ticks.
  link->PressSendKey();
  Tick(2);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(link->TakeReceived(), "SXY\r\n");
}

}  // namespace
