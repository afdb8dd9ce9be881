// The real main window offscreen: first start in an empty home folder, a
// settings file written by the Windows program, a damaged one; points from
// the counter simulator (foot switch, send key, forced read) becoming
// elements of the chosen kind; .mea files opened and saved through the
// window; the closing question and exactly what each answer writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "elements/Axis.h"
#include "elements/DrawContext.h"
#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "machine/gui/DlgMachineXYZ.h"
#include "machine/gui/MachineXYZ.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/qt/FormKit.h"
#include "platform/serialport.h"
#include "platform/strtable.h"
#include "tests/machine/LiveHost.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/workspace/MainWindowFixture.h"
#include "tests/support/machine/CounterSim.h"
#include "video/gui/VideoVCL.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/OpenGLObj.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

// An unset and an empty ORBISK_ARTIFACTS both fall back to the output folder built into the test.
// mkpath makes missing parents and accepts a folder that is already there, so repeated calls do no
// harm.
QString ArtifactDir() {
  const char *env = std::getenv("ORBISK_ARTIFACTS");
  const QString dir = env && *env ? QString::fromUtf8(env) : QStringLiteral(ORBISK_TEST_OUTPUT_DIR);
  QDir().mkpath(dir);
  return dir;
}

// Reads the settings file built into the program as a Qt resource, byte for byte: the string is
// made with its length, so a zero byte would not cut it short. An empty result means the resource
// did not open, so the first-start test rules that out before it compares.
std::string Shipped() {
  QFile f(QStringLiteral(":/defaults/ORBISK.INI"));
  if (!f.open(QIODevice::ReadOnly)) return "";
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// A measurement file of n points along X.
void WriteMea(const std::string &path, int n) {
  // The elements are built from the shared Points3DBuf, not from an argument, so each round queues
  // one point and builds one element of kind 1 at once. For n = 3 the file holds points at x = 0,
  // 1 and 2, all with y = 1.
  TMeaFile f;
  for (int i = 0; i < n; ++i) {
    Points3DBuf.Add(TPoint3D(static_cast<float>(i), 1, 0));
    f.SolidObj.InputSolid(1, 0);
  }
  // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on, so
  // an odd result further down may have its cause here.
  ASSERT_TRUE(f.Save(path.c_str()));
}

// Fixture of the window tests. A test first puts its settings and element files into home, then
// calls Start, which makes the window w from them; host keeps the messages and boxes the program
// shows, and host.Answer sets the reply to a coming question. Files written after Start have no
// part in the start-up.
class MainWindow : public TMainWindowFixture {
protected:
  // Lists plain files only: folders are left out, and so are dot files, since QDir::Hidden is not
  // asked for. The set makes the comparison independent of the order in the folder, and one
  // unexpected file is enough to fail it.
  std::set<std::string> HomeFiles() {
    std::set<std::string> names;
    for (const QString &n : QDir(QString::fromStdString(home.path())).entryList(QDir::Files))
      names.insert(n.toStdString());
    return names;
  }
};

// ------------------------------------------------------------ start-up

TEST_F(MainWindow, FirstStartCopiesTheShippedSettingsAndSaysNothing) {
  Start();
  ASSERT_FALSE(Shipped().empty());
  EXPECT_EQ(home.read("ORBISK.INI"), Shipped());
  EXPECT_EQ(host.Notices(), 0);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrix 2.5D"));
  EXPECT_EQ(w->PageControlLeft->currentWidget(), w->tabMea);
  EXPECT_EQ(w->PageControlRight->currentWidget(), w->tabResult);
  EXPECT_TRUE(w->Button("spdPoint")->isChecked());
  EXPECT_TRUE(w->Button("spdDotPoint")->isChecked());
  EXPECT_EQ(w->Doc->GetInputData(), 1);
  EXPECT_FALSE(w->MachineXYZ1->Enabled());
  EXPECT_EQ(w->edtX->text(), QStringLiteral("000.0000"));
  // Every tool button has its hint and a picture of its own; the table
  // buttons' hints are their table names, empty here.
  for (const auto &[name, b] : w->Buttons) {
    if (name == "spdPlane") continue;
    // Both sides are yes-or-no values: the hint must be empty exactly for spdTab plus one
    // character. spdTab2 begins with spdTab and has 7 characters, so it must have no hint; spdLine
    // has 7 characters too but another beginning, so it needs one.
    EXPECT_EQ(b->toolTip().isEmpty(), name.rfind("spdTab", 0) == 0 && name.size() == 7) << name;
    EXPECT_FALSE(b->icon().isNull()) << name;
  }
  EXPECT_EQ(w->Action("actMarkInput")->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(w->Action("actForceInput")->shortcut(), QKeySequence(Qt::Key_Space));
  EXPECT_EQ(w->Action("actSquarVideo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

TEST_F(MainWindow, AWindowsWrittenSettingsFileIsTakenAsWritten) {
  WriteMea(home.file("PART.MEA"), 4);
  // A hex escape ends at the first character that is not a hex digit, so the plain q and x belong
  // to the Big5 text as second bytes. The eight bytes of the name give the four characters of the
  // window title checked below.
  home.write("ORBISK.INI",
             "[Desktop]\r\n"
             "ProgramName=\xB6q\xB4\xFA\xBE\xF7\xA5x\r\n"  // Big5
             "MinInputNoCircle=5\r\n"
             "ActivePageLeft=5\r\n"
             "ActivePageRight=7\r\n"
             "IsDrawMark=0\r\n"
             "ImgSample=0\r\n"
             "Object=part.mea\r\n"
             "TableName2=\xB9s\xA5\xF3.tab\r\n"
             "\r\n[MachineXYZ]\r\nEnabled=0\r\n");
  Start();
  EXPECT_EQ(host.Notices(), 0);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("量測機台"));
  EXPECT_EQ(MinInputNoCircle, 5);
  EXPECT_EQ(DrawMarkFlag, 0);
  // The file says ImgSample=0, but 1 is the smallest value taken over.
  EXPECT_EQ(w->Doc->GetImgSample(), 1);
  EXPECT_EQ(w->PageControlLeft->currentWidget(), w->tabMea);
  // The file asks for right page 7 and the window shows tabZoomAll; left page 5 likewise ends on
  // tabMea. The closing test starts from the same two numbers and finds them written back as 2 and
  // 0.
  EXPECT_EQ(w->PageControlRight->currentWidget(), w->tabZoomAll);
  EXPECT_EQ(w->Button("spdTab2")->toolTip(), QStringLiteral("零件.tab"));
  EXPECT_EQ(Items(), 4);  // the element file of the Object key, found whatever its case
  EXPECT_EQ(w->ObjTree1->topLevelItemCount(), 4);
  // Nothing is selected after the load at start-up.
  EXPECT_EQ(w->Doc->SelectedSolid, nullptr);
  EXPECT_EQ(w->ObjTree1->currentItem(), nullptr);
}

TEST_F(MainWindow, AnEmptyOrDamagedSettingsFileStartsWithDefaultsAndSaysSoOnce) {
  // The damaged text begins with a zero byte, so the string needs its length of 20 (3 control
  // bytes, 9 for [Desktop], 1 escape, 7 letters); without it the row would be empty like the
  // first. Only a file with content is worth keeping, so the empty one leaves no .bad copy.
  const struct {
    std::string bytes;
    bool kept;
  } rows[] = {{"", false}, {std::string("\x00\x01\x02[Desktop]\x1bgarbage", 20), true}};
  for (const auto &r : rows) {
    home.write("ORBISK.INI", r.bytes);
    // Both rows share one home folder and one host, so the copy and the messages of an earlier
    // round must go before the counts mean anything.
    std::remove(home.file("ORBISK.INI.bad").c_str());
    host.messages.clear();
    Start();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(home.file("ORBISK.INI")), std::string::npos);
    EXPECT_EQ(home.read("ORBISK.INI"), Shipped());
    EXPECT_EQ(FileExists(home.file("ORBISK.INI.bad")), r.kept);
    if (r.kept) {
      EXPECT_EQ(home.read("ORBISK.INI.bad"), r.bytes);
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrix 2.5D"));
    delete w;
  }
}

TEST_F(MainWindow, AnElementOrProgramFileRefusedAtStartIsKeptAsBadAndSurvivesANoClose) {
  WriteMea(home.file("good.mea"), 2);
  std::string damaged = home.read("good.mea");
  // Changes one bit and keeps the length, so the signature alone is the reason for the refusal.
  damaged[3] ^= 0x20;  // one byte of the signature
  // The good file was only the source of the bytes. Each row now writes its damaged bytes under
  // the name the program looks for at start.
  std::remove(home.file("good.mea").c_str());
  const struct {
    const char *name;  // refused file
    std::string bytes;
  } rows[] = {{"ORBISK.mea", damaged}, {"ORBISK.aut", "not a part program, written by something newer"}};
  for (const auto &r : rows) {
    home.write("ORBISK.INI", "[Desktop]\r\nProgramName=Mine\r\n");
    home.write(r.name, r.bytes);
    host.boxes.clear();
    Start();
    // One message at start names the file and where it is kept.
    const std::string kept = home.file(r.name) + ".bad";
    // Here the report is a box, while a damaged settings file is reported through host.messages.
    // The settings written above are valid, so this one box can only be about the refused file.
    ASSERT_EQ(host.boxes.size(), 1u) << r.name;
    EXPECT_NE(host.boxes[0].text.find(home.file(r.name)), std::string::npos) << host.boxes[0].text;
    EXPECT_NE(host.boxes[0].text.find(kept), std::string::npos) << host.boxes[0].text;
    EXPECT_FALSE(FileExists(home.file(r.name)));
    EXPECT_EQ(home.read(std::string(r.name) + ".bad"), r.bytes);
    EXPECT_EQ(Items(), 0);
    // Closing with No saves the empty document under the name; the kept
    // file stays as it was.
    host.Answer(mrNo);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(FileExists(home.file(r.name)));
    EXPECT_EQ(home.read(std::string(r.name) + ".bad"), r.bytes);
    delete w;
    // The save at closing has written all three files under these names. They and the kept copy
    // go, so that the next row starts with its own refused file and nothing left over from this
    // one.
    for (const char *f : {"ORBISK.mea", "ORBISK.aut", "ORBISK.scn", "ORBISK.mea.bad", "ORBISK.aut.bad"})
      std::remove(home.file(f).c_str());
  }
}

// ------------------------------------------------------------ commands

TEST_F(MainWindow, ToolButtonsFollowTheControllersInputData) {
  Start();
  Click("spdLeastCircle");
  // Kind 5 is the circle. The tool buttons only mirror the controller, so the test changes the
  // kind both by clicks and by SetInputData and expects the same buttons to follow.
  EXPECT_EQ(w->Doc->GetInputData(), 5);
  EXPECT_FALSE(w->Button("spdPoint")->isChecked());
  // Back to the machine origin and on with the circle.
  Click("spdAxisOringe");
  // Going back to the machine origin is a single command and not a lasting kind: the circle chosen
  // before is active again, and the origin button comes up by itself.
  EXPECT_EQ(w->Doc->GetInputData(), 5);
  EXPECT_TRUE(w->Button("spdLeastCircle")->isChecked());
  EXPECT_FALSE(w->Button("spdAxisOringe")->isChecked());
  // Codes without a tool leave the buttons; 11 and 15 share the line and circle tools.
  w->Doc->SetInputData(4);
  EXPECT_TRUE(w->Button("spdLeastCircle")->isChecked());
  w->Doc->SetInputData(11);
  EXPECT_TRUE(w->Button("spdLine")->isChecked());
  w->Doc->SetInputData(15);
  EXPECT_TRUE(w->Button("spdLeastCircle")->isChecked());
  // One button of a group down at a time; a method without a button of its
  // group leaves them all up.
  w->Button("spdZoomIn")->click();
  EXPECT_EQ(w->Doc->GetInputMethod(), imZoomIn);
  EXPECT_FALSE(w->Button("spdDotPoint")->isChecked());
  w->Button("spdPastRead")->click();
  EXPECT_FALSE(w->Button("spdZoomIn")->isChecked());
  EXPECT_TRUE(w->Button("spdPastRead")->isChecked());
  w->Doc->SetInputMethod(7);
  // isChecked counts as 0 or 1, so down is the number of pressed buttons in the group. Method 7
  // has no button here, and the one pressed before must not stay down.
  int down = 0;
  for (const char *n : {"spdDotPoint", "spdPastRead", "spdZoomIn", "spdZoomOut", "spdPan", "spdZoomWindow"})
    down += w->Button(n)->isChecked();
  EXPECT_EQ(down, 0);
}

TEST_F(MainWindow, LeastNumberFieldSwitchesAndUnitGlyphs) {
  Start();
  Click("spdLeastCircle");
  w->edtLeast->setText(QStringLiteral("2"));
  w->edtLeastChange();
  // A circle needs three points, so an entry of 2 is raised to 3, both in the global
  // MinInputNoCircle and in the field the user sees.
  EXPECT_EQ(MinInputNoCircle, 3);
  EXPECT_EQ(w->edtLeast->text(), QStringLiteral("3"));
  w->edtLeast->setText(QStringLiteral("7"));
  w->edtLeastChange();
  EXPECT_EQ(MinInputNoCircle, 7);
  // The counter shows points taken over points needed, so a new least number appears in it at
  // once, before any point is there.
  EXPECT_EQ(w->edtDlgNo->text(), QStringLiteral("0/7"));
  w->edtLeast->setText(QStringLiteral("x"));
  w->edtLeastChange();
  // Text that is no number leaves the last good value of 7 in force and gives one notice.
  EXPECT_EQ(MinInputNoCircle, 7);
  EXPECT_EQ(host.Notices(), 1);  // the conversion error

  Click("spdSound");
  EXPECT_EQ(GetSoundEcho(), 0);
  EXPECT_EQ(w->GlyphOf(w->Button("spdSound")), 7);
  Click("spdMark");
  EXPECT_EQ(DrawMarkFlag, 0);
  EXPECT_EQ(w->GlyphOf(w->Button("spdMark")), 23);

  // Double clicks on an axis tool switch the axis kind and the five glyphs, twice back.
  const int kind = AxisCountKind;
  QTest::mouseDClick(w->Button("spdAxisRotate"), Qt::LeftButton);
  EXPECT_NE(AxisCountKind, kind);
  // The glyph depends on the axis kind: 21 for kind 1, otherwise 20. The start value is not
  // assumed, so the test works from either kind, and the second double click puts the global
  // AxisCountKind back for later tests.
  EXPECT_EQ(w->GlyphOf(w->Button("spdAxisTriXY")), AxisCountKind == 1 ? 21 : 20);
  QTest::mouseDClick(w->Button("spdAxisRotate"), Qt::LeftButton);
  EXPECT_EQ(AxisCountKind, kind);

  // The unit glyph: inch at start shows, as the remembered unit starts as none.
  EXPECT_EQ(w->GlyphOf(w->Button("spdMMInch")), 8);
  Click("spdMMInch");
  EXPECT_EQ(w->SolidObjVcl1->GetLengthUnit(), unMIL);
  EXPECT_EQ(w->GlyphOf(w->Button("spdMMInch")), 38);
}

TEST_F(MainWindow, AnInchDocumentShowsTheInchGlyphAtStart) {
  TMeaFile f;
  Points3DBuf.Add(TPoint3D(1, 1, 0));
  f.SolidObj.InputSolid(1, 0);
  f.SolidObj.SetLengthUnit(unINCH, f.SolidObj.DegUnit);
  // The settings below name no element file, so the document is found under the settings file's
  // own name, ORBISK.mea beside ORBISK.INI. The unit is stored in it, and the glyph must follow
  // that unit: 9 for inch, against 8 in a window started without a document.
  ASSERT_TRUE(f.Save(home.file("ORBISK.mea").c_str()));
  home.write("ORBISK.INI", "[Desktop]\nDrawBackImg=0\n");
  Start();
  ASSERT_EQ(w->SolidObjVcl1->GetLengthUnit(), unINCH);
  EXPECT_EQ(w->GlyphOf(w->Button("spdMMInch")), 9);
}

TEST_F(MainWindow, SettingsThatCannotBeWrittenAreSaidOnceAtStart) {
  // ORBISK.INI a folder; the home folder without write permission (not for
  // root, whom permissions do not stop).
  for (const bool folder : {true, false}) {
    if (!folder && geteuid() == 0) continue;
    if (folder) ASSERT_TRUE(QDir().mkdir(QString::fromStdString(home.file("ORBISK.INI"))));
    else ASSERT_EQ(chmod(home.path().c_str(), 0555), 0);
    host.messages.clear();
    host.boxes.clear();
    Start();
    ASSERT_EQ(host.messages.size(), 1u) << folder;
    EXPECT_NE(host.messages[0].find(home.file("ORBISK.INI")), std::string::npos) << host.messages[0];
    EXPECT_NE(host.messages[0].find("cannot be written"), std::string::npos) << host.messages[0];
    EXPECT_TRUE(host.boxes.empty());
    // Closing with No still reports the failed save and keeps running.
    host.Answer(mrNo);
    // No means save first, and a failed save must not lose the data, so the window refuses to
    // close. Yes gives the data up and needs no writing, which leaves a way out even when the
    // folder cannot be written.
    EXPECT_FALSE(w->close());
    host.Answer(mrYes);
    EXPECT_TRUE(w->close());
    delete w;
    // Undoes the obstacle of this round: the second one needs the name ORBISK.INI free, and
    // without write permission nothing in the folder could be removed afterwards.
    if (folder) QDir().rmdir(QString::fromStdString(home.file("ORBISK.INI")));
    else chmod(home.path().c_str(), 0755);
  }
}

TEST_F(MainWindow, ASettingsFileWithoutReadPermissionIsNamedUnreadableAndLeftAsItIs) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads whatever the permissions";
  const std::string mine = "[Desktop]\r\nProgramName=Mine\r\n";
  home.write("ORBISK.INI", mine);
  ASSERT_EQ(chmod(home.file("ORBISK.INI").c_str(), 0), 0);
  Start();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("no permission"), std::string::npos) << host.messages[0];
  // A file that cannot be read says nothing about its content, so it must not be called damaged,
  // moved to .bad or replaced by the shipped settings.
  EXPECT_EQ(host.messages[0].find("damaged"), std::string::npos) << host.messages[0];
  EXPECT_FALSE(FileExists(home.file("ORBISK.INI.bad")));
  // The test itself needs read permission to compare the content, so the mode is restored before
  // home.read.
  ASSERT_EQ(chmod(home.file("ORBISK.INI").c_str(), 0644), 0);
  EXPECT_EQ(home.read("ORBISK.INI"), mine);
}

TEST_F(MainWindow, ASettingsFileThatCannotBeWrittenKeepsTheProgramRunning) {
  Start();
  // ORBISK.INI is a folder now: nothing can be written there.
  std::remove(home.file("ORBISK.INI").c_str());
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(home.file("ORBISK.INI"))));
  host.Answer(mrNo);
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  // The least number is checked and not the exact one, as each file that fails to save may add a
  // box of its own.
  EXPECT_GE(host.boxes.size(), 2u);  // the question and the error
  host.Answer(mrYes);
  EXPECT_TRUE(w->close());
  QDir().rmdir(QString::fromStdString(home.file("ORBISK.INI")));
}

