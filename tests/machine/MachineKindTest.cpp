/*
 * Checks the table of counter kinds and what the selected kind decides: serial settings,
 * connecting, polling, triggering and the counter reset. A test selects a kind, puts bytes into a
 * fake port or presses a simulated card, makes a module call, then looks at the bytes written, the
 * point queue and the hook count. The module keeps its state in globals, so the fixture resets it
 * before and after a test. The card tests also change the port access setting, which has to be put
 * back for later tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "machine/MachineKind.h"
#include "platform/portio.h"
#include "tests/machine/MachineFixture.h"
#include "tests/support/machine/SimPortBus.h"

namespace {

using KindTable = MachineFixture;

TEST_F(KindTable, SeventyTwoRowsWithTheirSettings) {
  std::set<std::string> names;
  for (int k = 0; k < MAXRS232NO; ++k) {
    const TMachineKindInfo &row = MachineKindTable[k];
    // The kind number is the row index, so a row inserted or moved without renumbering fails here.
    EXPECT_EQ(row.Kind, k);
    // An assertion that ends the test, because a null name must not reach the std::string made on
    // the next line.
    ASSERT_NE(row.Name, nullptr);
    names.insert(row.Name);
    EXPECT_GE(SerialBaudIndex(row.BaudRate), 0) << k;
    EXPECT_TRUE(row.DataBits == 7 || row.DataBits == 8) << k;
    EXPECT_TRUE(row.StopBits == 1 || row.StopBits == 2) << k;
    EXPECT_LE(row.FlowMode, 4);
  }
  // A set drops duplicates, so 72 entries also prove that no two rows share a name.
  EXPECT_EQ(names.size(), 72u);
  // The row behind the last one has a null name and ends the table.
  EXPECT_EQ(MachineKindTable[MAXRS232NO].Name, nullptr);

  struct Row { int kind; const char *name; int stat, baud, parity, data, stop, flow; } rows[] = {
      {0, "No Machine", 1, 9600, 0, 8, 1, 0},
      {4, "Topcon (Sony liner)", 1, 1200, 1, 7, 2, 0},
      {6, "Nikon SC112,113 Move(PIN 5 ON)", 0, 4800, 0, 8, 2, 3},
      {11, "Korvel Static", 1, 9600, 0, 8, 1, 0},
      {17, "OC2000 Nikon Static", 1, 4800, 0, 8, 2, 2},
      {37, "QC II", 1, 4800, 0, 8, 1, 4},
      {47, "VAQ120001 Counter Card(IOPort 300)", 0, 9600, 0, 8, 1, 0},
      {71, "QC2000 New 3D Move", 0, 9600, 0, 8, 1, 0},
  };
  for (const Row &r : rows) {
    const TMachineKindInfo &row = GetMachineKindInfo(r.kind);
    EXPECT_STREQ(row.Name, r.name);
    EXPECT_EQ(row.IsStatic, r.stat);
    EXPECT_EQ(row.BaudRate, r.baud);
    EXPECT_EQ(row.Parity, r.parity);
    EXPECT_EQ(row.DataBits, r.data);
    EXPECT_EQ(row.StopBits, r.stop);
    EXPECT_EQ(row.FlowMode, r.flow);
  }
  EXPECT_EQ(GetMachineKindName(72), nullptr);
  EXPECT_EQ(GetMachineKindName(-1), nullptr);
  EXPECT_EQ(KORVELXY, 29);
  EXPECT_EQ(ES_5XZ, 55);
}

TEST_F(KindTable, SetKindAppliesTheRowOnlyWhenAsked) {
  port.Settings().Port = 1;
  ASSERT_TRUE(MachineSetKind(SONY, false));
  EXPECT_EQ(GetMachineKind(), SONY);
  EXPECT_EQ(port.Settings().BaudRate, 6);  // untouched
  ASSERT_TRUE(MachineSetKind(COUNTERCARD, true));
  // The port keeps an index into the baud rates while the table keeps the rate itself, so the two
  // are compared through SerialBaudIndex.
  EXPECT_EQ(port.Settings().BaudRate, SerialBaudIndex(9600));
  ASSERT_TRUE(MachineSetKind(SONY, true));
  EXPECT_EQ(port.Settings().BaudRate, SerialBaudIndex(1200));
  EXPECT_EQ(port.Settings().ParityBits, 2);
  EXPECT_EQ(port.Settings().StopBits, 2);
  EXPECT_EQ(port.Settings().Port, 1);
  // NOMACHINE touches no port; a kind outside the table keeps the selection
  // and applies its settings again.
  port.Settings().BaudRate = 0;
  ASSERT_TRUE(MachineSetKind(NOMACHINE, true));
  EXPECT_EQ(port.Settings().BaudRate, 0);
  MachineSetKind(ACURITE, false);
  // The baud index is still 0 here, since ACURITE was selected without its settings. The 9600
  // found below can therefore only come from applying the kept kind's row.
  ASSERT_TRUE(MachineSetKind(200, true));
  EXPECT_EQ(GetMachineKind(), ACURITE);
  EXPECT_EQ(port.Settings().BaudRate, SerialBaudIndex(9600));
}

TEST_F(KindTable, FlushConnectEmptiesTheLineAndMarksAxesPresent) {
  Select(ACURITE);
  // Flag, request and unread bytes are all set to what a broken-off session could leave, so each
  // check below sees a real change.
  AxisPresent[1] = false;
  RequestSent = true;
  port.Receive("junk");
  MachineConnectAxes();
  EXPECT_TRUE(AxisPresent[0] && AxisPresent[1] && AxisPresent[2]);
  EXPECT_FALSE(RequestSent);
  EXPECT_EQ(MachineCom.Unread(), 0);
}

TEST_F(KindTable, KindWithoutReaderReadsNothing) {
  Select(NOMACHINE);
  port.Receive("X 1.0 Y 2.0\r");
  MachinePoll();
  EXPECT_EQ(PosBufGetAxis(0), 0.0f);
  EXPECT_TRUE(port.written.empty());
  EXPECT_EQ(Points3DBufCount(), 0);
}

TEST_F(KindTable, PollDoesNothingInsideAPoll) {
  Select(ACURITE);
  SetFootSwitchKind(fsRS232);
  footPort.Receive("\r");
  // Setting the flag by hand gives the state that a nested call finds while an outer poll is
  // running.
  MachinePollBusy = true;
  MachinePoll();
  EXPECT_TRUE(port.written.empty());
  EXPECT_EQ(Points3DBufCount(), 0);
  MachinePollBusy = false;
  MachinePoll();
  // The refused poll left the carriage return unread, so the press is delayed and not lost.
  EXPECT_EQ(Points3DBufCount(), 1);
}

TEST_F(KindTable, SerialFootSwitchTriggersOncePerCarriageReturn) {
  SetFootSwitchKind(fsRS232);
  // Two carriage returns give two points; the line feed and the letter are consumed without
  // effect.
  footPort.Receive("\r\n\rx");
  FootSwitchPoll();
  EXPECT_EQ(Points3DBufCount(), 2);
  EXPECT_EQ(g_forceInputCalls, 2);
  EXPECT_EQ(FootSwitchCom.Unread(), 0);
  SetFootSwitchKind(7);  // not a kind: the selection stays
  EXPECT_EQ(GetFootSwitchKind(), fsRS232);
}

TEST_F(KindTable, TriggerSendsTheRequestOfAStaticKindElseTakesThePoint) {
  Select(PLOVEN2);  // static with a request
  MachineTrigger();
  EXPECT_EQ(port.TakeWritten(), "O");
  EXPECT_EQ(Points3DBufCount(), 0);
  Select(SONY);  // static, no request: the current position at once
  MachineTrigger();
  EXPECT_EQ(Points3DBufCount(), 1);
  Select(ACURITE);  // move kind
  MachineTrigger();
  EXPECT_EQ(Points3DBufCount(), 2);
  EXPECT_TRUE(port.written.empty());
  // Only the two points taken at once called the hook; sending the request did not.
  EXPECT_EQ(g_forceInputCalls, 2);
}

TEST_F(KindTable, ResetCounterOfKorvelBoxes) {
  Select(KORVELYZ);
  port.Receive("X 1\r");
  MachineResetCounter();
  EXPECT_EQ(port.TakeWritten(), "0X\r\n0Y\r\n");
  EXPECT_EQ(MachineCom.Unread(), 0);
  int plain = 0;
  // Counts waits of exactly 200 ms, one for each of the two reset commands; waits of other lengths
  // do not matter.
  for (int ms : host.sleeps) plain += ms == 200;
  EXPECT_EQ(plain, 2);
  for (bool &a : AxisPresent) a = false;
  MachineResetCounter();
  EXPECT_TRUE(port.written.empty());
  // The axes are present again, so the silence below is due to the kind and not to missing axes.
  for (bool &a : AxisPresent) a = true;
  Select(ACURITE);
  MachineResetCounter();
  EXPECT_TRUE(port.written.empty());
}

class CardFootSwitch : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    // The missing permission is reported once only, so that memory is cleared before and after a
    // test; otherwise an earlier report would hide the next one.
    IOPortResetReport();
  }
  void TearDown() override {
    IOPortResetReport();
    IOPortSetDirectAllowed(true);
    MachineFixture::TearDown();
  }
};

TEST_F(CardFootSwitch, PressOnTheCardTakesOnePoint) {
  TSimPortBus bus;
  TFootSwitchCardModel *card = bus.Add<TFootSwitchCardModel>();
  SetFootSwitchKind(fsCard);
  FootSwitchPoll();
  EXPECT_EQ(Points3DBufCount(), 0);
  card->Press();
  FootSwitchPoll();
  // A second poll without a new press adds nothing, as the first one acknowledged the press on the
  // card.
  FootSwitchPoll();
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(g_forceInputCalls, 1);
  EXPECT_EQ(card->acknowledged, 1);
  ASSERT_GE(bus.log.size(), 4u);
  EXPECT_EQ(bus.log[0].op, 'w');
  EXPECT_EQ(bus.log[0].port, 0x287);
  EXPECT_EQ(bus.log[0].value, 4);
  // A static kind with a request answers the press with its request.
  Select(PLOVEN2);
  card->Press();
  FootSwitchPoll();
  EXPECT_EQ(port.TakeWritten(), "O");
}

TEST_F(CardFootSwitch, NoPermissionGivesOneErrorAndReadsNothing) {
  IOPortSetDirectAllowed(false);
  SetFootSwitchKind(fsCard);
  FootSwitchPoll();
  FootSwitchPoll();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].icon, miStop);
  EXPECT_EQ(Points3DBufCount(), 0);
  // A refused read gives 0, unlike a permitted read of a port that no device owns, which gives all
  // bits set.
  EXPECT_EQ(IOPortReadUchar(0x287), 0);
  IOPortWriteUchar(0x287, 4);  // dropped, no crash
}

TEST(PortIO, SecondLoadAnswersTheSame) {
  TSimPortBus bus;
  EXPECT_EQ(IOPortLoad(), 1);
  EXPECT_EQ(IOPortLoad(), 1);
  EXPECT_TRUE(IOPortAvailable());
  IOPortWriteUshort(0x300, 0x1234);
  EXPECT_EQ(bus.log.back().op, 'W');
  EXPECT_EQ(bus.log.back().value, 0x1234);
  // The value written above is not kept by the bus, so the read does not return 0x1234.
  EXPECT_EQ(IOPortReadUshort(0x300), 0xFFFF);  // nobody owns it
}

}  // namespace
