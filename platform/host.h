// The host interface: everything an engine needs from the desktop (message
// boxes, questions, beeps, pumping pending events, waiting, the clock, the busy
// cursor, the Escape key and the string table) goes through one installed
// THost. The program installs the Qt host at start; tests install a recorder
// (tests/support) that captures the calls, answers questions and runs a fake
// clock. Engines never call Qt.
#pragma once

#include <cstdint>
#include <string>

// Buttons of a message box.
enum tagMsgButtons {
  mbOK,
  mbOKCancel,
  mbYesNo,
  mbYesNoCancel,
  mbAbortRetryIgnore,
  mbRetryCancel,
};

// Icon of a message box.
enum tagMsgIcon {
  miNone,
  miInformation,
  miWarning,      // exclamation
  miStop,         // error / stop sign
  miQuestion,
};

// Answer of a message box.
enum tagMsgResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

class THost {
public:
  virtual ~THost();

  // The class library's simple notice: one text and an OK button.
  virtual void ShowMessage(const std::string &text) = 0;
  // A message box with caption, buttons and icon; returns the answer.
  virtual int MessageBox(const std::string &text, const std::string &caption,
                         int buttons, int icon) = 0;
  // Message beep (0 the default sound, -1 the simple beep).
  virtual void Beep(int kind) = 0;
  // Let the application handle the events waiting (the class library's
  // ProcessMessages).
  virtual void ProcessMessages() = 0;
  // Block the calling thread for ms milliseconds.
  virtual void Sleep(int ms) = 0;
  // Monotonic milliseconds since an arbitrary start.
  virtual std::uint64_t TickMs() = 0;
  // Hourglass cursor on or off (nests: every on needs its off).
  virtual void BusyCursor(bool on) = 0;
  // True once for every real Escape key press since the last call; the press
  // is consumed.
  virtual bool TakeEscapePress() = 0;
  // As TakeEscapePress, but lets the program handle nothing else: no timers
  // run and other input waits for the next pump. The default takes the press
  // as TakeEscapePress does.
  virtual bool PeekEscapePress();
};

// The installed host (a console host that prints to stderr until one is set).
THost &Host();
// Installs a host and returns the previous one; nullptr restores the console
// host. The host is not owned.
THost *SetHost(THost *host);

// Convenience calls on the installed host.
void ShowMessage(const std::string &text);
int MessageBox(const std::string &text, const std::string &caption, int buttons, int icon);
// Yes/No question; true on Yes.
bool AskYesNo(const std::string &text, const std::string &caption, int icon = miQuestion);
// Error box with caption and stop icon.
void ShowErrorBox(const std::string &text, const std::string &caption);
void MessageBeep(int kind);
void ProcessMessages();
void SleepMs(int ms);
std::uint64_t TickMs();
bool TakeEscapePress();
bool PeekEscapePress();

// True while a long operation looks for Escape without letting the program
// handle anything else (PeekEscapePress): work that other threads hand to the
// main thread (the reader's poll, the video refresh) waits for the next round.
bool HandlersHeld();
class THandlersHeld {
public:
  THandlersHeld();
  ~THandlersHeld();
  THandlersHeld(const THandlersHeld &) = delete;
  THandlersHeld &operator=(const THandlersHeld &) = delete;
};

// Hourglass cursor for the life of the object.
class TBusyCursor {
public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor &) = delete;
  TBusyCursor &operator=(const TBusyCursor &) = delete;
};

// Waits ms milliseconds on the host clock while pumping pending events, as the
// waits that keep the user interface alive do. Returns early when stop()
// answers true (checked after every pump).
template <class Stop>
bool WaitPumping(int ms, Stop stop) {
  const std::uint64_t end = TickMs() + static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
  for (;;) {
    ProcessMessages();
    if (stop()) return true;
    if (TickMs() >= end) return false;
    SleepMs(1);
  }
}