TEST_F(MainWindow, RecordingNotesTheMeasuringStepsInTheStepList) {
  Start();
  Click("spdRecording");
  EXPECT_TRUE(w->Doc->IsRecording);
  EXPECT_FALSE(w->Button("spdStop")->isChecked());
  Click("spdLeastCircle");
  w->Doc->PushPoint2D(TPoint2D(1, 1));
  w->actCancelInputExecute();
  Click("spdStop");
  EXPECT_FALSE(w->Doc->IsRecording);
  Click("spdLine");  // not recorded any more
  // Choosing the circle, one point and the cancel leave two steps in all. The stop itself and the
  // line chosen after it add none.
  ASSERT_EQ(w->PrgVcl->GetItemNo(), 2);
  EXPECT_EQ(w->PrgVcl->GetPrg()->At(0)->Command(), 0x10007);
  EXPECT_EQ(w->PrgVcl->GetPrg()->At(1)->Command(), 0x10);
  EXPECT_EQ(w->ListBox1->count(), 2);
  // ChooseFile sets the path that the next file dialog returns, so it is called anew before the
  // save and again before the open.
  ChooseFile(home.file("steps.aut"));
  w->AutSaveExecute();
  w->PrgVcl->Flush();
  ChooseFile(home.file("steps.aut"));
  w->AutOpenExecute();
  EXPECT_EQ(w->PrgVcl->GetItemNo(), 2);
  EXPECT_EQ(w->ListBox1->count(), 2);
}

