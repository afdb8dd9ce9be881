// End-to-end fixture: the machine module reset around each test, the real
// serial ports over the simulators' pseudo-terminals and the reader component
// wired to them; Qt events pumped in real time.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>

#include "machine/gui/MachineXYZ.h"
#include "platform/qt/SerialPortQt.h"
#include "tests/machine/MachineFixture.h"
#include "tests/machine/QtApp.h"
#include "tests/support/machine/CounterSim.h"

template <class Host, class Base = ::testing::Test>
class TE2EFixture : public Base {
protected:
  void SetUp() override {
    TestApp();
    ResetPositionAndQueue();
    MachineResetState();
    SetSoundEcho(0);
    g_forceInputCalls = 0;
    ForceInputHook = CountForceInput;
  }
  void TearDown() override {
    m.reset();
    com.reset();
    foot.reset();
    SetSerialDevicePaths({});
    MachineResetState();
    ResetPositionAndQueue();
  }
  // Called once a pumping round (a fake host clock can follow here).
  virtual void Step() {}
  // Pumps Qt events in real time until done() or ms (pumpMs when not given).
  bool PumpUntil(const std::function<bool()> &done, int ms = -1) {
    if (ms < 0) ms = pumpMs;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (done()) return true;
      QThread::msleep(2);
      Step();
    }
    return done();
  }
  // The ports over the simulators' terminals (the foot switch on the second)
  // and the component on them, polling every 20 ms; kind not yet selected.
  void Wire(TCounterSim &sim, TFootSwitchSim &fs) {
    SetSerialDevicePaths({sim.SlavePath(), fs.SlavePath()});
    com = std::make_unique<TSerialPortQt>();
    foot = std::make_unique<TSerialPortQt>();
    foot->Settings().Port = 1;
    m = std::make_unique<TMachineXYZ>();
    m->BeginLoad();
    m->SetComm(com.get());
    m->SetFootSwitchComm(foot.get());
    m->SetInterval(20);
    m->Loaded();
  }

  int pumpMs = 1500;
  Host host;
  std::unique_ptr<TSerialPortQt> com, foot;
  std::unique_ptr<TMachineXYZ> m;
};
