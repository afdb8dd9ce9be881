// The VAQ120001 three-channel card at 0x300 and the counter card at 0x286, on
// the in-memory bus.
#include <vector>

#include "platform/portio.h"
#include "tests/machine/FamilyFixture.h"
#include "tests/support/machine/SimPortBus.h"

namespace {

// Puts a model of each card on a simulated port bus, so tests can set counts and pedal state
// directly and then inspect both the resulting position and the exact port accesses. Connect
// selects a kind, runs its connection steps and empties the log, leaving later accesses alone in
// it. Tests about the connection traffic itself call Select and the setup functions directly.
class Cards : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    IOPortResetReport();
    vaq = bus.Add<TVAQCardModel>();
    card = bus.Add<TCard286Model>();
  }
  void TearDown() override {
    IOPortResetReport();
    // Direct port access is global and one test turns it off, so it is switched back on for
    // whatever runs next.
    IOPortSetDirectAllowed(true);
    MachineFixture::TearDown();
  }
  void Connect(int kind) {
    Select(kind);
    MachineConnectAxes();
    bus.log.clear();
  }

  TSimPortBus bus;
  TVAQCardModel *vaq = nullptr;
  TCard286Model *card = nullptr;
};

TEST_F(Cards, EveryCardKindReadsThePosition) {
  struct Row {
    int kind;
    int counts[3];
    float expect[3];
    int points;  // after a pedal press and release (VAQ) or a card point request
  } rows[] = {
      {VAQ12001, {12345, -1, 1000000}, {12.345f, -0.001f, 1000}, 1},
      {VAQ12001STA, {-500, 250, 7}, {-0.5f, 0.25f, 0.007f}, 1},
      {COUNTERCARD, {-65536, 4000, -8388608}, {-65.536f, 4, -8388.608f}, 1},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.kind);
    // All rows share one fixture, so position, queue, reader state and call count are reset by
    // hand before each kind.
    ResetPositionAndQueue();
    MachineResetState();
    ForceInputHook = CountForceInput;
    g_forceInputCalls = 0;
    Connect(r.kind);
    EXPECT_TRUE(AxisPresent[0] && AxisPresent[1] && AxisPresent[2]);
    // Both cards get the same counts, and the selected kind decides which is read. A count is a
    // thousandth of a unit: 12345 reads as 12.345.
    for (int a = 0; a < 3; ++a) vaq->counts[a] = r.counts[a];
    card->x = r.counts[0];
    card->y = r.counts[1];
    card->z = r.counts[2];
    MachinePoll();
    if (r.kind == VAQ12001STA) {
      EXPECT_EQ(PosBufGetAxis(0), 0.0f);  // only at a pedal cycle
    }
    vaq->pedalDown = true;
    card->status = 0x08;
    // The request disappears once acknowledged, so the second poll below does not take another
    // point and the total stays at 1.
    card->ackClears = true;
    MachinePoll();
    vaq->pedalDown = false;
    MachinePoll();
    for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(PosBufGetAxis(a), r.expect[a]) << a;
    // Stops the test when the count is wrong, since the pop below relies on a queued point.
    ASSERT_EQ(Points3DBufCount(), r.points);
    EXPECT_EQ(g_forceInputCalls, r.points);
    TPoint3D p;
    Points3DBufPop(&p);
    EXPECT_FLOAT_EQ(p.x, r.expect[0]);
    EXPECT_FLOAT_EQ(p.z, r.expect[2]);
  }
  EXPECT_EQ(host.Notices(), 0);
}