TEST_F(MainWindow, ShowingTheSetupToolsAsksForThePasswordHidingDoesNot) {
  Start();
  int asked = 0;
  bool answer = false;
  // Replaces the password question. The lambda holds both variables by reference, so setting
  // answer further down changes what the next question returns, and asked counts on through the
  // whole test.
  w->SetupPasswordHook = [&] {
    ++asked;
    return answer;
  };
  ASSERT_TRUE(w->pagImg->isVisible());
  w->tbrSetupClick();
  EXPECT_FALSE(w->pagImg->isVisible());
  EXPECT_EQ(asked, 0);
  w->tbrSetupClick();  // refused
  EXPECT_FALSE(w->pagImg->isVisible());
  // The click had already switched the action, so after a refusal its check mark must be taken
  // back to match the tools, which are still hidden.
  EXPECT_FALSE(w->Action("tbrSetup")->isChecked());
  answer = true;
  w->tbrSetupClick();
  EXPECT_TRUE(w->pagImg->isVisible());
  EXPECT_TRUE(w->Action("tbrSetup")->isChecked());
  EXPECT_EQ(asked, 2);
  // With the password switched off, the first click hides the tools and the second shows them
  // again. Only the second could ask, and the count stays at 2.
  w->IsUseSetupPasswd = false;  // as a settings file may say
  w->tbrSetupClick();
  w->tbrSetupClick();
  EXPECT_EQ(asked, 2);
}

