// A host for tests: records every call, answers message boxes from a queue
// (or a default), and runs a fake clock that only moves when Sleep is called
// or when ProcessMessages runs (each pump advances it by PumpStepMs and runs
// the OnPump callback, so a test can feed a device while the engine waits).
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host.h"

class TRecorderHost : public THost {
public:
  struct Box {
    std::string text, caption;
    int buttons = mbOK, icon = miNone;
    int answer = mrNone;
  };

  TRecorderHost();            // installs itself
  ~TRecorderHost() override;  // restores the previous host

  // --- what was called
  std::vector<std::string> messages;  // ShowMessage texts
  std::vector<Box> boxes;             // MessageBox calls with their answers
  std::vector<int> beeps;
  int pumps = 0;
  int busyDepth = 0;
  int busyCalls = 0;
  std::vector<int> sleeps;

  // --- how it answers
  std::deque<int> answers;    // next MessageBox answers; when empty:
  int defaultAnswer = mrNone; // mrNone means the box's first button
  int escapePresses = 0;      // pending Escape presses for TakeEscapePress
  std::uint64_t now = 1000;   // fake clock
  int pumpStepMs = 1;         // clock step of every ProcessMessages
  std::function<void()> onPump;

  void Answer(int a) { answers.push_back(a); }
  void Advance(std::uint64_t ms) { now += ms; }
  // Texts of all boxes and notices, for asserting there were none.
  int Notices() const { return static_cast<int>(messages.size() + boxes.size()); }
  void ClearRecord();

  void ShowMessage(const std::string &text) override;
  int MessageBox(const std::string &text, const std::string &caption, int buttons,
                 int icon) override;
  void Beep(int kind) override;
  void ProcessMessages() override;
  void Sleep(int ms) override;
  std::uint64_t TickMs() override;
  void BusyCursor(bool on) override;
  bool TakeEscapePress() override;
  // Calls handed over from other threads run at the next ProcessMessages (or
  // RunPosted) on the thread that pumps.
  void RunOnMainThread(std::function<void()> fn) override;
  int RunPosted();

private:
  std::mutex postedLock_;
  std::vector<std::function<void()>> posted_;
  THost *previous_ = nullptr;
};