TEST_F(Cards, VAQInitialisationSequence) {
  vaq->counts[0] = 0x123456;
  Select(VAQ12001);
  IOCounterCardInit();
  // The first accesses: command 0xB0, R0, status read, latch all.
  ASSERT_GE(bus.log.size(), 4u);
  EXPECT_EQ(bus.log[0].op, 'w');
  EXPECT_EQ(bus.log[0].port, 0x301);
  EXPECT_EQ(bus.log[0].value, 0xB0);
  EXPECT_EQ(bus.log[1].port, 0x300);
  EXPECT_EQ(bus.log[2].op, 'r');
  EXPECT_EQ(bus.log[3].op, 'W');
  EXPECT_EQ(bus.log[3].port, 0x302);
  EXPECT_EQ(bus.log[3].value, 7);
  // The count is written back as the preset (high byte first) and loaded.
  std::vector<int> presetWrites, loads;
  for (const auto &a : bus.log) {
    // Lower-case operations are 8 bits wide and upper-case ones 16, so the 16-bit latch write to
    // 0x302 is not mistaken for a load.
    if (a.op == 'w' && a.port >= 0x309 && a.port <= 0x30B) presetWrites.push_back(a.port);
    if (a.op == 'w' && a.port == 0x302) loads.push_back(a.value);
  }
  // For 0x123456 the bytes go out as 0x12, 0x34, 0x56, to descending ports.
  EXPECT_EQ(presetWrites, (std::vector<int>{0x30B, 0x30A, 0x309}));
  EXPECT_EQ(loads, (std::vector<int>{0x88, 0x90, 0xA0}));
  EXPECT_EQ(vaq->preset[0], 0x123456);
  // Then all counters reset, R5, the control bytes twice, R3 twice, R4 16 bits.
  EXPECT_EQ(vaq->counts[0], 0);
  EXPECT_EQ(vaq->reg[5], 0x80);
  EXPECT_EQ(vaq->reg[3], 0x80);
  EXPECT_EQ(bus.log.back().op, 'W');
  EXPECT_EQ(bus.log.back().port, 0x304);
  EXPECT_EQ(bus.log.back().value, 0);
  for (std::uint8_t c : vaq->control) EXPECT_EQ(c, 0);

  const struct {
    // 0x100 is kept and 0x2F0 is lowered to 0x2E0, while 0x50 and 0x3F0 fall back to 0x300.
    int base, expect;
  } bases[] = {{0x3F0, 0x300}, {0x2F0, 0x2E0}, {0x50, 0x300}, {0x100, 0x100}};
  for (const auto &b : bases) {
    IOCounterCardBase = b.base;
    IOCounterCardInit();
    EXPECT_EQ(IOCounterCardBase, b.expect) << b.base;
  }
  // The base is a global that outlives this test, and the card model is expected at 0x300.
  IOCounterCardBase = 0x300;
}

TEST_F(Cards, VAQCountsAreSigned24Bits) {
  Connect(VAQ12001);
  // Bit 23 is the sign: 0xFFFFFF is -1 and reads -0.001, while 0x800000 is -8388608, the lowest
  // count.
  const struct {
    int count;
    float value;
  } cases[] = {{0xFFFFFF, -0.001f}, {0x0F4240, 1000.0f}, {0x800000, -8388.608f}, {0x7FFFFF, 8388.607f}};
  for (const auto &c : cases) {
    vaq->counts[1] = c.count;
    MachinePoll();
    EXPECT_FLOAT_EQ(PosBufGetAxis(1), c.value) << c.count;
  }
}

TEST_F(Cards, VAQPedalTakesOnePointPerPressAndRelease) {
  Connect(VAQ12001);
  // The point comes on the release after a press, at indexes 2 and 6. Holding the pedal over
  // indexes 4 and 5 adds nothing.
  const bool downs[] = {false, true, false, false, true, true, false};
  const int points[] = {0, 0, 1, 1, 1, 1, 2};
  for (size_t i = 0; i < std::size(downs); ++i) {
    vaq->pedalDown = downs[i];
    MachinePoll();
    EXPECT_EQ(Points3DBufCount(), points[i]) << i;
  }
  // Each kind keeps its own pedal state.
  Connect(VAQ12001STA);
  vaq->pedalDown = true;
  MachinePoll();
  Connect(VAQ12001);
  vaq->pedalDown = true;  // kind 47 saw the release last
  MachinePoll();
  vaq->pedalDown = false;
  MachinePoll();
  // The static kind's press was never released and gives no point; the third comes from the press
  // and release just made.
  EXPECT_EQ(Points3DBufCount(), 3);
}

