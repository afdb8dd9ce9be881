// The measuring controller's tables and views: loading and reading the
// calibration, rendering both views, the world window of the measuring view
// with its frame on the overview, and the mouse on the two views.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "elements/Solid.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/strtable.h"
#include "video/ImgDoc.h"
#include "video/ImgTab.h"
#include "video/gui/Image.h"
#include "workspace/MouseInput.h"
#include "workspace/gui/DlgCorrectH.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/gui/ImgVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/document/SolidObjVcl.h"

namespace {
// Number of the message that is filled with the file name and the table component's last error.
constexpr int kTableUnreadable = 9852;

// The side of a frame between two pixels, both ends included; the pixels
// come clamped, so the sum is taken in 64 bits and held to an int.
int FrameSide(int a, int b) {
  // The order of the ends does not matter: 10 and 14 give 5, as do 14 and 10, and equal ends give
  // 1. In int arithmetic, ends far apart would overflow.
  const std::int64_t d = std::llabs(std::int64_t(b) - a) + 1;
  return static_cast<int>(std::min<std::int64_t>(d, INT_MAX));
}
}  // namespace

int TMapImgDocVCL::LoadTable(const char *fileName) {
  if (!ImgTabVcl) return 0;
  const int r = ImgTabVcl->LoadTable(fileName);
  // A file that is there but cannot be used says why; the tables in use stay.
  if (!r && fileName && FileExists(fileName))
    ShowMessage(LoadMessage(kTableUnreadable, {fileName, ImgTabVcl->GetLastError()}));
  // Done after a failed load too: the tables in use stay, and so does their unit. SetLengthUnit
  // returns at once when nothing differs.
  SetLengthUnit(ImgTabVcl->GetLengthUnit());
  return r;
}

void TMapImgDocVCL::ReadImg() {
  if (ImgTabVcl && ImageSrc) ImgTabVcl->ReadImage(ImageSrc.data());
  RestoreImage();
}

// Shows the whole range again on both views. The result 0 means that no valid first table or no
// measuring view is there and nothing was drawn; CheckInput relies on it to redraw the elements
// alone.
int TMapImgDocVCL::RestoreImage() {
  if (!ImgTabVcl || ImgTabVcl->GetItemNo() == 0) return 0;
  const TImgTab *first = *ImgTabVcl->GetImgTabs()->At(0);
  if (!first || !first->IsValid() || !IMEAVcl) return 0;
  TImgVcl *range = ImgWholeVcl ? ImgWholeVcl : IMEAVcl;
  mTRect r = range->GetAllRange();
  if (ImgWholeVcl) {
    // A copy is passed because RestoreImgView can alter the rectangle it gets, and the measuring
    // view below needs the range as it was.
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
  // Updated before the overview is asked for, so the resolution stays current without one. The
  // frame and the signal below do need the overview.
  Resolution = IMEAVcl->GetImgDoc()->GetPixelsPerUnit();
  if (!ImgWholeVcl) return;
  const mTRect r = IMEAVcl->GetRange();
  const mTPoint p1 = ImgWholeVcl->T2DToScr(TPoint2D(r.left, r.top));
  const mTPoint p2 = ImgWholeVcl->T2DToScr(TPoint2D(r.right, r.bottom));
  // Takes the previous frame away before the new one is drawn.
  ImgWholeVcl->RestoreRect();
  // World Y grows upwards and pixel Y downwards, so the frame's upper left pixel combines p1.x
  // with p2.y. With p1 = (10, 80) and p2 = (50, 20) it starts at (10, 20) and measures 41 by 61.
  ImgWholeVcl->DrawRect(p1.x, p2.y, FrameSide(p1.x, p2.x), FrameSide(p1.y, p2.y), 1);
  if (!Loading()) emit OnWorldDisplay(this, r.left, r.top, r.right, r.bottom);
}

// Accepts two opposite corners in any order and sorts them in the caller's variables, which can
// therefore be swapped even when 0 is returned. A window narrower or lower than 0.0001 is refused.
int TMapImgDocVCL::SetWorld(float &x0, float &y0, float &x1, float &y1, int w, int h) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  if (x1 - x0 < 0.0001f || y1 - y0 < 0.0001f) return 0;
  if (!IMEAVcl) return 0;
  // Nor wider than the overview can still frame (nor a corner not a number).
  if (!WindowMapsOn(ImgWholeVcl ? &ImgWholeVcl->GetImgDoc()->View : nullptr, x0, y0, x1, y1, w, h)) return 0;
  mTRect r(x0, y0, x1, y1);
  IMEAVcl->RestoreImgView(r, w, h);
  // The view may adjust the rectangle, so the corners go back to the caller, and into the recorded
  // step, as the view left them.
  x0 = r.left;
  y0 = r.top;
  x1 = r.right;
  y1 = r.bottom;
  WorldDisplay();
  if (!IsReplaying()) Record({TCode(0x50011), TCode(x0), TCode(y0), TCode(x1), TCode(y1), TCode(w), TCode(h)});
  return 1;
}