TEST_F(MainWindow, OverlayKeysStepTheLiveOverlay) {
  Start();
  // Each row gives the expected change of the overlay's width, height and centre x and y for one
  // Ctrl key. Changes are compared and not values, since the overlay keeps its state from row to
  // row.
  const struct {
    Qt::Key key;
    int rx, ry, cx, cy;
  } rows[] = {{Qt::Key_Q, 1, 0, 0, 0},  {Qt::Key_Z, -1, 0, 0, 0}, {Qt::Key_E, 0, 1, 0, 0},
              {Qt::Key_C, 0, -1, 0, 0}, {Qt::Key_R, 1, 1, 0, 0},  {Qt::Key_F, -1, -1, 0, 0},
              {Qt::Key_D, 0, 0, 1, 0},  {Qt::Key_A, 0, 0, -1, 0}, {Qt::Key_X, 0, 0, 0, 1},
              {Qt::Key_W, 0, 0, 0, -1}};
  for (const auto &r : rows) {
    const int rx = w->Video->OverlayRectX, ry = w->Video->OverlayRectY;
    const int cx = w->Video->OverlayCentX, cy = w->Video->OverlayCentY;
    QTest::keyClick(w, r.key, Qt::ControlModifier);
    EXPECT_EQ(w->Video->OverlayRectX - rx, r.rx) << r.key;
    EXPECT_EQ(w->Video->OverlayRectY - ry, r.ry) << r.key;
    EXPECT_EQ(w->Video->OverlayCentX - cx, r.cx) << r.key;
    EXPECT_EQ(w->Video->OverlayCentY - cy, r.cy) << r.key;
  }
  // The 3D direction buttons set the view preset of their Tag.
  w->Button("ToolButton12")->click();
  // The preset is one less than the number in the button's name: ToolButton12 gives 11.
  EXPECT_EQ(w->FigKind3D, 11);

  // The steps of the table cancel out, so OverlayRectX is back at its start value of 50. Ctrl+Q
  // makes it 51, and Ctrl+S takes that over as the circle's radius.
  QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(w->Video->OverlayCirR, w->Video->OverlayRectX);
  EXPECT_EQ(w->Video->OverlayRectX, 51);
}

