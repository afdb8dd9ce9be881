/*
 * Drives TCOM through a fake serial port and a recording host, so line settings, buffering and
 * waits can be checked without hardware or real time. The fixture binds and opens one line; bytes
 * given to the port reach the line's receive ring, and what the line sends ends up in the port's
 * written text. Waits run on the host's clock, and the answers to their message boxes are queued
 * before the call that asks. Tests of binding and handler chaining use a port and line of their
 * own, because those depend on what was set before the two were joined.
 */
#include <gtest/gtest.h>

#include <memory>

#include "machine/Com.h"
#include "platform/inifile.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/machine/FakeSerialPort.h"

namespace {

class ComTest : public ::testing::Test {
protected:
  void SetUp() override {
    // ComNoWait is global and stays set after an Ignore answer, so it is cleared on both sides of
    // a test; a leftover true would make later waits return without asking.
    ComNoWait = false;
    line.SetComPort(&port);
    ASSERT_TRUE(line.Open());
  }
  void TearDown() override { ComNoWait = false; }
  // Members are destroyed in reverse order: the line goes first, while the port it is bound to and
  // the host still exist.
  TRecorderHost host;
  TFakeSerialPort port;
  TCOM line;
};

TEST_F(ComTest, PortNumberAndOpenWithoutPort) {
  // Settings count ports from 0 and GetPortNo from 1, so 2 is reported as 3. That leaves 0 free to
  // mean that no port is bound.
  port.Settings().Port = 2;
  EXPECT_EQ(line.GetPortNo(), 3);
  TCOM none;
  EXPECT_EQ(none.GetPortNo(), 0);
  EXPECT_FALSE(none.Open());
  EXPECT_FALSE(none.IsOpen());
  EXPECT_EQ(none.ReadChar(), 0);
  EXPECT_EQ(none.WriteString("O", false, 100), 0);
}

TEST_F(ComTest, SetParamsMapsRowValuesAndReopens) {
  // Both flags start as true so the call has something to change: flow mode 0 must clear the DSR
  // flag but leave the CTS flag alone.
  port.Settings().OutCtsFlow = true;
  port.Settings().OutDsrFlow = true;
  const int opensBefore = port.opens;
  // The arguments are port, rate, parity, stop bits, flow mode and data bits. The settings hold
  // indexes instead: port 1 becomes 0 and 4800 becomes 5.
  ASSERT_TRUE(line.SetParams(1, 4800, 1, 2, 0, 7));
  const TSerialSettings &s = port.Settings();
  EXPECT_EQ(s.Port, 0);
  EXPECT_EQ(s.BaudRate, 5);
  EXPECT_EQ(s.ParityBits, 2);  // index 1 (even) is ParityBits 2
  EXPECT_EQ(s.DataBits, 2);    // 7 data bits
  EXPECT_EQ(s.StopBits, 2);
  EXPECT_FALSE(s.OutDsrFlow);
  EXPECT_FALSE(s.XonXoffIn);
  EXPECT_EQ(s.ControlDtr, 0);
  EXPECT_EQ(s.ControlRts, 0);
  EXPECT_TRUE(s.OutCtsFlow);  // never touched by a flow mode
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(port.opens, opensBefore + 1);

  ASSERT_TRUE(line.SetParams(2, 9600, 0, 1, 3, 5));
  EXPECT_EQ(port.Settings().DataBits, 3);  // 5 with no parity: 8
  EXPECT_EQ(port.Settings().ControlRts, 2);
  ASSERT_TRUE(line.SetParams(2, 9600, 1, 3, 4, 5));
  EXPECT_EQ(port.Settings().DataBits, 2);  // with parity: 7
  EXPECT_EQ(port.Settings().StopBits, 1);  // any other value: 1.5
  EXPECT_TRUE(port.Settings().XonXoffOut);
}

// A refused call also closes the port. The line is opened again before the next bad value, so a
// closed port is the result of that call and not of the one before.
TEST_F(ComTest, SetParamsRefusesBadPortOrRateAndLeavesPortClosed) {
  EXPECT_FALSE(line.SetParams(0, 9600, 0, 1, 0, 8));
  EXPECT_FALSE(port.Connected());
  ASSERT_TRUE(line.Open());
  EXPECT_FALSE(line.SetParams(1, 9601, 0, 1, 0, 8));
  EXPECT_FALSE(port.Connected());
  ASSERT_TRUE(line.Open());
  EXPECT_FALSE(line.SetParams(9, 9600, 0, 1, 0, 8));
}

TEST_F(ComTest, ReceiveWrapsTheRing) {
  // Starting three slots before the end of the 2048-byte ring, ten bytes fill 2045 to 2047 and
  // then 0 to 6, which leaves the write position at 7. ReadChar gives 0 on an empty ring, and that
  // ends the loop below.
  line.SetRingPositions(2045, 2045, 0);
  port.Receive("0123456789");
  EXPECT_EQ(line.WritePos(), 7);
  EXPECT_EQ(line.Unread(), 10);
  EXPECT_EQ(line.RingByte(7), 0);
  std::string got;
  while (unsigned char c = line.ReadChar()) got += static_cast<char>(c);
  EXPECT_EQ(got, "0123456789");
  EXPECT_EQ(line.ReadPos(), 7);
}

TEST_F(ComTest, LargeReceiveIsReadInPiecesAndOldestBytesGiveWay) {
  // 3000 bytes in one event: more than the transfer buffer and the ring.
  std::string big;
  for (int i = 0; i < 3000; ++i) big += static_cast<char>('a' + i % 26);
  port.Receive(big);
  EXPECT_EQ(port.BytesWaiting(), 0);
  // One slot stays free, so a full ring holds 2047 bytes. Of the 3000 received, the first 953 are
  // given up.
  ASSERT_EQ(line.Unread(), TCOM::kRingSize - 1);
  std::string got;
  while (unsigned char c = line.ReadChar()) got += static_cast<char>(c);
  EXPECT_EQ(got, big.substr(big.size() - got.size()));  // the newest, in order
}

TEST_F(ComTest, FailedReadLeavesRingAndSkipsPreviousHandler) {
  int prevCalls = 0;
  TFakeSerialPort p2;
  // This handler is installed before the line is bound, so the line has to keep it and pass the
  // event on after its own work.
  p2.SetRxHandler(&prevCalls, [&](TSerialPort *, int) { ++prevCalls; });
  TCOM l2(&p2);
  ASSERT_TRUE(l2.Open());
  // The failed read must neither store bytes nor call the older handler. The bytes stay in the
  // port, so the later Deliver brings all three.
  p2.readFails = true;
  p2.Receive("abc");
  EXPECT_EQ(l2.Unread(), 0);
  EXPECT_EQ(prevCalls, 0);
  p2.readFails = false;
  p2.Deliver();
  EXPECT_EQ(l2.Unread(), 3);
  EXPECT_EQ(prevCalls, 1);  // called after the bytes are in the ring
}

// On the second bind the port's current handler is the line's own. Saving that as the previous one
// would lose the real one and make the line call itself.
TEST_F(ComTest, BindingTwiceKeepsTheFirstPreviousHandler) {
  TFakeSerialPort p2;
  int prev = 0;
  p2.SetRxHandler(&prev, [&](TSerialPort *, int) { ++prev; });
  TCOM l2;
  l2.SetComPort(&p2);
  l2.SetComPort(&p2);
  ASSERT_TRUE(l2.Open());
  p2.Receive("x");
  EXPECT_EQ(prev, 1);
}

TEST_F(ComTest, DestroyedPortUnbindsItself) {
  TCOM l2;
  {
    TFakeSerialPort p2;
    l2.SetComPort(&p2);
    ASSERT_TRUE(l2.Open());
  }
  // The port left its scope before the line did, so the line must have dropped its pointer by now.
  EXPECT_EQ(l2.GetComPort(), nullptr);
  EXPECT_FALSE(l2.IsOpen());
}

TEST_F(ComTest, ReadBufWaitsOnTheHostClock) {
  port.Receive("abc");
  // Room for 16 characters and the terminating zero that the string comparison relies on.
  char buf[17];
  const std::uint64_t t0 = host.now;
  EXPECT_EQ(line.ReadBuf(buf, 16, true), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_GE(host.now - t0, 1000u);
  EXPECT_EQ(line.ReadBuf(buf, 16, false), 0);
}

TEST_F(ComTest, SendLogWraps) {
  for (int i = 0; i < 255; ++i) line.WriteChar('a');
  // The position returns to 0 after 255 characters, not 256. The next character overwrites slot 0
  // and a zero is put behind it, while the port still receives all 256.
  EXPECT_EQ(line.LogPos(), 0);
  line.WriteChar('b');
  EXPECT_EQ(line.LogByte(0), 'b');
  EXPECT_EQ(line.LogByte(1), 0);
  EXPECT_EQ(line.LogPos(), 1);
  EXPECT_EQ(port.written.size(), 256u);
}

TEST_F(ComTest, WaitRetryRestartsIgnoreHoldsUntilNextOpen) {
  // Nothing comes back: the question comes after the time-out.
  host.Answer(mrRetry);
  host.Answer(mrIgnore);
  const std::uint64_t t0 = host.now;
  EXPECT_EQ(line.WriteString("O", true, 100), 1);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].caption, "錯誤");
  EXPECT_EQ(host.boxes[0].text, "通訊無回應 !\n終結通訊程式 ?");
  EXPECT_EQ(host.boxes[0].buttons, mbAbortRetryIgnore);
  EXPECT_GE(host.now - t0, 200u);  // Retry waited a second time-out
  EXPECT_TRUE(ComNoWait);
  line.WriteString("O", true, 100);  // returns at once
  EXPECT_EQ(host.boxes.size(), 2u);
  ASSERT_TRUE(line.Open());
  EXPECT_FALSE(ComNoWait);
}

