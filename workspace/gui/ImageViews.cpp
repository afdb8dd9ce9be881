/*
 * Wires the main window's two image views, the calibration tables, the element document and the
 * camera picture together, then attaches the tool buttons. LinkImageViews does this once the
 * window's own widgets, document and video controller exist; it creates the overview and the table
 * component itself. The tools follow one pattern: change the calibration or its picture through
 * the window, then let the document restore the image. The remaining functions pass one request on
 * to both views and leave out the overview while it is null.
 */
#include "workspace/gui/ImageViews.h"

#include <QScrollArea>
#include <QAction>
#include <QDialog>
#include <QToolButton>

#include "platform/qt/FormKit.h"
#include "video/gui/Image.h"
#include "video/gui/VideoVCL.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

// The fixed widget size, the resolution and the world window describe the same area and must
// agree: width times resolution equals x1 - x0, and height times resolution equals y1 - y0. The
// properties are assigned between BeginLoad and Loaded.
void SetupView(TImgVcl *v, const char *name, int w, int h, float resolution, float x0, float y0,
               float x1, float y1, bool useMap, Qt::CursorShape cursor) {
  v->setObjectName(QString::fromLatin1(name));
  v->BeginLoad();
  v->setFixedSize(w, h);
  v->setCursor(cursor);
  v->UseMap = useMap;
  v->Resolution = resolution;
  v->WorldMinX = x0;
  v->WorldMinY = y0;
  v->WorldMaxX = x1;
  v->WorldMaxY = y1;
  v->SetLengthUnit(unMM);
  v->Loaded();
}

}  // namespace

void RedrawViews(TDataToolDlg &w) {
  w.ImageMea->ShowDoc();
  if (w.WholeImg) w.WholeImg->ShowDoc();
  w.Doc->WorldDisplay();
}

