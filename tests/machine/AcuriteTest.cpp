/*
 * Runs the Acurite-style readers against a simulated serial port. A test selects a kind, feeds
 * bytes and polls; polling both sends the "O" request and consumes received lines. Parsed values
 * end up in the machine position, and lines that mark a point also add to the point queue.
 * RequestSent holds back further requests until a reply arrives or the wait runs out.
 */
#include <gtest/gtest.h>

#include "machine/readers/Readers.h"
#include "tests/machine/MachineFixture.h"

namespace {

class Acurite : public MachineFixture {
protected:
  void Feed(const std::string &bytes) { port.Receive(bytes); }
};

TEST_F(Acurite, ReplyStoresAxesAndClearsRequest) {
  Select(ACURITE);
  MachinePoll();  // idle: asks
  EXPECT_EQ(port.TakeWritten(), "O");
  EXPECT_TRUE(RequestSent);
  MachinePoll();  // still waiting: asks nothing
  EXPECT_TRUE(port.written.empty());
  Feed("X 12.345 Y -6.000 Z 1.5\r");
  MachinePoll();
  EXPECT_FLOAT_EQ(Machine().x, 12.345f);
  EXPECT_FLOAT_EQ(Machine().y, -6.0f);
  EXPECT_FLOAT_EQ(Machine().z, 1.5f);
  // A reply without T updates the position and queues no point.
  EXPECT_EQ(Points3DBufCount(), 0);
  EXPECT_FALSE(RequestSent);
  MachinePoll();
  EXPECT_EQ(port.TakeWritten(), "O");
}

TEST_F(Acurite, TMarksAPointAfterTheValues) {
  Select(PLOVEN);
  // T comes before Z, yet the popped point has z = 3, so the point is taken after the whole line
  // has been read.
  Feed("X 1 Y 2 T Z 3\r");
  MachinePoll();
  ASSERT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(g_forceInputCalls, 1);
  TPoint3D p;
  Points3DBufPop(&p);
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.z, 3);
}

TEST_F(Acurite, SingleAxisAndCrLf) {
  Select(ACURITE);
  // Starting X at 5 makes the stored 1 visible as a change.
  PosBufStoreAxis(0, 5);
  // One poll handles all three lines, so the later Y 2 replaces Y 3, and the line feed after the
  // first return does no harm.
  Feed("Y 3\r\nX 1\r\nY 2\r");
  MachinePoll();
  EXPECT_FLOAT_EQ(Machine().x, 1);
  EXPECT_FLOAT_EQ(Machine().y, 2);
  EXPECT_FLOAT_EQ(Machine().z, 0);
}

TEST_F(Acurite, AbsentAxisAndEqualValueAreNotStored) {
  Select(ACURITE);
  AxisPresent[2] = false;
  Feed("X 1 Z 9\r");
  MachinePoll();
  EXPECT_FLOAT_EQ(Machine().z, 0);
  // An unchanged value is not stored again (a sign change would show it).
  const int signs[3] = {-1, 1, 1};
  PosBufSetAxisSign(signs);
  PosBufSetMachineAxis(0, -7);  // machine X now 7
  // X is reversed here, so storing 7 again would flip the position to -7.
  Feed("X 7\r");
  MachinePoll();
  EXPECT_FLOAT_EQ(Machine().x, 7);
}

TEST_F(Acurite, StaticKindTakesEveryLineEvenAnEmptyOne) {
  Select(PLOVEN2);
  MachinePoll();
  EXPECT_TRUE(port.written.empty());  // never asks on its own
  // The second return ends an empty line, which queues the last position once more; both points
  // therefore have y = 5.
  Feed("X 4 Y 5 Z 6\r\r");
  MachinePoll();
  ASSERT_EQ(Points3DBufCount(), 2);
  EXPECT_EQ(g_forceInputCalls, 2);
  TPoint3D p;
  Points3DBufPop(&p);
  EXPECT_FLOAT_EQ(p.y, 5);
  Points3DBufPop(&p);
  EXPECT_FLOAT_EQ(p.y, 5);
}

