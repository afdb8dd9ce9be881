/*
 * Wraps a measurement file object for the user interface. Counting, finding, input, clearing and
 * deleting go straight to the element list inside file_, while the file, DXF, dialog and picture
 * calls have neutral bodies here that return 0, -1, false or an empty image.
 */
#include "workspace/gui/SolidObjVcl.h"

#include "elements/MeaFile.h"
#include "elements/SolidObj.h"

std::function<QImage(TImgVcl *, int)> TSolidObjVcl::ViewPictureHook;

TSolidObjVcl::TSolidObjVcl(QObject *owner) : QObject(owner), file_(std::make_unique<TMeaFile>()) {
  file_->SolidObj.LengthUnit = unMM;
}

// Defined here because deleting file_ needs the complete TMeaFile type.
TSolidObjVcl::~TSolidObjVcl() = default;

void TSolidObjVcl::Loaded() { loading_ = false; }
// The pointer stays owned by file_ and is valid only while this object lives.
TSolidObj *TSolidObjVcl::GetObj() { return &file_->SolidObj; }
TMeaFile *TSolidObjVcl::GetFile() { return file_.get(); }
TFormData *TSolidObjVcl::GetFormData() { return &file_->FormData; }
int TSolidObjVcl::GetItemNo() { return file_->SolidObj.GetCount(); }
TSolid *TSolidObjVcl::InputSolid(int data, int force) { return file_->SolidObj.InputSolid(data, force); }
int TSolidObjVcl::FindIndex(TSolid *e) { return file_->SolidObj.Find(e); }
int TSolidObjVcl::PastRead(int, int) { return -1; }
void TSolidObjVcl::Flush() { file_->SolidObj.Clear(); }
void TSolidObjVcl::Detach(long index) { file_->SolidObj.Delete(static_cast<int>(index)); }
void TSolidObjVcl::ChangedegUnit() {}
void TSolidObjVcl::SetFileName(const std::string &name) { FileName = name; }
int TSolidObjVcl::Open(const char *) { return 0; }
int TSolidObjVcl::SaveAs(const char *) { return 0; }
int TSolidObjVcl::DxfOut(const char *) { return 0; }
// The unit is held in heldUnit_ and read back from there; the list's own LengthUnit is not
// changed.
void TSolidObjVcl::SetLengthUnit(tagUnit unit) { heldUnit_ = unit; }
tagUnit TSolidObjVcl::GetLengthUnit() { return heldUnit_; }
int TSolidObjVcl::SetupBSpline() { return 0; }
int TSolidObjVcl::ShowHeadDataDlg() { return 0; }
int TSolidObjVcl::GetBmpWidth() { return -1; }
QImage TSolidObjVcl::ReportPicture(TImgVcl *, int) { return {}; }
bool TSolidObjVcl::ReportPictureToClipboard(TImgVcl *, int) { return false; }