int TMapImgDocVCL::SetView(int &x0, int &y0, int &x1, int &y1, int w, int h) {
  // The corners must lie at least 2 pixels apart in both directions; the difference is taken in 64
  // bits so that extreme pixels cannot overflow.
  if (!(std::llabs(std::int64_t(x1) - x0) > 1 && std::llabs(std::int64_t(y1) - y0) > 1) || !IMEAVcl) return 0;
  TPoint2D a = IMEAVcl->TScrTo2D(mTPoint(x0, y0)), b = IMEAVcl->TScrTo2D(mTPoint(x1, y1));
  if (!SetWorld(a.x, a.y, b.x, b.y, w, h)) return 0;
  // SetWorld has changed the mapping and the world corners, so the pixels handed back belong to
  // the new view, not to the one the arguments came from.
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
  // Written as negated comparisons so that a range with a value that is not a number is refused as
  // well.
  if (!(r.left < r.right) || !(r.top < r.bottom)) return 0;  // nothing to show
  ImgWholeVcl->RestoreImgView(r, ImgWholeVcl->width(), -1);
  // Its result is not passed on: 1 is returned once the overview has been restored, even if the
  // measuring view refused the window.
  SetWorld(r.left, r.top, r.right, r.bottom, IMEAVcl->width(), IMEAVcl->height());
  return 1;
}

// Leaves LengthUnit and the document alone; SetLengthUnit and LoadObjectFile take care of those.
void TMapImgDocVCL::UnitToViews(tagUnit u) {
  if (IMEAVcl) IMEAVcl->SetLengthUnit(u);
  if (ImgWholeVcl) ImgWholeVcl->SetLengthUnit(u);
  if (ImgTabVcl) ImgTabVcl->SetLengthUnit(u);
}

// ------------------------------------------------------ the measuring view

bool TMapImgDocVCL::IPoint(int x, int y) {
  TPoint2D w(static_cast<float>(x), static_cast<float>(y));
  if (IMEAVcl) {
    IMEAVcl->DrawMark(x, y);
    w = IMEAVcl->TScrTo2D(mTPoint(x, y));
  } else if (ScreenToWorldHook) {
    w = ScreenToWorldHook(x, y);
  }
  // The point has to be in the queue before the check, which may complete an element with it.
  PushPoint2D(w);
  CheckInput(0);
  if (!IsReplaying()) Record({TCode(-1), TCode(x), TCode(y)});
  return true;
}

TSolid *TMapImgDocVCL::Select(int x, int y, bool recall) {
  if (!IMEAVcl) return nullptr;
  TSolid *p = IMEAVcl->Select(x, y);
  if (!p) return nullptr;
  TSolidObjVcl *obj = GetObjVcl();
  // The code holds the index in its low 16 bits and a second value above them, which PastRead
  // takes: 0x00020005 means element 5 with value 2.
  const int code = obj ? obj->FindIndex(p) : -1;
  // An element that the view found but the document does not know is returned without being
  // selected.
  if (code == -1) return p;
  if (recall) PastRead(code & 0xFFFF, (code >> 16) & 0xFFFF);
  // Draws on hidden views too, so both agree on the marking when they are shown again.
  auto redraw = [this](TSolid *e) {
    IMEAVcl->Draw(e);
    if (ImgWholeVcl) ImgWholeVcl->Draw(e);
  };
  // The tree follows (no node: nothing selected there); its change event may
  // already take the new element as the selected one.
  TSolid *previous = SelectedSolid;
  if (ObjTree) {
    QTreeWidgetItem *node = ObjTree->SearchNode(code & 0xFFFF);
    if (!node) ObjTree->clearSelection();
    ObjTree->setCurrentItem(node);
  }
  // The old element is touched only when it differs from the new one and the document still holds
  // it.
  if (previous && previous != p && obj->FindIndex(previous) != -1) {
    previous->Selected = 0;
    redraw(previous);
  }
  // Set here even if the tree has done it, because there may be no tree or no node for the
  // element.
  SelectedSolid = p;
  p->Selected = 1;
  redraw(p);
  return p;
}

