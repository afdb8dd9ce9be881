// A recording host whose pumping and Escape presses are the real Qt host's:
// boxes are recorded and answered from the queue, the clock is the fake one,
// but events, timers and key presses go through Qt.
#pragma once

#include "platform/qt/QtHost.h"
#include "tests/support/RecorderHost.h"

class TQtPumpHost : public TRecorderHost {
public:
  void ProcessMessages() override {
    qt.ProcessMessages();
    TRecorderHost::ProcessMessages();
  }
  bool TakeEscapePress() override { return qt.TakeEscapePress(); }
  bool PeekEscapePress() override { return qt.PeekEscapePress(); }

  TQtHost qt;
};