TEST_F(Cards, VAQStaticKindAnswersThePedalAndResets) {
  Connect(VAQ12001STA);
  vaq->counts[0] = 2500;
  SetFootSwitchKind(fsCard);
  TFootSwitchCardModel *foot = bus.Add<TFootSwitchCardModel>();
  foot->Press();
  MachinePoll();  // the foot-switch card: the request reads the card
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 2.5f);
  bus.log.clear();
  MachineResetCounter();
  // The reset is a single command write, so the stored position is not refreshed by it.
  ASSERT_EQ(bus.log.size(), 1u);
  EXPECT_EQ(bus.log[0].port, 0x301);
  EXPECT_EQ(bus.log[0].value, 0xA7);
  // This kind stores a position on request, so another press is needed before the zeroed counter
  // shows.
  foot->Press();
  MachinePoll();
  EXPECT_EQ(PosBufGetAxis(0), 0.0f);
}

TEST_F(Cards, Card286ProtocolAndPointRequests) {
  Select(COUNTERCARD);
  MachineConnectAxes();
  EXPECT_EQ(card->commands, (std::vector<std::uint16_t>{7, 8, 9, 10}));
  // Connecting has already sent its four commands; clearing them leaves just what the poll sends.
  card->commands.clear();
  card->acknowledged = 0;
  bus.log.clear();
  // The values straddle the 16-bit boundary: -65536 has an all-zero low word, and 0x010005 is
  // 65541, read as 65.541. Losing or misjoining the upper half would show.
  card->x = -65536;
  card->y = 0x010000 + 5;
  card->z = -8388608 + 3;
  MachinePoll();
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -65.536f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 65.541f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), -8388.605f);
  EXPECT_EQ(card->commands, std::vector<std::uint16_t>{6});
  // Eleven accesses, all 16 bits wide.
  EXPECT_EQ(bus.log.size(), 11u);
  for (const auto &a : bus.log) EXPECT_TRUE(a.op == 'W' || a.op == 'R');
  EXPECT_EQ(Points3DBufCount(), 0);
  // A held point request: one point per poll, each acknowledged and paused.
  card->status = 0x18;
  host.sleeps.clear();
  MachinePoll();
  MachinePoll();
  EXPECT_EQ(Points3DBufCount(), 2);
  EXPECT_EQ(card->acknowledged, 2);
  EXPECT_EQ(host.sleeps, (std::vector<int>{50, 50}));
  // 0x47 has neither 0x08 nor 0x10 set.
  card->status = 0x47;  // other bits ask for nothing
  MachinePoll();
  EXPECT_EQ(Points3DBufCount(), 2);
}

TEST_F(Cards, WithoutPortsTheCardsReadNothing) {
  IOPortSetDirectAllowed(false);
  // The call returns the bus in use, which is kept so that it can be put back before the checks
  // and teardown.
  TPortBus *mine = SetPortBus(nullptr);
  for (int kind : {VAQ12001, VAQ12001STA, COUNTERCARD}) {
    Select(kind);
    MachineConnectAxes();
    MachinePoll();
    MachineTrigger();
  }
  SetPortBus(mine);
  // Three kinds are each connected, polled and triggered, yet the user is told once. SetUp resets
  // that report, so an earlier test cannot have used it up.
  EXPECT_EQ(host.boxes.size(), 1u);  // one clear message
  EXPECT_EQ(PosBufGetAxis(0), 0.0f);
  EXPECT_TRUE(bus.log.empty());
}

}  // namespace
