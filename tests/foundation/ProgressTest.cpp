/*
 * Drives a progress report through begin, step and end, with a recording host standing in for the
 * keyboard, message boxes and message pump. A step returns false when the work should stop, either
 * because the user confirmed a cancel or because the step callback said so. The settings live in
 * one global hook, which the fixture rewrites around each test.
 */
#include <gtest/gtest.h>

#include "foundation/Progress.h"
#include "tests/support/RecorderHost.h"

namespace {
struct ProgressFixture : ::testing::Test {
  TRecorderHost host;
  void SetUp() override {
    ProgressHook = TProgressHook{1, 0, 1, 0, nullptr, ProgressBeginDefault, ProgressStepDefault,
                                 ProgressEndDefault};
  }
  // Restoring the defaults here too keeps a replaced callback or flag from leaking into later
  // tests.
  void TearDown() override { SetUp(); }
};
}  // namespace

TEST_F(ProgressFixture, DisabledHookDoesNothing) {
  // The return value is the previous setting: true here, false when it is switched back on below.
  EXPECT_TRUE(ProgressEnable(false));
  host.escapePresses = 1;
  EXPECT_EQ(ProgressBegin("CountTab", 10, 0), 0);
  EXPECT_TRUE(ProgressStep(0, 10));
  EXPECT_EQ(ProgressEnd(), 0);
  EXPECT_EQ(host.escapePresses, 1);  // not looked at
  EXPECT_FALSE(ProgressEnable(true));
  EXPECT_EQ(ProgressBegin("CountTab", 10, 0), 1);
}

TEST_F(ProgressFixture, EscapeAnsweredYesCancelsThatOperationOnly) {
  ProgressBegin("CountTab", 10, 0);
  EXPECT_TRUE(ProgressStep(0, 10));
  host.escapePresses = 1;
  host.Answer(mrYes);
  EXPECT_FALSE(ProgressStep(1, 10));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "ESC press ! Cancel ??");
  EXPECT_EQ(host.boxes[0].caption, "Cancel");
  EXPECT_EQ(host.boxes[0].buttons, mbYesNo);
  // The cancel is remembered: no new key press or question is needed to refuse this step.
  EXPECT_FALSE(ProgressStep(2, 10));  // the rest of this operation
  // Steps run with the reports off are not stopped by it.
  ProgressEnable(false);
  EXPECT_TRUE(ProgressStep(3, 10));
  ProgressEnable(true);
  ProgressEnd();
  ProgressBegin("Save ImgTab", 3, 0);
  EXPECT_TRUE(ProgressStep(0, 3));  // the next operation runs
  EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(ProgressFixture, EscapeAnsweredNoGoesOn) {
  // Static because a lambda without captures is needed for the callback, and reset because the
  // value outlives a repeated run.
  static int calls;
  calls = 0;
  ProgressHook.step = [](int, int) { return ++calls != 2; };
  ProgressBegin("CountTab", 3, 0);
  host.escapePresses = 1;
  host.Answer(mrNo);
  EXPECT_TRUE(ProgressStep(0, 3));
  EXPECT_EQ(host.escapePresses, 0);  // consumed
  EXPECT_FALSE(ProgressStep(1, 3));  // the callback's own answer
  // The third call returns true again, so a callback's refusal, unlike a confirmed cancel, does
  // not stick.
  EXPECT_TRUE(ProgressStep(2, 3));
}

TEST_F(ProgressFixture, OnlyEscapeAsksAndMessagesArePumpedOnRequest) {
  ProgressBegin("CountTab", 3, 0);
  EXPECT_TRUE(ProgressStep(0, 3));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(host.pumps, 0);
  ProgressHook.processMessages = 1;
  EXPECT_TRUE(ProgressStep(1, 3));
  EXPECT_EQ(host.pumps, 1);
  ProgressHook.checkEsc = 0;
  host.escapePresses = 1;
  EXPECT_TRUE(ProgressStep(2, 3));
  EXPECT_TRUE(host.boxes.empty());
}
