/*
 * Paces the polling from a thread of its own. Execute sleeps until it is neither paused, suspended
 * nor inside a step, then hands CheckMachine or CheckText to synchronize_, the parity of
 * StepCounter choosing which. Every flag change is followed by Wake so that the sleeper tests its
 * condition again, and WaitFor joins once finished_ is set.
 */
#include "machine/MachineThread.h"

#include <chrono>

#include "machine/MachineKind.h"
#include "platform/host.h"

std::atomic<int> TMachineThread::StepCounter{0};

TMachineThread::TMachineThread(bool createSuspended, TSynchronize synchronize)
    : PollStep(MachinePoll), synchronize_(std::move(synchronize)), suspended_(createSuspended) {
  // Started in the body, when all members are initialised, because Execute uses them at once.
  thread_ = std::thread([this] { Execute(); });
}

TMachineThread::~TMachineThread() {
  Terminate();
  WaitFor(nullptr);
}

// Passing through the lock after a flag change keeps a waiter from missing the notice between its
// test and its sleep.
void TMachineThread::Wake() {
  { std::lock_guard<std::mutex> g(lock_); }
  wake_.notify_all();
}

void TMachineThread::SetWorking(bool b) {
  if (b) {
    ++working_;
  } else {
    int w = working_.load();
    // A failed exchange reloads w, so two calls lowering a count of 1 still end at 0.
    while (w > 0 && !working_.compare_exchange_weak(w, w - 1)) {
    }
  }
  Wake();
  if (busy_.load()) SleepMs(BusyWaitMs);
}

void TMachineThread::CheckMachine() {
  // Tested again because a pause may arrive after Execute has passed its wait.
  if (working_.load()) return;
  busy_ = 1;
  if (PollStep) PollStep();
  busy_ = 0;
}

void TMachineThread::CheckText() {
  if (working_.load()) return;
  busy_ = 1;
  if (OnDisplay) OnDisplay(this);
  busy_ = 0;
}

void TMachineThread::Resume() {
  suspended_ = false;
  Wake();
}

void TMachineThread::Suspend() {
  suspended_ = true;
  Wake();
}

void TMachineThread::Terminate() {
  terminated_ = true;
  Wake();
}

void TMachineThread::WaitFor(const std::function<void()> &pump) {
  if (!thread_.joinable()) return;
  while (!finished_.load()) {
    if (pump) pump();
    std::unique_lock<std::mutex> lk(lock_);
    wake_.wait_for(lk, std::chrono::milliseconds(2), [this] { return finished_.load(); });
  }
  thread_.join();
}

void TMachineThread::Execute() {
  while (!terminated_.load()) {
    {
      std::unique_lock<std::mutex> lk(lock_);
      wake_.wait(lk, [this] {
        return terminated_.load() ||
               (!suspended_.load() && working_.load() == 0 && busy_.load() == 0);
      });
    }
    if (terminated_.load()) break;
    const int step = StepCounter.load();
    if (step % 2 == 0)
      synchronize_([this] { CheckMachine(); });
    else
      synchronize_([this] { CheckText(); });
    int next = step + 1;
    if (next < 0) next = 0;
    StepCounter = next;
  }
  finished_ = true;
  Wake();
}
