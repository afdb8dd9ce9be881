// What the fuzz targets share: a host that shows nothing and runs a clock of
// its own (waits end at once), and a scratch file per process for the
// readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host.h"

class TQuietHost : public THost {
public:
  void ShowMessage(const std::string &) override {}
  int MessageBox(const std::string &, const std::string &, int buttons, int) override {
    return buttons == mbYesNo || buttons == mbYesNoCancel ? mrNo : mrCancel;
  }
  void Beep(int) override {}
  void ProcessMessages() override { now += 1; }
  void Sleep(int ms) override { now += ms > 0 ? static_cast<std::uint64_t>(ms) : 1; }
  std::uint64_t TickMs() override { return now; }
  void BusyCursor(bool) override {}
  bool TakeEscapePress() override { return false; }
  void Advance(std::uint64_t ms) { now += ms; }

  std::uint64_t now = 1000;
};

// The host of the fuzz targets, installed on first use.
TQuietHost &FuzzHost();

// Writes the bytes into this process's scratch file with the extension
// (".mea", ".ini", ...) and returns its path. The folder is
// $ORBISK_FUZZ_TMP, else /dev/shm or /tmp.
std::string FuzzFile(const std::uint8_t *data, std::size_t size, const std::string &ext);
std::string FuzzFile(const std::string &bytes, const std::string &ext);
// The whole file (a fault when it cannot be read).
std::string FuzzReadFile(const std::string &path);

// "n  description" of every element of a group, one a line.
template <class Group>
std::string ItemTexts(const Group &group) {
  std::string all;
  for (int i = 0; i < group.GetCount(); ++i) all += group.GetItemText(i) + "\n";
  return all;
}

// A fault the target found in a property of the reader (not a crash of its
// own): printed, then abort() so libFuzzer keeps the input.
[[noreturn]] void FuzzFault(const std::string &what);
#define FUZZ_CHECK(cond) \
  do { \
    if (!(cond)) FuzzFault(#cond); \
  } while (0)