TEST_F(ComTest, WaitEndsOnEchoAndOnlyARealEscapeAsks) {
  // The port sends back whatever is written, so the wait finds its reply and no box appears.
  port.onWrite = [&](const std::string &s) { port.Receive(s); };
  host.ClearRecord();
  EXPECT_EQ(line.WriteString("OK", true, 1000), 2);
  EXPECT_TRUE(host.boxes.empty());

  port.onWrite = nullptr;
  // One Escape press is scripted, and the time-out is long enough that the box comes from the key.
  // Yes ends the wait as failed.
  host.escapePresses = 1;
  host.Answer(mrYes);
  EXPECT_FALSE(line.WaitChar('Z', 100000));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "ESC press ! Read Cancel !");
}

TEST_F(ComTest, AbortMakesTheLineInactive) {
  line.SetActive(1);
  host.Answer(mrAbort);
  EXPECT_FALSE(line.WaitChar('Z', 50));
  EXPECT_EQ(line.SetActive(0), 0);
}

TEST_F(ComTest, SettingsRoundTripAndBadValuesKeepTheCurrentOne) {
  TTempDir dir;
  const std::string file = dir.file("o.ini");
  TSerialSettings s;
  s.Port = 3;
  s.BaudRate = 9;
  s.ParityBits = 2;
  s.ParityReplace = true;
  s.ParityReplaceChar = 63;
  s.StopBits = 1;
  s.OutCtsFlow = true;
  s.ControlRts = 3;
  port.Settings() = s;
  {
    TIniFile ini(file);
    SaveComPortIni(&port, &ini, "RS232");
  }
  TFakeSerialPort other;
  {
    TIniFile ini(file);
    LoadComPortIni(&other, &ini, "RS232");
  }
  EXPECT_EQ(other.Settings(), s);

  // Each value is out of range or no number. ControlRts=4, for example, lies just above the 3 that
  // the round trip accepts. The port is preset to 1, so a refused Port=9 must leave 1.
  dir.write("bad.ini", "[RS232]\nPort=9\nSpeed=-1\nParityBit=7\nDataBits=4\nStopBits=x\n"
                       "ControlRts=4\nControlDtr=3\nParityReplaceChar=300\n");
  TFakeSerialPort third;
  third.Settings().Port = 1;
  TIniFile bad(dir.file("bad.ini"));
  LoadComPortIni(&third, &bad, "RS232");
  EXPECT_EQ(third.Settings().Port, 1);
  EXPECT_EQ(third.Settings(), [] { TSerialSettings d; d.Port = 1; return d; }());
}

