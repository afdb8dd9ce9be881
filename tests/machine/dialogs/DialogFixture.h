// A QApplication, a recorder host, the reader component on two fake ports
// (module state reset), the dialogs installed, and pictures of the forms.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "platform/qt/FormKit.h"
#include "machine/gui/MachineDialogs.h"
#include "machine/gui/MachineXYZ.h"
#include "platform/strtable.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/machine/FakeSerialPort.h"
#include "tests/support/QtApp.h"

inline QApplication &DialogApp() {
  return TestApplication("machine_dialog_tests");
}

// Folder of the pictures: $ORBISK_ARTIFACTS, else artifacts/ beside the test.
inline QString ArtifactDir() {
  const char *env = std::getenv("ORBISK_ARTIFACTS");
  const QString dir = env && *env ? QString::fromUtf8(env) : QStringLiteral(ORBISK_TEST_OUTPUT_DIR);
  QDir().mkpath(dir);
  return dir;
}

// Shows the form, lets it lay out and saves its picture; the path or "".
inline QString SavePicture(QWidget *form, const QString &name) {
  form->show();
  QApplication::processEvents();
  const QString path = ArtifactDir() + QLatin1Char('/') + name + QStringLiteral(".png");
  return form->grab().save(path) ? path : QString();
}

// Clicks a button as the operator does: a check box or radio button on its
// indicator, any other button in its middle.
inline void Click(QAbstractButton *b) {
  QPoint at = b->rect().center();
  if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    at = b->style()
             ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b)
             .center();
  }
  QTest::mouseClick(b, Qt::LeftButton, {}, at);
}

// Runs f on the modal dialog once one is up, looking again every 10 ms.
inline void RunOnModal(const std::function<void(QWidget *)> &f) {
  if (QWidget *w = QApplication::activeModalWidget()) {
    f(w);
    return;
  }
  QTimer::singleShot(10, [f] { RunOnModal(f); });
}

// Runs f on the modal dialog that the next call opens (once it is up).
inline void OnModal(std::function<void(QWidget *)> f) {
  QTimer::singleShot(0, [f] { RunOnModal(f); });
}

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    DialogApp();
    ResetPositionAndQueue();
    MachineResetState();
    SetSoundEcho(0);
    footPort.Settings().Port = 1;
    m = std::make_unique<TMachineXYZ>();
    m->BeginLoad();
    m->SetComm(&port);
    m->SetFootSwitchComm(&footPort);
    m->Loaded();
    InstallMachineDialogs();
    SetLanguage(lgEnglish);
  }
  void TearDown() override {
    SetLanguage(lgChinese);
    TFileDialog::ExecuteHook = nullptr;
    m.reset();
    MachineCom.SetComPort(nullptr);
    FootSwitchCom.SetComPort(nullptr);
    MachineResetState();
    ResetPositionAndQueue();
  }
  // The file dialogs answer with this name (empty: cancelled).
  void ChooseFile(const std::string &name) {
    TFileDialog::ExecuteHook = [name](TFileDialog &d) {
      if (name.empty()) return false;
      d.FileName = QString::fromUtf8(name);
      return true;
    };
  }

  TRecorderHost host;
  TFakeSerialPort port;
  TFakeSerialPort footPort;
  std::unique_ptr<TMachineXYZ> m;
};
