/*
 * Drives the serial port setup form, first by itself and then through TCOM::ShowSetup on the fake
 * port. Settings travel from a TSerialSettings into the combo and check boxes and back, mostly as
 * list indexes rather than real values. The modal cases queue their clicks first, then inspect the
 * port's settings, its record of openings and the host's message boxes.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "machine/gui/ComSetupDlg.h"
#include "tests/machine/dialogs/DialogFixture.h"

namespace {

using ComSetupDlgTest = DialogTest;

TEST_F(ComSetupDlgTest, FormShowsEverySetting) {
  // The form is a global that may outlive a test, so it is created only when absent.
  if (!ComSetupDlg) ComSetupDlg = new TComSetupDlg();
  TComSetupDlg &d = *ComSetupDlg;
  TSerialSettings s;
  s.Port = 2;
  s.BaudRate = 5;
  s.ParityBits = 2;
  s.DataBits = 2;
  s.StopBits = 1;
  s.ParityCheck = true;
  s.ParityReplaceChar = 63;
  s.OutCtsFlow = true;
  s.XonXoffIn = true;
  s.ControlDtr = 2;
  s.ControlRts = 3;
  d.SetSettings(s);
  EXPECT_EQ(d.Settings(), s);
  EXPECT_EQ(d.cmbPort->count(), 8);
  // Port counts from 0: index 2 is COM3 and /dev/ttyS2.
  EXPECT_EQ(d.cmbPort->currentText(), QStringLiteral("COM3 (/dev/ttyS2)"));
  EXPECT_EQ(d.cmbBaudRate->currentText(), QStringLiteral("4800"));
  EXPECT_EQ(d.cmbBaudRate->count(), 13);
  EXPECT_EQ(d.cmbStopBits->currentText(), QStringLiteral("1.5"));
  EXPECT_EQ(d.cmbParity->currentText(), QStringLiteral("Even"));
  EXPECT_EQ(d.cmbControlRts->currentText(), QStringLiteral("Toggle"));
  EXPECT_FALSE(SavePicture(&d, QStringLiteral("ComSetupDlg")).isEmpty());
  d.hide();
}

// TCOM::ShowSetup opens the form modally; OK stores the settings in the port
// and reopens an open port with them, Cancel keeps them.
TEST_F(ComSetupDlgTest, ShowSetupEditsThePortSettings) {
  TCOM line(&port);
  ASSERT_TRUE(line.Open());
  // Must be queued before ShowSetup, which does not return until the form is closed.
  OnModal([](QWidget *w) {
    auto *d = qobject_cast<TComSetupDlg *>(w);
    ASSERT_NE(d, nullptr);
    d->cmbPort->setCurrentIndex(4);
    d->cmbBaudRate->setCurrentIndex(SerialBaudIndex(38400));
    d->cmbDataBits->setCurrentIndex(2);
    d->cmbParity->setCurrentIndex(1);
    Click(d->chkXonXoffOut);
    Click(d->btnOK);
  });
  EXPECT_TRUE(line.ShowSetup());
  const TSerialSettings &s = port.Settings();
  EXPECT_EQ(s.Port, 4);
  EXPECT_EQ(s.BaudRate, SerialBaudIndex(38400));
  EXPECT_EQ(s.DataBits, 2);
  EXPECT_EQ(s.ParityBits, 1);
  EXPECT_TRUE(s.XonXoffOut);
  EXPECT_TRUE(port.Connected());
  // One opening comes from line.Open and the second from the reopening after OK.
  ASSERT_EQ(port.openedWith.size(), 2u);
  EXPECT_EQ(port.openedWith.back(), s);

  // A copy, since s refers to the port's own settings and would follow a change.
  const TSerialSettings before = port.Settings();
  OnModal([](QWidget *w) {
    auto *d = qobject_cast<TComSetupDlg *>(w);
    ASSERT_NE(d, nullptr);
    d->cmbBaudRate->setCurrentIndex(0);
    Click(d->btnCancel);
  });
  line.ShowSetup();
  EXPECT_EQ(port.Settings(), before);
  // Still two: Cancel must not reopen the port.
  EXPECT_EQ(port.openedWith.size(), 2u);
}

TEST_F(ComSetupDlgTest, APortThatWillNotReopenIsReported) {
  TCOM line(&port);
  ASSERT_TRUE(line.Open());
  // Set after the first Open has succeeded, so only the reopening fails.
  port.openFails = true;
  OnModal([](QWidget *w) { Click(static_cast<TComSetupDlg *>(w)->btnOK); });
  line.ShowSetup();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("COM1"), std::string::npos);
  EXPECT_NE(host.boxes[0].text.find("No such file"), std::string::npos);
  EXPECT_EQ(host.boxes[0].icon, miStop);
}

}  // namespace

// The fixture's modal helper lets go of what it runs once it has run.
TEST_F(ComSetupDlgTest, OnModalKeepsNothingAliveAfterItRan) {
  auto token = std::make_shared<int>(0);
  QDialog dialog;
  OnModal([token](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  // Lets pending events finish, so that the timer's copies of the callback are gone before the
  // count; only the local token may remain.
  QApplication::processEvents();
  EXPECT_EQ(token.use_count(), 1);
}
