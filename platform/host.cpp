/*
 * Forwards the free functions to one installed host, with a console host standing in while none is
 * set. The host is looked up on every call, so a change made by SetHost applies from the next call
 * on. Two scope guards pair their start and end calls through constructor and destructor.
 */
#include "platform/host.h"

#include <atomic>

#include <chrono>
#include <cstdio>
#include <thread>

THost::~THost() = default;

namespace {

// Until the program installs its host: notices go to stderr, questions get
// the safe answer (No, Cancel, Abort), waits really wait.
class TConsoleHost final : public THost {
public:
  void ShowMessage(const std::string &text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  int MessageBox(const std::string &text, const std::string &caption, int buttons,
                 int) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    switch (buttons) {
      case mbOK: return mrOk;
      case mbOKCancel: return mrCancel;
      case mbYesNo: return mrNo;
      case mbYesNoCancel: return mrCancel;
      case mbAbortRetryIgnore: return mrAbort;
      case mbRetryCancel: return mrCancel;
      default: return mrNone;
    }
  }
  void Beep(int) override {}
  void ProcessMessages() override {}
  void Sleep(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  std::uint64_t TickMs() override {
    using namespace std::chrono;
    // A steady clock keeps deadlines such as WaitPumping's unaffected when the system time is
    // changed.
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void BusyCursor(bool) override {}
  bool TakeEscapePress() override { return false; }
};

TConsoleHost &ConsoleHost() {
  // Built on first use, so a call made during static initialisation still finds a constructed
  // host.
  static TConsoleHost host;
  return host;
}

THost *g_host = nullptr;

}  // namespace

THost &Host() { return g_host ? *g_host : ConsoleHost(); }

THost *SetHost(THost *host) {
  THost *old = g_host;
  g_host = host;
  // Null here means the console host was active, so handing the result back to SetHost restores
  // either case.
  return old;
}

void ShowMessage(const std::string &text) { Host().ShowMessage(text); }
int MessageBox(const std::string &text, const std::string &caption, int buttons, int icon) {
  return Host().MessageBox(text, caption, buttons, icon);
}
bool AskYesNo(const std::string &text, const std::string &caption, int icon) {
  // Any answer other than mrYes counts as no, including the console host's mrNo.
  return Host().MessageBox(text, caption, mbYesNo, icon) == mrYes;
}
void ShowErrorBox(const std::string &text, const std::string &caption) {
  Host().MessageBox(text, caption, mbOK, miStop);
}
void MessageBeep(int kind) { Host().Beep(kind); }
void ProcessMessages() { Host().ProcessMessages(); }
void SleepMs(int ms) { Host().Sleep(ms); }
std::uint64_t TickMs() { return Host().TickMs(); }
bool TakeEscapePress() { return Host().TakeEscapePress(); }
bool PeekEscapePress() { return Host().PeekEscapePress(); }

namespace {
// A count rather than a flag lets guards nest: with two alive it is 2, and ending one leaves 1,
// still held.
std::atomic<int> g_handlersHeld{0};
}  // namespace

bool HandlersHeld() { return g_handlersHeld.load() > 0; }
THandlersHeld::THandlersHeld() { ++g_handlersHeld; }
THandlersHeld::~THandlersHeld() { --g_handlersHeld; }
// The call is virtual, so a host that overrides only TakeEscapePress has its own version used, and
// the press is consumed.
bool THost::PeekEscapePress() { return TakeEscapePress(); }

TBusyCursor::TBusyCursor() { Host().BusyCursor(true); }
TBusyCursor::~TBusyCursor() { Host().BusyCursor(false); }
