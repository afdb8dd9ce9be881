// A counter line on a fake port with the module's state reset, a recorder
// host and a counting ForceInputHook.
#pragma once

#include <gtest/gtest.h>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/machine/FakeSerialPort.h"

// SetUp puts it back to 0, so a test reads the hook calls made since its own start.
inline int g_forceInputCalls = 0;
inline void CountForceInput() { ++g_forceInputCalls; }

class MachineFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPositionAndQueue();
    MachineResetState();
    SetSoundEcho(0);
    g_forceInputCalls = 0;
    // Set after ResetPositionAndQueue, which clears the hook.
    ForceInputHook = CountForceInput;
    MachineCom.SetComPort(&port);
    FootSwitchCom.SetComPort(&footPort);
    ASSERT_TRUE(MachineCom.Open());
    ASSERT_TRUE(FootSwitchCom.Open());
  }
  void TearDown() override {
    // The lines are globals and outlive the fixture, so they let go of its ports before those are
    // destroyed.
    MachineCom.SetComPort(nullptr);
    FootSwitchCom.SetComPort(nullptr);
    MachineResetState();
    ResetPositionAndQueue();
  }
  // With false the row's serial settings are not written to the port.
  void Select(int kind) { MachineSetKind(kind, false); }
  TPoint3D Machine() { return PosBufGetMachinePosition(); }

  TRecorderHost host;
  TFakeSerialPort port;
  TFakeSerialPort footPort;
};
