// The main window offscreen as the operator sees it: the tool-bar toggles
// whichever page is in front, the output and locating menus, the demo mode's
// controls, the lamp, the angle glyph, the cursor after a unit change, the
// step list's lines, the file dialogs' start folder, one PDF per print, and
// the whole window and its forms in English.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <set>

#include "platform/files.h"
#include "platform/qt/Automation.h"
#include "tests/workspace/MainWindowFixture.h"
#include "workspace/gui/BSLed.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/LanguageVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/gui/PrintReport.h"
#include "workspace/gui/SpcPage.h"

namespace {

// Adds two menu helpers to the main window fixture and clears the print hook after a test. The
// tests call Start() first and then work on the live window through w, with messages gathered in
// host and files kept under home.
class WindowCommands : public TMainWindowFixture {
protected:
  void TearDown() override {
    // The hook is a global, not a member of the window, so one set by a print test would go on
    // answering the print dialog in later tests.
    PrintDialogHook = nullptr;
    TMainWindowFixture::TearDown();
  }
  // Compares the whole title, so it must be given in the language the menu bar shows at that
  // moment. Entries without a drop-down are passed over. Null when nothing matches, which is why
  // callers assert the result before using it.
  QMenu *MenuNamed(const QString &title) {
    for (QAction *a : w->menuBar()->actions())
      if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
  }
  // Separators are left out, so a position in this list counts entries alone.
  static QStringList Texts(QMenu *m) {
    QStringList out;
    for (QAction *a : m->actions())
      if (!a->isSeparator()) out << a->text();
    return out;
  }
};

// ----------------------------------------------------------- tool bars

TEST_F(WindowCommands, ToolBarTogglesHideAndShowTheirBarOnAPageBehind) {
  Start();
  int asked = 0;
  // Answers the password question with yes and counts how often it is put; the count is checked
  // after all the bars have been toggled.
  w->SetupPasswordHook = [&] {
    ++asked;
    return true;
  };
  // The measuring, result and macro pages behind others.
  w->PageControlLeft->setCurrentWidget(w->Tab3D);
  w->PageControlRight->setCurrentWidget(w->tabZoomAll);
  // The condition is never true, so the call ends by its limit: it just lets the window handle its
  // pending events after the page change.
  PumpUntil([] { return false; }, 20);
  // A null page marks a bar that is checked by its action's state alone. The others name the page
  // that holds the bar and the page control to turn, because isVisible() is false for a widget
  // whose page is behind, whatever the toggle did.
  const struct {
    const char *action;
    QWidget *bar;
    QWidget *page;
    QTabWidget *pages;
  } bars[] = {{"tbrCal", w->ctrBarCal, nullptr, nullptr},
              {"tbrObj", w->toolObj, w->tabResult, w->PageControlRight},
              {"tbrDsp", w->pagDsp, w->tabMea, w->PageControlLeft},
              {"tbrAut", w->toolAut, w->tabMacro, w->PageControlRight},
              {"tbrSetup", w->pagImg, w->tabMea, w->PageControlLeft}};
  for (const auto &b : bars) {
    QAction *a = w->Action(b.action);
    ASSERT_TRUE(a && a->isChecked()) << b.action;
    // Triggered while the bar's page is behind. For tbrObj: trigger, bring tabResult to the front
    // and find the bar hidden, put tabZoomAll back in front, trigger again, bring tabResult back
    // and find the bar shown.
    a->trigger();
    EXPECT_FALSE(a->isChecked()) << b.action;
    if (b.page) {
      b.pages->setCurrentWidget(b.page);
      EXPECT_FALSE(b.bar->isVisible()) << b.action << ": the bar is still there when its page shows";
      // Puts the page behind again, so that the second trigger also meets a bar that is not on
      // screen. For the rows above this picks Tab3D on the left and tabZoomAll on the right.
      b.pages->setCurrentWidget(w->Tab3D == b.page ? w->tabMea : (b.pages == w->PageControlLeft ? w->Tab3D : w->tabZoomAll));
    }
    a->trigger();
    EXPECT_TRUE(a->isChecked()) << b.action;
    if (b.page) {
      b.pages->setCurrentWidget(b.page);
      EXPECT_TRUE(b.bar->isVisible()) << b.action;
      b.pages->setCurrentWidget(b.pages == w->PageControlLeft ? w->Tab3D : w->tabZoomAll);
    }
  }
  EXPECT_EQ(asked, 1);  // showing the setup tools again, never hiding them
}

// ----------------------------------------------------------------- menus

TEST_F(WindowCommands, TheOutputMenuHoldsWordAndExcelBesideDxfAndTheLocatingMenuItsCaptions) {
  Start();
  SetOfficeFolder(home.file("office"));
  SetOfficeOpenDocuments(false);
  QMenu *tran = MenuNamed(QStringLiteral("轉換"));
  ASSERT_NE(tran, nullptr);
  ASSERT_EQ(Texts(tran), (QStringList{QStringLiteral("DXF轉換"), QStringLiteral("Word轉換"), QStringLiteral("Excel轉換")}));
  // The Word and Excel entries run their output: each asks for its picture.
  for (int entry : {1, 2}) {
    bool asked = false;
    // The timer has to run before the entry is triggered: trigger() does not return while the
    // modal dialog is open, and the ticks arrive through the dialog's own event loop. Rejecting
    // the dialog lets trigger() come back.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget *m = QApplication::activeModalWidget()) {
        asked = true;
        static_cast<QDialog *>(m)->reject();
      }
    });
    poll.start(10);
    tran->actions()[entry]->trigger();
    EXPECT_TRUE(asked) << Texts(tran)[entry].toStdString();
  }
  QMenu *axis = MenuNamed(QStringLiteral("定位"));
  ASSERT_NE(axis, nullptr);
  EXPECT_TRUE(Texts(axis).contains(QStringLiteral("兩線交點")));
  EXPECT_FALSE(Texts(axis).contains(QStringLiteral("兩線原點")));
}

