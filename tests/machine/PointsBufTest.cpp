/*
 * Checks the queue of measured points and the calls that fill it. Points go in directly through
 * Points3DBuf.Add or from the position buffer, whose current user position is what
 * TakeMachinePoint queues. They come out oldest first, while a cancel removes the newest. Position
 * and queue are global state, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include "foundation/Transform.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"

namespace {

// The hook in the notify test captures nothing, so its counter lives outside the test and SetUp
// sets it back to zero.
int hookCalls = 0;

class PointsBufTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPositionAndQueue();
    hookCalls = 0;
  }
  void TearDown() override { ResetPositionAndQueue(); }
  TRecorderHost host;
};

TEST_F(PointsBufTest, EmptyQueuePopAndCancel) {
  TPoint3D p(7, 8, 9);
  // Points3DBufPop answers 2 for an empty queue and 1 for a point, and on 2 leaves the caller's
  // point alone. The member Pop below answers 0 when empty.
  EXPECT_EQ(Points3DBufPop(&p), 2);
  EXPECT_FLOAT_EQ(p.x, 7);
  CancelLastPoint();
  EXPECT_EQ(Points3DBufCount(), 0);
  TPoint3D q;
  EXPECT_EQ(Points3DBuf.Pop(q), 0);
}

TEST_F(PointsBufTest, PopIntoThreeFloats) {
  // The -1 values show that a pop from the empty queue writes none of the three floats.
  float x = -1, y = -1, z = -1;
  EXPECT_EQ(Points3DBufPop(&x, &y, &z), 2);
  EXPECT_EQ(x, -1);
  Points3DBuf.Add(TPoint3D(1, 2, 3));
  EXPECT_EQ(Points3DBufPop(&x, &y, &z), 1);
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_EQ(Points3DBufCount(), 0);
}

TEST_F(PointsBufTest, FirstInFirstOutAndCancelLast) {
  for (int i = 1; i <= 3; ++i) SetPositionAndTakePoint(i, 10.0f * i, 0);
  // The third point goes, so the pops give x 1 and then y 20 before the queue reports empty.
  CancelLastPoint();
  ASSERT_EQ(Points3DBufCount(), 2);
  TPoint3D p;
  ASSERT_EQ(Points3DBufPop(&p), 1);
  EXPECT_FLOAT_EQ(p.x, 1);
  ASSERT_EQ(Points3DBufPop(&p), 1);
  EXPECT_FLOAT_EQ(p.y, 20);
  EXPECT_EQ(Points3DBufPop(&p), 2);
}

TEST_F(PointsBufTest, DeleteChecksTheIndex) {
  for (int i = 0; i < 3; ++i) Points3DBuf.Add(TPoint3D(i, 0, 0));
  EXPECT_EQ(Points3DBuf.Delete(-1), 0);
  // With three points the valid indexes are 0 to 2, so the count itself is already out of range.
  EXPECT_EQ(Points3DBuf.Delete(3), 0);
  EXPECT_EQ(Points3DBuf.Count(), 3);
  EXPECT_EQ(Points3DBuf.Delete(1), 1);
  TPoint3D p;
  Points3DBuf.Pop(p);
  // Deleting index 1 from 0, 1, 2 closes the gap, so the second pop gives 2.
  Points3DBuf.Pop(p);
  EXPECT_FLOAT_EQ(p.x, 2);
}

TEST_F(PointsBufTest, QueueGrowsByHundred) {
  // The 101st point does not fit into 100 places and takes the capacity to 200. Popping all of
  // them then shows that growth kept values and order.
  for (int i = 0; i < 101; ++i) Points3DBuf.Add(TPoint3D(i, 0, 0));
  EXPECT_EQ(Points3DBufCount(), 101);
  EXPECT_EQ(Points3DBuf.Capacity(), 200);
  TPoint3D p;
  for (int i = 0; i < 101; ++i) {
    ASSERT_EQ(Points3DBufPop(&p), 1);
    EXPECT_FLOAT_EQ(p.x, i);
  }
}

TEST_F(PointsBufTest, TakeMachinePointBeepsQueuesUserValueAndFlags) {
  PosBufStoreAxis(0, 4.0f);
  TakeMachinePoint();
  ASSERT_EQ(host.beeps.size(), 1u);
  EXPECT_EQ(host.beeps[0], 0);
  EXPECT_EQ(GetNewPointFlag(), 1);
  EXPECT_EQ(hookCalls, 0);

  // Both setters return the previous value. With the sound off the beep count stays at 1, but the
  // point is still queued and the flag raised again.
  EXPECT_EQ(SetSoundEcho(0), 1);
  EXPECT_EQ(SetNewPointFlag(0), 1);
  TakeMachinePoint();
  EXPECT_EQ(host.beeps.size(), 1u);
  EXPECT_EQ(GetNewPointFlag(), 1);
  EXPECT_EQ(Points3DBufCount(), 2);
}

// The point queued is the position as the user sees it: signed and carried
// into the part frame, exactly.
TEST_F(PointsBufTest, TakenPointIsTheSignedPositionInThePartFrame) {
  const int signs[3] = {1, -1, 1};
  PosBufSetAxisSign(signs);
  PosBufSetMatrix(TranslateMatrix(-1, -2, -3));
  PosBufStoreAxis(0, 4.0f);
  PosBufStoreAxis(1, 2.0f);
  PosBufStoreAxis(2, 7.5f);
  // The stored 4, 2, 7.5 become 4, -2, 7.5 by the signs and 3, -4, 4.5 by the shift of -1, -2, -3.
  TakeMachinePoint();
  TPoint3D p;
  ASSERT_EQ(Points3DBufPop(&p), 1);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, -4.0f);
  EXPECT_FLOAT_EQ(p.z, 4.5f);
  const TPoint3D u = PosBufGetPosition();
  EXPECT_EQ(p.x, u.x);
  EXPECT_EQ(p.y, u.y);
  EXPECT_EQ(p.z, u.z);
  EXPECT_EQ(Points3DBufCount(), 0);
}

TEST_F(PointsBufTest, NotifyCallsTheHookOnceAfterQueueing) {
  TakeMachinePointAndNotify();  // no hook: queued all the same
  EXPECT_EQ(Points3DBufCount(), 1);
  // Static, so that the hook can write it without a capture. It reads 2 because the point taken
  // before the hook was set is still queued.
  static int countAtHook = -1;
  ForceInputHook = [] {
    ++hookCalls;
    countAtHook = Points3DBufCount();
  };
  TakeMachinePointAndNotify();
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(countAtHook, 2);
  SetPositionAndTakePoint(1, 2, 3);  // the image side does not call it
  EXPECT_EQ(hookCalls, 1);
}

TEST_F(PointsBufTest, SetPositionAndTakePointLeavesUserValues) {
  // One call both moves the position to the given values and queues them as a point.
  SetPositionAndTakePoint(1, 2, 3);
  TPoint3D u = PosBufGetPosition();
  EXPECT_FLOAT_EQ(u.x, 1);
  EXPECT_FLOAT_EQ(u.y, 2);
  EXPECT_FLOAT_EQ(u.z, 3);
  TPoint3D p;
  ASSERT_EQ(Points3DBufPop(&p), 1);
  EXPECT_FLOAT_EQ(p.z, 3);
}

}  // namespace