TEST_F(Acurite, GarbageNeverBecomesAPositionOrAPoint) {
  const std::string bad[] = {
      "X abc Y 2\r",                      // a letter without a number
      std::string("X 1\x01\x02 Y 2\r", 11),  // control bytes
      "X \xff\xfe 3 T\r",                // line noise
      "X 1e999 T\r",                     // out of range
      "hello there\r",                   // no axis letter
      "X\r",                             // truncated
      "Y 12.3 Z\r",
      std::string(500, '7') + " X 5 T\r",  // longer than the line
  };
  for (int kind : {ACURITE, PLOVEN2}) {
    Select(kind);
    for (const std::string &b : bad) {
      Feed(b);
      MachinePoll();
      while (MachineCom.Unread()) MachinePoll();
      // Both axes start at exactly zero, so exact comparison catches even a partly accepted line.
      EXPECT_EQ(Machine().x, 0.0f) << kind << " " << b;
      EXPECT_EQ(Machine().y, 0.0f) << kind << " " << b;
      EXPECT_EQ(Points3DBufCount(), 0) << kind << " " << b;
    }
    // The reader still works afterwards.
    Feed("X 2 Y 3\r");
    MachinePoll();
    EXPECT_FLOAT_EQ(Machine().x, 2);
    // The good line moved X and Y, and the static kind also queued a point; both are cleared so
    // the next kind starts from zero.
    PosBufStoreAxis(0, 0);
    PosBufStoreAxis(1, 0);
    TPoint3D p;
    while (Points3DBufPop(&p) == 1) {
    }
  }
  EXPECT_EQ(host.Notices(), 0);
}

TEST_F(Acurite, RandomBytesNeverCrash) {
  Select(ACURITE);
  // A fixed seed makes each run feed the same bytes, so a failure can be repeated.
  unsigned seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string junk;
    for (int i = 0; i < 300; ++i) {
      seed = seed * 1103515245u + 12345u;
      junk += static_cast<char>((seed >> 16) & 0xff);
    }
    Feed(junk);
    MachinePoll();
  }
  SUCCEED();
}

TEST_F(Acurite, LostReplyIsAskedForAgainAfterTheLimit) {
  Select(ACURITE);
  MachinePoll();
  EXPECT_EQ(port.TakeWritten(), "O");
  Feed("X 9.9");  // part of a reply, then nothing
  MachinePoll();
  // 300 is still within the wait; the further 400 brings it to 700, past the limit.
  host.Advance(300);
  MachinePoll();
  EXPECT_TRUE(port.written.empty());
  host.Advance(400);
  MachinePoll();
  EXPECT_EQ(port.TakeWritten(), "O");
  // The broken start is dropped: the next reply stands alone.
  Feed("Y 1\r");
  MachinePoll();
  EXPECT_FLOAT_EQ(Machine().x, 0);
  EXPECT_FLOAT_EQ(Machine().y, 1);
}

TEST_F(Acurite, ConnectingDropsALineBegunBefore) {
  Select(ACURITE);
  Feed("X 5");
  // This poll takes "X 5" into the unfinished line. Without the drop on connecting, the next bytes
  // would continue it and X could become 5.
  MachinePoll();
  MachineConnectAxes();
  Feed("Y 1\r");
  MachinePoll();
  EXPECT_FLOAT_EQ(Machine().x, 0);
  EXPECT_FLOAT_EQ(Machine().y, 1);
}

TEST_F(Acurite, RequestOnlyWithAnAxisPresent) {
  for (bool &a : AxisPresent) a = false;
  AcuriteRequest();
  EXPECT_TRUE(port.written.empty());
  EXPECT_FALSE(RequestSent);
}

}  // namespace
