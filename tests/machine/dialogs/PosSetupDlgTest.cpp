/*
 * Drives the position device dialog with mouse clicks and keys and checks what arrives behind it:
 * the kind, decimals and foot switch of the machine component m, the axis signs in the position
 * buffer, and the settings of the two serial ports. SetMachineXYZ loads the component's state into
 * the controls, so a test calls it before it clicks; loading and clicking can run the same
 * handlers, and several tests pin down when that may write. The dialog sits in the global
 * PosSetupDlg, which the fixture and the component's own Setup share.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "machine/PosBuf.h"
#include "machine/gui/ComSetupDlg.h"
#include "machine/gui/PosSetupWin.h"
#include "tests/machine/dialogs/DialogFixture.h"

namespace {

// Picks an entry of the drop-down list with the mouse, as the operator does.
void PickEntry(QComboBox *combo, int index) {
  // The list has to be open and scrolled to the entry before visualRect is asked, because the
  // rectangle describes where the row is now; an entry outside the visible part would give a point
  // outside the viewport.
  combo->showPopup();
  QAbstractItemView *view = combo->view();
  const QModelIndex mi = view->model()->index(index, 0);
  view->scrollTo(mi);
  QApplication::processEvents();
  const QPoint at = view->visualRect(mi).center();
  // visualRect is in viewport coordinates, so the move and the click go to the viewport and not to
  // the view around it.
  QTest::mouseMove(view->viewport(), at);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

class PosSetupDlgTest : public DialogTest {
protected:
  // Creates the dialog on the first call and hands out the same one afterwards. PosSetupDlg reads
  // as null once the dialog is deleted, so a test may delete it and get a new one here.
  TPosSetupDlg &Dlg() {
    if (!PosSetupDlg) PosSetupDlg = new TPosSetupDlg();
    return *PosSetupDlg;
  }
  void TearDown() override {
    if (PosSetupDlg) PosSetupDlg->hide();
    DialogTest::TearDown();
  }
  // Copies the signs, in the order X, Y, Z, into a vector so that one comparison covers all three.
  static std::vector<int> Signs() {
    int s[3];
    PosBufGetAxisSign(s);
    return {s[0], s[1], s[2]};
  }
};

TEST_F(PosSetupDlgTest, FormListsTheKindsAndShowsItsTexts) {
  TPosSetupDlg &d = Dlg();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("座標輸入設備"));
  // The list has one entry per kind and an entry's index is the kind's number, which is what lets
  // PickEntry take NIKON as an index.
  ASSERT_EQ(d.ComboBox1->count(), MAXRS232NO);
  EXPECT_EQ(d.ComboBox1->itemText(6), QStringLiteral("Nikon SC112,113 Move(PIN 5 ON)"));
  EXPECT_EQ(d.Button1->text(), QStringLiteral("通訊設定"));
  EXPECT_EQ(d.chkY->text(), QStringLiteral("Y反向"));
  EXPECT_EQ(d.radFootSwitch->title(), QStringLiteral("FootSwitch"));
  EXPECT_EQ(d.radFootSwitch->Button(1)->text(), QStringLiteral("使用介面卡(IO Port 0X287)"));
  EXPECT_EQ(d.spdFSSetup->text(), QStringLiteral("Setup"));
  EXPECT_EQ(d.trkDigNo->minimum(), 0);
  EXPECT_EQ(d.trkDigNo->maximum(), 10);
  // findChild searches by object name, so this fails if a control exists but was not given its
  // name.
  for (const char *name : {"ComboBox1", "BitBtn1", "Button1", "trkDigNo", "lblDigNo", "chkX", "chkY", "chkZ",
                           "radFootSwitch", "spdFSSetup"})
    EXPECT_NE(d.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

  // Puts the component in a state in which the picture shows a chosen kind, an enabled foot switch
  // Setup and three decimals.
  MachineSetKind(ACURITE, false);
  m->SetFSKind(fsRS232);
  m->SetDigNo(3);
  d.SetMachineXYZ(m.get());
  EXPECT_FALSE(SavePicture(&d, QStringLiteral("PosSetupDlg")).isEmpty());
}

// Showing the component's state runs the boxes' click handler only when a
// box changes: signs are then written as -1 / +1 from the boxes.
TEST_F(PosSetupDlgTest, ShowingTheSignsWritesThemOnlyWhenABoxChanges) {
  // A sign below 1 checks its box. For {0, 2, 1} the 0 checks X, the handler runs and writes all
  // three from the boxes, so the untouched Y goes from 2 to 1 as well. For {2, 1, 1} the boxes
  // stay unchecked and the 2 survives.
  struct Case {
    std::vector<int> before, after;
  } cases[] = {
      {{1, 1, 1}, {1, 1, 1}},
      {{2, 1, 1}, {2, 1, 1}},    // no box changes: nothing written
      {{0, 2, 1}, {-1, 1, 1}},   // X becomes checked: all three written
      {{-1, -3, 5}, {-1, -1, 1}},
  };
  for (const Case &c : cases) {
    // Each case needs a new dialog with unchecked boxes: boxes still checked from the case before
    // would not change, and the handler would not run. Deleting null does nothing.
    delete PosSetupDlg.data();
    const int s[3] = {c.before[0], c.before[1], c.before[2]};
    PosBufSetAxisSign(s);
    Dlg().SetMachineXYZ(m.get());
    EXPECT_EQ(Signs(), c.after) << c.before[0] << " " << c.before[1] << " " << c.before[2];
  }
}

TEST_F(PosSetupDlgTest, ShowingTheKindNeverReappliesSerialSettings) {
  MachineSetKind(NIKON, false);
  port.Settings().BaudRate = 8;  // what the port settings form set
  const TSerialSettings before = port.Settings();
  TPosSetupDlg &d = Dlg();
  // Loaded once while hidden and once while visible; in neither state may setting the list from
  // code count as a selection, or the baud rate set by hand would be lost.
  d.SetMachineXYZ(m.get());
  d.show();
  d.SetMachineXYZ(m.get());
  EXPECT_EQ(d.ComboBox1->currentIndex(), NIKON);
  EXPECT_EQ(port.Settings(), before);
}

TEST_F(PosSetupDlgTest, SelectingAKindAppliesItsSerialSettings) {
  TPosSetupDlg &d = Dlg();
  d.SetMachineXYZ(m.get());
  d.show();
  PickEntry(d.ComboBox1, NIKON);
  EXPECT_EQ(m->GetKind(), NIKON);
  const TSerialSettings &s = port.Settings();
  // The settings hold positions in the lists of choices, not the values themselves, so 4800 baud
  // is compared through SerialBaudIndex.
  EXPECT_EQ(s.BaudRate, SerialBaudIndex(4800));
  EXPECT_EQ(s.ParityBits, 0);
  EXPECT_EQ(s.DataBits, 3);  // 8 data bits
  EXPECT_EQ(s.StopBits, 2);
  EXPECT_EQ(s.ControlRts, 2);  // flow mode 3: RTS handshake
}

TEST_F(PosSetupDlgTest, TypingIntoTheKindTextKeepsTheKindAndReappliesItsSettings) {
  MachineSetKind(NIKON, false);
  port.Settings().BaudRate = 8;
  TPosSetupDlg &d = Dlg();
  d.SetMachineXYZ(m.get());
  d.show();
  // The extra letter makes the text match no entry, so the index becomes -1. The component keeps
  // NIKON, yet the change still applies that kind's settings and replaces the 8 set above.
  QTest::keyClicks(d.ComboBox1->lineEdit(), "x");
  EXPECT_EQ(d.ComboBox1ItemIndex(), -1);
  EXPECT_EQ(m->GetKind(), NIKON);
  EXPECT_EQ(port.Settings().BaudRate, SerialBaudIndex(4800));
}

TEST_F(PosSetupDlgTest, SliderSetsTheDecimals) {
  TPosSetupDlg &d = Dlg();
  d.SetMachineXYZ(m.get());
  d.show();
  d.trkDigNo->setFocus();
  // The slider needs the focus to get the keys. Each Left lowers it by one step, and the format
  // follows with as many zeros after the point as there are decimals.
  QTest::keyClick(d.trkDigNo, Qt::Key_Left);
  QTest::keyClick(d.trkDigNo, Qt::Key_Left);
  EXPECT_EQ(m->DigNo(), 2);
  EXPECT_EQ(m->DisplayFormat(), "##0.00");
  EXPECT_EQ(d.lblDigNo->text(), QStringLiteral("2"));
  // Showing another component's decimals moves the slider and the label.
  m->SetDigNo(7);
  d.SetMachineXYZ(m.get());
  EXPECT_EQ(d.trkDigNo->value(), 7);
  EXPECT_EQ(d.lblDigNo->text(), QStringLiteral("7"));
}

TEST_F(PosSetupDlgTest, CheckingYAloneReversesY) {
  TPosSetupDlg &d = Dlg();
  d.SetMachineXYZ(m.get());
  d.show();
  Click(d.chkY);
  // The handler writes all three signs, so this also shows that X and Z keep their 1 when only Y
  // is clicked.
  EXPECT_EQ(Signs(), (std::vector<int>{1, -1, 1}));
  Click(d.chkY);
  EXPECT_EQ(Signs(), (std::vector<int>{1, 1, 1}));
}

TEST_F(PosSetupDlgTest, FootSwitchChoiceEnablesSetupOnlyForRS232) {
  TPosSetupDlg &d = Dlg();
  d.SetMachineXYZ(m.get());  // fsNone
  d.show();
  EXPECT_EQ(d.radFootSwitch->ItemIndex(), fsNone);
  EXPECT_FALSE(d.spdFSSetup->isEnabled());
  // The buttons stand in the order of the foot switch kinds, so a kind serves as the button's
  // index. The choice takes effect on the click, without closing the dialog.
  Click(d.radFootSwitch->Button(fsRS232));
  EXPECT_EQ(GetFootSwitchKind(), fsRS232);
  EXPECT_TRUE(d.spdFSSetup->isEnabled());
  Click(d.radFootSwitch->Button(fsCard));
  EXPECT_EQ(GetFootSwitchKind(), fsCard);
  EXPECT_FALSE(d.spdFSSetup->isEnabled());
  Click(d.radFootSwitch->Button(fsNone));
  EXPECT_EQ(GetFootSwitchKind(), fsNone);
  EXPECT_FALSE(d.spdFSSetup->isEnabled());
}

// The component's Setup shows the dialog modally with the input off and
// connects again when it closes.
TEST_F(PosSetupDlgTest, SetupRunsTheDialogModallyAndRestoresTheInput) {
  m->SetEnabled(true);
  bool seenOff = true;
  // The handler has to be registered before Setup is called, because Setup returns only after the
  // dialog has closed.
  OnModal([&](QWidget *w) {
    auto *d = qobject_cast<TPosSetupDlg *>(w);
    ASSERT_NE(d, nullptr);
    seenOff = !m->Enabled();
    Click(d->chkX);
    Click(d->BitBtn1);
  });
  EXPECT_EQ(m->Setup(), QDialog::Accepted);
  EXPECT_TRUE(seenOff);
  EXPECT_TRUE(m->Enabled());
  EXPECT_EQ(Signs(), (std::vector<int>{-1, 1, 1}));
  // Kept for the next time.
  TPosSetupDlg *first = PosSetupDlg;
  OnModal([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
  m->Setup();
  EXPECT_EQ(PosSetupDlg.data(), first);
}

TEST_F(PosSetupDlgTest, SettingsButtonsOpenThePortForms) {
  TPosSetupDlg &d = Dlg();
  d.SetMachineXYZ(m.get());
  d.show();
  QString shownPort;
  OnModal([&](QWidget *w) {
    auto *f = qobject_cast<TComSetupDlg *>(w);
    ASSERT_NE(f, nullptr);
    shownPort = f->cmbPort->currentText();
    f->cmbBaudRate->setCurrentIndex(SerialBaudIndex(19200));
    Click(f->btnOK);
  });
  // The main settings button leads to the form of the machine's port, and OK there stores the
  // chosen baud rate.
  Click(d.Button1);
  EXPECT_TRUE(shownPort.startsWith(QStringLiteral("COM1")));
  EXPECT_EQ(port.Settings().BaudRate, SerialBaudIndex(19200));

  // The foot switch Setup button is enabled only for RS232, so this choice must come before the
  // click on it.
  Click(d.radFootSwitch->Button(fsRS232));
  OnModal([&](QWidget *w) {
    auto *f = qobject_cast<TComSetupDlg *>(w);
    ASSERT_NE(f, nullptr);
    shownPort = f->cmbPort->currentText();
    f->cmbBaudRate->setCurrentIndex(SerialBaudIndex(2400));
    Click(f->btnCancel);
  });
  Click(d.spdFSSetup);
  EXPECT_TRUE(shownPort.startsWith(QStringLiteral("COM2")));
  EXPECT_EQ(footPort.Settings().BaudRate, TSerialSettings().BaudRate);  // cancelled
}

}  // namespace
