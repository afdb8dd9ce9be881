// Micro Vu Q16 readouts and the colon-line counters.
#include "tests/machine/FamilyFixture.h"

namespace {

using MicroVu = FamilyFixture;

TEST_F(MicroVu, EveryKindReadsItsForm) {
  const TKindRow rows[] = {
      {MICROVUQ16, "microvu", {1, 2, 0.5}, raKey, {1, 2, 0.5f}, 1, ""},
      {MICROVUQ16NEW, "microvu-xmit", {12.5, -3.25, 0}, raTrigger, {12.5f, -3.25f, 0}, 1, "q"},
      {MICROVUQ16NEW, "microvu-xmit", {12.5, -3.25, 4}, raKey, {12.5f, -3.25f, 4}, 1, ""},
      {MICROVUQ16NEW2, "microvu", {-1, 2, -3}, raPoll, {-1, 2, -3}, 0, "q"},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(MicroVu, PrintLines) {
  Use(MICROVUQ16, "microvu");
  Feed("X= 1.000 Y= 2.000\r");  // no Z: no point
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2);
  EXPECT_EQ(Points3DBufCount(), 0);
  Feed("\nX 5.000\r");  // no '=': nothing
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1);
  Feed("\nX= 1.000 Y= 2.000 Z= 0.500\r");  // unchanged values are a point too
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);

  Use(MICROVUQ16NEW2, "microvu");
  link->SetSilent(true);
  Tick();
  EXPECT_TRUE(RequestSent);
  Feed("no fields\r");  // any CR answers
  Tick();
  EXPECT_FALSE(RequestSent);
}

TEST_F(MicroVu, XmitRecords) {
  Use(MICROVUQ16NEW, "microvu-xmit");
  // Before any at sign the second to fourth lines are X, Y and Z.
  Feed("first\r 7\r 8\r 9\r");
  Tick(3);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 7);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 9);
  EXPECT_EQ(Points3DBufCount(), 1);
  Feed("@ 1\rheader\r  12.5\r -3.25\r0\rsixth 4\r");
  Tick(6);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.5f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -3.25f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 0);
  EXPECT_EQ(Points3DBufCount(), 2);
  EXPECT_EQ(MicroVuXmitLine, 5);
  // A line that is no number spoils the rest of its record.
  Feed("@\rheader\r 1\r oops\r 3\r");
  Tick(6);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -3.25f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 0);
  EXPECT_EQ(Points3DBufCount(), 2);
}

using ColonLine = FamilyFixture;

TEST_F(ColonLine, EveryKindReadsXThenY) {
  const auto inch = [](TCounterState &s) { s.inch = true; };
  const TKindRow rows[] = {
      {MICROTECNICA, "microtecnica", {12.345, -1.5, 0}, raKey, {12.345f, -1.5f, 0}, 1, ""},
      {MICROTECNICA, "microtecnica", {0.4861, 2, 0}, raKey, {0.4861f, 2, 0}, 1, "", inch},
      {DELTRONIC, "deltronic", {-7.25, 3, 0}, raKey, {-7.25f, 3, 0}, 1, ""},
      {DELTRONIC, "deltronic", {0.4861, -0.5, 0}, raKey, {0.4861f, -0.5f, 0}, 1, "", inch},
      {MPC5DELTRONIC, "mpc5", {1, -3.25, 0}, raKey, {1, -3.25f, 0}, 1, ""},
      // A pedal press takes the current position without asking.
      {MPC5DELTRONIC, "mpc5", {1, -3.25, 0}, raTrigger, {0, 0, 0}, 1, ""},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(ColonLine, LinesOfTheParts) {
  Use(MICROTECNICA, "microtecnica");
  Feed("X:-12.345 mm\r");  // the character behind the colon is skipped
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.345f);
  Feed("\nZ: 1.0 mm\r");  // ignored
  Tick();
  Feed("\nY 5 mm\r");  // no colon: dropped, the reading gives no point
  Tick();
  Feed("\nY: 5.000 mm\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 5);
  EXPECT_EQ(Points3DBufCount(), 0);
  Feed("X: 1 mm\rY: 2 mm\r");  // a whole reading again
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);

  Use(DELTRONIC, "deltronic");
  Feed("X: 0.4861 IN\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 0.4861f);
  Feed("\nY: 2.000\r");  // no unit letter: dropped
  Tick();
  EXPECT_EQ(PosBufGetAxis(1), 0.0f);
  EXPECT_EQ(Points3DBufCount(), 0);

  Use(MPC5DELTRONIC, "mpc5");
  PosBufStoreAxis(1, -3.25f);
  Feed("Y: -3.25\r\nX: 9\r");  // an unchanged Y still takes its point
  const std::uint64_t before = host.now;
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_GE(host.now - before, 400u);  // the tick and the 200 ms pause
  EXPECT_EQ(PosBufGetAxis(0), 0.0f);   // what came after the Y line is gone
  EXPECT_EQ(MachineCom.Unread(), 0);
}

}  // namespace