// ------------------------------------------------------------ demo mode

TEST_F(WindowCommands, DemoModeShowsTheSpcJitterAndTheRunCount) {
  Start();
  auto *page = w->findChild<TSpcPage *>();
  ASSERT_NE(page, nullptr);
  // Both pages are brought to the front first, so that isVisible() tells of the demo switch and
  // not of a page that is behind.
  w->PageControlLeft->setCurrentWidget(w->tabSpc);
  w->PageControlRight->setCurrentWidget(w->tabMacro);
  PumpUntil([] { return false; }, 20);
  EXPECT_FALSE(page->trkSpcDemo->isVisible());
  EXPECT_FALSE(page->lblSpcDemo->isVisible());
  QToolButton *demo = w->Button("spdDemo");
  Click("spdDemo");
  ASSERT_TRUE(w->Doc->IsDemo);
  PumpUntil([] { return false; }, 20);
  EXPECT_TRUE(page->trkSpcDemo->isVisible());
  EXPECT_TRUE(page->lblSpcDemo->isVisible());
  EXPECT_TRUE(w->trkDemoDelay->isVisible());
  // The run count is on the button, beside its glyph.
  EXPECT_EQ(demo->text(), QStringLiteral("0"));
  EXPECT_NE(demo->toolButtonStyle(), Qt::ToolButtonIconOnly);
  // Sets the count directly, without a demo run. No events are handled before the next check, so
  // the button's text has to change within this call.
  w->Doc->SetDemoIndex(3);
  EXPECT_EQ(demo->text(), QStringLiteral("3"));
  Click("spdDemo");
  PumpUntil([] { return false; }, 20);
  EXPECT_FALSE(page->trkSpcDemo->isVisible());
  EXPECT_FALSE(page->lblSpcDemo->isVisible());
}

// ------------------------------------------------ lamp, glyphs, cursor

TEST_F(WindowCommands, TheLampIsSmallGreyBlueWhenOffAndRedWhenOn) {
  Start();
  TBSLed *lamp = w->spdMachineConnect;
  EXPECT_EQ(lamp->size(), QSize(15, 15));
  EXPECT_FALSE(lamp->GetLightOn());
  EXPECT_EQ(lamp->GetBackColor(), QColor(0xBF, 0xCD, 0xDB));
  EXPECT_EQ(lamp->GetColor(), QColor(255, 0, 0));
  // Off looks nothing like the blue of an opened line.
  const QImage shown = lamp->grab().toImage();
  // The middle is taken from the grabbed image's own size, since a grab can be larger than the
  // widget on a scaled screen. For a plain 15 by 15 image it is pixel 7, 7.
  const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
  EXPECT_EQ(centre, lamp->GetBackColor());
  w->Comm1Open();
  EXPECT_EQ(lamp->GetColor(), QColor(0, 0, 255));
  // Sum of the channel distances to pure blue. The off colour 191, 205, 219 gives 191 + 205 + 36 =
  // 432, well over 300.
  EXPECT_GT(std::abs(centre.red() - 0) + std::abs(centre.green() - 0) + std::abs(centre.blue() - 255), 300);
}

