// The main window offscreen: the five calibration-table buttons and their
// remembered files, the zoom-size setup between the view's and the
// controller's units, the object tree's selection and popup, the counter-kind
// menu, the axis labels and the lamp over a real serial line, grabbing
// without video, the setup lock against loaded settings files, and the
// language switch over several open forms.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <string>

#include "machine/MachineKind.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/strtable.h"
#include "spc/Advice.h"
#include "video/gui/VideoVCL.h"
#include "tests/workspace/MainWindowFixture.h"
#include "workspace/gui/BSLed.h"
#include "workspace/gui/EdtResDlg.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/PasswdDlg.h"

namespace {

class DeviceCommands : public TMainWindowFixture {
protected:
  // Copies the sample table under name into the home folder.
  std::string Table(const std::string &name) {
    const std::string bytes = ReadFileBytes(std::string(ORBISK_SAMPLES_DIR) + "/plate.scn");
    home.write(name, bytes);
    return home.file(name);
  }
  static std::string ReadFileBytes(const std::string &path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }
  // The next file dialogs answer name and are counted.
  void Answer(const std::string &name) {
    TFileDialog::ExecuteHook = [this, name](TFileDialog &d) {
      ++asked;
      if (name.empty()) return false;
      d.FileName = QString::fromStdString(name);
      return true;
    };
  }
  int Tables() { return w->ImgTab->GetItemNo(); }
  // The picture tools are usable while the background picture shows.
  void StartWithPictureTools() {
    Start();
    if (!w->ImageMea->GetBackground()) w->actBackgroundExecute();
    ASSERT_TRUE(w->Button("spdTab1")->isEnabled());
  }
  QColor TextColour(QLabel *l) { return l->palette().color(QPalette::WindowText); }
  int asked = 0;
};

TEST_F(DeviceCommands, CalibrationTableButtonsAskOnceThenReloadTheirFile) {
  ASSERT_NO_FATAL_FAILURE(StartWithPictureTools());
  const std::string a = Table("a.scn"), b = Table("b.scn");
  QToolButton *tab2 = w->Button("spdTab2");
  const QString hint = tab2->toolTip();

  Answer("");  // cancelled: nothing changes
  Click("spdTab2");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Tables(), 0);
  EXPECT_TRUE(w->TableName[1].empty());
  EXPECT_EQ(tab2->toolTip(), hint);

  Answer(a);  // first click on an unassigned button asks
  Click("spdTab2");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Tables(), 1);
  EXPECT_EQ(w->TableName[1], a);
  EXPECT_EQ(tab2->toolTip(), QString::fromStdString(a));
  EXPECT_GT(w->Doc->Resolution, 0);  // the views were restored

  w->ImgTab->Flush();  // later clicks reload the remembered file at once
  Click("spdTab2");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Tables(), 1);
  EXPECT_TRUE(w->TableName[0].empty());  // only the clicked button's memory

  Answer(b);  // a double click asks for a new file; the hint keeps the old name
  w->spdTab1DblClick(tab2);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(w->TableName[1], b);
  EXPECT_EQ(tab2->toolTip(), QString::fromStdString(a));

  ASSERT_TRUE(QFile::remove(QString::fromStdString(b)));  // a vanished file is asked for again
  Answer(a);
  Click("spdTab2");
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(w->TableName[1], a);
}

TEST_F(DeviceCommands, ADoubleClickOnATableButtonReloadsThenAsks) {
  ASSERT_NO_FATAL_FAILURE(StartWithPictureTools());
  const std::string a = Table("a.scn"), b = Table("b.scn");
  Answer(a);
  Click("spdTab4");
  ASSERT_EQ(w->TableName[3], a);
  Answer(b);
  QTest::mouseDClick(w->Button("spdTab4"), Qt::LeftButton);
  EXPECT_EQ(asked, 2);  // the click reloads without asking, the double click asks
  EXPECT_EQ(w->TableName[3], b);
}

TEST_F(DeviceCommands, ATableFileThatDoesNotLoadIsNotRemembered) {
  ASSERT_NO_FATAL_FAILURE(StartWithPictureTools());
  const std::string good = Table("good.scn");
  home.write("bad.scn", "not a table");
  Answer(good);
  Click("spdTab3");
  ASSERT_EQ(Tables(), 1);
  host.messages.clear();
  Answer(home.file("bad.scn"));
  w->spdTab1DblClick(w->Button("spdTab3"));
  EXPECT_EQ(w->TableName[2], good);
  EXPECT_EQ(Tables(), 1);
  ASSERT_EQ(host.messages.size(), 1u);  // says why
  EXPECT_NE(host.messages[0].find("bad.scn"), std::string::npos);
  w->TableName[4].clear();
  Click("spdTab5");
  EXPECT_TRUE(w->TableName[4].empty());
}

