// The idle scheduler: turns by priority, the switches, and idle passes in a
// running application that stop when every handler is done.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "tests/support/RecorderHost.h"
#include "tests/support/QtApp.h"
#include "workspace/gui/TedIdleControl.h"

namespace {
class IdleControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    TEntertainer::SetInstall(false);  // passes only where the test runs them
    TTedIdleControl::SetSlowMotion(0);
  }
  void TearDown() override {
    controls.clear();
    TEntertainer::SetInstall(true);
    TTedIdleControl::SetSlowMotion(0);
  }
  TTedIdleControl *Make(const std::string &name, int priority) {
    controls.push_back(std::make_unique<TTedIdleControl>());
    TTedIdleControl *c = controls.back().get();
    c->SetPriority(priority);
    c->SetOnIdle([this, name](QObject *, bool &) { calls += name; });
    return c;
  }
  std::string Passes(int n) {
    calls.clear();
    for (int i = 0; i < n; ++i) {
      TEntertainer::Instance()->IdlePass();
      calls += '|';
    }
    return calls;
  }

  TRecorderHost host;
  std::vector<std::unique_ptr<TTedIdleControl>> controls;
  std::string calls;
};
}  // namespace

TEST_F(IdleControlTest, PriorityZeroEveryPassOthersInTurnByPriority) {
  Make("A", 0);
  Make("B", 1);
  Make("C", 2);
  // A on every pass; one of B and C per pass, C on every second turn it gets.
  EXPECT_EQ(Passes(6), "AB|AB|AC|AB|AB|AC|");
}

TEST_F(IdleControlTest, SwitchesAndIgnoredValues) {
  TTedIdleControl *a = Make("A", 0);
  TTedIdleControl *b = Make("B", 0);
  b->SetEnabled(false);
  a->SetPriority(10000);
  a->SetPriority(-1);
  EXPECT_EQ(a->GetPriority(), 0);
  a->SetDelay(7);
  a->SetDelay(-5);
  EXPECT_EQ(a->GetDelay(), 7);
  TTedIdleControl::SetSlowMotion(3);
  TTedIdleControl::SetSlowMotion(-1);
  EXPECT_EQ(Passes(1), "A|");
  EXPECT_EQ(host.sleeps, (std::vector<int>{7, 3}));

  b->SetEnabled(true);
  a->SetOnIdle(nullptr);  // taken out
  EXPECT_EQ(Passes(1), "B|");
}

TEST_F(IdleControlTest, RunsAfterEventsUntilDoneAndUninstallsWithTheLastHandler) {
  TEntertainer::SetInstall(true);
  auto c = std::make_unique<TTedIdleControl>();
  c->SetPriority(0);
  int n = 0;
  c->SetOnIdle([&](QObject *sender, bool &done) {
    EXPECT_EQ(sender, c.get());
    done = ++n >= 5;  // asks for more idle time four times
  });
  EXPECT_TRUE(TEntertainer::Instance()->Installed());
  EXPECT_TRUE(RunUntil([&] { return n >= 5; }));
  RunFor(50);
  EXPECT_LE(n, 6);  // done: no idle passes without events
  c->SetOnIdle(nullptr);
  EXPECT_FALSE(TEntertainer::Instance()->Installed());
}

TEST_F(IdleControlTest, AHandlerThatPumpsEventsIsNotEnteredAgain) {
  TEntertainer::SetInstall(true);
  auto c = std::make_unique<TTedIdleControl>();
  c->SetPriority(0);
  int depth = 0, deepest = 0, n = 0;
  c->SetOnIdle([&](QObject *, bool &done) {
    ++depth;
    deepest = std::max(deepest, depth);
    QTimer::singleShot(0, [] {});  // an event while the handler pumps
    RunFor(10);
    --depth;
    done = ++n >= 3;
  });
  EXPECT_TRUE(RunUntil([&] { return n >= 3; }));
  EXPECT_EQ(deepest, 1);
  c->SetOnIdle(nullptr);
}
