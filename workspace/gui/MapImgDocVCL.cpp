/*
 * Turns points and settings from the operator into elements, previews and signals. Points enter a
 * shared queue through PushPoint2D, and CheckInput then tries to build an element of the kind in
 * InputData from them; a built part axis moves the picture and is deleted, while other elements
 * are added to the views and the tree. Display switches are mirrored in globals, and image
 * settings are previewed on copies of the last window picture. Operations that can be replayed are
 * noted through Record unless a replay is running. While loading_ is set, many setters store their
 * value and hold back their signals.
 */
#include "workspace/gui/MapImgDocVCL.h"

#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "elements/Axis.h"
#include "elements/DrawContext.h"
#include "elements/Factory.h"
#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "video/gui/Image.h"
#include "workspace/PointInput.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/PrgListBox.h"
#include "workspace/gui/PrgVcl.h"
#include "workspace/document/SolidObjVcl.h"

// The switches start from the globals, which overrides the defaults given in the class, so a new
// controller agrees with what drawing already uses.
TMapImgDocVCL::TMapImgDocVCL(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("Doc"));
  IsSoundEcho = GetSoundEcho() != 0;
  IsAxisCursorDraw = AxisCursorDrawFlag != 0;
  IsDrawText = DrawTextFlag != 0;
  IsDrawMark = DrawMarkFlag != 0;
  StepCode.LeastNo = 4;
}

TMapImgDocVCL::~TMapImgDocVCL() = default;

// ---------------------------------------------------------------- links

void TMapImgDocVCL::SetImageSrc(TImage *p) { ImageSrc = p; }
void TMapImgDocVCL::SetImageTmp(TImage *p) { ImageTmp = p; }

void TMapImgDocVCL::SetObjVcl(TSolidObjVcl *p) { objVcl_ = p; }
void TMapImgDocVCL::SetPrgVcl(TPrgVcl *p) { PrgVcl = p; }
void TMapImgDocVCL::SetPrgListBox(TPrgListBox *p) { PrgListBox = p; }

TSolidObjVcl *TMapImgDocVCL::GetObjVcl() const { return objVcl_.data(); }

// Compares addresses and clears the first link that matches; a notice that is no removal, or has
// no component, changes nothing.
void TMapImgDocVCL::Notification(QObject *component, bool removing) {
  if (!removing || !component) return;
  if (component == static_cast<QObject *>(objVcl_.data())) objVcl_ = nullptr;
  else if (component == ImageSrc.data()) ImageSrc = nullptr;
  else if (component == ImageTmp.data()) ImageTmp = nullptr;
  else if (component == static_cast<QObject *>(PrgVcl.data())) PrgVcl = nullptr;
  else if (component == ImgTabVclObject.data()) {
    // The calibration component is known by two pointers. The plain one is what the other methods
    // test, so it has to go together with the guarded one.
    ImgTabVclObject = nullptr;
    ImgTabVcl = nullptr;
  }
}

// ------------------------------------------------------- display switches

bool TMapImgDocVCL::GetIsSoundEcho() { return IsSoundEcho = GetSoundEcho() != 0; }
bool TMapImgDocVCL::GetIsAxisCursorDraw() { return IsAxisCursorDraw = AxisCursorDrawFlag != 0; }
bool TMapImgDocVCL::GetIsDrawText() { return IsDrawText = DrawTextFlag != 0; }
bool TMapImgDocVCL::GetIsDrawMark() { return IsDrawMark = DrawMarkFlag != 0; }

// The global is written even during loading; only the signal is held back then. The three setters
// below follow the same pattern.
void TMapImgDocVCL::SetIsSoundEcho(bool b) {
  IsSoundEcho = b;
  SetSoundEcho(b ? 1 : 0);
  if (!loading_) emit OnSoundSwitch(b);
}

void TMapImgDocVCL::SetIsAxisCursorDraw(bool b) {
  IsAxisCursorDraw = b;
  AxisCursorDrawFlag = b ? 1 : 0;
  if (!loading_) emit OnAxisCursorSwitch(b);
}

void TMapImgDocVCL::SetIsDrawText(bool b) {
  IsDrawText = b;
  DrawTextFlag = b ? 1 : 0;
  if (!loading_) emit OnDrawTextSwitch(b);
}

void TMapImgDocVCL::SetIsDrawMark(bool b) {
  IsDrawMark = b;
  DrawMarkFlag = b ? 1 : 0;
  if (!loading_) emit OnDrawMarkSwitch(b);
}

