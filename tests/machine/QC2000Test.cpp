// QC2000 family (axis lines and field lines) and the RV 7000 counters.
#include "tests/machine/FamilyFixture.h"

namespace {

using QC2000Family = FamilyFixture;

// Trigger rows ask with PRINT and take a point, poll rows ask and take none, and key rows take a
// point without asking. The two-axis rows give Z a non-zero position, so their expected 0 shows
// that it is not stored.
TEST_F(QC2000Family, EveryKindReadsItsReplyForm) {
  const auto two = [](TCounterState &s) { s.axes = 2; };
  const auto inch = [](TCounterState &s) { s.inch = true; };
  const TKindRow rows[] = {
      {QC2000, "qc2000", {-12.345, 3, 1}, raTrigger, {-12.345f, 3, 0}, 1, "PRINT\r"},
      {QC2000, "qc2000", {1.25, -0.5, 1}, raKey, {1.25f, -0.5f, 0}, 1, "", inch},
      {QC20002, "qc2000", {-12.345, 3, 1}, raPoll, {-12.345f, 3, 0}, 0, "PRINT\r"},
      {QC2000NIKON, "qc2000nikon", {-12.345, 4, 1}, raTrigger, {-12.345f, 4, 0}, 1, "PRINT\r"},
      {QC2000NIKON2, "qc2000nikon", {6, -7.5, 1}, raPoll, {6, -7.5f, 0}, 0, "PRINT\r"},
      {QCII, "qcii", {1.234, -5.678, 1}, raKey, {1.234f, -5.678f, 0}, 1, ""},
      {QC2000NEWXY, "qc2000new", {1, 2, 3}, raTrigger, {1, 2, 0}, 1, "PRINT\r", two},
      {QC2000NEWXY2, "qc2000new", {-1, -2, 3}, raPoll, {-1, -2, 0}, 0, "PRINT\r", two},
      {QC2000NEW3D, "qc2000new", {1, 2, 3}, raTrigger, {1, 2, 3}, 1, "PRINT\r"},
      {QC2000NEW3D2, "qc2000new", {4, -5, 6}, raPoll, {4, -5, 6}, 0, "PRINT\r"},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(QC2000Family, UnitLetterValues) {
  // A minus counts anywhere before the unit letter, even behind the digits as in 0.5000-mm, but
  // not after it as in 0.5000mm-.
  const struct {
    const char *text;
    float value;
  } cases[] = {
      {" -12.3450mm", -12.345f}, {" 1.2500in", 1.25f},  {" 0.5000-mm", -0.5f},
      {" 0.5000mm-", 0.5f},      {"- 5.0000mm", -5.0f}, {" --5.0mm", -5.0f},
  };
  for (const auto &c : cases) {
    // 99 is a marker: a text without digits returns false and must leave it as it was.
    float v = 99;
    EXPECT_TRUE(AxisLineUnitValue(c.text, v)) << c.text;
    EXPECT_FLOAT_EQ(v, c.value) << c.text;  // negated once, never twice
  }
  float v = 99;
  EXPECT_FALSE(AxisLineUnitValue(" mm", v));
  EXPECT_FLOAT_EQ(v, 99);
  // In this form the number stands between '=' and '|', and a minus may also follow the '|'. Two
  // of them still negate once, so 4.0000 becomes -4.
  EXPECT_TRUE(AxisLineSeparatorValue("= -12.3450|...", v));
  EXPECT_FLOAT_EQ(v, -12.345f);
  EXPECT_TRUE(AxisLineSeparatorValue("= 4.0000|--", v));
  EXPECT_FLOAT_EQ(v, -4.0f);
  EXPECT_FALSE(AxisLineSeparatorValue(" 4.0000|", v));  // no '=': nothing read
}

TEST_F(QC2000Family, AxisLinesMakeOneReading) {
  Use(QC2000, "qc2000");
  Feed("X -12.3450mm\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -12.345f);
  EXPECT_EQ(Points3DBufCount(), 0);  // the X line alone is no point
  // The X line behind the Y line arrives before the pause, which discards whatever is unread, so
  // 99 never reaches the axis.
  Feed("\nY 3.0000mm\rX 99.0000mm\r");
  const std::uint64_t before = host.now;
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 3.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_GE(host.now - before, 400u);  // 200 ms after the Y line
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -12.345f);  // the rest was thrown away
  // A line holding both letters is an X line only.
  Feed("X 1.0000mm Y 2.0000mm\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  // A damaged X line spoils its reading.
  Feed("X abc\rY 4.0000mm\r");
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);
  // The Y value is stored all the same; the bad X line costs only the point.
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 4.0f);

  Use(QC2000NIKON, "qc2000nikon");
  // Both lines are waiting together, so one tick reads X and Y and takes the point.
  Feed("X= -12.3450|...\rY= 4.0000|--\r");
  const std::uint64_t start = host.now;
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -12.345f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -4.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_LT(host.now - start, 400u);  // kind 17 pauses 100 ms
}

TEST_F(QC2000Family, FieldLines) {
  Use(QCII, "qcii");
  // This kind writes small letters and puts both axes in one line, so a single line is a whole
  // reading.
  Feed("x 1.234 y -5.678\r\n");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.234f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -5.678f);
  EXPECT_EQ(Points3DBufCount(), 1);
  Feed("ready\r");  // a 'y' without a number: dropped, no point
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);

