// Mitutoyo KS and MF counters.
#include "tests/machine/FamilyFixture.h"

namespace {

using Mitutoyo = FamilyFixture;

TEST_F(Mitutoyo, EveryKindReadsTheLine) {
  const auto two = [](TCounterState &s) { s.axes = 2; };
  const TKindRow rows[] = {
      {MUTUOYOKS, "mitutoyo", {12.5, -3.25, 1}, raPoll, {12.5, -3.25, 1}, 0, "A\r\n"},
      {MUTUOYOKS2, "mitutoyo", {12.5, -3.25, 1}, raTrigger, {12.5, -3.25, 0}, 1, "A\r\n", two},
      {MUTUOYOMF, "mitutoyo", {-0.5, 4, 0}, raPoll, {-0.5, 4, 0}, 0, "A\r\n", two},
      {MUTUOYOMF2, "mitutoyo", {7, 8, 9}, raKey, {7, 8, 9}, 1, ""},
      {MUTUOYOMF3D, "mitutoyo", {1, 2, 3}, raPoll, {1, 2, 3}, 0, "A\r\n"},
      {MUTUOYOMF3D2, "mitutoyo", {1, 2, 3}, raTrigger, {1, 2, 3}, 1, "A\r\n"},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(Mitutoyo, FieldsOfTheParts) {
  Use(MUTUOYOKS2, "mitutoyo");
  Feed("X:12.500,Y:-3.250\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.5f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -3.25f);
  EXPECT_EQ(Points3DBufCount(), 1);
  Feed("Y=+1.5\r\n");  // '=' is the skipped character; the CR ends the number
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 1.5f);
  EXPECT_EQ(Points3DBufCount(), 2);
  // A letter at the end of the line gives no value: nothing behind the line
  // is read, even though the earlier line was longer.
  Feed("X:99.000,Y:98.000,Z:97.000\nZ\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 97.0f);
  Feed("Y:5,Z\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 98.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 97.0f);
  EXPECT_EQ(Points3DBufCount(), 3);
  // An absent axis is not stored, its letter still makes the point.
  AxisPresent[0] = false;
  Feed("X:1\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 99.0f);
  EXPECT_EQ(Points3DBufCount(), 4);
}

TEST_F(Mitutoyo, LineWithoutLetterNoLongerStopsTheAsking) {
  Use(MUTUOYOKS, "mitutoyo");
  link->SetSilent(true);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "A\r\n");
  Feed("ERROR 12\n");
  Tick();
  EXPECT_TRUE(RequestSent);  // no answer yet
  Tick(2);
  EXPECT_EQ(link->TakeReceived(), "A\r\n");  // asked again after the limit
  link->SetSilent(false);
  link->SetPosition(3, 2, 1);
  Tick(4);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 3);
  EXPECT_FALSE(RequestSent || link->Busy());
}

TEST_F(Mitutoyo, KindsOfOneModeShareTheirLine) {
  Use(MUTUOYOKS2, "mitutoyo");
  Feed("X:4");
  Tick();
  Select(MUTUOYOMF2);  // no connect: the line goes on
  Feed(".5\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 4.5f);
}

}  // namespace
