// What the window targets share: the main window made once, offscreen, with
// no device it could reach (no serial port, no I/O port, no board library),
// and the checks on what it holds.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <string>

#include "elements/SolidObj.h"
#include "fuzz/FuzzSupport.h"
#include "platform/portio.h"
#include "platform/serialport.h"
#include "platform/strtable.h"
#include "platform/textcodec.h"
#include "workspace/gui/DataToolDlg.h"
#include "video/ImgDoc.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/document/SolidObjVcl.h"

// The font cache that Qt's font set-up keeps for the process is no leak of
// ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

inline void FuzzPump() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

inline TDataToolDlg &FuzzWindow() {
  static TDataToolDlg *w = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("ORBISK_BOARD_LIBS", "/nonexistent/orbisk-fuzz-boards", 1);
    if (!std::getenv("ORBISK_HOME")) setenv("ORBISK_HOME", (std::string(FuzzFile("", ".home")) + "-dir").c_str(), 1);
    static int argc = 1;
    static char name[] = "fuzz_window";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    FuzzHost();
    SetLanguage(lgEnglish);
    IOPortSetDirectAllowed(false);
    SetSerialDevicePaths({"/nonexistent/orbisk-fuzz-serial"});
    auto *window = new TDataToolDlg;
    window->resize(1280, 800);
    window->show();
    // Small views: every redraw fills the pictures and pick maps anew.
    for (TImgVcl *v : {window->ImageMea, window->WholeImg}) {
      v->setMinimumSize(0, 0);
      v->setFixedSize(160, 120);
      mTRect r = v->GetRange();
      v->RestoreImgView(r, 160, 120);
    }
    FuzzPump();
    return window;
  }();
  return *w;
}

// Every text the window holds of the document and the program is UTF-8:
// the caption, the table hints, the elements and the step list.
inline void CheckWindowTexts(TDataToolDlg &w) {
  FUZZ_CHECK(IsValidUtf8(w.windowTitle().toStdString()));
  FUZZ_CHECK(IsValidUtf8(w.ProgramName));
  for (const std::string &t : w.TableName) FUZZ_CHECK(IsValidUtf8(t));
  const TSolidObj *g = w.SolidObjVcl1->GetObj();
  for (int i = 0; g && i < g->GetCount(); ++i) FUZZ_CHECK(IsValidUtf8(g->GetItemText(i)));
  for (int i = 0; i < w.ListBox1->count(); ++i) FUZZ_CHECK(IsValidUtf8(w.ListBox1->item(i)->text().toStdString()));
}

// The measuring view holds a finite world window and a picture no larger
// than the screen or the window shows.
inline void CheckViews(TDataToolDlg &w) {
  const mTRect r = w.ImageMea->GetRange();
  FUZZ_CHECK(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom));
  QSize most = w.size();
  if (QScreen *s = w.screen()) most = most.expandedTo(s->size());
  if (const TImgPic *p = w.ImageMea->GetImg())
    FUZZ_CHECK(p->GetWidth() <= most.width() && p->GetHeight() <= most.height());
}
