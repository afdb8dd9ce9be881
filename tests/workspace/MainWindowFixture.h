// The real main window offscreen in an empty home folder: the machine module
// and the least numbers reset around each test, the host on the real clock,
// file dialogs answered by the test, the counter simulator wired on request.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <string>

#include "elements/DrawContext.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/gui/MachineXYZ.h"
#include "platform/qt/FormKit.h"
#include "platform/serialport.h"
#include "platform/strtable.h"
#include "tests/machine/LiveHost.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/TempDir.h"
#include "tests/support/machine/CounterSim.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/document/SolidObjVcl.h"
#include "tests/support/QtApp.h"

inline QApplication &MainWindowApp() {
  return TestApplication("main_window_tests");
}

class TMainWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    MainWindowApp();
    setenv("ORBISK_HOME", home.path().c_str(), 1);
    SetHost(&host);
    SetLanguage(lgEnglish);
    ResetPositionAndQueue();
    MachineResetState();
    TFileDialog::ExecuteHook = nullptr;
  }
  void TearDown() override {
    delete w;
    TFileDialog::ExecuteHook = nullptr;
    SetSerialDevicePaths({});
    MachineResetState();
    ResetPositionAndQueue();
    SetHost(nullptr);
    unsetenv("ORBISK_HOME");
    MinInputNoCircle = MinInputNoArc = MinInputNoLine = MinInputNoPlane = 3;
    MinInputNoSphere = 4;
    DrawMarkFlag = 1;
    TDataToolDlg::LastGlyphUnit = 4;
  }
  bool PumpUntil(const std::function<bool()> &done, int ms = 4000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (done()) return true;
      QThread::msleep(2);
    }
    return done();
  }
  // Settings that connect the counter box of sim (foot switch on fs) and the
  // window started on them, the machine input connected.
  void StartOnCounter(TCounterSim &sim, TFootSwitchSim &fs, int kind, const std::string &more = "") {
    ASSERT_TRUE(sim.Ok() && fs.Ok());
    SetSerialDevicePaths({sim.SlavePath(), fs.SlavePath()});
    home.write("ORBISK.INI", "[MachineXYZ]\nEnabled=1\nMachineKind=" + std::to_string(kind) + "\n" + more);
    Start();
    ASSERT_TRUE(PumpUntil([this] { return w->MachineXYZ1->Enabled(); }))
        << (host.boxes.empty() ? "" : host.boxes[0].text);
  }
  // Shows the window and lets the idle start-up run.
  void Start() {
    w = new TDataToolDlg;
    w->resize(1280, 800);
    w->show();
    PumpUntil([this] { return w->IsIdleDone; }, 2000);
    PumpUntil([] { return false; }, 50);
  }
  void Click(const char *button) {
    QToolButton *b = w->Button(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  int Items() { return w->SolidObjVcl1->GetItemNo(); }
  TSolid *Item(int i) { return w->SolidObjVcl1->GetObj()->GetItems()[i]; }
  // The next file dialog returns name ("" : cancelled).
  void ChooseFile(const std::string &name) {
    TFileDialog::ExecuteHook = [name](TFileDialog &d) {
      if (name.empty()) return false;
      d.FileName = QString::fromUtf8(name);
      return true;
    };
  }

  TTempDir home;
  TLiveHost host{false};  // the shut-down pauses are only noted
  QPointer<TDataToolDlg> w;
};