// ------------------------------------------------ image-processing settings

// The calibration component keeps the threshold once it is linked (its
// tables count and edge with it); until then the controller's own value
// counts.
int TMapImgDocVCL::GetThreshold() {
  if (ImgTabVcl) Threshold = ImgTabVcl->GetThreshold();
  return Threshold;
}

// Both copies are written before the preview, since the preview asks GetThreshold, which prefers
// the linked component's value.
void TMapImgDocVCL::SetThreshold(int v) {
  Threshold = v;
  if (ImgTabVcl) ImgTabVcl->SetThreshold(v);
  ThresholdPreview();
}

void TMapImgDocVCL::SetImgSample(int v) {
  // SamplePreview advances its loop by this value, so a 0 would keep it on the first point for
  // ever.
  ImgSample = std::max(1, v);
  SamplePreview();
}

void TMapImgDocVCL::SetImgErode(int v) {
  ImgErode = v;
  ShapePreview();
}

void TMapImgDocVCL::SetImgDilate(int v) {
  ImgDilate = v;
  ShapePreview();
}

void TMapImgDocVCL::SetImgInverse(bool b) {
  ImgInverse = b;
  // The two colours are exact opposites: with b true, Threshold gets white for below and black for
  // above. They must be set before the preview, which passes them on.
  BelowColor = b ? TRGBPixel(255, 255, 255) : TRGBPixel(0, 0, 0);
  AboveColor = b ? TRGBPixel(0, 0, 0) : TRGBPixel(255, 255, 255);
  ShapePreview();
}

// Stores both values before a single preview; calling the two setters in turn would compute the
// picture twice and show a mixed state in between.
void TMapImgDocVCL::SetImgDilateErode(int dilate, int erode) {
  ImgDilate = dilate;
  ImgErode = erode;
  ShapePreview();
}

void TMapImgDocVCL::SetDemoIndex(int v) {
  DemoIndex = v;
  if (!loading_) emit OnDemoIndex(this, v);
}

// Copies pixel by pixel into a buffer whose bytes run blue, green, red; pixel x = 2 fills bytes 6,
// 7 and 8 of its row. Rows are found through the stride, not through 3 * width. The caller must
// have checked ImageTmp, which is used here without a test.
void TMapImgDocVCL::ShowPreview(const TBmp24 &picture) {
  TRgbPixels out;
  out.Resize(picture.GetWidth(), picture.GetHeight());
  for (int y = 0; y < out.height; ++y) {
    std::uint8_t *row = out.bits.data() + static_cast<std::size_t>(y) * out.stride;
    for (int x = 0; x < out.width; ++x) {
      const TRGBPixel c = picture.GetPixelRGB(x, y);
      row[3 * x] = c.blue;
      row[3 * x + 1] = c.green;
      row[3 * x + 2] = c.red;
    }
  }
  ImageTmp->SetPicture(out);
}

// Works on a copy, so that ImgWindowPicture stays unprocessed and the next change of a setting
// starts from the same pixels. Without a target image or a window picture nothing happens.
void TMapImgDocVCL::ThresholdPreview() {
  if (!ImageTmp || ImgWindowPicture.GetWidth() == 0 || ImgWindowPicture.GetHeight() == 0) return;
  TBmp24 work(ImgWindowPicture);
  work.Threshold(GetThreshold(), BelowColor, AboveColor);
  work.KeepLargestObject();
  // KeepColor receives the original next to the processed copy, whereas ShapePreview shows the
  // processed copy itself.
  ShowPreview(TBmp24::KeepColor(ImgWindowPicture, work));
}

void TMapImgDocVCL::ShapePreview() {
  if (!ImageTmp || ImgWindowPicture.GetWidth() == 0 || ImgWindowPicture.GetHeight() == 0) return;
  TBmp24 work(ImgWindowPicture);
  work.Threshold(GetThreshold(), BelowColor, AboveColor);
  work.KeepLargestObject();
  // Dilating first and eroding second is part of the result: the two operations do not commute, so
  // the other order gives a different shape.
  work.Dilate(ImgDilate);
  work.Erode(ImgErode);
  ShowPreview(work);
}

