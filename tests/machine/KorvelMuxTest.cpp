// Korvel boxes with mapped axes and the Mitutoyo MUX-10 multiplexer.
#include "tests/machine/FamilyFixture.h"

namespace {

using Korvel = FamilyFixture;

TEST_F(Korvel, EveryKindMapsTheBoxCountersToItsAxes) {
  const TKindRow rows[] = {
      {KORVELXY, "korvel", {1, 2, 3}, raPoll, {1, 2, 3}, 0, "O"},
      {KORVELYZ, "korvel", {1, 2, 3}, raPoll, {2, 3, 1}, 0, "O"},
      {KORVELXZ, "korvel", {1, 2, 3}, raPoll, {1, 3, 2}, 0, "O"},
      // The box's own key marks a point with 'T'.
      {KORVELYZ, "korvel", {-4.5, 0.25, 7}, raKey, {0.25, 7, -4.5}, 1, "O"},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(Korvel, LinesOfTheParts) {
  Use(KORVELXZ, "korvel");
  link->SetSilent(true);
  Feed("X1.000Y2.000Z3.000\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 3);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 2);
  EXPECT_FALSE(RequestSent);
  // T alone: a point at the current position, nothing stored.
  Feed("T\r");
  Tick();
  ASSERT_EQ(Points3DBufCount(), 1);
  // A repeated letter: only the first counts, the second stays inside the
  // first field, where the number ends.
  Feed("X5X6\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 5);
  // An LF stays at the start of the next line.
  Feed("\nY 9\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 9);
}

TEST_F(Korvel, LostReplyIsAskedAgainAfterTheLimit) {
  Use(KORVELXY, "korvel");
  link->SetSilent(true);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "O");
  Tick(2);  // 400 ms: still waiting
  EXPECT_EQ(link->TakeReceived(), "");
  Tick();
  EXPECT_EQ(link->TakeReceived(), "O");
}

using Mux = FamilyFixture;

TEST_F(Mux, EveryKindReadsItsChannels) {
  const TKindRow rows[] = {
      {MUTUOYO, "mux10", {1.5, -2.25, 3}, raPoll, {1.5, -2.25, 3}, 0, "1\r"},
      {MUTUOYO12, "mux10", {1.5, -2.25, 3}, raPoll, {1.5, -2.25, 0}, 0, "1\r"},
      {MUTUOYO34, "mux10", {9, 9, 4.5}, raPoll, {4.5, -6, 0}, 0, "3\r",
       [](TCounterState &s) { s.w = -6; }},
      // The data switch: a cycle of B replies, one point at its last channel.
      {MUTUOYO, "mux10", {1, 2, 3}, raKey, {1, 2, 3}, 1, "1\r"},
      {MUTUOYO34, "mux10", {0, 0, 7}, raKey, {7, 8, 0}, 1, "3\r",
       [](TCounterState &s) {
         s.w = 8;
         s.axes = 2;
       }},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(Mux, ConnectProbesEachChannelForTheFullTime) {
  Use(MUTUOYO, "mux10", [](TCounterState &s) { s.channelsOn = 0x5; });  // channels 1 and 3
  EXPECT_EQ(connectTraffic, "1\r2\r3\r");
  EXPECT_TRUE(AxisPresent[0]);
  EXPECT_FALSE(AxisPresent[1]);  // the error reply of channel 2
  EXPECT_TRUE(AxisPresent[2]);
  EXPECT_FALSE(RequestSent);
  // Turns of an absent axis send nothing: 1, 3, 1.
  for (int i = 0; i < 6; ++i) Tick();
  EXPECT_EQ(link->TakeReceived().substr(0, 6), "1\r3\r1\r");

  const std::uint64_t before = host.now;
  Use(MUTUOYO12, "mux10");
  EXPECT_EQ(connectTraffic, "1\r2\r");  // axis 2 without any traffic
  EXPECT_FALSE(AxisPresent[2]);
  EXPECT_GE(host.now - before, 1600u);  // two full probes of 800 ms
  // A reply for another channel, or a B reply, does not make the axis present.
  Use(MUTUOYO34, "mux10", [](TCounterState &s) { s.bReplies = 1; });
  EXPECT_FALSE(AxisPresent[0]);
  EXPECT_TRUE(AxisPresent[1]);
}

TEST_F(Mux, RepliesOfTheParts) {
  Use(MUTUOYO, "mux10");
  link->SetSilent(true);
  Feed("2A+0012.345\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 12.345f);
  Feed("1B5.0\r");  // Y present: no point yet
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 5.0f);
  EXPECT_EQ(Points3DBufCount(), 0);
  Feed("3D 12\r9 7\r");  // ignored
  Tick();
  EXPECT_EQ(Points3DBufCount(), 0);

  Use(MUTUOYO34, "mux10");
  link->SetSilent(true);
  Feed("2A+0012.345\r");  // channel 2 is no axis of this kind
  Tick();
  EXPECT_EQ(PosBufGetAxis(1), 0.0f);
  Feed("4B-1.000\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -1.0f);
  EXPECT_EQ(Points3DBufCount(), 1);

  int ch = 0;
  double v = 0;
  EXPECT_EQ(MuxParseReply("905", ch, v), 0);
  EXPECT_EQ(ch, 5);
  EXPECT_EQ(MuxParseReply(" 3A -1.5", ch, v), 1);
  EXPECT_EQ(ch, 3);
  EXPECT_DOUBLE_EQ(v, -1.5);
  EXPECT_EQ(MuxParseReply("2Axyz", ch, v), 0);
  EXPECT_EQ(ch, 3);
}

TEST_F(Mux, LostReplyAsksTheNextChannelAfterTheLimit) {
  Use(MUTUOYO, "mux10");
  link->SetSilent(true);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "1\r");
  Tick(2);
  EXPECT_EQ(link->TakeReceived(), "");
  Tick();
  EXPECT_EQ(link->TakeReceived(), "2\r");
  link->SetSilent(false);
  link->SetPosition(0, 4, 0);
  Tick(10);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 4);
}

}  // namespace