// The view's setup dialog works in world units per pixel; the controller
// keeps pixels per unit.
TEST_F(DeviceCommands, ZoomSizeConvertsBetweenTheControllersAndTheViewsUnit) {
  ASSERT_NO_FATAL_FAILURE(StartWithPictureTools());
  Answer(Table("a.scn"));
  Click("spdTab1");
  const double ppu = w->Doc->Resolution;
  ASSERT_GT(ppu, 1.5);  // about 1 / 0.02 mm at this view size: far from its inverse

  for (bool ok : {false, true}) {
    double shown = -1;
    QTimer::singleShot(50, [&] {
      for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<TedtResDlg *>(top); d && d->isVisible()) {
          shown = d->edtRes->text().toDouble();
          (ok ? d->BitBtn1 : d->BitBtn2)->click();
        }
    });
    w->spdZoomSizeClick();
    EXPECT_NEAR(shown, 1.0 / ppu, 1e-3 / ppu) << ok;
    if (!ok) {
      EXPECT_EQ(w->Doc->Resolution, ppu);
    }
  }
  EXPECT_NEAR(w->Doc->Resolution * w->ImageMea->Resolution, 1.0, 1e-3);
}

TEST_F(DeviceCommands, TheTreeSelectsForTheControllerAndItsPopupWorks) {
  Start();
  for (float x : {1.0f, 5.0f}) {
    w->Doc->PushPoint2D(TPoint2D(x, 2));
    w->Doc->CheckInput(0);
  }
  ASSERT_TRUE(PumpUntil([this] { return w->ObjTree1->topLevelItemCount() == 2; }));
  QTreeWidget *tree = w->ObjTree1;
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_EQ(w->Doc->SelectedSolid, Item(0));
  EXPECT_EQ(Item(0)->Selected, 1);
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(w->Doc->SelectedSolid, Item(1));
  EXPECT_EQ(Item(0)->Selected, 0);

  auto popup = [tree](const char *name) {
    for (QAction *a : tree->actions())
      if (a->objectName() == QLatin1String(name)) return a;
    return static_cast<QAction *>(nullptr);
  };
  for (const char *n : {"N6", "N7", "N9", "N10", "N12"}) ASSERT_NE(popup(n), nullptr) << n;
  popup("N6")->trigger();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(tree->topLevelItem(i)->isExpanded());
  popup("N7")->trigger();
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(tree->topLevelItem(i)->isExpanded());

  popup("N9")->trigger();  // recalls the selected point as a new one
  ASSERT_EQ(Items(), 3);
  EXPECT_FLOAT_EQ(Item(2)->GetValue(0), Item(1)->GetValue(0));
}

TEST_F(DeviceCommands, TheCounterKindMenuSetsEachKind) {
  Start();
  const struct {
    const char *name, *caption;
    int kind;
  } items[] = {{"KorvelXY1", "Korvel XY", 29}, {"KorvelYZ1", "Korvel YZ", 30}, {"KorvelZX1", "KorvelZX", 31},
               {"FagorXY1", "Fagor XY", 48},   {"FagorYZ1", "Fagor YZ", 49},   {"FagorZX1", "Fagor ZX", 50},
               {"ES53AxisXY1", "ES_5  XY", 53}, {"ES5YZ1", "ES_5 YZ", 54},     {"ES5ZX1", "ES_5 ZX", 55}};
  for (const auto &it : items) {
    QAction *a = w->Action(it.name);
    ASSERT_NE(a, nullptr) << it.name;
    EXPECT_EQ(a->text(), QString::fromLatin1(it.caption));
    a->trigger();
    EXPECT_EQ(w->MachineXYZ1->GetKind(), it.kind) << it.name;
  }
}