// Marks the edge points that the sampling step would keep, beginning with the first: with 10
// points and ImgSample 3 these are points 0, 3, 6 and 9.
void TMapImgDocVCL::SamplePreview() {
  if (!ImageTmp || ImgWindowPicture.GetWidth() == 0 || ImgWindowPicture.GetHeight() == 0 ||
      ImgPoints.empty())
    return;
  TBmp24 work(ImgWindowPicture);
  const TRGBPixel red(255, 0, 0);
  const int w = work.GetWidth(), h = work.GetHeight();
  for (std::size_t i = 0; i < ImgPoints.size(); i += static_cast<std::size_t>(ImgSample)) {
    const auto [px, py] = ImgPoints[i];
    // A small ring around the edge point.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        // Skips the inner 3 by 3 pixels of the 5 by 5 square, which leaves the 16 pixels of its
        // border and keeps the edge point itself visible.
        if (std::abs(dx) != 2 && std::abs(dy) != 2) continue;
        const int x = px + dx, y = py + dy;
        // A ring close to the border is drawn in part; its pixels outside the picture are dropped.
        if (x >= 0 && y >= 0 && x < w && y < h) work.SetPixelRGB(x, y, red);
      }
  }
  ShowPreview(work);
}

// ------------------------------------------------------ tables and views

// Tables, views and the mouse on the views: MapImgDocViews.cpp.

void TMapImgDocVCL::RedrawObj() {
  if (IMEAVcl) IMEAVcl->ShowDoc();
  if (ImgWholeVcl) ImgWholeVcl->ShowDoc();
  // Comes after ShowDoc on the overview, because it draws the window frame on top of what is shown
  // there.
  WorldDisplay();
  emit DocumentChanged();
}

// Rebuilds the tree around the current selection. It emits DocumentChanged as RedrawObj does, so a
// caller of both sends that signal twice.
void TMapImgDocVCL::RefreshObjTree() {
  if (ObjTree) ObjTree->RefreshTree(SelectedSolid);
  emit DocumentChanged();
}

void TMapImgDocVCL::DrawOnViews(TSolid *e, bool visibleOnly) {
  if (!e) return;
  if (IMEAVcl && (!visibleOnly || IMEAVcl->isVisible())) IMEAVcl->Draw(e);
  if (ImgWholeVcl && (!visibleOnly || ImgWholeVcl->isVisible())) ImgWholeVcl->Draw(e);
}

// Lets NodeChange find out whether the selected element still belongs to the document before it
// writes to it.
bool TMapImgDocVCL::InDocument(TSolid *e) {
  TSolidObjVcl *obj = objVcl_.data();
  return e && obj && TObjTree::Holds(*obj->GetObj(), e);
}

// ------------------------------------------------------ point collection

void TMapImgDocVCL::FireBnkPoint() {
  if (!loading_) emit OnBnkPoint(this, BnkPointNo(), InputCountOfType(InputData));
}

void TMapImgDocVCL::SetInputData(int d) {
  InputData = d;
  if (loading_) return;
  // Leftover points belong to the kind before: they are cancelled one by one
  // (each cancel noted), and no element of the new kind is built from them.
  const int keep = d;
  // CancelInput ends in CheckInput, which builds nothing for a negative kind. That is how the
  // leftover points are kept from forming an element during the loop.
  InputData = -1;
  while (BnkPointNo() > 0) {
    const int before = BnkPointNo();
    CancelInput();
    // CancelInput returns 1 in any case, so the count is compared instead; without this stop, a
    // cancel that removes nothing would loop for ever.
    if (BnkPointNo() >= before) break;
  }
  // The kind is back in place before the signals go out, because GetLeastNo and the listeners need
  // the new one.
  InputData = keep;
  emit OnInputData(this, d);
  emit OnLeastNo(this, GetLeastNo());
  if (!IsReplaying()) Record({TCode(0x10007), TCode(d), TCode(AxisCountKind)}, GetLeastNo());
  CheckInput(0);
}

void TMapImgDocVCL::SetInputMethod(int m) {
  InputMethod = m;
  if (loading_) return;
  emit OnInputMethod(this, m);
  CheckInput(0);
}

int TMapImgDocVCL::GetLeastNo() const { return GetLeastNoOf(InputData); }

// Does nothing at all during loading, not even store the number, unlike the setters that keep
// their value then.
void TMapImgDocVCL::SetLeastNo(int n) {
  if (loading_) return;
  // The number that SetLeastNoOf returns replaces the argument, so the recorded step holds the
  // value it answered with rather than the one asked for.
  n = SetLeastNoOf(InputData, n);
  if (!IsReplaying()) Record({TCode(0x10009), TCode(n), TCode(InputData)});
  emit OnLeastNo(this, GetLeastNo());
  FireBnkPoint();
}