TEST_F(MainWindow, EdgePointCountsEnableImageInputAndMousePositionsGoWhereTheyShould) {
  Start();
  // Eight edge points are still too few and nine is the first number that enables the button, so
  // the two calls test both sides of the limit.
  w->DocImgProcess(w->Doc, 8);
  EXPECT_FALSE(w->Button("spdSqrRun")->isEnabled());
  w->DocImgProcess(w->Doc, 9);
  EXPECT_TRUE(w->Button("spdSqrRun")->isEnabled());
  EXPECT_EQ(w->scrImgSample->maximum(), 3);

  // R and A are the polar form of the position: the root of 9 + 16 is 5, and the angle with
  // tangent 4/3 is 53.1301 degrees.
  w->ShowPosition(3, 4);
  EXPECT_EQ(w->edtX->text(), QStringLiteral("3.0000"));
  EXPECT_EQ(w->edtR->text(), QStringLiteral("5.0000"));
  EXPECT_EQ(w->edtA->text(), QStringLiteral("53.1301"));
  Click("spdMouseDsp");
  EXPECT_FALSE(w->IsMouseDisplay);
  EXPECT_EQ(w->GlyphOf(w->Button("spdMouseDsp")), 25);
  // With the mouse display off, positions go to the window title and the fields keep their last
  // values. The point (-1, 0) lies at distance 1 and 180 degrees.
  w->ShowPosition(-1, 0);
  EXPECT_EQ(w->edtX->text(), QStringLiteral("3.0000"));
  EXPECT_EQ(w->windowTitle(),
            QStringLiteral("Veltrix 2.5D X -1.0000 Y 0.0000 R 1.0000 A 180.0000"));
}

// -------------------------------------------------------------- points

struct TTakeRow {
  // kind sets the machine the program expects and family the box that the simulator plays. The two
  // must belong together, or the program and the box do not understand each other.
  int kind;
  const char *family;
  bool key;  // the box's send key, else the foot switch
};

// GoogleTest finds this function by the type of its argument and prints the row in words; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const TTakeRow &r, std::ostream *os) { *os << r.family << (r.key ? " send key" : " foot switch"); }

// Adds the row parameter to the window fixture, so TEST_P can use Start, Click and Items like the
// tests above.
class MachinePoints : public MainWindow, public ::testing::WithParamInterface<TTakeRow> {};

