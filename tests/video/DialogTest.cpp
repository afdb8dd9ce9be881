/*
 * Drives the dialogs of the video panel the way a user would and checks what reaches the panel,
 * its driver and the shared Videoproc state. The fixture installs a factory that notes each card
 * kind and builds a simulated driver, so a connection can be followed from a check box down to the
 * driver's recorded calls. Dialogs are bound with SetVideo before their controls are used, and
 * messages end up in a recording host. Modal dialogs block their caller, so those tests queue a
 * timer first and do their checks from inside the dialog's event loop. The camera dialogs are
 * tested without the fixture, on a fake camera that records what is set.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "tests/support/RecorderHost.h"
#include "tests/support/QtApp.h"
#include "tests/video/SimVideo.h"
#include "video/VideoCap.h"
#include "video/VideoFactory.h"
#include "video/Videoproc.h"
#include "video/gui/RatioSetDlg.h"
#include "video/gui/SensityDlg.h"
#include "video/gui/VideoCapDlg.h"
#include "video/gui/VideoSetupDlg.h"
#include "video/gui/VideoVCL.h"

namespace {

class Dialogs : public ::testing::Test {
protected:
  // The factory and the Videoproc state outlive a test, so both are set up afresh here and put
  // back in TearDown.
  void SetUp() override {
    TestApp();
    Videoproc::Restart(2);
    // The lambda captures the fixture, so it must not stay installed after the test; the factory
    // it replaces is kept for TearDown.
    previous = SetVideoFactory([this](tagCardKind kind, TVideoWindow *w, const std::string &, int) {
      ++made;
      kinds.push_back(kind);
      auto *v = new TSimVideo(w);
      // The driver copies simSetups when it is made, so a later change to simSetups shows only
      // after the next connection.
      v->setups = simSetups;
      return v;
    });
    panel = std::make_unique<TVideoVCL>();
  }
  void TearDown() override {
    // The panel goes first, while the factory and the counters it may still reach are in place.
    panel.reset();
    SetVideoFactory(previous);
    Videoproc::Restart(2);
  }
  TRecorderHost host;
  TVideoFactory previous;
  int made = 0;
  std::vector<tagCardKind> kinds;  // handed to the factory, in order
  // One bit for each setup dialog: bits 0 and 2 stand for source and format, bits 1 and 3 for
  // display and compression.
  int simSetups = 0b0101;           // source and format
  std::unique_ptr<TVideoVCL> panel;
  // Null while nothing is connected. A reconnection makes a new driver, so the pointer must be
  // fetched again after one.
  TSimVideo *Sim() const { return dynamic_cast<TSimVideo *>(panel->GetVideo()); }
};

// The user picks entry i of a combo box.
void Pick(QComboBox *c, int i) {
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand. It is sent even when entry i is already the current one.
  c->setCurrentIndex(i);
  emit c->activated(i);
}

// Saves a picture of a form into $ORBISK_ARTIFACTS or the test's folder.
void SaveForm(QWidget *w, const char *name) {
  // An empty variable counts as unset. The result of save is ignored, so a folder that cannot be
  // written does not fail a test.
  const char *env = std::getenv("ORBISK_ARTIFACTS");
  const QString dir = env && *env ? QString::fromUtf8(env) : QStringLiteral(".");
  w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The user types a text into an edit and leaves it.
void Type(QLineEdit *e, const QString &text) {
  // setText does not emit editingFinished, so the handler runs only because of the next line. Sent
  // by hand, the signal also arrives for text that a validator or mask would hold back, which lets
  // tests enter bad numbers.
  e->setText(text);
  emit e->editingFinished();
}

}  // namespace

TEST_F(Dialogs, SetupDialogCarriesItsControls) {
  TVideoSetupDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "影像介面卡設定");
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
  const std::pair<const char *, const char *> texts[] = {
      {"BitBtn1", "解析度"}, {"BitBtn2", "來源"}, {"BitBtn3", "顯示"}, {"BitBtn5", "壓縮"}};
  // Controls are looked up by object name, so renaming one breaks this test even if the member
  // keeps its name.
  for (auto [name, text] : texts) {
    auto *b = dlg.findChild<QPushButton *>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text(), text);
  }
  EXPECT_EQ(dlg.findChild<QCheckBox *>("chkConnected")->text(), "連線");
  EXPECT_EQ(dlg.findChild<QCheckBox *>("chkScaled")->text(), "自動縮放");
  // isHidden is asked because the dialog is never shown: isVisible would be false for every
  // control and prove nothing.
  EXPECT_TRUE(dlg.chkOverlay->isHidden());
  EXPECT_TRUE(dlg.edtRate->isHidden());
  EXPECT_EQ(dlg.Label1->text(), "影像介面卡");
  ASSERT_EQ(dlg.cmbCard->count(), 5);
  EXPECT_EQ(dlg.cmbCard->itemText(0), "Korvel Video for Windows");
  EXPECT_EQ(dlg.cmbCard->itemText(4), "Korvel Draxen1");
}

TEST_F(Dialogs, ChoosingACardListsItsDriverWithoutReconnecting) {
  // Drivers 0 and 2 exist and 1 does not, so the list has a gap and a row number differs from a
  // driver number.
  TVideoSetupDlg::DriverDescription = [](int i, std::string &name, std::string &version) {
    if (i != 0 && i != 2) return false;
    name = "Cam";
    version = " (uvcvideo 6.1.0)";
    return true;
  };
  // Index is the driver number. Driver 2 must come up as row 1, since driver 1 is skipped.
  panel->Index = 2;
  panel->SetConnected(true);
  TVideoSetupDlg dlg;
  dlg.SetVideo(panel.get());
  EXPECT_TRUE(dlg.chkConnected->isChecked());
  ASSERT_EQ(dlg.cmbDriver->count(), 2);
  // A row is the name, the version and the driver number in brackets, joined without added spaces.
  EXPECT_EQ(dlg.cmbDriver->itemText(0), "Cam (uvcvideo 6.1.0)[0]");
  EXPECT_TRUE(dlg.cmbDriver->itemText(1).endsWith("[2]"));
  EXPECT_EQ(dlg.cmbDriver->currentIndex(), 1);

  // The card box is in the order of tagCardKind, so the enum value serves as the row.
  Pick(dlg.cmbCard, ckTEKCARD);
  EXPECT_EQ(panel->Card, ckTEKCARD);
  ASSERT_EQ(dlg.cmbDriver->count(), 1);
  EXPECT_EQ(dlg.cmbDriver->itemText(0), "tekdci32.dll");
  EXPECT_FALSE(dlg.chkPreview->isEnabled());
  EXPECT_EQ(made, 1);  // not reconnected

  Pick(dlg.cmbCard, ckIV400);
  EXPECT_EQ(dlg.cmbDriver->itemText(0), "IV4DLLNT.DLL");
  // The hook is static and outlives this dialog, so the real lookup is put back for the tests that
  // follow.
  TVideoSetupDlg::DriverDescription = VideoCapDriverDescription;
}

// The setup dialog enables the buttons whose dialog the connected driver
// offers, and nothing while disconnected; a button opens its dialog.
TEST_F(Dialogs, SetupButtonsAreEnabledOnlyForWhatTheDriverOffers) {
  // The setup bits and the buttons they must enable. For 0b0101 these are BitBtn2 (source) and
  // BitBtn1 (format).
  const struct {
    int setups;
    bool source, display, format, compression;
  } cases[] = {{0, false, false, false, false},
               {0b0101, true, false, true, false},
               {0b1010, false, true, false, true},
               {0b1111, true, true, true, true}};
  for (const auto &c : cases) {
    simSetups = c.setups;
    // The previous pass left a driver connected with the old bits; it must go so that the click
    // below makes one with the new bits.
    panel->SetConnected(false);
    TVideoSetupDlg dlg;
    dlg.SetVideo(panel.get());
    for (QPushButton *b : {dlg.BitBtn1, dlg.BitBtn2, dlg.BitBtn3, dlg.BitBtn5})
      EXPECT_FALSE(b->isEnabled()) << c.setups << " disconnected";
    // Connecting through the box rather than the panel also tests that the dialog refreshes its
    // buttons.
    dlg.chkConnected->click();
    ASSERT_TRUE(panel->Connected);
    EXPECT_EQ(dlg.BitBtn2->isEnabled(), c.source) << c.setups;
    EXPECT_EQ(dlg.BitBtn3->isEnabled(), c.display) << c.setups;
    EXPECT_EQ(dlg.BitBtn1->isEnabled(), c.format) << c.setups;
    EXPECT_EQ(dlg.BitBtn5->isEnabled(), c.compression) << c.setups;
    if (c.setups == 0b0101) {
      dlg.show();
      QApplication::processEvents();
      SaveForm(&dlg, "video_setup_source_format");
    }
  }
  // The last pass left the panel connected to a driver offering everything, so a new dialog has
  // its buttons enabled as soon as it is bound.
  TVideoSetupDlg dlg;
  dlg.SetVideo(panel.get());
  dlg.BitBtn1->click();
  dlg.BitBtn3->click();
  // One click must give exactly one call on the driver.
  EXPECT_EQ(std::count(Sim()->calls.begin(), Sim()->calls.end(), "SetupFormat"), 1);
  EXPECT_EQ(std::count(Sim()->calls.begin(), Sim()->calls.end(), "SetupDisplay"), 1);
  dlg.chkConnected->click();  // disconnected: nothing to set up
  for (QPushButton *b : {dlg.BitBtn1, dlg.BitBtn2, dlg.BitBtn3, dlg.BitBtn5}) EXPECT_FALSE(b->isEnabled());
}

// The buttons follow the card chosen in the box: the dialogs of that card,
// and only while its driver is the one connected.
TEST_F(Dialogs, SetupButtonsFollowTheChosenCard) {
  simSetups = 0b1111;  // every driver offers everything
  panel->SetCard(ckVFW);
  panel->SetConnected(true);
  TVideoSetupDlg dlg;
  dlg.SetVideo(panel.get());
  // The steps run in order on one dialog and one panel, each starting from the card and connection
  // the last one left. With reconnect false, the driver of an earlier card stays connected.
  const struct {
    int card;
    bool reconnect;
    bool source, display, format, compression;
  } steps[] = {
      {ckVFW, false, true, true, true, true},
      {ckPICOLO, false, false, false, false, false},  // the camera is still connected
      {ckPICOLO, true, true, false, false, false},
      {ckTEKCARD, true, false, false, false, false},
      {ckIV400, true, true, false, false, false},
      {ckPICOLOEZ, false, false, false, false, false},
      {ckVFW, true, true, true, true, true},
  };
  for (const auto &c : steps) {
    // Some steps pick the card that is already chosen; Pick still sends activated, so the buttons
    // are worked out again.
    Pick(dlg.cmbCard, c.card);
    if (c.reconnect) {
      // A driver is connected at the start of each step, so the first click disconnects it and the
      // second connects the chosen card.
      dlg.chkConnected->click();
      dlg.chkConnected->click();
      ASSERT_EQ(kinds.back(), c.card);
    }
    // The driver offers everything here, so a button that is off after a reconnection is off
    // because of the card kind.
    EXPECT_EQ(dlg.BitBtn2->isEnabled(), c.source) << c.card << c.reconnect;
    EXPECT_EQ(dlg.BitBtn3->isEnabled(), c.display) << c.card << c.reconnect;
    EXPECT_EQ(dlg.BitBtn1->isEnabled(), c.format) << c.card << c.reconnect;
    EXPECT_EQ(dlg.BitBtn5->isEnabled(), c.compression) << c.card << c.reconnect;
  }
}

// The panel hands its card kind to the driver factory, whichever kind it is.
TEST_F(Dialogs, PanelHandsItsCardKindToTheDriverFactory) {
  for (tagCardKind kind : {ckPICOLO, ckVFW, ckIV400, ckPICOLOEZ, ckTEKCARD}) {
    // The kind is used when the driver is made, so the panel is disconnected before the change and
    // connected again after it.
    panel->SetConnected(false);
    panel->SetCard(kind);
    panel->SetConnected(true);
    // Calling back on an empty vector is undefined, so the test stops here if the factory was not
    // called.
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), kind);
  }
  // Chosen in the setup dialog, the kind reaches the factory at the next connection.
  TVideoSetupDlg dlg;
  dlg.SetVideo(panel.get());
  Pick(dlg.cmbCard, ckIV400);
  // The panel is still connected from the loop above: this click disconnects, the next one
  // connects with the new kind.
  dlg.chkConnected->click();
  dlg.chkConnected->click();
  EXPECT_EQ(kinds.back(), ckIV400);
}

// Setup shows the one setup dialog modally, bound to the panel and showing its
// settings.
TEST_F(Dialogs, PanelSetupShowsTheSetupDialogForThisPanel) {
  panel->SetCard(ckVFW);
  panel->SetConnected(true);
  panel->SetScaled(true);
  bool seen = false;
  // Setup does not return while its dialog is open, so the checks run from a timer inside its
  // event loop. If no modal dialog is up yet, the poll queues itself again after 10 ms.
  std::function<void()> poll = [&] {
    auto *d = qobject_cast<TVideoSetupDlg *>(QApplication::activeModalWidget());
    if (!d) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    // The dialog on screen must be the shared one that VideoSetupDlg points to, not a second
    // instance.
    EXPECT_EQ(d, VideoSetupDlg.data());
    EXPECT_EQ(d->GetVideo(), panel.get());
    EXPECT_EQ(d->cmbCard->currentIndex(), ckVFW);
    EXPECT_TRUE(d->chkConnected->isChecked());
    EXPECT_TRUE(d->chkScaled->isChecked());
    EXPECT_TRUE(d->BitBtn2->isEnabled());
    // Closes the dialog; without this Setup would never return.
    d->BitBtn4->click();
  };
  QTimer::singleShot(0, poll);
  EXPECT_EQ(panel->Setup(), 1);
  EXPECT_TRUE(seen);
  QTimer::singleShot(0, poll);
  // Clearing the flag after queuing the timer is fine, because the timer fires only once Setup
  // runs the event loop.
  seen = false;
  panel->Setup();  // the same dialog again
  EXPECT_TRUE(seen);
}

TEST_F(Dialogs, SetupCheckBoxesActOnThePanel) {
  TVideoSetupDlg dlg;
  dlg.SetVideo(panel.get());
  EXPECT_FALSE(dlg.chkConnected->isChecked());
  dlg.chkConnected->click();
  EXPECT_TRUE(panel->Connected);
  ASSERT_NE(panel->GetVideo(), nullptr);
  dlg.chkScaled->click();
  // Read from the driver, not the panel, to show that the setting is passed on.
  EXPECT_TRUE(panel->GetVideo()->Scaled);
  dlg.chkPreview->click();
  EXPECT_FALSE(panel->Preview);
  Type(dlg.edtRate, "15");
  EXPECT_EQ(panel->Rate, 15);
  // Text that is not a number leaves the rate at 15 and raises a single message.
  Type(dlg.edtRate, "fast");
  EXPECT_EQ(panel->Rate, 15);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "'fast' is not a valid integer value");
  dlg.chkConnected->click();
  EXPECT_FALSE(panel->Connected);
}

TEST_F(Dialogs, SensityDialogShowsAndEditsTheOverlay) {
  TSensityDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "游標感應設定");
  EXPECT_EQ(dlg.GroupBox1->title(), "動態感應");
  EXPECT_EQ(dlg.GroupBox2->title(), "檢查點");
  EXPECT_EQ(dlg.Button1->text(), "比率設定");
  EXPECT_EQ(dlg.cmbPattern->itemText(6), "XCross");
  EXPECT_EQ(dlg.cmbFocus->itemText(1), "Variance");
  EXPECT_EQ(dlg.trkSensity->maximum(), 255);
  EXPECT_EQ(dlg.trkSensityNo->maximum(), 8);
  EXPECT_NE(dlg.findChild<QCheckBox *>("CheckBox8"), nullptr);

  // Set before SetVideo, because the dialog takes its values from the state when it is bound.
  Videoproc::SetSensity(44, 5);
  Videoproc::SetSensityCount(4);
  dlg.SetVideo(panel.get());
  EXPECT_EQ(dlg.trkSensity->value(), 44);
  EXPECT_EQ(dlg.lblSensityGray->text(), "44");
  EXPECT_EQ(dlg.trkSensityLen->value(), 5);
  EXPECT_EQ(dlg.trkSensityNo->value(), 4);
  // Row i stands for i + 1 circles: row 2 is three, and picking row 4 further down gives nCir 5.
  EXPECT_EQ(dlg.cmbnCir->currentIndex(), 2);  // three circles

  // Disconnected: the sensing track bar only updates its label.
  dlg.trkSensity->setValue(90);
  EXPECT_EQ(dlg.lblSensityGray->text(), "90");
  // The label moved to 90 but the state keeps 44, since nothing is connected yet.
  EXPECT_EQ(Videoproc::GetState().SensityGray, 44);
  panel->SetConnected(true);
  dlg.trkSensity->setValue(100);
  EXPECT_EQ(Videoproc::GetState().SensityGray, 100);

  // The boxes are not numbered like the mask: CheckBox[2] switches Mask[3] and must leave Mask[2]
  // alone.
  dlg.CheckBox[2]->click();  // CheckBox3: the point above the centre
  EXPECT_FALSE(Videoproc::GetState().Mask[3]);
  EXPECT_TRUE(Videoproc::GetState().Mask[2]);
  dlg.trkSensityNo->setValue(6);
  EXPECT_EQ(Videoproc::GetState().SensityNo, 6);
  dlg.trkWidth->setValue(3);
  // A pen change has to reach both the panel's pen and the Videoproc state, here and for the
  // colour below.
  EXPECT_EQ(panel->OverlayPen.Width, 3);
  EXPECT_EQ(Videoproc::GetState().PenWidth, 3);

  // Takes the place of the colour picker, which would wait for a user. Returning true means a
  // colour was chosen.
  dlg.ChooseColor = [](TColor &c) {
    c = clBlue;
    return true;
  };
  dlg.spdColor->click();
  EXPECT_EQ(panel->OverlayPen.Color, clBlue);
  EXPECT_EQ(Videoproc::GetState().PenColor, clBlue);

  Pick(dlg.cmbPattern, opCIRCLE);
  EXPECT_EQ(Videoproc::GetState().Pattern, opCIRCLE);
  Pick(dlg.cmbnCir, 4);
  EXPECT_EQ(Videoproc::GetState().nCir, 5);
  Pick(dlg.cmbFocus, fkSobel);
  EXPECT_EQ(panel->GetFocusKind(), fkSobel);
  EXPECT_EQ(Videoproc::GetState().FocusKind, fkSobel);
  // No notice so far, so the one box counted below must come from the unknown pattern name.
  EXPECT_EQ(host.Notices(), 0);

  // A pattern name typed that is not in the list.
  dlg.cmbPattern->setEditText("Star");
  emit dlg.cmbPattern->lineEdit()->editingFinished();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Pattern no error !");

  // Shown first, as a dialog that never was visible would pass the last check without being
  // closed.
  dlg.show();
  ASSERT_TRUE(dlg.isVisible());
  dlg.BitBtn1->click();
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Dialogs, AngleIsReducedIntoZeroToNinety) {
  TSensityDlg dlg;
  dlg.SetVideo(panel.get());
  // The angle is taken modulo 90 and lands in 0 up to but not including 90: 100 gives 10, -30
  // gives 60 and 90 gives 0. The huge value checks that the reduction does not overflow.
  const std::pair<const char *, double> cases[] = {
      {"100", 10.0}, {"-30", 60.0}, {"90", 0.0}, {"45.5", 45.5}, {"1e300", std::fmod(1e300, 90.0)}};
  for (auto [text, angle] : cases) {
    Type(dlg.edtAngle, text);
    EXPECT_DOUBLE_EQ(panel->GetAngle(), angle) << text;
  }
  Type(dlg.edtAngle, "30");
  // An empty edit is no error: the angle stays at 30 and no message appears.
  Type(dlg.edtAngle, "");
  EXPECT_EQ(panel->GetAngle(), 30.0);
  EXPECT_EQ(host.Notices(), 0);
  // C parsers accept inf and nan as floating point, yet neither can be reduced to an angle, so
  // they are refused like plain text.
  for (const char *bad : {"abc", "inf", "nan"}) {
    // Cleared on each pass so that every bad text is seen to raise its own single message.
    host.ClearRecord();
    Type(dlg.edtAngle, bad);
    EXPECT_EQ(panel->GetAngle(), 30.0) << bad;
    ASSERT_EQ(host.messages.size(), 1u) << bad;
    EXPECT_NE(host.messages[0].find("is not a valid floating point value"), std::string::npos);
  }
}

TEST_F(Dialogs, RatioEditsApplyAtOnce) {
  TRatioSetDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Ratio Setup");
  EXPECT_EQ(dlg.MaskEdit[0]->inputMask(), "#.####");
  EXPECT_EQ(dlg.MaskEdit[0]->text().trimmed(), "1.00");
  EXPECT_EQ(dlg.MaskEdit[2]->text().trimmed(), "0.8");
  EXPECT_EQ(dlg.Label[9]->text(), "9");
  EXPECT_EQ(Videoproc::GetState().CirRate[2], 0.8);
  Type(dlg.MaskEdit[2], "0.75");
  EXPECT_EQ(Videoproc::GetState().CirRate[2], 0.75);
  // A lone sign fits the mask but is no number, so rate 9 keeps its 0.1 and one message is raised.
  Type(dlg.MaskEdit[9], "-");
  EXPECT_EQ(Videoproc::GetState().CirRate[9], 0.1);
  ASSERT_EQ(host.messages.size(), 1u);
}

TEST_F(Dialogs, PanelOpensItsDialogsOnce) {
  QWidget owner;
  // Owned by the widget on the stack, which deletes it at the end of the test.
  auto *p = new TVideoVCL(&owner);
  p->SetupSensity();
  ASSERT_TRUE(SensityDlg);
  TSensityDlg *first = SensityDlg;
  // SetupSensity has already returned, so this dialog is not modal, unlike the one opened by
  // Setup.
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->GetVideo(), p);
  p->SetupSensity();
  EXPECT_EQ(SensityDlg.data(), first);
  EXPECT_EQ(p->GetWorking(), false);
}

namespace {

// A camera with controls and frame sizes but no device, for its dialogs.
struct TFakeCamera : TVideoCap {
  TFakeCamera() : TVideoCap(nullptr, "", 0) {}
  std::vector<TVideoControl> Controls() override { return controls; }
  bool SetControl(std::uint32_t id, int value) override {
    set.emplace_back(id, value);
    return true;
  }
  std::vector<TFrameSize> FrameSizes() override { return sizes; }
  bool SetFrameSize(int w, int h) override {
    // The size is noted and then passed to the base class, so RequestedSize follows the choice as
    // it does for a real camera.
    chosen.push_back({w, h});
    return TVideoCap::SetFrameSize(w, h);
  }
  std::vector<TVideoControl> controls;
  std::vector<TFrameSize> sizes;
  std::vector<std::pair<std::uint32_t, int>> set;
  std::vector<TFrameSize> chosen;
};

// The camera flag decides where a control appears: true puts it in the source dialog, false in the
// display dialog.
TVideoControl Control(std::uint32_t id, const char *name, bool camera) {
  TVideoControl c;
  c.id = id;
  c.name = name;
  c.minimum = 0, c.maximum = 255, c.value = 128;
  c.camera = camera;
  return c;
}

// Runs f on the modal dialog once it is up.
void WhenModal(const std::function<void(QWidget *)> &f) {
  if (QWidget *w = QApplication::activeModalWidget()) return f(w);
  // The timer holds a copy of f, so f outlives this call. What f refers to must still exist when
  // it runs, which holds while the caller is blocked in the dialog.
  QTimer::singleShot(10, [f] { WhenModal(f); });
}

}  // namespace

// The format dialog lists the sizes the camera offers and sets the chosen one.
TEST(CameraDialogs, FormatDialogChoosesAmongTheOfferedSizes) {
  TestApp();
  TFakeCamera cam;
  cam.sizes = {{320, 240}, {640, 480}, {1280, 720}};
  QStringList items;
  // Queued before the dialog opens, because ShowVideoCapDialog returns only after it closes.
  QTimer::singleShot(0, [&] {
    WhenModal([&](QWidget *w) {
      auto *combo = w->findChild<QComboBox *>("cmbSize");
      ASSERT_NE(combo, nullptr);
      for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
      EXPECT_EQ(combo->currentIndex(), 1);  // the size asked for, 640 x 480
      SaveForm(w, "camera_format");
      Pick(combo, 2);
      // Accepting ends the dialog and makes ShowVideoCapDialog return 1.
      static_cast<QDialog *>(w)->accept();
    });
  });
  EXPECT_EQ(ShowVideoCapDialog(cam, 2), 1);
  EXPECT_EQ(items, (QStringList{"320 x 240", "640 x 480", "1280 x 720"}));
  ASSERT_EQ(cam.chosen.size(), 1u);
  EXPECT_EQ(cam.chosen[0], (TFrameSize{1280, 720}));
  EXPECT_EQ(cam.RequestedSize(), (TFrameSize{1280, 720}));
}

// The display dialog shows the picture controls, the source dialog the
// camera's own; a change is set at once.
TEST(CameraDialogs, DisplayAndSourceShowTheirControls) {
  TestApp();
  TFakeCamera cam;
  cam.controls = {Control(1, "Brightness", false), Control(2, "Contrast", false),
                  Control(3, "Exposure", true)};
  // Kind 1 is the display dialog and 0 the source dialog; 2 is the format dialog used above.
  for (int kind : {1, 0}) {
    QStringList labels;
    QTimer::singleShot(0, [&] {
      WhenModal([&](QWidget *w) {
        // Every label in the dialog is collected, so an extra caption would fail the comparison as
        // well as a missing control.
        for (QLabel *l : w->findChildren<QLabel *>()) labels << l->text();
        SaveForm(w, kind == 1 ? "camera_display" : "camera_source");
        auto sliders = w->findChildren<QSlider *>();
        ASSERT_FALSE(sliders.empty());
        // The first slider belongs to Brightness in the display pass and to Exposure in the source
        // pass, hence ids 1 and 3 below.
        sliders.front()->setValue(77);
        static_cast<QDialog *>(w)->accept();
      });
    });
    EXPECT_EQ(ShowVideoCapDialog(cam, kind), 1);
    labels.sort();
    if (kind == 1) {
      EXPECT_EQ(labels, (QStringList{"Brightness", "Contrast"}));
      // The record keeps growing over both passes, so only its last entry is compared.
      EXPECT_EQ(cam.set.back(), (std::pair<std::uint32_t, int>{1, 77}));
    } else {
      EXPECT_EQ(labels, (QStringList{"Exposure"}));
      EXPECT_EQ(cam.set.back(), (std::pair<std::uint32_t, int>{3, 77}));
    }
  }
  // Returns at once with no dialog, so no timer is needed to close one.
  EXPECT_EQ(ShowVideoCapDialog(cam, 3), 0);  // no compression dialog
}