// Queues the point with z = 0 and returns the new count. It does not try to build an element; a
// caller that wants one calls CheckInput afterwards, as IPoint does.
int TMapImgDocVCL::PushPoint2D(const TPoint2D &p) {
  SetPositionAndTakePoint(p.x, p.y, 0);
  if (!loading_) {
    emit OnPushPoint(p.x, p.y);
    FireBnkPoint();
  }
  return BnkPointNo();
}

TPoint2D TMapImgDocVCL::PopPoint2D() {
  // Starting from 0 gives the point (0, 0) should the pop write nothing. The z value is dropped.
  float x = 0, y = 0, z = 0;
  Points3DBufPop(&x, &y, &z);
  if (!loading_) {
    emit OnPopPoint(x, y);
    FireBnkPoint();
  }
  return TPoint2D(x, y);
}

int TMapImgDocVCL::BnkPointNo() const { return Points3DBufCount(); }

// The one place where queued points become elements. RunInputCheck is handed three callbacks: one
// that tries to build, one that counts the queue, and one that takes a built element and answers
// whether it stays. With a negative InputData only the point count is reported.
void TMapImgDocVCL::CheckInput(int force) {
  TSolidObjVcl *obj = objVcl_.data();
  if (!obj) return;  // nothing to build into, nothing to report
  if (InputData >= 0) {
    RunInputCheck(
        force, [&](int f) { return obj->InputSolid(InputData, f); }, [] { return Points3DBufCount(); },
        [&](TSolid *p) {
          // An axis is no lasting element: it changes the part coordinates, so everything is
          // redrawn and the answer is false.
          if (dynamic_cast<TSAxis *>(p)) {
            // The picture follows the new part coordinates: the tables take
            // the transform the elements were moved by.
            if (ImgTabVcl) ImgTabVcl->SetAxis(PosBufGetMatrix());
            if (!RestoreImageAxis()) RedrawObj();  // no picture: the elements alone
            RefreshObjTree();
            if (!loading_) emit OnCheckInput(this, p);
            // The axis is deleted right after the signal, so a receiver of OnCheckInput must not
            // keep the pointer.
            delete p;
            return false;
          }
          // The element is in the views and the tree before OnCheckInput fires, so listeners find
          // it there.
          AddTreeObj(p);
          if (!loading_) emit OnCheckInput(this, p);
          return true;
        });
  }
  FireBnkPoint();
}

// The new element is drawn over what the views show and its nodes are
// appended to the tree; nothing is rebuilt.
void TMapImgDocVCL::AddTreeObj(TSolid *p) {
  if (!p) return;
  if (IMEAVcl) IMEAVcl->AppendDraw();
  if (ImgWholeVcl) ImgWholeVcl->AppendDraw();
  if (ObjTree) ObjTree->AddTreeObj(p, -1);
  emit ElementAppended(p);
}

void TMapImgDocVCL::NodeChange(QTreeWidgetItem *node) {
  // The old element is unmarked and redrawn before the tree takes the new node, and only if the
  // document still holds it.
  if (SelectedSolid && InDocument(SelectedSolid)) {
    SelectedSolid->Selected = 0;
    DrawOnViews(SelectedSolid, false);
  }
  if (ObjTree) ObjTree->NodeChange(node);
  // Without the object tree nothing is selected.
  SelectedSolid = ObjTree ? ObjTree->GetSelectedObj() : nullptr;
  // The new element is drawn just on views that are shown, while the old one was redrawn on hidden
  // ones too. A null selection is ignored by DrawOnViews.
  DrawOnViews(SelectedSolid, true);
  emit SelectionChanged();
}

// An index outside the document, such as -1, clears the selection; SelectionChanged is sent either
// way.
void TMapImgDocVCL::SelectIndex(int index) {
  if (SelectedSolid) SelectedSolid->Selected = 0;
  SelectedSolid = nullptr;
  TSolidObjVcl *obj = objVcl_.data();
  if (obj && index >= 0 && index < obj->GetItemNo()) {
    SelectedSolid = obj->GetObj()->GetItems()[index];
    SelectedSolid->Selected = 1;
  }
  emit SelectionChanged();
}