TEST_P(MachinePoints, ThreeMachinePointsBecomeOneCircle) {
  const TTakeRow &r = GetParam();
  TCounterSim sim(r.family, false);
  TFootSwitchSim fs;
  // The extra settings text begins with a key and only then opens a section of its own, so
  // FootSwitchKind lands in the section StartOnCounter ended with. The order of the two must stay.
  ASSERT_NO_FATAL_FAILURE(StartOnCounter(sim, fs, r.kind, "FootSwitchKind=2\n[FootSwitchRS232]\nPort=1\n"));
  w->MachineXYZ1->SetInterval(20);
  Click("spdLeastCircle");
  ASSERT_EQ(w->Doc->GetInputData(), 5);
  for (int i = 0; i < 3; ++i) {
    // The step is a third of a turn on a circle of radius 4 around (10, -5). The points are (14,
    // -5), (8, -1.5359) and (8, -8.4641); the last one is what the readouts must show at the end.
    const double a = i * 2.0943951023931953;
    const double x = 10 + 4 * std::cos(a), y = -5 + 4 * std::sin(a);
    sim.SetPosition(x, y, 0);
    if (r.key) {
      sim.PressSendKey();
    } else {
      // The foot switch sends no coordinates, so the point comes from the last position read from
      // the box. Pressed before the new position has arrived, it would take the previous point
      // again.
      ASSERT_TRUE(PumpUntil([&] {
        const TPoint3D p = PosBufGetMachinePosition();
        return std::fabs(p.x - x) < 1e-3 && std::fabs(p.y - y) < 1e-3;
      }));
      fs.Press();
    }
    const int want = i + 1;
    // The counter runs 1/3, 2/3 and back to 0/3 when the circle is built. As 0/3 also stands for
    // an empty queue, the last round waits for the finished element too.
    ASSERT_TRUE(PumpUntil([&] {
      return w->edtDlgNo->text() == QStringLiteral("%1/3").arg(want % 3) && (want < 3 || Items() == 1);
    })) << i << " " << w->edtDlgNo->text().toStdString();
  }
  ASSERT_EQ(Items(), 1);
  EXPECT_EQ(Item(0)->GetType(), 5);
  EXPECT_NEAR(Item(0)->GetValue(0), 10, 1e-3);
  EXPECT_NEAR(Item(0)->GetValue(1), -5, 1e-3);
  EXPECT_EQ(w->ObjTree1->topLevelItemCount(), 1);
  EXPECT_EQ(Points3DBufCount(), 0);
  // The readouts follow the box.
  EXPECT_TRUE(PumpUntil([&] { return w->edtX->text() == QStringLiteral("8.0000"); }, 1500))
      << w->edtX->text().toStdString();
  EXPECT_EQ(w->edtY->text(), QStringLiteral("-8.4641"));
  // While the large readout shows, the window's readouts stay.
  QTest::mouseClick(w->edtX, Qt::LeftButton);
  ASSERT_TRUE(MachineXYZDlg && MachineXYZDlg->isVisible());
  // Calls the handler directly with made-up values. No events run between the call and the check,
  // so a reading from the simulator cannot overwrite the field in between.
  w->MachineXYZ1PositionSet(w->MachineXYZ1, 1, 2, 3, 4, 5, "##0.0000");
  EXPECT_EQ(w->edtX->text(), QStringLiteral("8.0000"));
  MachineXYZDlg->hide();
  w->MachineXYZ1PositionSet(w->MachineXYZ1, 1, 2, 3, 4, 5, "##0.0000");
  EXPECT_EQ(w->edtX->text(), QStringLiteral("1.0000"));
  EXPECT_EQ(w->edtA->text(), QStringLiteral("5.0000"));
}

// The test name comes from key alone, which is enough while the two rows differ in it. A further
// row with the same key would give a duplicate name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(FootSwitchAndSendKey, MachinePoints,
                         ::testing::Values(TTakeRow{KORVELXY, "korvel", false}, TTakeRow{FAGORXY, "fagor", true}),
                         [](const auto &info) { return std::string(info.param.key ? "SendKey" : "FootSwitch"); });

TEST_F(MainWindow, AForcedReadBecomesAPointAndF5BuildsFromWhatIsQueued) {
  TCounterSim sim("korvel", false);
  TFootSwitchSim fs;
  ASSERT_NO_FATAL_FAILURE(StartOnCounter(sim, fs, KORVELXY));
  sim.SetPosition(3.25, -1.5, 0);
  ASSERT_TRUE(PumpUntil([] { return std::fabs(PosBufGetMachinePosition().x - 3.25f) < 1e-3; }));
  // The space bar is a shortcut of the window, and Qt delivers shortcuts only to the active
  // window.
  w->activateWindow();
  QTest::keyClick(w, Qt::Key_Space);
  ASSERT_TRUE(PumpUntil([this] { return Items() == 1; }));
  EXPECT_EQ(Item(0)->GetType(), 1);
  EXPECT_NEAR(Item(0)->GetValue(0), 3.25, 1e-3);

  // Two points for a line, then the line kind's least number is not
  // reached with one more point: F5 builds from what is queued.
  Click("spdLeastLine");
  sim.SetPosition(0, 0, 0);
  // A forced read takes the position the program knows, so each move of the simulator has to
  // arrive before the read is asked for.
  PumpUntil([] { return std::fabs(PosBufGetMachinePosition().x) < 1e-3; });
  w->actForceInputExecute();
  sim.SetPosition(5, 0, 0);
  PumpUntil([] { return std::fabs(PosBufGetMachinePosition().x - 5) < 1e-3; });
  w->actForceInputExecute();
  ASSERT_TRUE(PumpUntil([] { return Points3DBufCount() == 2; }));
  // Both points are queued but no line exists yet: the least number for this kind is not reached,
  // and only F5 builds the element of type 16 from the two.
  EXPECT_EQ(Items(), 1);
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_EQ(Items(), 2);
  EXPECT_EQ(Item(1)->GetType(), 16);
  EXPECT_EQ(Points3DBufCount(), 0);
}

TEST_F(MainWindow, AbsentCounterBoxSaysSoOnceAndTheWindowWorksOn) {
  SetSerialDevicePaths({home.file("no-such-tty"), home.file("no-such-tty2")});
  home.write("ORBISK.INI", "[MachineXYZ]\nEnabled=1\nMachineKind=" + std::to_string(KORVELXY) + "\n");
  Start();
  // The settings asked for the machine, but both serial paths lead nowhere: the program switches
  // it off and gives one notice instead of trying again and again.
  EXPECT_FALSE(w->MachineXYZ1->Enabled());
  EXPECT_EQ(host.Notices(), 1);
  // Clicks on the measuring view still measure.
  QTest::mouseClick(reinterpret_cast<QWidget *>(w->ImageMea), Qt::LeftButton, {}, QPoint(100, 80));
  EXPECT_EQ(Items(), 1);
}

