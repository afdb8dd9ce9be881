/*
 * Stands in for the program's host during a test: calls are recorded, boxes answered by script,
 * and time moves only on request. Construction installs the object and keeps the previous host, so
 * nested hosts must be destroyed in reverse order. Work posted from other threads waits under a
 * lock until the pumping thread runs it.
 */
#include "tests/support/RecorderHost.h"

TRecorderHost::TRecorderHost() { previous_ = SetHost(this); }

TRecorderHost::~TRecorderHost() { SetHost(previous_); }

void TRecorderHost::ClearRecord() {
  messages.clear();
  boxes.clear();
  beeps.clear();
  sleeps.clear();
  pumps = 0;
  busyCalls = 0;
}

void TRecorderHost::ShowMessage(const std::string &text) { messages.push_back(text); }

static int FirstButton(int buttons) {
  switch (buttons) {
    case mbOK:
    case mbOKCancel: return mrOk;
    case mbYesNo:
    case mbYesNoCancel: return mrYes;
    case mbAbortRetryIgnore: return mrAbort;
    case mbRetryCancel: return mrRetry;
    default: return mrOk;
  }
}

int TRecorderHost::MessageBox(const std::string &text, const std::string &caption,
                              int buttons, int icon) {
  int a;
  if (!answers.empty()) {
    a = answers.front();
    answers.pop_front();
  } else {
    // With defaultAnswer at mrNone, an mbYesNo box gets mrYes.
    a = defaultAnswer != mrNone ? defaultAnswer : FirstButton(buttons);
  }
  boxes.push_back(Box{text, caption, buttons, icon, a});
  return a;
}

void TRecorderHost::Beep(int kind) { beeps.push_back(kind); }

void TRecorderHost::RunOnMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lk(postedLock_);
  posted_.push_back(std::move(fn));
}

int TRecorderHost::RunPosted() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard<std::mutex> lk(postedLock_);
    // Swapping the list out lets the calls run unlocked, so one may post again; that new call
    // waits for the next run.
    now.swap(posted_);
  }
  for (auto &fn : now)
    if (fn) fn();
  return static_cast<int>(now.size());
}

void TRecorderHost::ProcessMessages() {
  RunPosted();
  ++pumps;
  // Posted calls see the clock before this step, onPump after it.
  now += static_cast<std::uint64_t>(pumpStepMs);
  if (onPump) onPump();
}

void TRecorderHost::Sleep(int ms) {
  sleeps.push_back(ms);
  if (ms > 0) now += static_cast<std::uint64_t>(ms);
}

std::uint64_t TRecorderHost::TickMs() { return now; }

void TRecorderHost::BusyCursor(bool on) {
  busyDepth += on ? 1 : -1;
  ++busyCalls;
}

bool TRecorderHost::TakeEscapePress() {
  if (escapePresses <= 0) return false;
  --escapePresses;
  return true;
}