TEST_F(ComTest, LoadReopensAnOpenPort) {
  TTempDir dir;
  dir.write("o.ini", "[RS232]\nSpeed=2\n");
  TIniFile ini(dir.file("o.ini"));
  const int opens = port.opens;
  LoadComPortIni(&port, &ini, "RS232");
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(port.opens, opens + 1);
  // New settings take effect on opening, so the check looks at what the port was last opened with.
  EXPECT_EQ(port.openedWith.back().BaudRate, 2);
}

TEST_F(ComTest, SaveInputAndOutputWriteWholeBuffers) {
  TTempDir dir;
  port.Receive("hello");
  line.WriteString("O", false, 10);
  ASSERT_TRUE(line.SaveInput(dir.file("in.bin")));
  ASSERT_TRUE(line.SaveOutput(dir.file("out.bin")));
  const std::string in = dir.read("in.bin"), out = dir.read("out.bin");
  // The files hold the complete buffers, 2048 and 256 bytes, however little was received or sent;
  // the data starts at slot 0.
  ASSERT_EQ(in.size(), 2048u);
  EXPECT_EQ(in.substr(0, 5), "hello");
  ASSERT_EQ(out.size(), 256u);
  EXPECT_EQ(out[0], 'O');
}

class RecordingMonitor : public TComMonitor {
public:
  bool visible = true;
  int shows = 0;
  std::vector<std::string> history;
  std::string input, output;
  bool IsVisible() override { return visible; }
  void Show() override { ++shows; }
  void AddHistory(const std::string &l) override { history.push_back(l); }
  void ClearHistory() override { history.clear(); }
  void AddInput(const char *d, int n) override { input.append(d, static_cast<size_t>(n)); }
  void AddOutput(const std::string &t) override { output += t; }
};

