// The main window's replay commands: play once, play as a series until stop,
// clear the program, delete its last step, demo mode and its pause.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QToolButton>

#include "platform/host.h"
#include "platform/strtable.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/gui/SpcPage.h"

// Builds the macro menu from a table in display order; a row without a name becomes a separator.
// SetPrgEditing looks actions up by these names, so a renamed row must be renamed there too.
void TDataToolDlg::BuildPrgMenu(QMenuBar *bar) {
  QMenu *menu = bar->addMenu(QStringLiteral("巨集"));
  const struct {
    const char *name;
    QString caption;
    void (TDataToolDlg::*handler)();
  } rows[] = {
      {"AutOpen", QStringLiteral("載入巨集"), &TDataToolDlg::AutOpenExecute},
      {"AutSave", QStringLiteral("儲存巨集"), &TDataToolDlg::AutSaveExecute},
      {nullptr, {}, nullptr},
      {"AutRecording", QStringLiteral("錄製巨集"), &TDataToolDlg::AutRecordingExecute},
      {"AutStop", QStringLiteral("停止錄製"), &TDataToolDlg::AutStopExecute},
      {"AutPlay", QStringLiteral("執行巨集"), &TDataToolDlg::AutPlayExecute},
      {"AutPlayNoStop", QStringLiteral("連續執行"), &TDataToolDlg::AutPlayNoStopExecute},
      {"AutDemo", QStringLiteral("展示巨集"), &TDataToolDlg::AutDemoExecute},
      {nullptr, {}, nullptr},
      {"AutClear", QStringLiteral("清除巨集"), &TDataToolDlg::AutClearExecute},
      {"AutDelete", QStringLiteral("刪除巨集"), &TDataToolDlg::AutDeleteExecute},
  };
  for (const auto &r : rows) {
    if (r.name) menu->addAction(Act(r.name, r.caption, {}, r.handler));
    else menu->addSeparator();
  }
}

// Locks the commands that would start a second replay or change the program during one. Recording,
// stop and demo are not listed and stay usable while a replay runs. Names that are not found are
// skipped.
void TDataToolDlg::SetPrgEditing(bool enabled) {
  for (const char *name : {"spdPlay", "spdContinuous", "spdClear", "spdRewind", "spdLoadPrg"})
    if (TSpeedButton *b = Button(name)) b->setEnabled(enabled);
  for (const char *name : {"AutPlay", "AutPlayNoStop", "AutClear", "AutDelete", "AutOpen"})
    if (QAction *a = Action(name)) a->setEnabled(enabled);
}

// The steps after RunPrg expect it to return only when the replay is over: the commands are locked
// before it and released by EndOfReplay.
void TDataToolDlg::AutPlayExecute() {
  if (PrgVcl->GetIsRun()) return;
  Press(Button("spdPlay"));
  // Clears a break left by an earlier stop or by AutClearExecute.
  Doc->IsUserBreak = false;
  SetPrgEditing(false);
  Doc->RunPrg(0);
  EndOfReplay();
}

void TDataToolDlg::EndOfReplay() {
  SetPrgEditing(true);
  // Recording chosen during the replay stopped it and goes on.
  Press(Button(Doc->IsRecording ? "spdRecording" : "spdStop"));
}

// Repeats the program until the operator breaks off, RunPrg reports failure or no steps are left;
// all three are tested again before each pass.
void TDataToolDlg::AutPlayNoStopExecute() {
  if (PrgVcl->GetIsRun()) return;
  Press(Button("spdContinuous"));
  Doc->IsUserBreak = false;
  SetPrgEditing(false);
  // An empty program has nothing to repeat (the series would only spin).
  while (!Doc->IsUserBreak && PrgVcl->GetItemNo() > 0 && Doc->RunPrg(1)) {
  }
  EndOfReplay();
}

// Does nothing during a replay or unless the operator answers yes. The program and its list are
// emptied together so that rows and steps still match.
void TDataToolDlg::AutClearExecute() {
  if (PrgVcl->GetIsRun()) return;
  if (MessageBox(LoadStr(9781), LoadStr(9780), mbYesNo, miWarning) != mrYes) return;
  Doc->IsUserBreak = true;
  Doc->IsRecording = false;
  PrgVcl->Flush();
  ListBox1->clear();
  Press(Button("spdStop"));
}

// Removes the last step and its row, then selects the row before it: with 5 steps, step 4 and row
// 4 go and row 3 is selected. After the only step is deleted there is no row left to select.
void TDataToolDlg::AutDeleteExecute() {
  if (PrgVcl->GetIsRun()) return;
  const int n = PrgVcl->GetItemNo() - 1;
  if (n < 0) return;
  PrgVcl->Detach(n);
  // takeItem hands the item over to the caller, so it has to be deleted here.
  if (n < ListBox1->count()) delete ListBox1->takeItem(n);
  if (n - 1 >= 0 && n - 1 < ListBox1->count()) ListBox1->setCurrentRow(n - 1);
}

// Switches demo mode and shows or hides its controls; the demo index restarts at 0 only when
// switching on. A widget on a tool bar is shown or hidden through its action, which is kept in the
// "place" property.
void TDataToolDlg::AutDemoExecute() {
  Doc->IsDemo = !Doc->IsDemo;
  if (Doc->IsDemo) Doc->SetDemoIndex(0);
  SetGlyph(Button("spdDemo"), Doc->IsDemo ? 4 : 5);
  trkDemoDelay->setVisible(Doc->IsDemo);
  // The SPC jitter slider and its label sit on the SPC tool bar.
  if (auto *page = findChild<TSpcPage *>())
    for (QWidget *c : std::initializer_list<QWidget *>{page->trkSpcDemo, page->lblSpcDemo})
      if (auto *place = qobject_cast<QAction *>(c->property("place").value<QObject *>()))
        place->setVisible(Doc->IsDemo);
  // A running replay is stopped whichever way the mode was switched.
  if (PrgVcl->GetIsRun()) AutStopExecute();
}

void TDataToolDlg::trkDemoDelayChange() { Doc->DemoDelay = trkDemoDelay->value(); }
