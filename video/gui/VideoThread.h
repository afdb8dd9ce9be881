// The refresh pacing thread of the live video panel. It only paces: while it
// is neither suspended nor paused it has the main thread run one refresh of
// the driver (a blocking queued call) and waits for it, then waits one frame
// step. Pausing, suspending and ending it never wait for the thread, so a
// call made inside a running refresh never waits for that same refresh, and
// ending it never deadlocks with the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QObject;
class TVideo;

class VideoThread {
public:
  // Created suspended, the thread starts refreshing at Resume.
  explicit VideoThread(bool createSuspended);
  // Ends the thread and waits for it (see WaitFor).
  ~VideoThread();
  VideoThread(const VideoThread &) = delete;
  VideoThread &operator=(const VideoThread &) = delete;

  // The driver refreshed (not owned); set on the main thread.
  void SetVideo(TVideo *video);
  // Pause (true) or go on (false); pauses nest, the count never goes below 0.
  void SetWorking(bool working);
  // True while paused or while a refresh runs.
  bool GetWorking() const;
  // One refresh, on the main thread: nothing while suspended, paused or
  // ending.
  void CheckVideo();

  void Resume();
  void Suspend();
  bool Suspended() const;
  // Asks the thread to end (it does at once, also when suspended).
  void Terminate();
  bool Terminated() const;
  // Terminates and waits until the thread has ended, meanwhile running the
  // refresh call it may be waiting in (main thread only).
  void WaitFor();

  int PauseCount() const { return pause_.load(); }
  // Refresh calls made so far.
  long Rounds() const { return rounds_.load(); }
  // Milliseconds between two refreshes.
  std::atomic<int> FrameStep{8};

private:
  void Execute();

  mutable std::mutex m_;
  std::condition_variable cv_;
  std::atomic<int> pause_{0}, busy_{0};
  std::atomic<bool> suspended_, terminated_{false}, finished_{false};
  std::atomic<long> rounds_{0};
  std::thread::id busyThread_;
  TVideo *video_ = nullptr;
  QObject *receiver_ = nullptr;  // lives on the main thread
  std::thread thread_;
};