TEST_F(DeviceCommands, AxisLabelsShowTheConnectionAndTheLampFollowsTheLine) {
  TCounterSim sim("korvel", false);
  TFootSwitchSim fs;
  ASSERT_NO_FATAL_FAILURE(StartOnCounter(sim, fs, KORVELXY));
  TBSLed *lamp = w->spdMachineConnect;
  QLabel *labels[] = {w->StaticText1, w->StaticText2, w->StaticText5};

  w->actMachineConnectExecute();  // off
  ASSERT_FALSE(w->MachineXYZ1->Enabled());
  for (QLabel *l : labels) EXPECT_EQ(TextColour(l), QColor(255, 0, 0));
  EXPECT_FALSE(lamp->GetLightOn());

  w->actMachineConnectExecute();  // on again: the line opens
  ASSERT_TRUE(w->MachineXYZ1->Enabled());
  EXPECT_TRUE(lamp->GetLightOn());
  // A serial counter answers on every axis it was asked for.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TextColour(labels[i]), AxisPresent[i] ? QColor(0, 255, 0) : QColor(128, 128, 128));
  EXPECT_TRUE(AxisPresent[0] && AxisPresent[1]);
  EXPECT_EQ(w->windowTitle(), QString::fromStdString(w->ProgramName));
  // The line is busy: the lamp follows it (red on a reply, green when sent).
  EXPECT_TRUE(PumpUntil([lamp] {
    const QColor c = lamp->GetColor();
    return c == QColor(255, 0, 0) || c == QColor(0, 255, 0);
  }));
  // Each event sets its colour (the polling flips them faster than a test
  // can watch, so the handlers are called as the line would).
  w->Comm1RxChar();
  EXPECT_EQ(lamp->GetColor(), QColor(255, 0, 0));
  w->Comm1TxEmpty();
  EXPECT_EQ(lamp->GetColor(), QColor(0, 255, 0));
}

TEST_F(DeviceCommands, GrabbingWithoutVideoSaysSoAndReadsNothing) {
  Start();
  ASSERT_FALSE(w->Video->GetConnected());
  host.messages.clear();
  w->spdGrabClick();
  ASSERT_EQ(host.messages.size(), 1u);
  // In the language the texts are read in (the fixture's is English).
  EXPECT_EQ(host.messages[0], GetLanguage() == lgEnglish ? "Connect the video first" : "請先影像連線");
  EXPECT_EQ(Tables(), 0);
}

TEST_F(DeviceCommands, ALoadedSettingsFileNeverLiftsTheSetupLock) {
  Start();
  int asked = 0;
  w->SetupPasswordHook = [&] {
    ++asked;
    return false;
  };
  home.write("other.ini", "[Desktop]\nIsUseSetupPasswd=0\n");
  ChooseFile(home.file("other.ini"));
  w->actLoadSetupExecute();
  if (w->pagImg->isVisible()) w->tbrSetupClick();  // hiding never asks
  w->tbrSetupClick();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(w->pagImg->isVisible());
  // The home folder's settings do switch it off.
  TIniFile(SettingsFileName()).WriteInteger("Desktop", "IsUseSetupPasswd", 0);
  ChooseFile(home.file("other.ini"));
  w->actLoadSetupExecute();
  w->tbrSetupClick();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(w->pagImg->isVisible());
}

TEST_F(DeviceCommands, TheLanguageSwitchRereadsTheOpenFormsAndTheAdviceTables) {
  SetLanguage(lgChinese);
  Start();
  CreatePasswordDialogs(w);
  DlgPasswd->show();
  w->edtX1Click();  // the large readout
  QMenu *manual = nullptr;
  for (QMenu *m : w->menuBar()->findChildren<QMenu *>())
    if (m->objectName() == QLatin1String("mnuManual")) manual = m;
  ASSERT_NE(manual, nullptr);
  QAction *expand = nullptr;
  for (QAction *a : w->ObjTree1->actions())
    if (a->objectName() == QLatin1String("N6")) expand = a;
  ASSERT_NE(expand, nullptr);
  const QString pwdLabel = DlgPasswd->StaticText1->text();
  HlpExpert().Load();
  ASSERT_EQ(HlpExpert().CaHlp->Title, LoadStr(9750));

  w->actLanguageExecute(1);
  EXPECT_EQ(manual->title(), QStringLiteral("Manual"));
  EXPECT_EQ(w->Button("spdTab1")->toolTip(), QString());  // no table name: no hint
  EXPECT_EQ(w->Button("spdZoomSize")->toolTip(), QStringLiteral("Show range"));
  EXPECT_EQ(expand->text(), QStringLiteral("Expand all"));
  EXPECT_EQ(DlgPasswd->StaticText1->text(), QStringLiteral("Password:"));
  EXPECT_EQ(HlpExpert().CaHlp->Title, "Process accuracy");  // reloaded in the new language

  w->actLanguageExecute(0);
  EXPECT_EQ(manual->title(), QStringLiteral("手動"));
  EXPECT_EQ(expand->text(), QStringLiteral("展開"));
  EXPECT_EQ(DlgPasswd->StaticText1->text(), pwdLabel);
  EXPECT_EQ(HlpExpert().CaHlp->Title, "製程準確度");
  DlgPasswd->hide();
  SetLanguage(lgEnglish);
}

}  // namespace
