// The measuring controller's tables and views: loading and reading the
// calibration, rendering both views, the world window of the measuring view
// with its frame on the overview, and the mouse on the two views.
#include <algorithm>
#include <cstdlib>

#include "elements/Solid.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/strtable.h"
#include "video/ImgDoc.h"
#include "video/ImgTab.h"
#include "video/gui/Image.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/SolidObjVcl.h"

namespace {
constexpr int kTableUnreadable = 9852;
}

int TMapImgDocVCL::LoadTable(const char *fileName) {
  if (!ImgTabVcl) return 0;
  const int r = ImgTabVcl->LoadTable(fileName);
  // A file that is there but cannot be used says why; the tables in use stay.
  if (!r && fileName && FileExists(fileName))
    ShowMessage(LoadMessage(kTableUnreadable, {fileName, ImgTabVcl->GetLastError()}));
  SetLengthUnit(ImgTabVcl->GetLengthUnit());
  return r;
}

void TMapImgDocVCL::ReadImg() {
  if (ImgTabVcl && ImageSrc) ImgTabVcl->ReadImage(ImageSrc.data());
  RestoreImage();
}

int TMapImgDocVCL::RestoreImage() {
  if (!ImgTabVcl || ImgTabVcl->GetItemNo() == 0) return 0;
  const TImgTab *first = *ImgTabVcl->GetImgTabs()->At(0);
  if (!first || !first->IsValid() || !IMEAVcl) return 0;
  TImgVcl *range = ImgWholeVcl ? ImgWholeVcl : IMEAVcl;
  mTRect r = range->GetAllRange();
  if (ImgWholeVcl) {
    mTRect whole = r;
    ImgWholeVcl->RestoreImgView(whole, ImgWholeVcl->width(), -1);
  }
  IMEAVcl->RestoreImgView(r, IMEAVcl->width(), IMEAVcl->height());
  WorldDisplay();
  return 1;
}

void TMapImgDocVCL::WorldDisplay() {
  if (!IMEAVcl) return;
  const TImgPic *picture = IMEAVcl->GetImg();
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return;
  Resolution = IMEAVcl->GetImgDoc()->GetPixelsPerUnit();
  if (!ImgWholeVcl) return;
  const mTRect r = IMEAVcl->GetRange();
  const mTPoint p1 = ImgWholeVcl->T2DToScr(TPoint2D(r.left, r.top));
  const mTPoint p2 = ImgWholeVcl->T2DToScr(TPoint2D(r.right, r.bottom));
  ImgWholeVcl->RestoreRect();
  ImgWholeVcl->DrawRect(p1.x, p2.y, std::abs(p2.x - p1.x) + 1, std::abs(p2.y - p1.y) + 1, 1);
  if (!Loading()) emit OnWorldDisplay(this, r.left, r.top, r.right, r.bottom);
}

int TMapImgDocVCL::SetWorld(float &x0, float &y0, float &x1, float &y1, int w, int h) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  if (x1 - x0 < 0.0001f || y1 - y0 < 0.0001f) return 0;
  if (!IMEAVcl) return 0;
  mTRect r(x0, y0, x1, y1);
  IMEAVcl->RestoreImgView(r, w, h);
  x0 = r.left;
  y0 = r.top;
  x1 = r.right;
  y1 = r.bottom;
  WorldDisplay();
  if (!IsReplaying()) Record({TCode(0x50011), TCode(x0), TCode(y0), TCode(x1), TCode(y1), TCode(w), TCode(h)});
  return 1;
}

int TMapImgDocVCL::SetView(int &x0, int &y0, int &x1, int &y1, int w, int h) {
  if (!(std::abs(x1 - x0) > 1 && std::abs(y1 - y0) > 1) || !IMEAVcl) return 0;
  TPoint2D a = IMEAVcl->TScrTo2D(mTPoint(x0, y0)), b = IMEAVcl->TScrTo2D(mTPoint(x1, y1));
  if (!SetWorld(a.x, a.y, b.x, b.y, w, h)) return 0;
  const mTPoint p = IMEAVcl->T2DToScr(a), q = IMEAVcl->T2DToScr(b);
  x0 = p.x;
  y0 = p.y;
  x1 = q.x;
  y1 = q.y;
  return 1;
}