TEST_F(WindowCommands, TheAngleGlyphFollowsTheDegreeFlagFromTheStart) {
  Start();
  TSpeedButton *angle = w->Button("spdAngle");
  // Read before the click, so the test holds whichever unit the window starts in: glyph 10 goes
  // with degrees, 11 with the other setting.
  const bool degrees = w->SolidObjVcl1->GetObj()->DegUnit != 0;
  EXPECT_EQ(w->GlyphOf(angle), degrees ? 10 : 11);
  Click("spdAngle");
  EXPECT_EQ(w->GlyphOf(angle), w->SolidObjVcl1->GetObj()->DegUnit ? 10 : 11);
  // Without this a click that did nothing would pass, as flag and glyph would still agree.
  EXPECT_NE(w->GlyphOf(angle), degrees ? 10 : 11);
}

// The cross-hair is drawn by inverting: after a unit change the view is
// clean again, and the next cursor leaves no line of the old one.
TEST_F(WindowCommands, AUnitChangeTakesTheCursorOffTheMeasuringView) {
  Start();
  w->Doc->SetIsAxisCursorDraw(false);
  PumpUntil([] { return false; }, 20);
  // A copy with its own pixels, so that later drawing on the view cannot change the picture
  // compared against.
  const QImage clean = w->ImageMea->Shown().copy();
  w->ImageMea->DrawCursor(0.2f, 0.3f);
  ASSERT_NE(w->ImageMea->Shown(), clean);  // the cross-hair is there
  Click("spdMMInch");
  EXPECT_EQ(w->ImageMea->Shown(), clean);
  // Inverting the same pixels twice gives the picture back. If the old cross-hair's place were
  // still remembered after the view was redrawn, taking it off once more would draw it instead,
  // and the last comparison would find that line.
  const QImage after = w->ImageMea->Shown().copy();
  w->ImageMea->DrawCursor(-0.4f, -0.1f);
  w->ImageMea->RestoreCursor();
  EXPECT_EQ(w->ImageMea->Shown(), after);
}

TEST_F(WindowCommands, StepListLinesAreThirteenPixelsHigh) {
  Start();
  w->PageControlRight->setCurrentWidget(w->tabMacro);
  for (const char *t : {"1 Point", "2 Circle"}) w->ListBox1->addItem(QString::fromLatin1(t));
  // The rows are laid out while events run, with the list's page in front, so the rectangles are
  // asked for after this.
  PumpUntil([] { return false; }, 20);
  EXPECT_EQ(w->ListBox1->visualItemRect(w->ListBox1->item(0)).height(), 13);
  // The second row starts where the first ends: the first is at 0 and there is no gap between
  // them.
  EXPECT_EQ(w->ListBox1->visualItemRect(w->ListBox1->item(1)).top(), 13);
  EXPECT_LE(w->ListBox1->fontMetrics().height(), 13);  // the text fits its line
}

// ---------------------------------------------------------- file dialogs

// The real dialog: where it starts and what file name it offers.
struct TSeen {
  QString folder;
  QStringList selected;
  // Stays false when no file dialog came up; folder and selected then hold nothing, so callers
  // assert this first.
  bool shown = false;
};

// Runs a command that opens a file dialog and answers it from a timer, since the command does not
// return until the dialog is closed. An empty answer cancels; otherwise the answer is entered as
// the file name and accepted. A modal window of another kind is left alone, so the command must
// not wait on one.
TSeen RunRealDialog(const std::function<void()> &command, const QString &answer = QString()) {
  TSeen seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!d) return;
    // Stopped before the dialog is answered, so that a later tick cannot read or answer it a
    // second time.
    poll.stop();
    seen.shown = true;
    seen.folder = QDir(d->directory()).absolutePath();
    seen.selected = d->selectedFiles();
    if (answer.isEmpty()) {
      d->reject();
    } else {
      d->selectFile(answer);
      // Called by name because accept() is protected in QFileDialog; as a slot it can still be
      // reached through the meta-object.
      QMetaObject::invokeMethod(d, "accept");
    }
  });
  poll.start(10);
  command();
  return seen;
}

