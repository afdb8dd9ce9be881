// Fagor and Easson displays.
#include "tests/machine/FamilyFixture.h"

namespace {

using FagorEasson = FamilyFixture;

TEST_F(FagorEasson, EveryKindMapsTheDisplayAndTakesItsPoint) {
  const auto two = [](TCounterState &s) { s.axes = 2; };
  const auto oneLine = [](TCounterState &s) { s.oneLine = true; };
  const TKindRow rows[] = {
      // A three-axis display: a point at its Z field from the first reading on.
      {FAGUR, "fagor", {10, 20, 30}, raKey, {10, 20, 30}, 1, ""},
      {FAGORXY, "fagor", {10, -20, 30}, raKey, {10, -20, 30}, 1, "", oneLine},
      // A two-axis display: its first reading after the start is no point.
      {FAGORXY, "fagor", {10, 20, 0}, raKey, {10, 20, 0}, 0, "", two},
      {FAGORYZ, "fagor", {1, 2, 3}, raKey, {2, 3, 1}, 1, "", oneLine},
      {FAGORXZ, "fagor", {1, 2, 3}, raKey, {1, 3, 2}, 1, ""},
      {ES_5, "easson", {1, 2, 3}, raKey, {1, 2, 0}, 1, "", two},
      {ES_5_3AXIS, "easson", {1, -2, 3}, raKey, {1, -2, 3}, 1, ""},
      {ES_5XY, "easson", {4, 5, 6}, raKey, {4, 5, 6}, 1, ""},
      {ES_5YZ, "easson", {1, 2, 3}, raKey, {2, 3, 1}, 1, ""},
      {ES_5XZ, "easson", {1, 2, 3}, raKey, {1, 3, 2}, 1, ""},
      // No request: the pedal takes the current position.
      {ES_5XZ, "easson", {1, 2, 3}, raTrigger, {0, 0, 0}, 1, ""},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(FagorEasson, FagorCountsItsReadingsForTheWholeRun) {
  Use(FAGORXY, "fagor", [](TCounterState &s) { s.axes = 2; });
  Feed("X: 10.000\r\nY: 20.000\r\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 20);
  EXPECT_EQ(Points3DBufCount(), 0);
  // The same reading again: the values do not change, the point is taken.
  Feed("X: 10.000\r\nY: 20.000\r\n");
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);
  // A connect does not start the count afresh.
  MachineConnectAxes();
  Feed("X: 11.000\r\nY: 21.000\r\n");
  Tick();
  EXPECT_EQ(Points3DBufCount(), 2);
  // The first reading with a Z field: a point at its Y and one at its Z.
  Feed("X: 1\r\nY: 2\r\nZ: 3\r\n");
  Tick();
  EXPECT_EQ(Points3DBufCount(), 4);
  // Once a Z field was seen, X and Y lines alone take no more points.
  Feed("X: 1\r\nY: 2\r\n");
  Tick();
  EXPECT_EQ(Points3DBufCount(), 4);
}

TEST_F(FagorEasson, FieldsOfTheParts) {
  Use(FAGUR, "fagor");
  Feed("X-12.500\r");  // the character behind the letter is skipped
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.5f);
  Feed("X:-12.500\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -12.5f);
  Feed("x: 3 y: 4\r");  // only capitals count
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -12.5f);

  Use(FAGORYZ, "fagor");
  AxisPresent[1] = false;  // machine Y: the display's Z makes no point
  Feed("X: 1.0 Y: 2.0 Z: 3.0\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 1.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 2.0f);
  EXPECT_EQ(PosBufGetAxis(1), 0.0f);
  EXPECT_EQ(Points3DBufCount(), 0);

  Use(ES_5, "easson");
  Feed("X 1.000 Y 2.000\r\n");  // the LF behind gives an empty line
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);
  Feed("X 1.5 mm 2\r");  // all digits of a field are gathered
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.52f);

  Use(ES_5XY, "easson");
  Feed("X 1 Y 2\r");  // no Z field: no point
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2);
  EXPECT_EQ(Points3DBufCount(), 0);
  Feed("X 3 Y 4 Z\r");  // a letter with nothing behind it: dropped
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1);
  EXPECT_EQ(Points3DBufCount(), 0);
}

}  // namespace