// The right and lower limits are exclusive: in a picture 640 wide, x = 639 is inside and x = 640
// is not.
bool TMapImgDocVCL::InsidePicture(int x, int y) const {
  if (!IMEAVcl) return false;
  const TImgPic *picture = IMEAVcl->GetImg();
  TImgDoc *doc = IMEAVcl->GetImgDoc();
  const int w = picture ? picture->GetWidth() : doc->GetViewWidth();
  const int h = picture ? picture->GetHeight() : doc->GetViewHeight();
  return x >= 0 && y >= 0 && x < w && y < h;
}

void TMapImgDocVCL::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (!IMEAVcl) return;
  if (button == Qt::RightButton) {
    // The right button recalls the element under the pointer in every input method; for the left
    // button this takes the recall method and the Shift key.
    Select(x, y, true);
    return;
  }
  if (button != Qt::LeftButton) return;
  // All drag fields start from the pressed pixel as a 1 by 1 window, so a release without movement
  // finds usable values.
  DragStart = DragOrigin = mTPoint(x, y);
  DragEnd = mTPoint(x + 1, y + 1);
  DragSize = mTPoint(1, 1);
  TImgDoc *doc = IMEAVcl->GetImgDoc();
  const int w = doc->GetViewWidth(), h = doc->GetViewHeight();
  switch (InputMethod) {
    case imRecall: Select(x, y, (shift & Qt::ShiftModifier) != 0); break;
    case imPoint:
      if (InsidePicture(x, y)) IPoint(x, y);  // no point from beside the picture
      break;
    case imZoomIn:
    case imZoomOut: {
      // Zooming in and out happens on the press itself and starts no drag, so the release has
      // nothing to do.
      TScreenRectI r = InputMethod == imZoomIn ? ZoomInRect(x, y, w, h) : ZoomOutRect(x, y, w, h);
      SetView(r.x0, r.y0, r.x1, r.y1, w, h);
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
  // In recall mode the selection follows the pointer with no button pressed, and without recalling
  // anything.
  if (InputMethod == imRecall) Select(x, y, false);
  // Panning draws no frame; its distance is worked out on release.
  if (!Dragging || InputMethod == imPan || !IMEAVcl->GetImgDoc()->Image) return;
  IMEAVcl->RestoreRect();
  DragEnd = mTPoint(x, y);
  // The band of a length correction is 4 pixels thick.
  const int ex = InputMethod == imCorrectV ? DragStart.x + 3 : DragEnd.x;
  const int ey = InputMethod == imCorrectH ? DragStart.y + 3 : DragEnd.y;
  const TDragRect r = NormalizeDrag(DragStart.x, DragStart.y, ex, ey, 1);
  DragOrigin = mTPoint(r.x, r.y);
  DragSize = mTPoint(r.w, r.h);
  IMEAVcl->DrawRect(r.x, r.y, r.w, r.h, 1);
}

void TMapImgDocVCL::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (!IMEAVcl || button != Qt::LeftButton || !Dragging) return;
  IMEAVcl->RestoreRect();
  // The drag ends before any method runs, so the early return for a small zoom window leaves no
  // drag open.
  Dragging = false;
  DragEnd = mTPoint(x, y);
  const TDragRect r = NormalizeDrag(DragStart.x, DragStart.y, x, y, 0);
  DragOrigin = mTPoint(r.x, r.y);
  DragSize = mTPoint(r.w, r.h);
  TPoint2D p0 = IMEAVcl->TScrTo2D(DragOrigin);
  // The last pixel is included: an origin of 10 with a size of 5 ends at 14.
  TPoint2D p1 = IMEAVcl->TScrTo2D(mTPoint(DragOrigin.x + DragSize.x - 1, DragOrigin.y + DragSize.y - 1));
  TImgDoc *doc = IMEAVcl->GetImgDoc();
  const int w = doc->GetViewWidth(), h = doc->GetViewHeight();
  switch (InputMethod) {
    case imCrossPoint:
    case imCrossPointB:
    case imCircleCenterB:
    case imImgCircle:
    case imImgBSpline:
    case imImgLeastLine:
      // The image inputs work on the picture: a window that reaches beyond
      // it is cut to it, and one wholly beside it is dropped.
      if (ClipToPicture()) {
        // ClipToPicture has changed DragOrigin and DragSize, so the world corners from above no
        // longer fit and are computed again.
        p0 = IMEAVcl->TScrTo2D(DragOrigin);
        p1 = IMEAVcl->TScrTo2D(mTPoint(DragOrigin.x + DragSize.x - 1, DragOrigin.y + DragSize.y - 1));
        switch (InputMethod) {
          case imCrossPoint: IRectangle(p0.x, p0.y, p1.x, p1.y); break;
          case imCrossPointB: IRectangle1(p0.x, p0.y, p1.x, p1.y); break;
          case imCircleCenterB: ICircle1(p0.x, p0.y, p1.x, p1.y); break;
          default: ImgSizeSet(p0.x, p0.y, p1.x, p1.y); break;  // kept for ImgRun
        }
        if (ImageWindowHook) ImageWindowHook(InputMethod, p0, p1);
      }
      break;
    case imZoomWindow:
      if (ZoomWindowTooSmall(r)) {
        ShowMessage("Range too small");
        return;
      }
      SetWorld(p0.x, p0.y, p1.x, p1.y, w, h);
      break;
    case imPan: {
      TScreenRectI v = PanRect(DragEnd.x - DragStart.x, DragEnd.y - DragStart.y, w, h);
      SetView(v.x0, v.y0, v.x1, v.y1, w, h);
      break;
    }
    case imCorrectH:
    case imCorrectV: CorrectLength(InputMethod == imCorrectH); break;
    default: break;
  }
}