TEST_F(WindowCommands, FileDialogsStartInAFolderAndOfferNoFolderAsAFileName) {
  TFileDialog::ExecuteHook = nullptr;
  Start();
  // Cleared on both sides of Start(), so the real dialog runs whatever Start() leaves in the hook.
  TFileDialog::ExecuteHook = nullptr;
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The standard location is just a path and need not exist on the machine; the home folder is
  // then the expected start.
  if (!QFileInfo(docs).isDir()) docs = QDir::homePath();
  for (const char *button : {"spdSavePrg", "spdLoadPrg", "spdSaveObj", "spdLoadObj"}) {
    const TSeen seen = RunRealDialog([&] { Click(button); });
    ASSERT_TRUE(seen.shown) << button;
    EXPECT_EQ(seen.folder, QDir(docs).absolutePath()) << button;
    // A folder handed to the dialog as if it were a file would turn up here as a selected name
    // ending in that folder's name.
    for (const QString &f : seen.selected) {
      EXPECT_FALSE(f.endsWith(QStringLiteral("/Aut")) || f.endsWith(QStringLiteral("/MEA"))) << button << ": " << f.toStdString();
    }
  }
  // Where the program's folder is there, the dialog starts in it and saves
  // the name typed.
  const QString aut = QString::fromStdString(HomeFile("Aut"));
  // The loop above expected the documents folder; from here on the same button has to start in
  // this one.
  ASSERT_TRUE(QDir().mkpath(aut));
  w->Doc->PushPoint2D(TPoint2D(1, 2));
  w->Doc->CheckInput(0);
  const TSeen seen = RunRealDialog([&] { Click("spdSavePrg"); }, aut + QStringLiteral("/part.aut"));
  EXPECT_EQ(seen.folder, QDir(aut).absolutePath());
  EXPECT_TRUE(QFileInfo::exists(aut + QStringLiteral("/part.aut")));
  // A file of this name beside the folder would mean that the folder itself was taken for the file
  // name and given the extension.
  EXPECT_FALSE(QFileInfo::exists(aut + QStringLiteral(".aut")));
}

// ------------------------------------------------------------------ print

TEST_F(WindowCommands, EachPrintWritesItsOwnPdfAndAPrinterThatCannotStartSaysSo) {
  Start();
  w->Doc->PushPoint2D(TPoint2D(1, 2));
  w->Doc->CheckInput(0);
  const std::string office = home.file("office");
  SetOfficeFolder(office);
  // Stands in for the operator accepting the print dialog and leaves the printer as it was set up.
  // TearDown takes the hook away.
  PrintDialogHook = [](QPrintDialog &, QPrinter &) { return true; };
  QToolButton *print = w->Button("spdPrint");
  Click("spdPrint");
  Click("spdPrint");
  const QStringList pdfs = QDir(QString::fromStdString(office)).entryList({QStringLiteral("*.pdf")});
  // Two prints in quick succession: a name used twice would overwrite the first and leave one
  // file.
  EXPECT_EQ(pdfs.size(), 2) << pdfs.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(host.boxes.empty());
  // A folder that cannot be made: the printer does not start, and says so.
  home.write("blocked", "x");
  SetOfficeFolder(home.file("blocked/office"));
  QTest::mouseClick(print, Qt::LeftButton);
  // The notice may arrive as a box or as a message, so both lists are counted together. One in all
  // also shows that the two good prints before left no message.
  ASSERT_EQ(host.boxes.size() + host.messages.size(), 1u);
  const std::string said = host.boxes.empty() ? host.messages[0] : host.boxes[0].text;
  EXPECT_NE(said.find("blocked"), std::string::npos) << said;
}

// ---------------------------------------------------------------- English

bool HasHan(const QString &t) {
  // Judges by script, so Latin letters, digits and full-width punctuation do not count as Chinese.
  for (QChar c : t)
    if (c.script() == QChar::Script_Han) return true;
  return false;
}

// Every visible text, hint and menu entry of a window that holds a Han
// character, named by where it is.
int TextsSeen = 0;

