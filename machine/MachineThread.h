// The polling thread: an alternative to the reader component's timer that
// only paces the polling. It asks the main thread, in turn, to run one poll
// of the counter module and one display step, and waits each time until the
// main thread has done it. It touches no device and no position itself.
// While paused (Working above 0) or suspended it waits on a condition.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TMachineThread {
public:
  // Runs a step on the main thread and returns when it is done.
  using TSynchronize = std::function<void(const std::function<void()> &step)>;
  using TDisplay = std::function<void(TMachineThread *sender)>;

  TMachineThread(bool createSuspended, TSynchronize synchronize);
  // Tells the body to stop and waits for it (see WaitFor).
  ~TMachineThread();
  TMachineThread(const TMachineThread &) = delete;
  TMachineThread &operator=(const TMachineThread &) = delete;

  // Main thread: true raises the pause count, false lowers it (never below
  // 0); called inside a step, waits the busy wait.
  void SetWorking(bool b);
  bool GetWorking() const { return working_.load() != 0; }
  int WorkingCount() const { return working_.load(); }

  // The two steps, run on the main thread.
  void CheckMachine();
  void CheckText();

  void Resume();
  void Suspend();
  bool Suspended() const { return suspended_.load(); }
  void Terminate();
  bool Terminated() const { return terminated_.load(); }
  bool Finished() const { return finished_.load(); }
  // Waits until the body has ended; pump runs between the checks so that a
  // step the body is waiting for can still be served by the main thread.
  void WaitFor(const std::function<void()> &pump);

  TDisplay OnDisplay;
  int BusyWaitMs = 300;
  // Decides the next step: even the poll, odd the display. Shared by all.
  static std::atomic<int> StepCounter;
  // The poll step (MachinePoll unless a test replaces it).
  std::function<void()> PollStep;

private:
  void Execute();
  void Wake();

  TSynchronize synchronize_;
  std::atomic<int> working_{0};
  std::atomic<int> busy_{0};
  std::atomic<bool> suspended_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::mutex lock_;
  std::condition_variable wake_;
  std::thread thread_;
};