void TMapImgDocVCL::ForceInput() {
  // The flag is raised before the check, whose own force argument stays 0.
  SetNewPointFlag(1);
  CheckInput(0);
  if (!IsReplaying()) Record({TCode(4)});
}

// Returns 1 even when the queue was empty, so loops that drain the queue have to watch BnkPointNo.
// The check afterwards also reports the new count.
int TMapImgDocVCL::CancelInput() {
  CancelLastPoint();
  if (!IsReplaying()) Record({TCode(0x10)});
  CheckInput(0);
  return 1;
}

void TMapImgDocVCL::ForceReadNum() {
  CheckInput(0);
  // The same code as a point from IPoint, but without the two coordinates; the number of items
  // tells the two steps apart.
  if (!IsReplaying()) Record({TCode(-1)});
}

void TMapImgDocVCL::DeleteAll() {
  // Dropped before Flush, so that the tree and the redrawing below cannot reach a removed element
  // through the selection.
  SelectedSolid = nullptr;
  if (TSolidObjVcl *obj = objVcl_.data()) obj->Flush();
  if (ObjTree) ObjTree->RefreshTree(nullptr);  // no node, no selection
  emit SelectionChanged();
  RedrawObj();
  if (!IsReplaying()) Record({TCode(10)});
}

int TMapImgDocVCL::SelectedIndex() {
  TSolidObjVcl *obj = objVcl_.data();
  if (!obj || !SelectedSolid) return -1;
  // Keeps the low 16 bits as a signed number, which drops the upper half of the code and leaves
  // "not found" intact: -1 & 0xFFFF is 65535, and that becomes -1 again.
  return static_cast<std::int16_t>(obj->FindIndex(SelectedSolid) & 0xFFFF);
}

// A negative i means the selected element. Document and tree are then changed with the same
// resolved index, so their order has to agree.
void TMapImgDocVCL::DeleteSelect(int i) {
  TSolidObjVcl *obj = objVcl_.data();
  int index = i < 0 ? SelectedIndex() : i;
  if (index < 0 || !obj || index >= obj->GetItemNo()) return;
  if (ObjTree) {
    // Clearing the current node would otherwise signal a selection change while the element is
    // being removed.
    const QSignalBlocker quiet(ObjTree);
    ObjTree->setCurrentItem(nullptr);
  }
  obj->Detach(index);
  SelectedSolid = nullptr;
  if (ObjTree) ObjTree->DeleteSelect(index);
  emit SelectionChanged();
  RedrawObj();
  // The resolved index is noted, not the -1 that may have been passed, so a replay does not depend
  // on what is selected.
  if (!IsReplaying()) Record({TCode(0x10005), TCode(index)});
  // The element now at the index is the selected one (the new last one when
  // the last went).
  if (index >= obj->GetItemNo()) index = obj->GetItemNo() - 1;
  // Removing index 4 of 5 elements leaves index 3 as the last one, which is selected; an emptied
  // document gives -1 and selects nothing.
  if (ObjTree && index >= 0) ObjTree->setCurrentItem(ObjTree->SearchNode(index));
}

void TMapImgDocVCL::PastRead(int i, int v) {
  TSolidObjVcl *obj = objVcl_.data();
  const int index = i < 0 ? SelectedIndex() : i;
  if (!obj || index < 0 || index >= obj->GetItemNo()) return;
  obj->PastRead(index, v);
  emit OnPastRead(this, index, v);
  // The index is stored relative to PrgStartIndex: element 12 with a start of 10 is noted as 2.
  if (!IsReplaying()) Record({TCode(0x20006), TCode(index - PrgStartIndex), TCode(v)});
  CheckInput(0);
}

tagUnit TMapImgDocVCL::GetLengthUnit() {
  if (TSolidObjVcl *obj = objVcl_.data()) LengthUnit = obj->GetLengthUnit();
  return LengthUnit;
}

void TMapImgDocVCL::SetLengthUnit(tagUnit u) {
  // The document's unit counts once it is linked.
  if (u == (loading_ ? LengthUnit : GetLengthUnit())) return;
  LengthUnit = u;
  if (loading_) return;
  // Views, tables and document all take the unit before anything is redrawn, so no drawing mixes
  // old and new units.
  UnitToViews(u);
  if (TSolidObjVcl *obj = objVcl_.data()) obj->SetLengthUnit(u);
  RedrawObj();
  RefreshObjTree();
}