void LinkImageViews(TDataToolDlg &w) {
  auto *tab = new TImgTabVcl(&w);
  tab->setObjectName(QStringLiteral("ImgTab"));
  tab->ReslutionX = 1.0;
  tab->ReslutionY = 1.0;
  tab->SetThreshold(200);
  tab->SetLengthUnit(unMM);
  w.ImgTab = tab;

  w.ScrollBox2->setWidgetResizable(false);
  // 640 * 0.0041666669 = 2.6667, the distance from -1.3333334 to 1.3333334, and 480 pixels give
  // the height of 2. A new size needs a new resolution or window.
  SetupView(w.ImageMea, "ImageMea", 640, 480, 0.0041666669f, -1.3333334f, -1, 1.3333334f, 1, true,
            Qt::CrossCursor);
  // Created without a parent; the scroll area below takes ownership in setWidget.
  w.WholeImg = new TImgVcl;
  SetupView(w.WholeImg, "WholeImg", 220, 201, 0.0099502485f, -1.0945274f, -1, 1.0945274f, 1, false,
            Qt::DragMoveCursor);
  if (auto *scrWhole = w.tabZoomAll->findChild<QScrollArea *>(QStringLiteral("scrWhole")))
    scrWhole->setWidget(w.WholeImg);

  // Both views share one element component and one table component, so they draw the same elements
  // through the same calibration.
  for (TImgVcl *v : {w.ImageMea, w.WholeImg}) {
    v->SetObjVcl(w.SolidObjVcl1);
    v->SetTabVcl(tab);
  }
  TMapImgDocVCL *doc = w.Doc;
  doc->SetImgTabVcl(tab);
  doc->ImgTabVclObject = tab;
  doc->SetIMEAVcl(w.ImageMea);
  doc->SetImgWholeVcl(w.WholeImg);
  // Camera frames are grabbed into a picture control of their own, which
  // the controller hands to the calibration component.
  if (!w.Video->GetImage()) {
    // Made only when the controller has no picture control yet; an existing one stays in use. The
    // window owns the new one, and it stays hidden.
    auto *grab = new TImage(&w);
    grab->setObjectName(QStringLiteral("ImageSrc"));
    grab->hide();
    w.Video->SetImage(grab);
  }
  doc->SetImageSrc(w.Video->GetImage());

  QObject::connect(w.ImageMea, &TImgVcl::MouseDown, &w, &TDataToolDlg::ImageMeaMouseDown);
  QObject::connect(w.ImageMea, &TImgVcl::MouseMove, &w, &TDataToolDlg::ImageMeaMouseMove);
  QObject::connect(w.ImageMea, &TImgVcl::MouseUp, &w, &TDataToolDlg::ImageMeaMouseUp);
  QObject::connect(w.WholeImg, &TImgVcl::MouseDown, &w, &TDataToolDlg::WholeImgMouseDown);
  QObject::connect(w.WholeImg, &TImgVcl::MouseMove, &w, &TDataToolDlg::WholeImgMouseMove);
  QObject::connect(w.WholeImg, &TImgVcl::MouseUp, &w, &TDataToolDlg::WholeImgMouseUp);
  // The controller redraws both views itself: in full when the document or
  // the part coordinates change, only the new element when one is appended.

  // The report picture of the Word and Excel output.
  TSolidObjVcl::ViewPictureHook = [](TImgVcl *v, int width) {
    // The lambda captures nothing, so this static hook keeps no reference to the window and works
    // on whichever view it is given.
    const mTRect r = v->GetAllRange();
    return v->GetBitmap(r, width, v->GetBackground() ? -1 : width);
  };

  // The picture and table tools.
  auto bind = [&w](const char *name, auto fn) {
    // A button the window does not have is skipped. The window is the context object, so the
    // connection ends with it and the captured reference cannot outlive it.
    if (TSpeedButton *b = w.Button(name)) QObject::connect(b, &QToolButton::clicked, &w, fn);
  };
  bind("spdCorrectSet", [&w] {
    // Zero for both sizes makes the dialog take the picture size of the first table. Cancel
    // changes nothing, so the image is then not restored.
    if (w.ImgTab->DlgSetUnit(0, 0) == QDialog::Accepted) w.Doc->RestoreImage();
  });
  bind("spdLoadPic", [&w] {
    TFileDialog d(TFileDialog::fdOpen);
    // The part before the bar is the label, the part after it the patterns; both letter cases are
    // listed for file systems that tell them apart.
    d.Filter = QStringLiteral("圖片 (*.bmp;*.jpg;*.jpeg)|*.bmp *.jpg *.jpeg *.BMP *.JPG *.JPEG");
    d.MustExist = true;
    if (!d.Execute(&w)) return;
    if (w.ImgTab->LoadPictureFile(StdStr(d.FileName))) w.Doc->RestoreImage();
  });
  bind("spdTabLoad", [&w] {
    if (!w.OpenTabDlg || !w.OpenTabDlg->Execute(&w)) return;
    w.LoadTableFile(StdStr(w.OpenTabDlg->FileName));
    // The image is restored whatever the outcome of the load.
    w.Doc->RestoreImage();
  });
  bind("spdTabSave", [&w] {
    TFileDialog d(TFileDialog::fdSave);
    d.Filter = QStringLiteral("校正檔(*.tab)|*.tab");
    d.DefaultExt = QStringLiteral("tab");
    d.OverwritePrompt = true;
    if (d.Execute(&w)) w.SaveTableFile(StdStr(d.FileName));
  });
  // The overview's popup menu: its picture saved.
  auto *save = new QAction(QStringLiteral("另存新圖"), w.WholeImg);
  save->setObjectName(QStringLiteral("MenuItem2"));
  // With this policy Qt builds the popup from the widget's own actions, so adding the action is
  // enough.
  w.WholeImg->setContextMenuPolicy(Qt::ActionsContextMenu);
  w.WholeImg->addAction(save);
  QObject::connect(save, &QAction::triggered, &w, &TDataToolDlg::MenuItem2Click);
  bind("spdBackground", [&w] { w.actBackgroundExecute(); });
}

// Both views are switched before the document redraws, so they are not drawn with different
// settings.
void SetViewsBackground(TDataToolDlg &w, bool on) {
  w.ImageMea->SetBackground(on);
  if (w.WholeImg) w.WholeImg->SetBackground(on);
  w.Doc->WorldDisplay();
}

void DrawCursorViews(TDataToolDlg &w, float x, float y) {
  w.ImageMea->DrawCursor(x, y);
  if (w.WholeImg) w.WholeImg->DrawCursor(x, y);
}
