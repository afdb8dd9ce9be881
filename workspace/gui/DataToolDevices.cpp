// The main window's calibration-table buttons, picture and zoom-size tools,
// the object tree's popup, the counter-kind menu and the serial lamp.
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

#include "machine/MachineKind.h"
#include "machine/gui/MachineXYZ.h"
#include "platform/files.h"
#include "platform/qt/FormKit.h"
#include "platform/qt/QtText.h"
#include "platform/qt/SerialPortQt.h"
#include "video/gui/VideoVCL.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/ImageViews.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/LanguageVcl.h"
#include "workspace/gui/OpenGLObj.h"
#include "workspace/gui/SpcPage.h"
#include "spc/Advice.h"

namespace {

// Double clicks on the calibration-table buttons (a tool button has no
// double-click signal).
class TDblClickFilter : public QObject {
public:
  // The window is also the QObject parent, so it deletes the filter and w_ stays valid for as long
  // as the filter is in use.
  TDblClickFilter(TDataToolDlg *w) : QObject(w), w_(w) {}
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      // The watched object is the button itself, passed on as the sender so that its Tag can be
      // read.
      w_->spdTab1DblClick(watched);
      // Swallows the event, so the button does not take it as another press. The first click of
      // the pair has already gone to spdTab1Click.
      return true;
    }
    return false;
  }

private:
  TDataToolDlg *w_;
};

// Asks for the name a picture is saved under; "" when cancelled.
std::string SavePictureName(QWidget *owner) {
  TFileDialog d(TFileDialog::fdSave);
  d.Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg;*.jpeg");
  d.DefaultExt = QStringLiteral("bmp");
  d.OverwritePrompt = true;
  return d.Execute(owner) ? StdStr(d.FileName) : std::string();
}

// A null sender or an object without the property gives 0, which the table handlers reject as out
// of range.
int TagOf(QObject *sender) { return sender ? sender->property("Tag").toInt() : 0; }

}  // namespace

// Connects the tools, popup, serial lines and language switch to their handlers. ObjTree1,
// WholeImg and LanguageVcl1 may be null and are then skipped; Comm1, ComFoot and Doc are used
// untested, so they must exist before this call.
void TDataToolDlg::InstallDeviceCommands() {
  OpenTabDlg = std::make_unique<TFileDialog>(TFileDialog::fdOpen);
  OpenTabDlg->Filter = QStringLiteral("校正檔(*.tab)|*.tab|校正檔(*.scn)|*.scn");
  OpenTabDlg->DefaultExt = QStringLiteral("tab");
  OpenTabDlg->MustExist = true;

  auto *dbl = new TDblClickFilter(this);
  for (int i = 1; i <= 5; ++i)
    if (TSpeedButton *b = Button("spdTab" + std::to_string(i))) {
      // The clicked signal does not carry its sender, so the lambda captures the button; one
      // handler then serves all five and tells them apart by Tag.
      connect(b, &QToolButton::clicked, this, [this, b] { spdTab1Click(b); });
      b->installEventFilter(dbl);
    }
  HideButton(Speed(toolSetup, "spdZoomSize", QStringLiteral("顯示範圍"), 0, &TDataToolDlg::spdZoomSizeClick));
  if (QAction *a = Act("actBackground", QStringLiteral("背景圖片"), {}, &TDataToolDlg::actBackgroundExecute))
    addAction(a);

  // The object tree's popup.
  if (ObjTree1) {
    // With this policy Qt builds the popup from the tree's own actions, so the order of the
    // addAction calls is the order of the menu.
    ObjTree1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char *, const char *> entries[] = {
        {"N6", "展開"}, {"N7", "收回"}, {"N9", "呼出"}, {"N10", "單項刪除"}, {"N12", "全部清除"}};
    // Runs parallel to entries: the handler at each index belongs to the name at the same index,
    // so N10 gets ObjDeleteExecute. A new entry needs both arrays and the loop bound changed.
    void (TDataToolDlg::*handlers[])() = {&TDataToolDlg::N6Click, &TDataToolDlg::N7Click, &TDataToolDlg::N9Click,
                                          &TDataToolDlg::ObjDeleteExecute, &TDataToolDlg::ObjClearExecute};
    for (int i = 0; i < 5; ++i) {
      auto *a = new QAction(QString::fromUtf8(entries[i].second), ObjTree1);
      a->setObjectName(QString::fromLatin1(entries[i].first));
      connect(a, &QAction::triggered, this, handlers[i]);
      ObjTree1->addAction(a);
      Actions[entries[i].first] = a;
    }
  }

  // The lamp follows both serial lines.
  for (TSerialPortQt *port : {Comm1, ComFoot})
    connect(&port->Port(), &QSerialPort::bytesWritten, this, [this, port] {
      // bytesWritten may come several times for one message, so the handler is called only when
      // the queue is empty. If 4 of 10 bytes are out, 6 still wait and nothing happens yet.
      if (port->Port().bytesToWrite() == 0) Comm1TxEmpty();
    });
  connect(Comm1, &TSerialPortQt::Opened, this, &TDataToolDlg::Comm1Open);
  // aboutToClose is emitted before the port is closed, so Comm1Close runs while the device is
  // still open.
  connect(&Comm1->Port(), &QIODevice::aboutToClose, this, &TDataToolDlg::Comm1Close);
  // QWidget has several update functions; qOverload picks the one without arguments.
  if (WholeImg) connect(Doc, &TMapImgDocVCL::SelectionChanged, WholeImg, qOverload<>(&QWidget::update));

  // The language switch: the advice tables take the new strings before the
  // forms are read again; the SPC views and the step list after.
  if (LanguageVcl1) {
    LanguageVcl1->OnSwitchBefore = [](TLanguageVcl *) { HlpExpert().Load(); };
    LanguageVcl1->OnSwitchAfter = [this](TLanguageVcl *) {
      if (auto *page = findChild<TSpcPage *>()) page->RefreshSpcViews();
      RefreshProgramList();
    };
  }
}