// Returns what GetLengthUnit reports after the change, which is the document's own unit when one
// is linked.
tagUnit TMapImgDocVCL::ChangeMMUnit() {
  SetLengthUnit(NextLengthUnit(GetLengthUnit()));
  return GetLengthUnit();
}

int TMapImgDocVCL::ChangeDegUnit() {
  if (TSolidObjVcl *obj = objVcl_.data()) obj->ChangedegUnit();
  RedrawObj();  // the angles drawn with the elements too
  RefreshObjTree();
  return 1;
}

// ------------------------------------------------------------ settings

bool TMapImgDocVCL::SaveIniFile(const char *fileName, const char *section) {
  TIniFile ini(fileName);
  // The writes are bracketed by BeginUpdate and EndUpdate, and the result of EndUpdate alone
  // decides the return value. Values come through the getters, so changed globals and the linked
  // component's threshold are what gets saved.
  ini.BeginUpdate();
  ini.WriteInteger(section, "IsAxisCursorDraw", GetIsAxisCursorDraw() ? 1 : 0);
  ini.WriteInteger(section, "IsSoundEcho", GetIsSoundEcho() ? 1 : 0);
  ini.WriteInteger(section, "IsDrawText", GetIsDrawText() ? 1 : 0);
  ini.WriteInteger(section, "IsDrawMark", GetIsDrawMark() ? 1 : 0);
  ini.WriteInteger(section, "Threshold", GetThreshold());
  ini.WriteInteger(section, "ImgSample", GetImgSample());
  ini.WriteInteger(section, "ImgErode", GetImgErode());
  ini.WriteInteger(section, "ImgDilate", GetImgDilate());
  ini.WriteBool(section, "ImgInverse", GetImgInverse());
  return ini.EndUpdate();
}

bool TMapImgDocVCL::LoadIniFile(const char *fileName, const char *section) {
  TIniFile ini(fileName);
  // A missing switch counts as on, while a missing image setting below keeps its current value.
  // The setters are used on purpose: they also update globals, colours and previews.
  SetIsAxisCursorDraw(ini.ReadInteger(section, "IsAxisCursorDraw", 1) != 0);
  SetIsSoundEcho(ini.ReadInteger(section, "IsSoundEcho", 1) != 0);
  SetIsDrawText(ini.ReadInteger(section, "IsDrawText", 1) != 0);
  SetIsDrawMark(ini.ReadInteger(section, "IsDrawMark", 1) != 0);
  SetThreshold(ini.ReadInteger(section, "Threshold", GetThreshold()));
  SetImgSample(ini.ReadInteger(section, "ImgSample", GetImgSample()));
  SetImgErode(ini.ReadInteger(section, "ImgErode", GetImgErode()));
  SetImgDilate(ini.ReadInteger(section, "ImgDilate", GetImgDilate()));
  SetImgInverse(ini.ReadBool(section, "ImgInverse", GetImgInverse()));
  return true;
}

bool TMapImgDocVCL::LoadObjectFile(const std::string &fileName) {
  LoadError.clear();
  TSolidObjVcl *obj = objVcl_.data();
  if (!obj) {
    LoadError = "no element document";
    return false;
  }
  // The file is read whole before it replaces the document: one that cannot
  // be read leaves the elements and the queued points as they were (the
  // measurement file has said why).
  const TSolid *selected = SelectedSolid;
  // Hidden while Open may replace the elements, and put back if it fails, since the old document
  // then remains.
  SelectedSolid = nullptr;
  if (!obj->Open(fileName.c_str())) {
    SelectedSolid = const_cast<TSolid *>(selected);
    LoadError = obj->GetFile() ? obj->GetFile()->LastError : std::string();
    return false;
  }
  // Points queued for the old document go; clearing for a load is no step
  // of a part program.
  const bool recording = IsRecording;
  IsRecording = false;
  while (BnkPointNo() != 0) {
    const int before = BnkPointNo();
    CancelInput();
    // Ends the loop when a cancel did not shorten the queue.
    if (BnkPointNo() >= before) break;
  }
  IsRecording = recording;
  // The tables and both views take the document's unit.
  const tagUnit unit = obj->GetLengthUnit();
  // Stored directly, because SetLengthUnit compares with the document's unit, would find it equal
  // and return before passing it to the views.
  LengthUnit = unit;
  UnitToViews(unit);
  RedrawObj();
  RefreshObjTree();
  return true;
}