TEST_F(MainWindow, SavingSettingsKeepsTheMachineOnAndTheLanguageSwitchLeavesItOff) {
  TCounterSim sim("korvel", false);
  TFootSwitchSim fs;
  ASSERT_NO_FATAL_FAILURE(StartOnCounter(sim, fs, KORVELXY));
  ChooseFile(home.file("copy.ini"));
  w->actSaveSetupExecute();
  EXPECT_TRUE(w->MachineXYZ1->Enabled());
  // The default of -1 is neither of the two possible values, so a missing key cannot pass for a
  // machine that is off.
  EXPECT_EQ(TIniFile(home.file("copy.ini")).ReadInteger("MachineXYZ", "Enabled", -1), 1);
  EXPECT_EQ(TIniFile(home.file("copy.ini")).ReadInteger("MachineXYZ", "MachineKind", -1), KORVELXY);

  w->actLanguageExecute(0);
  // The temporary settings file must be read here, before events run: the idle work that follows
  // reads it back and removes its folder.
  EXPECT_EQ(TIniFile(w->IniFileName).ReadInteger("MachineXYZ", "Enabled", -1), 0);
  PumpUntil([this] { return w->IsIdleDone; });
  // A condition that is never true makes PumpUntil use its full time, so a machine switched on
  // late would still be noticed by the next check.
  PumpUntil([] { return false; }, 100);
  EXPECT_FALSE(w->MachineXYZ1->Enabled());
  EXPECT_FALSE(FileExists(w->IniFileName));  // its folder went once all was read back
  EXPECT_EQ(GetLanguage(), lgChinese);
  // The language is shared by the whole test program, so English is restored for the tests that
  // compare texts.
  SetLanguage(lgEnglish);
}

TEST_F(MainWindow, ACounterReportingItsUnitChangesTheDocumentsUnit) {
  Start();
  w->Doc->PushPoint2D(TPoint2D(25.4f, 0));
  w->Doc->CheckInput(0);
  ASSERT_NE(LengthUnitHook, nullptr);
  // Plays the part of the counter driver, which reports its unit through this global hook. The
  // point measured at 25.4 mm must then read 1 inch: the stored elements are converted and not
  // just relabelled.
  LengthUnitHook(unINCH);
  EXPECT_EQ(w->SolidObjVcl1->GetLengthUnit(), unINCH);
  EXPECT_NEAR(Item(0)->GetValue(0), 1, 1e-4);
  EXPECT_EQ(w->GlyphOf(w->Button("spdMMInch")), 9);
  // The default unit outlives the window, so it is set back to millimetres for later tests.
  SetDefaultUnit(unMM);
}

// ---------------------------------------------------------- .mea files

TEST_F(MainWindow, MeasurementFilesOpenAndSaveThroughTheWindow) {
  Start();
  WriteMea(home.file("in.mea"), 3);
  ChooseFile(home.file("in.mea"));
  w->ObjOpenExecute();
  ASSERT_EQ(Items(), 3);

  home.write("broken.mea", std::string(30, 'x'));
  ChooseFile(home.file("broken.mea"));
  w->ObjOpenExecute();
  EXPECT_EQ(Items(), 3);  // refused; the open document stays
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("broken.mea"), std::string::npos);

  ChooseFile(home.file("out.mea"));
  w->ObjSaveExecute();
  // The saved file must match the document's own bytes exactly, so the window adds and loses
  // nothing on the way.
  EXPECT_EQ(home.read("out.mea"), w->SolidObjVcl1->GetFile()->SaveBytes());
  ChooseFile("");  // cancelled: nothing happens
  w->ObjOpenExecute();
  EXPECT_EQ(Items(), 3);

  // A loaded document has nothing selected: delete deletes nothing.
  ASSERT_EQ(w->ObjTree1->topLevelItemCount(), 3);
  EXPECT_EQ(w->Doc->SelectedSolid, nullptr);
  EXPECT_EQ(w->ObjTree1->currentItem(), nullptr);
  w->ObjDeleteExecute();
  EXPECT_EQ(Items(), 3);
  // A node of the tree selects its element; delete removes it and selects
  // the one now at its index, or the new last one after the last.
  w->ObjTree1->setCurrentItem(w->ObjTree1->SearchNode(1));
  EXPECT_EQ(w->Doc->SelectedSolid, Item(1));
  EXPECT_EQ(Item(1)->Selected, 1);
  // The pointers are taken before the delete, so the checks below compare the elements themselves:
  // the third one moves from index 2 to 1 and stays the same object.
  TSolid *first = Item(0), *third = Item(2);
  w->ObjDeleteExecute();
  ASSERT_EQ(Items(), 2);
  EXPECT_EQ(Item(1), third);
  EXPECT_EQ(w->Doc->SelectedSolid, third);
  EXPECT_EQ(third->Selected, 1);
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->SearchNode(1));
  // Deletes the element at index 1, now the last of two. No element follows it, so the selection
  // falls back to index 0.
  w->ObjDeleteExecute();
  ASSERT_EQ(Items(), 1);
  EXPECT_EQ(w->Doc->SelectedSolid, first);
  EXPECT_EQ(w->ObjTree1->currentItem(), w->ObjTree1->SearchNode(0));
  // Loading again leaves nothing selected.
  ChooseFile(home.file("in.mea"));
  w->ObjOpenExecute();
  ASSERT_EQ(Items(), 3);
  EXPECT_EQ(w->Doc->SelectedSolid, nullptr);
  EXPECT_EQ(w->ObjTree1->currentItem(), nullptr);

  host.Answer(mrNo);
  w->ObjClearExecute();
  EXPECT_EQ(Items(), 3);
  host.Answer(mrYes);
  w->ObjClearExecute();
  EXPECT_EQ(Items(), 0);
}

// ------------------------------------------------------------- closing