// ------------------------------------------------------- calibration tables

void TDataToolDlg::spdTab1Click(QObject *sender) {
  const int tag = TagOf(sender);
  // Tags 1 to 5 map to TableName[0] to TableName[4]; the test keeps the index inside the array.
  if (tag < 1 || tag > 5) return;
  std::string name = TableName[tag - 1];
  // A button with a remembered file that still exists loads it without asking. Otherwise the user
  // picks one, and cancelling leaves image, hint and name as they were.
  if (name.empty() || !FileExists(name)) {
    if (!OpenTabDlg->Execute(this)) return;
    name = StdStr(OpenTabDlg->FileName);
  }
  // A table that does not load is not remembered.
  if (!LoadTableFile(name)) return;
  Doc->RestoreImage();
  if (auto *b = qobject_cast<TSpeedButton *>(sender)) b->setToolTip(QStr(name));
  TableName[tag - 1] = name;
}

void TDataToolDlg::spdTab1DblClick(QObject *sender) {
  const int tag = TagOf(sender);
  // Unlike the single click this asks for a file even when one is remembered, which is how a
  // button gets another table.
  if (tag < 1 || tag > 5 || !OpenTabDlg->Execute(this)) return;
  const std::string name = StdStr(OpenTabDlg->FileName);
  if (!LoadTableFile(name)) return;
  Doc->RestoreImage();
  TableName[tag - 1] = name;  // the hint shows the old name until the settings are read again
}

void TDataToolDlg::spdCorrectVideoClick() { Doc->CorrectVideo(); }

// The view's setup works in world units per pixel, the controller keeps
// pixels per unit.
void TDataToolDlg::spdZoomSizeClick() {
  // The two values are reciprocals: 200 pixels per unit become 0.005 units per pixel, and 1 /
  // 0.005 gives 200 again below. A resolution of nearly zero is not inverted, and the view keeps
  // its own value.
  if (Doc->Resolution > 1e-12) ImageMea->Resolution = static_cast<float>(1.0 / Doc->Resolution);
  if (ImageMea->Setup() != QDialog::Accepted) return;
  // A view value of zero or less is not taken over, which also avoids a division by zero; the
  // controller then keeps its resolution.
  if (ImageMea->Resolution > 0) Doc->Resolution = 1.0 / ImageMea->Resolution;
  Doc->RestoreImage();
}

void TDataToolDlg::actBackgroundExecute() {
  ImageMea->SetBackground(!ImageMea->GetBackground());
  if (WholeImg) WholeImg->SetBackground(!WholeImg->GetBackground());
  Doc->WorldDisplay();
  // Read after the toggle above, so the page follows the new background state of ImageMea.
  SetPageVisible(ImageMea->GetBackground());
}

void TDataToolDlg::MenuItem2Click() {
  const std::string name = SavePictureName(this);
  // An empty name means the file dialog was cancelled, so nothing is written.
  if (!name.empty()) WholeImg->SavePictureToFile(name);
}

void TDataToolDlg::MenuItem4Click() {
  const std::string name = SavePictureName(this);
  if (!name.empty()) Video->SaveToFile(name.c_str());
}

// ------------------------------------------------------------- object tree

void TDataToolDlg::TreeView1Change(QTreeWidgetItem *node) {
  // The document takes the new node first, then the 3D view is asked to repaint, so it draws from
  // the updated state.
  Doc->NodeChange(node);
  if (OpenGLObj1) OpenGLObj1->update();
}

void TDataToolDlg::N6Click() {
  if (ObjTree1) ObjTree1->expandAll();
}

void TDataToolDlg::N7Click() {
  if (ObjTree1) ObjTree1->collapseAll();
}

void TDataToolDlg::N9Click() { Doc->PastRead(-1, 0); }

// ------------------------------------------------------ counter-kind menu

void TDataToolDlg::KorvelXY1Click() { SetMachineKind(KORVELXY); }
void TDataToolDlg::KorvelYZ1Click() { SetMachineKind(KORVELYZ); }
// The ZX entries pass constants spelled XZ: both name the same pair of axes, here and in the two
// groups below.
void TDataToolDlg::KorvelZX1Click() { SetMachineKind(KORVELXZ); }
void TDataToolDlg::FagorXY1Click() { SetMachineKind(FAGORXY); }
void TDataToolDlg::FagorYZ1Click() { SetMachineKind(FAGORYZ); }
void TDataToolDlg::FagorZX1Click() { SetMachineKind(FAGORXZ); }
void TDataToolDlg::ES53AxisXY1Click() { SetMachineKind(ES_5XY); }
void TDataToolDlg::ES5YZ1Click() { SetMachineKind(ES_5YZ); }
void TDataToolDlg::ES5ZX1Click() { SetMachineKind(ES_5XZ); }