// Walks all descendants of the window and treats menus, menu bars and other widgets apart. Since
// found is a set, a text met again on every page is kept once.
void CollectHan(QWidget *window, std::set<std::string> &found) {
  auto note = [&](QObject *o, const QString &what, const QString &text) {
    // Counts texts with and without Han characters, so the caller can tell a clean result from a
    // collector that read nothing.
    if (!text.isEmpty()) ++TextsSeen;
    if (HasHan(text)) found.insert(o->objectName().toStdString() + " " + what.toStdString() + ": " + text.toStdString());
  };
  QList<QWidget *> widgets = window->findChildren<QWidget *>();
  widgets.prepend(window);
  // A std::function because the lambda calls itself for submenus. A hidden entry is skipped
  // together with the menu below it.
  std::function<void(QMenu *)> menu = [&](QMenu *m) {
    note(m, QStringLiteral("menu"), m->title());
    for (QAction *a : m->actions()) {
      if (!a->isVisible()) continue;
      note(a, QStringLiteral("entry"), a->text());
      note(a, QStringLiteral("entry hint"), a->toolTip());
      if (a->menu()) menu(a->menu());
    }
  };
  for (QWidget *w : widgets) {
    if (auto *m = qobject_cast<QMenu *>(w)) {  // a popup of a visible widget
      // Submenus turn up in the widget list too; they are left out here because the walk from
      // their parent menu reads them.
      if (m->parentWidget() && m->parentWidget()->isVisible() && !qobject_cast<QMenu *>(m->parentWidget())) menu(m);
      continue;
    }
    // Child dialogs are descendants as well but are windows of their own; they are read when
    // passed in as window.
    if (w->window() != window) continue;
    if (auto *bar = qobject_cast<QMenuBar *>(w)) {
      for (QAction *a : bar->actions())
        if (a->menu()) menu(a->menu());
      continue;
    }
    // Comes before the visibility check below, so popup entries are read even for a widget that is
    // hidden at the moment.
    for (QAction *a : w->actions())  // popup menus of the widget
      if (a->isVisible() && !qobject_cast<QMenu *>(w)) {
        note(a, QStringLiteral("popup entry"), a->text());
        if (a->menu()) menu(a->menu());
      }
    if (!w->isVisible()) continue;
    if (w == window) note(w, QStringLiteral("title"), w->windowTitle());
    note(w, QStringLiteral("hint"), w->toolTip());
    if (auto *l = qobject_cast<QLabel *>(w)) note(w, QStringLiteral("label"), l->text());
    if (auto *b = qobject_cast<QAbstractButton *>(w)) note(w, QStringLiteral("button"), b->text());
    if (auto *g = qobject_cast<QGroupBox *>(w)) note(w, QStringLiteral("box"), g->title());
    if (auto *e = qobject_cast<QLineEdit *>(w)) note(w, QStringLiteral("edit"), e->text());
    // Tab captions can be read with their page behind; what is on the pages cannot, so EveryPage
    // turns them.
    if (auto *t = qobject_cast<QTabWidget *>(w))
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i)) {
          note(w, QStringLiteral("tab"), t->tabText(i));
          note(w, QStringLiteral("tab hint"), t->tabToolTip(i));
        }
    if (auto *c = qobject_cast<QComboBox *>(w))
      for (int i = 0; i < c->count(); ++i) note(w, QStringLiteral("item"), c->itemText(i));
    if (auto *t = qobject_cast<QTableWidget *>(w)) {
      for (int i = 0; i < t->columnCount(); ++i)
        if (QTableWidgetItem *h = t->horizontalHeaderItem(i)) note(w, QStringLiteral("column"), h->text());
      for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
          if (QTableWidgetItem *i = t->item(r, c)) note(w, QStringLiteral("cell"), i->text());
    }
    if (auto *t = qobject_cast<QTreeWidget *>(w))
      if (QTreeWidgetItem *h = t->headerItem())
        for (int i = 0; i < h->columnCount(); ++i) note(w, QStringLiteral("column"), h->text(i));
  }
}

// Shows each page of a page control in turn and collects from the window.
void EveryPage(QTabWidget *pages, QWidget *window, std::set<std::string> &found,
               const std::function<void()> &pump) {
  // CollectHan skips widgets on pages that are behind, so each page has to come to the front, and
  // the events be handled, before it is read. Tab widgets inside a page are turned the same way.
  // The last page is left in front, and the caller sets the pages it wants afterwards.
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    pump();
    CollectHan(window, found);
    for (QTabWidget *inner : pages->widget(i)->findChildren<QTabWidget *>()) {
      for (int k = 0; k < inner->count(); ++k) {
        inner->setCurrentIndex(k);
        pump();
        CollectHan(window, found);
      }
    }
  }
}

