/*
 * Checks that the polling thread hands its work to the main thread as alternating poll and display
 * steps, and that it can be suspended, paused and ended. The test body plays the main thread: the
 * polling thread blocks in Synchronize until Run has executed its step. A test ends its thread
 * through Stop, because the callbacks use members of the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "machine/MachineThread.h"
#include "tests/support/RecorderHost.h"

namespace {

// The "main thread": steps handed over by the polling thread wait here until
// the test runs them.
class TMainQueue {
public:
  void Synchronize(const std::function<void()> &step) {
    std::unique_lock<std::mutex> lk(m_);
    bool done = false;
    // The step and the flag are captured by reference, which holds because this call does not
    // return before the step has run.
    q_.push_back([&] {
      step();
      done = true;
    });
    cv_.notify_all();
    cv_.wait(lk, [&] { return done; });
  }
  // Runs queued steps until n have run or about a second has passed.
  int Run(int n) {
    int ran = 0;
    // The limit lets Run return a smaller count instead of hanging when too few steps arrive.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::unique_lock<std::mutex> lk(m_);
    while (ran < n && std::chrono::steady_clock::now() < end) {
      if (q_.empty()) {
        cv_.wait_for(lk, std::chrono::milliseconds(5));
        continue;
      }
      auto f = std::move(q_.front());
      q_.pop_front();
      // Runs with the mutex held, so a step must not call back into this queue.
      f();
      ++ran;
      cv_.notify_all();
    }
    return ran;
  }
  bool Idle(int ms) {
    std::unique_lock<std::mutex> lk(m_);
    return !cv_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return !q_.empty(); });
  }

private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> q_;
};

class MachineThreadTest : public ::testing::Test {
protected:
  // The counter is static and picks the next step, so it restarts at 0 to make the poll come
  // first.
  void SetUp() override { TMachineThread::StepCounter = 0; }
  TRecorderHost host;
  TMainQueue main;
  std::string steps;
  std::unique_ptr<TMachineThread> Make(bool suspended) {
    auto t = std::make_unique<TMachineThread>(
        suspended, [this](const std::function<void()> &s) { main.Synchronize(s); });
    t->PollStep = [this] { steps += 'p'; };
    t->OnDisplay = [this](TMachineThread *) { steps += 'd'; };
    return t;
  }
  void Stop(std::unique_ptr<TMachineThread> &t) {
    t->Terminate();
    // Pending steps are run while waiting; otherwise the thread would stay blocked in Synchronize
    // and never end.
    t->WaitFor([this] { main.Run(1); });
    t.reset();
  }
};

TEST_F(MachineThreadTest, StepsAlternateStartingWithThePoll) {
  auto t = Make(false);
  EXPECT_EQ(main.Run(5), 5);
  EXPECT_EQ(steps, "pdpdp");
  Stop(t);
}

TEST_F(MachineThreadTest, SuspendedThreadRunsNoStepUntilResumed) {
  auto t = Make(true);
  EXPECT_TRUE(main.Idle(50));
  EXPECT_TRUE(steps.empty());
  t->Resume();
  EXPECT_EQ(main.Run(2), 2);
  EXPECT_EQ(steps, "pd");
  Stop(t);
}

TEST_F(MachineThreadTest, PausedThreadWaitsAndKeepsItsPlace) {
  auto t = Make(true);
  // Paused before it is resumed, so no step can slip through in between.
  t->SetWorking(true);
  t->Resume();
  EXPECT_TRUE(main.Idle(50));
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(t->GetWorking());
  t->SetWorking(false);
  t->SetWorking(false);  // at 0 it stays 0
  EXPECT_EQ(t->WorkingCount(), 0);
  EXPECT_EQ(main.Run(1), 1);
  EXPECT_EQ(steps, "p");
  Stop(t);
}

TEST_F(MachineThreadTest, EndsWhileAStepIsPending) {
  auto t = Make(false);
  // The body is now waiting for the main thread; ending must not deadlock.
  Stop(t);
  SUCCEED();
}

}  // namespace