TEST_F(MainWindow, ClosingAsksAndEachAnswerWritesExactlyItsFiles) {
  const std::string ini =
      "[Desktop]\r\nProgramName=Mine\r\nActivePageLeft=5\r\nActivePageRight=7\r\nObject=../escape.mea\r\n";
  // The question is whether to discard, so Yes closes without writing and No is the answer that
  // saves. Cancel does neither.
  const struct {
    int answer;
    bool closes, saves;
  } rows[] = {{mrCancel, false, false}, {mrYes, true, false}, {mrNo, true, true}};
  for (const auto &r : rows) {
    home.write("ORBISK.INI", ini);
    std::remove(home.file("ORBISK.mea").c_str());
    Start();
    w->Doc->PushPoint2D(TPoint2D(1, 2));
    w->Doc->CheckInput(0);
    host.boxes.clear();
    host.Answer(r.answer);
    EXPECT_EQ(w->close(), r.closes) << r.answer;
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Discard config data before EXIT?");
    EXPECT_EQ(host.boxes[0].caption, "Information");
    EXPECT_EQ(host.boxes[0].buttons, mbYesNoCancel);
    if (!r.saves) {
      // Compared byte for byte: even a rewrite with the same values could change the order or the
      // line ends, and would fail here.
      EXPECT_EQ(home.read("ORBISK.INI"), ini) << r.answer;
      EXPECT_EQ(HomeFiles(), (std::set<std::string>{"ORBISK.INI"})) << r.answer;
    } else {
      // The elements and the part program go beside the settings under its
      // own name: the key that points out of the folder is not followed.
      // The calibration tables go beside them as .scn.
      EXPECT_EQ(HomeFiles(), (std::set<std::string>{"ORBISK.INI", "ORBISK.aut", "ORBISK.mea", "ORBISK.scn"}));
      EXPECT_FALSE(FileExists(home.path() + "/../escape.mea"));
      TIniFile back(home.file("ORBISK.INI"));
      EXPECT_EQ(back.ReadString("Desktop", "ProgramName", ""), "Mine");
      // The key is kept in the settings as the user wrote it, although the save did not follow it.
      EXPECT_EQ(back.ReadString("Desktop", "Object", ""), "../escape.mea");
      EXPECT_FALSE(back.ValueExists("Desktop", "IsUseSetupPasswd"));
      EXPECT_EQ(back.ReadInteger("Desktop", "ActivePageLeft", -1), 0);
      EXPECT_EQ(back.ReadInteger("Desktop", "ActivePageRight", -1), 2);
      EXPECT_EQ(back.ReadInteger("Desktop", "MinInputNoSphere", -1), 4);
      EXPECT_EQ(back.ReadInteger("Desktop", "ImgSample", -1), 1);
      EXPECT_EQ(back.ReadInteger("MachineXYZ", "Enabled", -1), 0);
      EXPECT_EQ(back.ReadInteger("Video", "Connected", -1), 0);
      // Reads the saved file back with a separate reader, which shows that the one measured point
      // really reached the disk.
      TMeaFile saved;
      ASSERT_TRUE(saved.Open(home.file("ORBISK.mea").c_str()));
      EXPECT_EQ(saved.SolidObj.GetCount(), 1);
    }
    if (!r.closes) {
      EXPECT_TRUE(w->isVisible());
      // After Cancel the window is still open, so it is closed with Yes, which writes nothing,
      // before it is deleted.
      host.Answer(mrYes);
      w->close();
    }
    delete w;
  }
}

TEST_F(MainWindow, TheLanguageSwitchGoesThroughAPrivateFolderAndLeavesTheMachineOff) {
  Start();
  w->Doc->PushPoint2D(TPoint2D(4, 5));
  w->Doc->CheckInput(0);
  const QString cwd = QDir::currentPath();
  // The current folder is moved to home for the switch, so a temporary file written there by a
  // bare name would show up in HomeFiles.
  QDir::setCurrent(QString::fromStdString(home.path()));
  w->actLanguageExecute(1);
  QDir::setCurrent(cwd);
  EXPECT_EQ(HomeFiles(), (std::set<std::string>{"ORBISK.INI"}));  // nothing in the current folder
  EXPECT_NE(w->IniFileName.find("/_tmp_.ini"), std::string::npos);
  EXPECT_NE(ExtractFilePath(w->IniFileName), home.path() + "/");
  EXPECT_EQ(Items(), 1);  // the elements came back through the temporary file
  TIniFile tmp(w->IniFileName);
  EXPECT_EQ(tmp.ReadInteger("MachineXYZ", "Enabled", -1), 0);
  EXPECT_EQ(GetLanguage(), lgEnglish);
  // The path is copied out first, because IniFileName belongs to the window deleted on the next
  // line.
  const std::string folder = ExtractFilePath(w->IniFileName);
  delete w;
  EXPECT_FALSE(FileExists(folder + "_tmp_.ini"));  // the folder goes with the window
}

TEST_F(MainWindow, ScreenshotOfTheMainWindow) {
  Start();
  w->Doc->SetInputData(5);
  // Three points at 0, 120 and 240 degrees on a radius of 0.5. CheckInput follows each point: the
  // first two calls leave the circle waiting and the third builds it, so with the single point
  // below the document has two elements.
  for (double d : {0.0, 120.0, 240.0}) {
    const double a = d * 3.141592653589793 / 180.0;
    w->Doc->PushPoint2D(TPoint2D(static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a))));
    w->Doc->CheckInput(0);
  }
  w->Doc->SetInputData(1);
  w->Doc->PushPoint2D(TPoint2D(-0.8f, 0.6f));
  w->Doc->CheckInput(0);
  // Lets pending events run for a while, so that the new elements are painted before the picture
  // is taken.
  PumpUntil([] { return false; }, 100);
  const QString path = ArtifactDir() + QStringLiteral("/main_window.png");
  ASSERT_TRUE(w->grab().save(path));
  EXPECT_EQ(Items(), 2);
}

}  // namespace