TEST_F(WindowCommands, InEnglishNoChineseTextRemainsOnAnyPageOrForm) {
  Start();
  w->actBackgroundExecute();  // the image-processing page shows with the picture tools
  w->actLanguageExecute(1);
  // The language change has to be finished before texts are read, or old captions would be
  // reported.
  PumpUntil([this] { return w->IsIdleDone; });
  ASSERT_EQ(GetLanguage(), lgEnglish);
  // The texts the window writes later: the SPC jitter label, the grab message.
  if (auto *page = w->findChild<TSpcPage *>()) {
    page->trkSpcDemo->setValue(6);
    Click("spdDemo");
  }
  Click("spdGrab");
  std::set<std::string> found;
  TextsSeen = 0;
  // Messages land in the host's lists and not in a window, so the collector would not meet them.
  for (const auto &b : host.boxes)
    if (HasHan(QString::fromStdString(b.text))) found.insert("message: " + b.text);
  for (const auto &m : host.messages)
    if (HasHan(QString::fromStdString(m))) found.insert("message: " + m);
  auto pump = [this] { PumpUntil([] { return false; }, 10); };
  EveryPage(w->PageControlLeft, w, found, pump);
  EveryPage(w->PageControlRight, w, found, pump);
  w->PageControlLeft->setCurrentWidget(w->tabMea);
  w->PageControlRight->setCurrentWidget(w->tabResult);
  pump();
  // The macro has to be a string literal at compile time, as QStringLiteral pastes it into the
  // program.
  const QString dir = QStringLiteral(ORBISK_TEST_OUTPUT_DIR);
  QDir().mkpath(dir);
  EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/main_window_english.png")));
  // Every form of the window once: those made already, then those the
  // commands open (a modal one is read and closed, a new window read and
  // hidden).
  int forms = 0;
  // Forms already read, shared by the two readers below, so that a dialog that lives on after
  // closing is counted once.
  std::set<QWidget *> read;
  auto readNewWindows = [&] {
    for (QWidget *form : QApplication::topLevelWidgets()) {
      if (form == w || read.count(form) || qobject_cast<QMenu *>(form)) continue;
      // A dialog is read even if hidden, since it is shown just below; any other hidden top-level
      // widget is not a form in use.
      if (!qobject_cast<QDialog *>(form) && !form->isVisible()) continue;
      read.insert(form);
      ++forms;
      form->show();
      pump();
      CollectHan(form, found);
      form->hide();
    }
  };
  readNewWindows();
  w->IsUseSetupPasswd = false;
  const std::vector<std::function<void()>> commands = {
      [this] { w->HeadDataExecute(); },        [this] { w->SetupVideoExecute(); },
      [this] { w->SetuoSensityExecute(); },    [this] { w->SetupMachineExecute(); },
      [this] { w->actMachineLookupExecute(); }, [this] { w->actKeyShowExecute(); },
      [this] { w->edtX1Click(); },             [this] { w->actRS232MonitorExecute(); },
      [this] { w->spdZoomSizeClick(); },       [this] { Click("spdCorrectSet"); },
      [this] { w->SolidObjVcl1->SetupBSpline(); }, [this] { w->spdCorrectVideoClick(); },
      [this] { w->TranWordExecute(); }};
  for (const auto &command : commands) {
    // Serves the commands that open a modal form and wait in it: the timer reads and closes the
    // form so that command() returns. Commands that return at once leave their window to
    // readNewWindows().
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget *m = QApplication::activeModalWidget();
      if (!m || read.count(m)) return;
      // Entered before the form is closed, so neither another tick nor readNewWindows() counts it
      // again.
      read.insert(m);
      ++forms;
      CollectHan(m, found);
      if (auto *d = qobject_cast<QDialog *>(m)) d->reject();
      else m->close();
    });
    poll.start(20);
    command();
    poll.stop();
    pump();
    readNewWindows();
  }
  // With no windows opened, found could be empty and the test would prove nothing; the two lower
  // limits rule that out.
  EXPECT_GT(forms, 10);
  EXPECT_GT(TextsSeen, 300);  // the collector reads what is there
  std::string all;
  for (const std::string &f : found) all += "\n  " + f;
  EXPECT_TRUE(found.empty()) << found.size() << " Chinese texts:" << all;
}

}  // namespace
