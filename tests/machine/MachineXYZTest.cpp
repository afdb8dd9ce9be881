/*
 * Checks the reader component above the machine module: loading, position values, switching on and
 * off, pausing, dialogs, settings files and thread mode. The component is built as a form would
 * build it, with its properties set between BeginLoad and Loaded, and Loaded then binds the global
 * lines to the fake ports. Tests call its setters or its timer handler directly and compare the
 * recorded events with the bytes written and the shared position buffer. That buffer, the kind and
 * the lookup table are globals shared by all components, so the round-trip tests reset them
 * between saving and loading.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <cmath>
#include <vector>

#include "foundation/Transform.h"
#include "machine/MachineThread.h"
#include "machine/gui/MachineXYZ.h"
#include "platform/inifile.h"
#include "tests/machine/MachineFixture.h"
#include "tests/machine/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

class MachineXYZTest : public MachineFixture {
protected:
  void SetUp() override {
    TestApp();
    MachineFixture::SetUp();
    // Undoes the binding and opening done by the base class, so that Loaded has to bind the lines
    // itself and tests begin with closed ports.
    MachineCom.SetComPort(nullptr);
    FootSwitchCom.SetComPort(nullptr);
    port.Close();
    footPort.Close();
    footPort.Settings().Port = 1;
    m = std::make_unique<TMachineXYZ>();
    m->BeginLoad();
    m->SetComm(&port);
    m->SetFootSwitchComm(&footPort);
    m->SetInterval(200);
    QObject::connect(m.get(), &TMachineXYZ::OnConnected,
                     [this](QObject *, bool c) { connected.push_back(c); });
    QObject::connect(m.get(), &TMachineXYZ::OnPositionSet,
                     [this](QObject *, float, float, float, float, float, const std::string &f) {
                       ++positionEvents;
                       lastFormat = f;
                     });
    m->Loaded();
    // Drops events raised while loading, so a test sees only those it causes.
    connected.clear();
  }
  void TearDown() override {
    // The component goes first, while the lines and ports it refers to still exist.
    m.reset();
    MachineFixture::TearDown();
  }
  std::unique_ptr<TMachineXYZ> m;
  std::vector<bool> connected;
  int positionEvents = 0;
  std::string lastFormat;
};

TEST_F(MachineXYZTest, LoadedBindsTheLinesAndStartsDisconnected) {
  EXPECT_EQ(MachineCom.GetComPort(), &port);
  EXPECT_EQ(FootSwitchCom.GetComPort(), &footPort);
  ASSERT_NE(m->PollTimer(), nullptr);
  EXPECT_FALSE(m->PollTimer()->isActive());
  EXPECT_EQ(m->PollTimer()->interval(), 200);
  // Received bytes reach the ring and then the component's event.
  int rx = 0;
  QObject::connect(m.get(), &TMachineXYZ::OnMachineXYZRx, [&](TSerialPort *s, int n) {
    EXPECT_EQ(s, &port);
    rx += n;
  });
  ASSERT_TRUE(MachineCom.Open());
  port.Receive("abc");
  EXPECT_EQ(rx, 3);
  // The event only reports the count; the same three bytes remain in the ring for the reader.
  EXPECT_EQ(MachineCom.Unread(), 3);
}

TEST_F(MachineXYZTest, DisplayFormatFollowsDigNo) {
  m->SetDigNo(3);
  EXPECT_EQ(m->DisplayFormat(), "##0.000");
  m->SetDigNo(0);
  EXPECT_EQ(m->DisplayFormat(), "##0.");
  // A negative number of digits counts as 0, and the decimal point stays in the format.
  m->SetDigNo(-2);
  EXPECT_EQ(m->DisplayFormat(), "##0.");
}

TEST_F(MachineXYZTest, SphericalValuesOfThePosition) {
  PosBufSetUserAxis(0, 3);
  PosBufSetUserAxis(1, 4);
  m->UpdateCounter(nullptr);
  // The position (3, 4, 0) gives R = sqrt(9 + 16) = 5 and A = atan2(4, 3) = 53.13 degrees. AZ is
  // measured from the Z axis, so a point with z = 0 has 90 and not 0.
  EXPECT_FLOAT_EQ(m->GetR(), 5);
  EXPECT_FLOAT_EQ(m->GetA(), 53.130104f);
  EXPECT_FLOAT_EQ(m->GetAZ(), 90);
  EXPECT_EQ(positionEvents, 1);
  EXPECT_EQ(lastFormat, "##0.0000");
}

TEST_F(MachineXYZTest, SettersWriteThePositionBuffer) {
  m->SetX(0.000001f);
  EXPECT_EQ(PosBufGetPosition().x, 0.0f);  // within 0.00001: nothing
  m->SetX(2);
  EXPECT_FLOAT_EQ(PosBufGetPosition().x, 2);
  // Writing a single axis raises no event; SetPosition below raises one for all three.
  EXPECT_EQ(positionEvents, 0);
  m->SetPosition(1, 2, 3);
  EXPECT_FLOAT_EQ(PosBufGetPosition().z, 3);
  EXPECT_EQ(positionEvents, 1);
  // The stored form values: R and A place the point, AZ = 90 stores it.
  TMachineXYZ form;
  form.BeginLoad();
  form.SetX(11.72f);
  form.SetY(3.02f);
  // R and A describe the same point as X and Y: 12.102843 * cos(14.449592) = 11.72 and 12.102843 *
  // sin(14.449592) = 3.02. With AZ = 90 the height is 0, so storing the angles must not move the
  // point.
  form.SetR(12.102843f);
  form.SetA(14.449592f);
  form.SetAZ(90);
  form.Loaded();
  EXPECT_NEAR(PosBufGetMachinePosition().x, 11.72, 1e-4);
  EXPECT_NEAR(PosBufGetMachinePosition().y, 3.02, 1e-4);
  EXPECT_NEAR(PosBufGetMachinePosition().z, 0, 1e-4);
}

TEST_F(MachineXYZTest, KindChangeWhileEnabledReconnects) {
  m->SetKind(ACURITE);
  // While the input is off a new kind is only remembered, so there is no connection event.
  EXPECT_TRUE(connected.empty());
  m->SetEnabled(true);
  EXPECT_TRUE(port.Connected());
  EXPECT_TRUE(m->PollTimer()->isActive());
  connected.clear();
  m->SetKind(PLOVEN);
  // One disconnect followed by one connect: the change closes the input before opening it for the
  // new kind.
  EXPECT_EQ(connected, (std::vector<bool>{false, true}));
  EXPECT_EQ(m->GetName(), "Korvel");
  connected.clear();
  m->SetFSKind(fsNone);  // the kind already set
  EXPECT_TRUE(connected.empty());
}

TEST_F(MachineXYZTest, NoMachineStillOpensTheSerialFootSwitch) {
  m->SetFSKind(fsRS232);
  // Serves as a marker: connecting a counter would set this flag to true again, so finding it
  // still false shows that the step was left out.
  AxisPresent[0] = false;
  m->SetEnabled(true);
  EXPECT_FALSE(port.Connected());
  EXPECT_TRUE(footPort.Connected());
  EXPECT_FALSE(AxisPresent[0]);  // no probe
  EXPECT_TRUE(m->PollTimer()->isActive());
  EXPECT_EQ(connected, (std::vector<bool>{true}));
}

TEST_F(MachineXYZTest, PortThatCannotBeOpenedGivesOneMessageAndStaysOff) {
  m->SetKind(ACURITE);
  port.openFails = true;
  m->SetEnabled(true);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("COM1"), std::string::npos);
  EXPECT_EQ(host.boxes[0].icon, miStop);
  EXPECT_FALSE(m->Enabled());
  EXPECT_FALSE(m->PollTimer()->isActive());
  // The failed attempt reports false once and never true, so a listener is not told of a
  // connection that did not come about.
  EXPECT_EQ(connected, (std::vector<bool>{false}));
}

TEST_F(MachineXYZTest, TickDoesNothingWhilePaused) {
  m->SetKind(ACURITE);
  m->SetEnabled(true);
  // Discards what switching on may have sent, so the later "O" belongs to the tick.
  port.TakeWritten();
  m->SetWorking(true);
  m->Timer(nullptr);
  EXPECT_EQ(positionEvents, 0);
  EXPECT_TRUE(port.written.empty());
  m->SetWorking(false);
  m->SetWorking(false);  // one release too many
  // The count stops at 0. If it went to -1, the next pause would only bring it back to 0 and would
  // not hold the timer.
  EXPECT_EQ(m->WorkingCount(), 0);
  m->Timer(nullptr);
  // The event comes with the tick itself; no reply has arrived at this point.
  EXPECT_EQ(positionEvents, 1);
  EXPECT_EQ(port.TakeWritten(), "O");
}

TEST_F(MachineXYZTest, ForceReadWhileDisabledTakesThePosition) {
  m->ForceRead();
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(g_forceInputCalls, 1);
}

TEST_F(MachineXYZTest, DialogsGoThroughTheirHooks) {
  m->SetKind(ACURITE);
  m->SetEnabled(true);
  // Starts as true, so the false checked below can only have been set inside the hook, with the
  // input switched off for the dialog.
  bool enabledInside = true;
  TMachineXYZ::ShowPosSetupDlg = [&](TMachineXYZ *c) {
    enabledInside = c->Enabled();
    return 1;
  };
  EXPECT_EQ(m->Setup(), 1);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(m->Enabled());
  // The hook is static and captures locals of this test, so it must not stay set. Without a hook
  // the dialog calls return 0.
  TMachineXYZ::ShowPosSetupDlg = nullptr;
  EXPECT_EQ(m->Setup(), 0);
  EXPECT_EQ(m->KeyInShow(), 0);
  EXPECT_EQ(m->SetLookupTableDlg(), 0);
}

TEST_F(MachineXYZTest, SettingsRoundTrip) {
  TTempDir dir;
  const std::string file = dir.file("ORBISK.INI");
  m->SetDigNo(3);
  m->SetKind(PLOVEN2);
  m->SetFSKind(fsRS232);
  const int signs[3] = {-1, 1, 2};
  PosBufSetAxisSign(signs);
  TMatrix o(1, 3), n(1, 3);
  for (int c = 0; c < 3; ++c) {
    o(0, c) = 10.0 * c;
    n(0, c) = 10.0 * c + 0.01 * c;
  }
  PosBufSetLookupTable(o, n);
  port.Settings().BaudRate = 4;
  ASSERT_TRUE(m->SaveIniFile(file, "MachineXYZ"));
  const std::string text = dir.read("ORBISK.INI");
  EXPECT_NE(text.find("NewM(0,2)"), std::string::npos);

  // Clears the globals, so that what is found after loading must have come from the file.
  ResetPositionAndQueue();
  MachineResetState();
  // Differs from the saved 4, so an unchanged setting cannot pass for a loaded one.
  port.Settings().BaudRate = 6;
  TMachineXYZ other;
  other.BeginLoad();
  other.SetComm(&port);
  other.Loaded();
  ASSERT_TRUE(other.LoadIniFile(file, "MachineXYZ"));
  EXPECT_EQ(other.DigNo(), 3);
  EXPECT_EQ(GetMachineKind(), PLOVEN2);
  EXPECT_EQ(GetFootSwitchKind(), fsRS232);
  EXPECT_EQ(port.Settings().BaudRate, 4);  // the file's, not the row's
  int back[3];
  PosBufGetAxisSign(back);
  EXPECT_EQ(back[2], 2);
  ASSERT_TRUE(PosBufHasLookupTable());
  // Interpolated between the entries 10 -> 10.01 and 20 -> 20.02: 15 lies halfway, giving 10.01 +
  // 0.5 * 10.01 = 15.015.
  EXPECT_NEAR(LookupCompensateAxis(0, 15), 15.015, 1e-9);
  EXPECT_FALSE(other.Enabled());
}

// Every key written is read back by a component that is given the file, and
// loading it raises the connection event once.
TEST_F(MachineXYZTest, EveryKeyRoundTripsThroughSetIniFile) {
  TTempDir dir;
  const std::string file = dir.file("ORBISK.INI");
  m->SetDigNo(2);
  m->SetKind(ACURITE);
  m->SetFSKind(fsRS232);
  const int signs[3] = {-1, -1, 2};
  PosBufSetAxisSign(signs);
  TMatrix o(2, 3), n(2, 3);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      // Each cell gets its own value, for example o(1, 2) = 21 and n(1, 2) = 21.003, so swapped
      // rows, columns or tables would show up.
      o(r, c) = 10.0 * c + r;
      n(r, c) = 10.0 * c + r + 0.001 * (c + 1);
    }
  PosBufSetLookupTable(o, n);
  port.Settings().BaudRate = 4;
  port.Settings().StopBits = 2;
  footPort.Settings().BaudRate = 2;
  m->SetEnabled(true);
  ASSERT_TRUE(m->SaveIniFile(file, "MachineXYZ"));
  TIniFile written(file);
  for (const char *key : {"FloatDigNo", "Enabled", "MachineKind", "IOXSign", "IOYSign", "IOZSign", "FootSwitchKind"})
    EXPECT_TRUE(written.ValueExists("MachineXYZ", key)) << key;
  for (const char *key : {"Enabled", "OldM Row", "OldM Col", "NewM Row", "NewM Col", "OldM(1,2)", "NewM(1,2)"})
    EXPECT_TRUE(written.ValueExists("LookupTable", key)) << key;
  EXPECT_TRUE(written.ValueExists("RS232", "Speed"));
  EXPECT_TRUE(written.ValueExists("FootSwitchRS232", "Speed"));
  // The first component is removed, leaving the second one alone with the ports and the global
  // lines.
  m.reset();

  ResetPositionAndQueue();
  MachineResetState();
  port.Settings().BaudRate = 6;
  port.Settings().StopBits = 0;
  footPort.Settings().BaudRate = 6;
  TMachineXYZ other;
  other.BeginLoad();
  other.SetComm(&port);
  other.SetFootSwitchComm(&footPort);
  other.SetIniFile(file);  // while loading: the name only
  EXPECT_EQ(other.DigNo(), 4);
  other.Loaded();
  std::vector<bool> events;
  QObject::connect(&other, &TMachineXYZ::OnConnected, [&](QObject *, bool c) { events.push_back(c); });
  // The name is the same as before, yet this call loads the file, because loading of the component
  // has ended.
  other.SetIniFile(file);
  EXPECT_EQ(other.GetIniFile(), file);
  EXPECT_EQ(other.DigNo(), 2);
  EXPECT_TRUE(other.Enabled());
  // Kind, foot switch and port settings all change, but the input is connected once and not again
  // for each of them.
  EXPECT_EQ(events, std::vector<bool>{true});
  EXPECT_EQ(GetMachineKind(), ACURITE);
  EXPECT_EQ(GetFootSwitchKind(), fsRS232);
  int back[3];
  PosBufGetAxisSign(back);
  EXPECT_EQ(std::vector<int>(back, back + 3), (std::vector<int>{-1, -1, 2}));
  EXPECT_EQ(port.Settings().BaudRate, 4);
  EXPECT_EQ(port.Settings().StopBits, 2);
  EXPECT_EQ(footPort.Settings().BaudRate, 2);
  TMatrix bo, bn;
  PosBufGetLookupTable(bo, bn);
  ASSERT_EQ(bo.GetRows(), 2);
  ASSERT_EQ(bn.GetCols(), 3);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      // Compared exactly, so the file must hold enough digits to give back the same double.
      EXPECT_EQ(bo(r, c), o(r, c)) << r << "," << c;
      EXPECT_EQ(bn(r, c), n(r, c)) << r << "," << c;
    }
  other.SetEnabled(false);
}

TEST_F(MachineXYZTest, BadSettingsFallBackToDefaults) {
  TTempDir dir;
  dir.write("bad.ini",
            "[MachineXYZ]\nFloatDigNo=100000000\nMachineKind=72\nFootSwitchKind=9\n"
            "[RS232]\nPort=12\n"
            "[LookupTable]\nEnabled=1\nOldM Row=-4\nOldM Col=100000000\nNewM Row=2\nNewM Col=3\n");
  MachineSetKind(ACURITE, false);
  TMatrix o(1, 2), n(1, 2);
  o(0, 0) = n(0, 0) = 0;
  o(0, 1) = n(0, 1) = 1;
  // A valid table is in force beforehand, so its absence after loading shows that bad sizes remove
  // it and do not merely fail to add one.
  PosBufSetLookupTable(o, n);
  port.Settings().Port = 2;
  ASSERT_TRUE(m->LoadIniFile(dir.file("bad.ini"), "MachineXYZ"));
  // The bad digit count ends at the default 4, whereas the bad kind and port number leave the
  // values set before loading.
  EXPECT_EQ(m->DigNo(), 4);
  EXPECT_EQ(GetMachineKind(), ACURITE);
  EXPECT_EQ(GetFootSwitchKind(), fsNone);
  EXPECT_EQ(port.Settings().Port, 2);
  EXPECT_FALSE(PosBufHasLookupTable());  // bad sizes: no table
  EXPECT_EQ(host.Notices(), 0);
}

TEST_F(MachineXYZTest, DisabledTableKeyLeavesTheTableInForce) {
  TTempDir dir;
  dir.write("o.ini", "[LookupTable]\nEnabled=0\nOldM Row=1\nOldM Col=2\n");
  TMatrix o(1, 2), n(1, 2);
  o(0, 0) = n(0, 0) = 0;
  o(0, 1) = n(0, 1) = 1;
  PosBufSetLookupTable(o, n);
  m->LoadIniFile(dir.file("o.ini"), "MachineXYZ");
  EXPECT_TRUE(PosBufHasLookupTable());
  PosBufSetLookupTable(TMatrix(), TMatrix());
  m->SaveIniFile(dir.file("o.ini"), "MachineXYZ");
  TIniFile ini(dir.file("o.ini"));
  // The default passed is true, so false can only be read from the key itself.
  EXPECT_FALSE(ini.ReadBool("LookupTable", "Enabled", true));
  EXPECT_EQ(ini.ReadInteger("LookupTable", "OldM Col", 0), 2);  // old keys stay
}

TEST_F(MachineXYZTest, LoadingWithEnabledWhileOnReconnects) {
  TTempDir dir;
  dir.write("o.ini", "[MachineXYZ]\nEnabled=1\nMachineKind=5\n");
  m->SetKind(ACURITE);
  m->SetEnabled(true);
  connected.clear();
  m->LoadIniFile(dir.file("o.ini"), "MachineXYZ");
  // The file switches on an input that is already on, which gives a single off and on pair even
  // though the kind is loaded too.
  EXPECT_EQ(connected, (std::vector<bool>{false, true}));
  EXPECT_TRUE(m->Enabled());
}

TEST_F(MachineXYZTest, IniFileNameIsNotLimited) {
  TTempDir dir;
  // The two long parts make the name more than 400 characters, while each part alone stays at
  // about 200.
  const std::string longName = dir.file(std::string(200, 'a') + "/" + std::string(200, 'b') + ".ini");
  m->SetIniFile(longName);  // missing: nothing loaded
  EXPECT_EQ(m->GetIniFile(), longName);
}

TEST_F(MachineXYZTest, ThreadModeReplacesTheTimer) {
  m->SetUseThread(true);
  EXPECT_EQ(m->PollTimer(), nullptr);
  ASSERT_NE(m->PollThread(), nullptr);
  // The input is off, so the new thread exists but runs no steps yet.
  EXPECT_TRUE(m->PollThread()->Suspended());
  m->SetUseThread(false);
  EXPECT_EQ(m->PollThread(), nullptr);
  EXPECT_NE(m->PollTimer(), nullptr);
}

TEST_F(MachineXYZTest, RemovedPortIsDroppedByLineAndComponent) {
  auto p = std::make_unique<TFakeSerialPort>();
  TMachineXYZ c;
  c.BeginLoad();
  c.SetComm(p.get());
  c.Loaded();
  // Loading this second component moved the global line from the fixture's port to its own.
  EXPECT_EQ(MachineCom.GetComPort(), p.get());
  // The port is destroyed while the component and the line still point to it; both must drop it,
  // or their next access would use freed memory.
  p.reset();
  EXPECT_EQ(c.ComPort(), nullptr);
  EXPECT_EQ(MachineCom.GetComPort(), nullptr);
}

}  // namespace