// Cuts the drag window to the picture and stores it back. An origin of -5 with size 20 becomes
// origin 0 with size 15. On false, with no picture or no overlap, the window stays unchanged.
bool TMapImgDocVCL::ClipToPicture() {
  const TImgPic *picture = IMEAVcl->GetImg();
  if (!picture) return false;
  const int x0 = std::max(DragOrigin.x, 0), y0 = std::max(DragOrigin.y, 0);
  const int x1 = std::min(DragOrigin.x + DragSize.x, picture->GetWidth());
  const int y1 = std::min(DragOrigin.y + DragSize.y, picture->GetHeight());
  if (x1 - x0 < 1 || y1 - y0 < 1) return false;
  DragOrigin = mTPoint(x0, y0);
  DragSize = mTPoint(x1 - x0, y1 - y0);
  return true;
}

void TMapImgDocVCL::CorrectLength(bool horizontal) {
  const TPoint2D a = IMEAVcl->TScrTo2D(DragStart), b = IMEAVcl->TScrTo2D(DragEnd);
  const double measured = std::fabs(horizontal ? b.x - a.x : b.y - a.y);
  // Both factors start at 1, so an axis the dialog leaves alone keeps its scale.
  double fx = 1, fy = 1;
  if (!AskLengthCorrection(IMEAVcl->window(), measured, horizontal, fx, fy)) return;
  // The picture is rendered again only when the calibration took the new scale.
  if (ImgTabVcl && ImgTabVcl->SetUnitScale(static_cast<float>(fx), static_cast<float>(fy))) RestoreImage();
}

// ------------------------------------------------------------ the overview

void TMapImgDocVCL::MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::LeftButton || !IMEAVcl || !ImgWholeVcl) return;
  const mTRect r = IMEAVcl->GetImgDoc()->GetRangeRect();
  const mTPoint a = ImgWholeVcl->T2DToScr(TPoint2D(r.left, r.top));
  const mTPoint b = ImgWholeVcl->T2DToScr(TPoint2D(r.right, r.bottom));
  // The size of the measuring window in overview pixels; it stays fixed during the drag, so moving
  // the frame shifts the window without zooming.
  DragSize = mTPoint(FrameSide(a.x, b.x), FrameSide(a.y, b.y));
  if (Dragging) return;
  Dragging = true;
  // Redraws the overview before the drag frame is put on it at the pointer.
  ImgWholeVcl->ShowDoc();
  DragOrigin = mTPoint(x, y);
  ImgWholeVcl->DrawRect(x, y, DragSize.x, DragSize.y, 1);
}

void TMapImgDocVCL::MouseMove1(Qt::KeyboardModifiers, int x, int y) {
  if (!Dragging || !ImgWholeVcl) return;
  ImgWholeVcl->RestoreRect();
  // The pointer holds the frame's upper left corner, not its centre.
  DragOrigin = mTPoint(x, y);
  ImgWholeVcl->DrawRect(x, y, DragSize.x, DragSize.y, 1);
}

void TMapImgDocVCL::MouseUp1(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::LeftButton || !Dragging || !ImgWholeVcl || !IMEAVcl) return;
  ImgWholeVcl->RestoreRect();
  Dragging = false;
  DragOrigin = mTPoint(x, y);
  TPoint2D p0 = ImgWholeVcl->TScrTo2D(mTPoint(x, y));
  // One less than the size, as FrameSide counts both ends. The second point lies lower in the
  // world than the first; SetWorld sorts them.
  TPoint2D p1 = ImgWholeVcl->TScrTo2D(mTPoint(x + DragSize.x - 1, y + DragSize.y - 1));
  TImgDoc *doc = IMEAVcl->GetImgDoc();
  SetWorld(p0.x, p0.y, p1.x, p1.y, doc->GetViewWidth(), doc->GetViewHeight());
}