  Use(QC2000NEWXY, "qc2000new");
  // Values are found by their letters, not by their place in the line, so Y may come first.
  Feed("Y 2.000 X 1.000\r");
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2.0f);

  Use(QC2000NEW3D, "qc2000new");
  Feed("X 1 Y 2\r");  // no Z: stored, no point
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2.0f);
  EXPECT_EQ(Points3DBufCount(), 0);
}

TEST_F(QC2000Family, LostReplyIsAskedAgainAfterTheLimit) {
  // One link form serves all four kinds because, once it is silent, only the text of the requests
  // is looked at.
  for (int kind : {QC20002, QC2000NIKON2, QC2000NEWXY2, QC2000NEW3D2}) {
    SCOPED_TRACE(kind);
    Use(kind, "qc2000");
    link->SetSilent(true);
    Tick();
    EXPECT_EQ(link->TakeReceived(), "PRINT\r");
    // The request of the first tick stays open over the second and third, and the fourth sends it
    // again.
    Tick(2);
    EXPECT_EQ(link->TakeReceived(), "");
    Tick();
    EXPECT_EQ(link->TakeReceived(), "PRINT\r");
  }
}

using RV7000Family = FamilyFixture;

// These counters are asked with a bare P, without a line end. Each row has 1 as its Z position and
// expects 0, since only X and Y are read.
TEST_F(RV7000Family, EveryKindReadsAxisLines) {
  const TKindRow rows[] = {
      {RVCOUNTER, "rv7000", {-12.345, 8, 1}, raTrigger, {-12.345f, 8, 0}, 1, "P"},
      {RVCOUNTER2, "rv7000", {-12.345, 8, 1}, raPoll, {-12.345f, 8, 0}, 0, "P"},
      {RV7000, "rv7000", {0.125, -5, 1}, raTrigger, {0.125f, -5, 0}, 1, "P",
       [](TCounterState &s) { s.inch = true; }},
      {RV70002, "rv7000", {3, 4, 1}, raPoll, {3, 4, 0}, 0, "P"},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(RV7000Family, SlowLinesOverSeveralPolls) {
  Use(RVCOUNTER, "rv7000");
  link->SetSilent(true);
  link->Send("X   -12.3450mm\r\nY     8.0000mm\r\n");  // about 530 ms at 600 baud
  // At ten bits a character the CR of the X line, its 15th character, arrives after 250 ms. The
  // first 200 ms tick therefore finds only part of the line, and the second completes it. The
  // reader has to keep the part between polls.
  Tick();
  EXPECT_EQ(PosBufGetAxis(0), 0.0f);
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -12.345f);
  EXPECT_EQ(Points3DBufCount(), 0);
  Tick(2);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 8.0f);
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(MachineCom.Unread(), 0);  // the LF went in the pause
  // Further polls with nothing new must not take the same reading a second time.
  Tick(3);
  EXPECT_EQ(Points3DBufCount(), 1);
}

TEST_F(RV7000Family, SilentCounterIsAskedAgainAfterTheLimit) {
  Use(RVCOUNTER2, "rv7000");
  link->SetSilent(true);
  // Three ticks bring exactly one P; the fourth repeats it.
  Tick(3);
  EXPECT_EQ(link->TakeReceived(), "P");
  Tick();
  EXPECT_EQ(link->TakeReceived(), "P");
}

}  // namespace