int TMapImgDocVCL::ZoomAll() {
  if (!IMEAVcl || !ImgWholeVcl) return 0;
  mTRect r = ImgWholeVcl->GetAllRange();
  if (!(r.left < r.right) || !(r.top < r.bottom)) return 0;  // nothing to show
  ImgWholeVcl->RestoreImgView(r, ImgWholeVcl->width(), -1);
  SetWorld(r.left, r.top, r.right, r.bottom, IMEAVcl->width(), IMEAVcl->height());
  return 1;
}

void TMapImgDocVCL::UnitToViews(tagUnit u) {
  if (IMEAVcl) IMEAVcl->SetLengthUnit(u);
  if (ImgWholeVcl) ImgWholeVcl->SetLengthUnit(u);
  if (ImgTabVcl) ImgTabVcl->SetLengthUnit(u);
}

// ------------------------------------------------------ the measuring view

bool TMapImgDocVCL::IPoint(int x, int y) {
  if (!IMEAVcl) return true;
  IMEAVcl->DrawMark(x, y);
  PushPoint2D(IMEAVcl->TScrTo2D(mTPoint(x, y)));
  CheckInput(0);
  if (!IsReplaying()) Record({TCode(-1), TCode(x), TCode(y)});
  return true;
}

TSolid *TMapImgDocVCL::Select(int x, int y, bool recall) {
  if (!IMEAVcl) return nullptr;
  TSolid *p = IMEAVcl->Select(x, y);
  if (!p) return nullptr;
  TSolidObjVcl *obj = GetObjVcl();
  const int code = obj ? obj->FindIndex(p) : -1;
  if (code == -1) return p;
  if (recall) PastRead(code & 0xFFFF, (code >> 16) & 0xFFFF);
  auto redraw = [this](TSolid *e) {
    IMEAVcl->Draw(e);
    if (ImgWholeVcl) ImgWholeVcl->Draw(e);
  };
  if (SelectedSolid && SelectedSolid != p && obj->FindIndex(SelectedSolid) != -1) {
    SelectedSolid->Selected = 0;
    redraw(SelectedSolid);
  }
  SelectedSolid = p;
  p->Selected = 1;
  redraw(p);
  return p;
}

void TMapImgDocVCL::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (!IMEAVcl) return;
  if (button == Qt::RightButton) {
    Select(x, y, true);
    return;
  }
  if (button != Qt::LeftButton) return;
  DragStart = DragOrigin = mTPoint(x, y);
  DragEnd = mTPoint(x + 1, y + 1);
  DragSize = mTPoint(1, 1);
  TImgDoc *doc = IMEAVcl->GetImgDoc();
  const int w = doc->GetViewWidth(), h = doc->GetViewHeight();
  switch (InputMethod) {
    case imRecall: Select(x, y, (shift & Qt::ShiftModifier) != 0); break;
    case imPoint: IPoint(x, y); break;
    case imZoomIn:
    case imZoomOut: {
      const int d = InputMethod == imZoomIn ? w / 4 : w;
      int x0 = x - d, y0 = y - d, x1 = x + d, y1 = y + d;
      SetView(x0, y0, x1, y1, w, h);
      break;
    }
    default:
      if (!Dragging) {
        Dragging = true;
        IMEAVcl->DrawRect(x, y, 1, 1, 1);
      }
  }
}

