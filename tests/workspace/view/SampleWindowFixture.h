// The main window offscreen for the tests on the shipped sample: its own
// home folder, a live host, the machine state reset around each test, and
// helpers that pump events, click tool buttons and answer file dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <cstdlib>
#include <string>

#include "elements/DrawContext.h"
#include "machine/PointsBuf.h"
#include "platform/qt/FormKit.h"
#include "platform/serialport.h"
#include "platform/strtable.h"
#include "tests/machine/LiveHost.h"
#include "tests/machine/MachineReset.h"
#include "tests/machine/dialogs/DialogFixture.h"
#include "tests/support/TempDir.h"
#include "workspace/gui/DataToolDlg.h"

class SampleWindowTest : public ::testing::Test {
protected:
  static inline const std::string kSamples = ORBISK_SAMPLES_DIR;

  void SetUp() override {
    DialogApp();
    setenv("ORBISK_HOME", home.path().c_str(), 1);
    SetHost(&host);
    SetLanguage(lgEnglish);
    ResetPositionAndQueue();
    MachineResetState();
    const std::string settings = StartSettings();
    if (!settings.empty()) home.write("ORBISK.INI", settings);
    w = new TDataToolDlg;
    w->resize(1280, 800);
    w->show();
    Pump(200);
  }
  void TearDown() override {
    delete w;
    AxisCursorDrawFlag = 1;
    TFileDialog::ExecuteHook = nullptr;
    SetSerialDevicePaths({});
    MachineResetState();
    ResetPositionAndQueue();
    SetHost(nullptr);
    unsetenv("ORBISK_HOME");
  }
  // The settings file the window starts on ("" : the shipped defaults).
  virtual std::string StartSettings() { return ""; }
  void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(2);
    }
  }
  void Click(const char *button) {
    QToolButton *b = w->Button(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // The next file dialog answers with this name.
  void ChooseFile(const std::string &name) {
    TFileDialog::ExecuteHook = [name](TFileDialog &d) {
      d.FileName = QString::fromStdString(name);
      return true;
    };
  }

  TTempDir home;
  TLiveHost host{false};
  QPointer<TDataToolDlg> w;
};
