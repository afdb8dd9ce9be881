/*
 * Wraps one measurement file object and passes most calls on to its element group, adding guards
 * for null names and bad indexes. A name set while loading waits for Loaded, which empties the
 * document and reads the file. For a report, GetBmpWidth asks for the width, ReportPicture renders
 * the image and ReportPictureToClipboard hands it over.
 */
#include "workspace/document/SolidObjVcl.h"

#include <QClipboard>
#include <QGuiApplication>

#include "elements/DrawContext.h"
#include "elements/MeaFile.h"
#include "elements/SolidObj.h"
#include "foundation/G3DMat.h"
#include "platform/files.h"
#include "platform/qt/FormKit.h"
#include "platform/qt/QtCanvas.h"
#include "workspace/document/BSplineSetupWin.h"
#include "workspace/document/FormDataWin.h"
#include "workspace/document/ObjTranfWin.h"

std::function<QImage(TImgVcl *, int)> TSolidObjVcl::ViewPictureHook;

TSolidObjVcl::TSolidObjVcl(QObject *owner) : QObject(owner), file_(std::make_unique<TMeaFile>()) {
  // Written straight into the group: SetLengthUnit would return at once, because heldUnit_ already
  // starts as unMM.
  file_->SolidObj.LengthUnit = unMM;
}

// Defined here, where TMeaFile is complete; the unique_ptr could not delete the type that the
// header only forward-declares.
TSolidObjVcl::~TSolidObjVcl() = default;

void TSolidObjVcl::Loaded() {
  // Cleared first, since SetFileName stops after storing the name while loading_ is set.
  loading_ = false;
  if (!FileName.empty()) SetFileName(FileName);
}

// ---- document access

TSolidObj *TSolidObjVcl::GetObj() { return &file_->SolidObj; }
TMeaFile *TSolidObjVcl::GetFile() { return file_.get(); }
TFormData *TSolidObjVcl::GetFormData() { return &file_->FormData; }
int TSolidObjVcl::GetItemNo() { return file_->SolidObj.GetCount(); }

TSolid *TSolidObjVcl::InputSolid(int data, int force) { return file_->SolidObj.InputSolid(data, force); }

int TSolidObjVcl::FindIndex(TSolid *e) { return file_->SolidObj.Find(e); }

int TSolidObjVcl::PastRead(int index, int part) {
  TSolid *e = file_->SolidObj.GetChild(index);
  return e ? e->PastRead(part) : -1;
}

void TSolidObjVcl::Flush() { file_->SolidObj.Clear(); }

void TSolidObjVcl::Detach(long index) {
  // Tested before the cast because long may be wider than int: 0x100000000 would otherwise become
  // index 0 and delete the first element.
  if (index < 0 || index > 0x7fffffffL) return;
  file_->SolidObj.Delete(static_cast<int>(index));
}

void TSolidObjVcl::ChangedegUnit() { file_->SolidObj.ChangeDegUnit(); }

// ---- files

void TSolidObjVcl::SetFileName(const std::string &name) {
  FileName = name;
  if (loading_) return;
  // Emptied before the file is looked for, so a missing file leaves an empty document under the
  // new name.
  Flush();
  if (!name.empty() && FileExists(name)) Open(name.c_str());
}

int TSolidObjVcl::Open(const char *name) {
  if (!name) return 0;
  FileName = name;
  return file_->Open(name);
}

int TSolidObjVcl::SaveAs(const char *name) {
  if (!name || !*name) return 0;
  return file_->Save(name);
}

int TSolidObjVcl::DxfOut(const char *name) {
  if (!name || !*name) return 0;
  TSafeFileWriter w(name, false);
  if (!w.IsOpen()) return 0;
  const int result = file_->SolidObj.WriteDxf(w.stream());
  return w.Commit() ? result : 0;
}

// ---- units

void TSolidObjVcl::SetLengthUnit(tagUnit unit) {
  if (unit == heldUnit_) return;
  heldUnit_ = unit;
  file_->SolidObj.SetLengthUnit(unit, file_->SolidObj.DegUnit);
}

tagUnit TSolidObjVcl::GetLengthUnit() {
  // This getter also writes: it brings heldUnit_ in line with the document, so that the next
  // SetLengthUnit compares against the unit the elements really have.
  heldUnit_ = file_->SolidObj.LengthUnit;
  return heldUnit_;
}

// ---- dialogs

int TSolidObjVcl::SetupBSpline() {
  // The QPointer turns null when the dialog is deleted with its parent, so the next call builds a
  // new one instead of using a dead pointer.
  if (!BSplineSetupDlg) BSplineSetupDlg = new TBSplineSetupDlg(OwnerWidget(this));
  return BSplineSetupDlg->exec();
}

int TSolidObjVcl::ShowHeadDataDlg() {
  if (!FmtDataDlg) FmtDataDlg = new TFmtDataDlg(OwnerWidget(this));
  FmtDataDlg->SetFormData(GetFormData());
  return FmtDataDlg->exec();
}

int TSolidObjVcl::GetBmpWidth() {
  if (!ObjTranfDlg) ObjTranfDlg = new TObjTranfDlg(OwnerWidget(this));
  if (ObjTranfDlg->exec() != QDialog::Accepted) return -1;
  return ObjTranfDlg->IsUseBmp() ? ObjTranfDlg->BmpWidth() : 0;
}

// ---- report picture

QImage TSolidObjVcl::ReportPicture(TImgVcl *view, int w) {
  if (w <= 0) return {};
  if (view && ViewPictureHook) return ViewPictureHook(view, w);

  QImage image(w, w, QImage::Format_RGB32);
  image.fill(Qt::white);
  TQtCanvas canvas(image);
  canvas.Rectangle(0, 0, w, w);  // the canvas's first pen and brush: black frame, white inside

  TSolidObj &obj = file_->SolidObj;
  TPoint3D max = obj.GetMax();
  const TPoint3D min = obj.GetMin();
  // A flat extent is widened by half a unit so that FitWorld does not get a zero range: z from 0
  // to 0 is fitted as 0 to 0.5. Since max is a local copy, the document keeps its own bounds.
  if (std::abs(max.x - min.x) < 1e-5) max.x = min.x + 0.5f;
  if (std::abs(max.y - min.y) < 1e-5) max.y = min.y + 0.5f;
  if (std::abs(max.z - min.z) < 1e-5) max.z = min.z + 0.5f;
  TG3DMat view3d;
  // Pixels 0 .. w - 1: the scale (right - left + 1) / width covers exactly w.
  view3d.SetScreen(0, 0, w - 1, w - 1);
  view3d.FitWorld(min, max);
  TDrawContext dc(&canvas, &view3d);
  obj.Draw(dc);
  canvas.Flush();
  return image;
}

bool TSolidObjVcl::ReportPictureToClipboard(TImgVcl *view, int w) {
  const QImage image = ReportPicture(view, w);
  if (image.isNull()) return false;
  QGuiApplication::clipboard()->setImage(image);
  return true;
}
