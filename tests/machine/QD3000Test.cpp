// QD 3000 boxes: binary BCD frames, scale classes, channel maps and the unit.
#include <vector>

#include "tests/machine/FamilyFixture.h"

namespace {

// Keeps every unit report in order, so that the tests can check how often the unit was reported as
// well as which one it was.
std::vector<tagUnit> g_units;
void RecordUnit(tagUnit u) { g_units.push_back(u); }

// Makes the setup step of a row. The values are captured by copy because the step runs after this
// call has returned.
std::function<void(TCounterState &)> Res(double r1, double r2, double r3, bool inch = false) {
  return [=](TCounterState &s) {
    s.resolution[0] = r1;
    s.resolution[1] = r2;
    s.resolution[2] = r3;
    s.inch = inch;
  };
}

class QD3000 : public FamilyFixture {
protected:
  void SetUp() override {
    FamilyFixture::SetUp();
    g_units.clear();
  }
  void UseQD(int kind) {
    Use(kind, "qd3000");
    // Silenced only after the connect, so that the tests see just the frames they feed. The list
    // is emptied last, which keeps reports made during the connect out of the counts.
    link->SetSilent(true);
    LengthUnitHook = RecordUnit;
    g_units.clear();
  }
  // Adds the bytes one by one, because a frame holds zero bytes and these would end a plain C
  // string.
  std::string Frame(std::initializer_list<int> bytes) {
    std::string f;
    for (int b : bytes) f += static_cast<char>(b);
    return f;
  }
};

TEST_F(QD3000, EveryKindScalesAndMapsItsChannels) {
  // The XZ kinds swap the last two channels: a box at 1, 2, 3 reads as 1, 3, 2.
  const TKindRow rows[] = {
      {QD2100, "qd3000", {12.345, -5, 1.5}, raPoll, {12.345f, -5, 1.5f}, 0, "R"},
      {QD2100, "qd3000", {0.12345, -0.5, 1}, raPoll, {0.12345f, -0.5f, 1}, 0, "R",
       Res(0.00001, 0.00001, 0.00001, true)},
      {QD2100XZ, "qd3000", {1, 2, 3}, raPoll, {1, 3, 2}, 0, "R"},
      {QD3000XZu05, "qd3000", {1.2345, 0.5, 0.4}, raPoll, {1.2345f, 0.4f, 0.5f}, 0, "R",
       Res(0.0001, 0.0001, 0.0004)},
      {QD3000XZu01, "qd3000", {1, -2, 3}, raPoll, {1, 3, -2}, 0, "R"},
      {QD3000u05, "qd3000", {0.1234, 0.5, 2.345}, raPoll, {0.1234f, 0.5f, 2.345f}, 0, "R",
       Res(0.0001, 0.0001, 0.001)},
      {QD3000u01, "qd3000", {1, 2, 0.4}, raPoll, {1, 2, 0.4f}, 0, "R", Res(0.001, 0.001, 0.02)},
      {QD3000STA, "qd3000", {4, 5, 6}, raTrigger, {4, 5, 6}, 1, "R"},
      {QD3000STAu05, "qd3000", {0.1234, 5, 6}, raTrigger, {0.1234f, 5, 6}, 1, "R",
       Res(0.0001, 0.0001, 0.001)},
      {QD3000u02, "qd3000", {12.34, -1.5, 100}, raPoll, {12.34f, -1.5f, 100}, 0, "R",
       Res(0.01, 0.01, 0.01)},
      // A frame that comes unasked is a point as well.
      {QD3000STAu02, "qd3000", {12.34, -1.5, 100}, raKey, {12.34f, -1.5f, 100}, 1, "",
       Res(0.01, 0.01, 0.01)},
  };
  for (const TKindRow &r : rows) RunRow(r);
}

TEST_F(QD3000, WorkedExampleAndTheUnit) {
  UseQD(QD2100);
  // The 7 marks axis 2, so the check below can tell a channel that is off from one that reads 0.
  PosBufStoreAxis(2, 7);
  // After the lead byte come a status byte, a byte of channels that are off, and four BCD bytes a
  // channel, lowest first. 45 23 01 00 is 12345 counts of 0.001, or 12.345. Status 02 makes
  // channel 2 negative, turning 5000 counts into -5. The 04 switches channel 3 off, so its 12 34
  // is not stored.
  Feed(Frame({0xFE, 0x02, 0x04, 0x45, 0x23, 0x01, 0x00, 0x00, 0x50, 0x00, 0x00, 0x12, 0x34, 0x00,
              0x00, 0x00, 0x00}));
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.345f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), -5.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 7.0f);  // channel 3 off
  EXPECT_EQ(g_units, std::vector<tagUnit>{unMM});
  EXPECT_EQ(host.sleeps.back(), 40);

  const struct {
    int status;
    tagUnit unit;
  } units[] = {{0x10, unINCH}, {0x40, unINCH}, {0x50, unINCH}, {0x00, unMM}, {0x07, unMM}};
  for (const auto &u : units) {
    g_units.clear();
    Feed(Frame({0xFE, u.status, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Tick();
    EXPECT_EQ(g_units, std::vector<tagUnit>{u.unit}) << u.status;
  }
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 12.345f);  // all channels off: nothing changes

  // The largest count.
  Feed(Frame({0xFE, 0, 0x06, 0x99, 0x99, 0x99, 0x99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Tick();
  // Eight nines are 99999999 counts of 0.001, and 0x06 leaves only channel 1 on.
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 99999.999f);
}

TEST_F(QD3000, ClassesAndMultipliersOfSingleCounts) {
  const struct {
    int kind;
    int axis;  // the axis channel 3 drives
    float value;
    size_t unitCalls;
  } cases[] = {
      {QD3000u01, 2, 0.02f, 1},      // 20 counts of 0.001
      {QD3000XZu05, 1, 0.0004f, 1},  // 4 counts of 0.0001
      {QD3000u05, 2, 0.001f, 2},     // class C reports the unit again
      {QD3000STAu05, 2, 0.001f, 2},
      {QD3000u02, 2, 0.01f, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    UseQD(c.kind);
    // 0x03 switches channels 1 and 2 off, and channel 3 holds a single count, so the axis shows
    // the value of one step directly.
    Feed(Frame({0xFE, 0, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0}));
    Tick();
    EXPECT_FLOAT_EQ(PosBufGetAxis(c.axis), c.value);
    EXPECT_EQ(g_units.size(), c.unitCalls);
  }
  UseQD(QD3000u05);
  Feed(Frame({0xFE, 0, 0x04, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 0.0001f);
  EXPECT_EQ(g_units.size(), 1u);  // channel 3 off: one report
  // The high half is the tens and the low half the ones: 4 times 10 plus 2. A half above 9, on
  // either side, makes the byte invalid.
  EXPECT_EQ(BcdByteValue(0x42), 42);
  EXPECT_FALSE(BcdByteValid(0x4A));
  EXPECT_FALSE(BcdByteValid(0xA4));
}

TEST_F(QD3000, AllChannelsOffStaticStillTakesThePoint) {
  UseQD(QD3000STA);
  PosBufStoreAxis(0, 3);
  // Channel 1 carries digits although it is off. They must not replace the stored 3, yet the frame
  // still counts as a point.
  Feed(Frame({0xFE, 0, 0x07, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  Tick();
  ASSERT_EQ(Points3DBufCount(), 1);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 3);
  EXPECT_TRUE(link->TakeReceived().empty());  // a static box is never asked on its own
}

TEST_F(QD3000, ShortFrameIsDroppedNotMixedWithTheOneBefore) {
  UseQD(QD3000STA);
  const std::string good =
      Frame({0xFE, 0, 0, 0x00, 0x10, 0, 0, 0x00, 0x20, 0, 0, 0x00, 0x30, 0, 0, 0, 0});
  Feed(good);
  Tick();
  ASSERT_EQ(Points3DBufCount(), 1);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
  // The next frame stops after 6 of its 16 bytes.
  Feed(good.substr(0, 1) + Frame({0, 0, 0x00, 0x90, 0, 0}));
  // The 00 90 of the broken frame would be 9000 counts. Filling it up with bytes of the frame
  // before would set X to 9 and take a second point.
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2.0f);
  // The reader goes on with the next whole frame.
  Feed(Frame({0xFE, 0, 0, 0x00, 0x40, 0, 0, 0x00, 0x20, 0, 0, 0x00, 0x30, 0, 0, 0, 0}));
  Tick();
  EXPECT_EQ(Points3DBufCount(), 2);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 4.0f);
}

TEST_F(QD3000, DigitAboveNineRejectsTheFrame) {
  UseQD(QD2100);
  RequestSent = true;
  // The bad digit sits in channel 3 only, as the low half, the high half or both. Channel 1 holds
  // a valid 1.000 and still must not be stored, so the digits have to be checked before the first
  // axis is written.
  for (int bad : {0x0A, 0xA0, 0xFF, 0x9F}) {
    Feed(Frame({0xFE, 0, 0, 0x00, 0x10, 0, 0, 0x00, 0x20, 0, 0, 0x00, 0x30, bad, 0, 0, 0}));
    Tick();
    EXPECT_EQ(PosBufGetAxis(0), 0.0f) << bad;
    EXPECT_EQ(PosBufGetAxis(2), 0.0f) << bad;
  }
  EXPECT_TRUE(g_units.empty());  // a rejected frame reports no unit
  Feed(Frame({0xFE, 0, 0, 0x00, 0x10, 0, 0, 0x00, 0x20, 0, 0, 0x00, 0x30, 0, 0, 0, 0}));
  Tick();
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 3.0f);
}

TEST_F(QD3000, StrayBytesAreDroppedOnePerPoll) {
  UseQD(QD3000STA);
  Feed("ab" + QD3000Frame(link->State()));
  // The two stray letters use up one poll each, so the frame behind them is read in the third.
  Tick(2);
  EXPECT_EQ(Points3DBufCount(), 0);
  Tick();
  EXPECT_EQ(Points3DBufCount(), 1);
}

TEST_F(QD3000, LostReplyIsAskedAgainAfterTheLimit) {
  UseQD(QD2100);
  Tick();
  EXPECT_EQ(link->TakeReceived(), "R");
  Tick(2);
  EXPECT_EQ(link->TakeReceived(), "");
  Tick();
  EXPECT_EQ(link->TakeReceived(), "R");
  // Four ticks would be enough for another request, so the silence comes from the missing axes and
  // not from the limit.
  for (bool &a : AxisPresent) a = false;
  Tick(4);
  EXPECT_EQ(link->TakeReceived(), "");  // nothing asked without an axis
}

}  // namespace
