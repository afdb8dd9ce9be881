// HEIDENHAIN displays and Olympus stages.
#include "tests/machine/FamilyFixture.h"

namespace {

using Heidenhain = FamilyFixture;

TEST_F(Heidenhain, EveryKindReadsItsLines) {
  const auto two = [](TCounterState &s) { s.axes = 2; };
  const auto oneLine = [](TCounterState &s) { s.oneLine = true; };
  const TKindRow rows[] = {
      {HEIDENHAIN, "heidenhain", {12.3456, -0.004, 9}, raTrigger, {12.3456f, -0.004f, 0}, 1,
       "\x02", two},
      // One line with three axes: the point carries this reading's Z.
      {HEIDENHAIN, "heidenhain", {1, 2, 3}, raTrigger, {1, 2, 3}, 1, "\x02", oneLine},
      {HEIDENHAIN2, "heidenhain", {-5, 6, 7}, raPoll, {-5, 6, 7}, 0, "\x02"},
      {HEIDENHAIN2, "heidenhain", {-5, 6, 7}, raPoll, {-5, 6, 7}, 0, "\x02", oneLine},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(Heidenhain, LinesOfTheParts) {
  Use(HEIDENHAIN, "heidenhain");
  Feed("X=  +12.3456 R\r\nY=  -0.0040 R\r\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.3456f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -0.004f);
  ASSERT_EQ(Points3DBufCount(), 1);
  Feed("X= 5.000 R Y= 6.000\r");  // the R ends the X field
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 5.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 6.0f);
  Feed("X= 1.000 Y= 2.000 Z= 3.000\r");
  Tick();
  ASSERT_EQ(Points3DBufCount(), 3);
  TPoint3D p;
  Points3DBufPop(&p);
  Points3DBufPop(&p);
  Points3DBufPop(&p);
  EXPECT_FLOAT_EQ(p.z, 3.0f);  // stored before the point was taken
  Feed("X 7 Y= 8\r");  // a field without '=': dropped
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
  EXPECT_EQ(Points3DBufCount(), 0);
  Feed("Z=  +4.0 R\r");  // Z alone: stored, no point
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 4.0f);
  EXPECT_EQ(Points3DBufCount(), 0);
}

// What stands behind an 'R' up to the next axis letter belongs to no axis,
// digits included.
TEST_F(Heidenhain, DigitsBehindAnRBelongToNoAxis) {
  Use(HEIDENHAIN, "heidenhain");
  const struct {
    const char *lines;
    float x, y, z;
  } cases[] = {
      {"X=  +5.000 R 1.5\r\nY=  -6.000 R 2.5\r\n", 5, -6, 0},
      {"X= 7.25 R12 Y= 8.5 R-3 Z= 9.75 R 44\r", 7.25f, 8.5f, 9.75f},
      {"R 3 X= 1.5 Y= 2.5\r", 1.5f, 2.5f, 9.75f},  // before the first axis too
  };
  for (const auto &c : cases) {
    Feed(c.lines);
    Tick();
    EXPECT_FLOAT_EQ(PosBufGetAxis(0), c.x) << c.lines;
    EXPECT_FLOAT_EQ(PosBufGetAxis(1), c.y) << c.lines;
    EXPECT_FLOAT_EQ(PosBufGetAxis(2), c.z) << c.lines;
    ASSERT_EQ(Points3DBufCount(), 1) << c.lines;
    TPoint3D p;
    Points3DBufPop(&p);
  }
}

TEST_F(Heidenhain, MoveKindWaitsForTheYLineThenAsksAgainAfterTheLimit) {
  Use(HEIDENHAIN2, "heidenhain");
  link->SetSilent(true);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "\x02");
  Feed("X=  +1.0 R\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
  EXPECT_TRUE(RequestSent);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "");
  Tick(2);
  EXPECT_EQ(link->TakeReceived(), "\x02");
}

using Olympus = FamilyFixture;

TEST_F(Olympus, EveryKindReadsItsValues) {
  const TKindRow rows[] = {
      {OLYMPUS, "olympus", {12.3456, -7.89, 3}, raPoll, {12.3456f, -7.89f, 0}, 0, "READ X,Y\r\n"},
      {OLYMPUS3D, "olympus", {1, 2, 3}, raPoll, {1, 2, 3}, 0, "READ X,Y,Z\r\n"},
      // The pedal takes the current position.
      {OLYMPUS3D, "olympus", {1, 2, 3}, raTrigger, {1, 2, 3}, 1, "READ X,Y,Z\r\n"},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(Olympus, LinesOfTheParts) {
  Use(OLYMPUS, "olympus");
  link->SetSilent(true);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "READ X,Y\r\n");
  Feed("  12.3456,  -7.8900\r\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.3456f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -7.89f);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "READ X,Y\r\n");
  Feed("5.5mm,6.5mm\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 5.5f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 6.5f);
  Feed("ERROR\r");  // an error text answers, but stores nothing
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 5.5f);
  EXPECT_FALSE(RequestSent);

  Use(OLYMPUS3D, "olympus");
  link->SetSilent(true);
  Feed("1.000,2.000,3.000\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 3.0f);
  Feed("4.000,5.000\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 5.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 3.0f);
  Feed("9.000\r");  // only X; Z is not read again from the earlier line
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 9.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 5.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 3.0f);
}

TEST_F(Olympus, LostReplyIsAskedAgainAfterTheLimit) {
  Use(OLYMPUS3D, "olympus");
  link->SetSilent(true);
  Tick(3);
  EXPECT_EQ(link->TakeReceived(), "READ X,Y,Z\r\n");
  Tick();
  EXPECT_EQ(link->TakeReceived(), "READ X,Y,Z\r\n");
}

}  // namespace