void TMapImgDocVCL::MouseMove(Qt::KeyboardModifiers, int x, int y) {
  if (!IMEAVcl) return;
  if (InputMethod == imRecall) Select(x, y, false);
  if (!Dragging || InputMethod == imPan || !IMEAVcl->GetImgDoc()->Image) return;
  IMEAVcl->RestoreRect();
  DragEnd = mTPoint(x, y);
  int w = DragEnd.x - DragStart.x, h = DragEnd.y - DragStart.y;
  if (InputMethod == imCorrectH) h = 3;
  if (InputMethod == imCorrectV) w = 3;
  DragOrigin = DragStart;
  if (w < 0) {
    DragOrigin.x = DragEnd.x;
    w = -w;
  }
  if (h < 0) {
    DragOrigin.y = DragEnd.y;
    h = -h;
  }
  DragSize = mTPoint(w + 1, h + 1);
  IMEAVcl->DrawRect(DragOrigin.x, DragOrigin.y, DragSize.x, DragSize.y, 1);
}

void TMapImgDocVCL::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (!IMEAVcl || button != Qt::LeftButton || !Dragging) return;
  IMEAVcl->RestoreRect();
  Dragging = false;
  DragEnd = mTPoint(x, y);
  DragSize = mTPoint(DragEnd.x - DragStart.x, DragEnd.y - DragStart.y);
  DragOrigin = DragStart;
  if (DragSize.x < 0) {
    DragOrigin.x = DragEnd.x;
    DragSize.x = -DragSize.x;
  }
  if (DragSize.y < 0) {
    DragOrigin.y = DragEnd.y;
    DragSize.y = -DragSize.y;
  }
  TPoint2D p0 = IMEAVcl->TScrTo2D(DragOrigin);
  TPoint2D p1 = IMEAVcl->TScrTo2D(mTPoint(DragOrigin.x + DragSize.x - 1, DragOrigin.y + DragSize.y - 1));
  TImgDoc *doc = IMEAVcl->GetImgDoc();
  const int w = doc->GetViewWidth(), h = doc->GetViewHeight();
  switch (InputMethod) {
    case imZoomWindow:
      if (DragSize.x < 5 || DragSize.y < 5) {
        ShowMessage("Range too small");
        return;
      }
      SetWorld(p0.x, p0.y, p1.x, p1.y, w, h);
      break;
    case imPan: {
      const int dx = DragEnd.x - DragStart.x, dy = DragEnd.y - DragStart.y;
      int x0 = -dx, y0 = -dy, x1 = w - dx, y1 = h - dy;
      SetView(x0, y0, x1, y1, w, h);
      break;
    }
    default: break;  // the image inputs take the window once they are there
  }
}

// ------------------------------------------------------------ the overview

void TMapImgDocVCL::MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::LeftButton || !IMEAVcl || !ImgWholeVcl) return;
  const mTRect r = IMEAVcl->GetImgDoc()->GetRangeRect();
  const mTPoint a = ImgWholeVcl->T2DToScr(TPoint2D(r.left, r.top));
  const mTPoint b = ImgWholeVcl->T2DToScr(TPoint2D(r.right, r.bottom));
  DragSize = mTPoint(std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1);
  if (Dragging) return;
  Dragging = true;
  ImgWholeVcl->ShowDoc();
  DragOrigin = mTPoint(x, y);
  ImgWholeVcl->DrawRect(x, y, DragSize.x, DragSize.y, 1);
}

void TMapImgDocVCL::MouseMove1(Qt::KeyboardModifiers, int x, int y) {
  if (!Dragging || !ImgWholeVcl) return;
  ImgWholeVcl->RestoreRect();
  DragOrigin = mTPoint(x, y);
  ImgWholeVcl->DrawRect(x, y, DragSize.x, DragSize.y, 1);
}

void TMapImgDocVCL::MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::LeftButton || !Dragging || !ImgWholeVcl || !IMEAVcl) return;
  ImgWholeVcl->RestoreRect();
  Dragging = false;
  DragOrigin = mTPoint(x, y);
  TPoint2D p0 = ImgWholeVcl->TScrTo2D(mTPoint(x, y));
  TPoint2D p1 = ImgWholeVcl->TScrTo2D(mTPoint(x + DragSize.x - 1, y + DragSize.y - 1));
  TImgDoc *doc = IMEAVcl->GetImgDoc();
  SetWorld(p0.x, p0.y, p1.x, p1.y, doc->GetViewWidth(), doc->GetViewHeight());
}
