// The recorder host on the real clock: pumps run the Qt events and the clock
// is the real one, as the program's own host has them. Waits really wait
// unless told to only note them (a component's shut-down pause).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdint>

#include "tests/support/RecorderHost.h"

class TLiveHost : public TRecorderHost {
public:
  explicit TLiveHost(bool realSleep = true) : realSleep_(realSleep) { clock_.start(); }
  void ProcessMessages() override {
    ++pumps;
    QCoreApplication::processEvents();
  }
  void Sleep(int ms) override {
    sleeps.push_back(ms);
    if (realSleep_ && ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
  }
  std::uint64_t TickMs() override { return 1000 + static_cast<std::uint64_t>(clock_.elapsed()); }

private:
  QElapsedTimer clock_;
  bool realSleep_;
};