TEST_F(ComTest, MonitorEchoesTraffic) {
  // The line owns the monitor and this pointer only observes it. Two shows on one object prove
  // that the second ShowMonitor reused it; a new monitor would have counted one.
  RecordingMonitor *mon = nullptr;
  SetComMonitorFactory([&](TCOM *) {
    auto m = std::make_unique<RecordingMonitor>();
    mon = m.get();
    return m;
  });
  line.ShowMonitor();
  line.ShowMonitor();
  ASSERT_NE(mon, nullptr);
  EXPECT_EQ(mon->shows, 2);
  port.Receive("X 1\r");
  line.WriteString("O", false, 10);
  EXPECT_EQ(mon->input, "X 1\r");
  EXPECT_EQ(mon->output, "O");
  ASSERT_EQ(mon->history.size(), 2u);
  EXPECT_EQ(mon->history[1], ">O");
  ASSERT_TRUE(line.Open());
  EXPECT_TRUE(mon->history.empty());
  // The factory is global and its lambda refers to the local mon, so it is removed before the test
  // returns.
  SetComMonitorFactory(nullptr);
}

TEST_F(ComTest, ComDelayPumpsUntilTheTimeHasPassed) {
  const std::uint64_t t0 = host.now;
  // A delay of 0 still pumps once, so a loop built on it keeps the host's events moving.
  ComDelay(0);
  EXPECT_GE(host.pumps, 1);
  ComDelay(50);
  EXPECT_GE(host.now - t0, 50u);
}

TEST_F(ComTest, PrintfAndReadScanfUseTheCLocale) {
  // The echo turns the sent text into input: 1.5 goes out as X1.50 with a CR and is parsed back to
  // 1.5.
  port.onWrite = [&](const std::string &s) { port.Receive(s); };
  EXPECT_TRUE(line.Printf("X%.2f\r", 1.5));
  EXPECT_EQ(port.written, "X1.50\r");
  float v = 0;
  EXPECT_TRUE(line.ReadScanf("X%f", &v));
  EXPECT_FLOAT_EQ(v, 1.5f);
}

}  // namespace
