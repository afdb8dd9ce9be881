/*
 * Keeps one QImage that is both what the widget paints and the surface its image document draws
 * on. Changing a link, typing a new window or switching the background ends in RestoreImgView,
 * which has the document render a world rectangle, copies the adjusted rectangle to the public
 * World fields and calls ShowDoc to redraw and renew the pick map. A new bitmap is fetched lazily:
 * TakeBitmap moves it into shown_ when the canvas or the image is next asked for. Drawing goes
 * through a canvas over shown_, which has to be flushed before the image is read.
 */
#include "workspace/gui/ImgVcl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "elements/DrawContext.h"
#include "elements/Solid.h"
#include "elements/SolidMap.h"
#include "elements/SolidObj.h"
#include "platform/host.h"
#include "platform/qt/QtCanvas.h"
#include "platform/strtable.h"
#include "video/BmpFile.h"
#include "video/ImgDoc.h"
#include "video/ImgTab.h"
#include "video/JpegFile.h"
#include "video/gui/ImageQt.h"
#include "workspace/gui/EdtResDlg.h"
#include "workspace/gui/ImgTabVcl.h"
#include "workspace/document/SolidObjVcl.h"

namespace {
constexpr int kPictureNotSaved = 9851;
}

TImgVcl::TImgVcl(QWidget *owner) : QWidget(owner), doc_(std::make_unique<TImgDoc>()) {
  doc_->Image = this;
  // Without tracking, Qt reports moves only while a button is held, and MouseMove would not follow
  // a hovering pointer.
  setMouseTracking(true);
  // Qt no longer clears the widget before painting, so paintEvent has to cover the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The order matters: the pick map was given the address of the document's View and the canvas
// draws on shown_, so both go first. The document then loses its pointer to this control before it
// is destroyed.
TImgVcl::~TImgVcl() {
  map_.reset();
  canvas_.reset();
  doc_->Image = nullptr;
  doc_.reset();
}

// ------------------------------------------------------------------- links

void TImgVcl::SetObjVcl(TSolidObjVcl *obj) {
  ObjVcl = obj;
  doc_->Elements = obj ? obj->GetObj() : nullptr;
  LinkChanged();
}

void TImgVcl::SetTabVcl(TImgTabVcl *tab) {
  TabVcl = tab;
  doc_->Tables = tab ? tab->GetImgTabs() : nullptr;
  LinkChanged();
}

void TImgVcl::LinkChanged() {
  // The setters may come in either order; the first render waits for the second link. Clearing a
  // link returns here and leaves the last picture on screen.
  if (!ObjVcl || !TabVcl) return;
  mTRect r = GetAllRange();
  RestoreImgView(r, width(), height());
}

// ----------------------------------------------------------- the picture

void TImgVcl::TakeBitmap() {
  TDibBitmap *bitmap = Picture()->Bitmap();
  // No handle means no new bitmap since the last call, so shown_ and what was drawn on it stay.
  if (!bitmap->Handle()) return;
  const TDibHandle dib = bitmap->ReleaseHandle();
  // The old canvas draws on the old image and must go before shown_ is replaced; Canvas makes the
  // next one on demand.
  canvas_.reset();
  shown_ = toQImage(*dib).convertToFormat(QImage::Format_RGB32);
  // The view takes the size of its picture: view and picture pixels coincide.
  if (!shown_.isNull() && shown_.size() != size()) setFixedSize(shown_.size());
}

// Returns null until the first picture has arrived. One canvas serves all drawing on a picture and
// is dropped when TakeBitmap brings in the next.
TCanvas *TImgVcl::Canvas() {
  TakeBitmap();
  if (shown_.isNull()) return nullptr;
  if (!canvas_) canvas_ = std::make_unique<TQtCanvas>(shown_);
  return canvas_.get();
}

void TImgVcl::Refresh() {
  ++refreshes;
  // Flushing comes first so that the drawing is in shown_ when the paint runs; update only
  // schedules it, and several requests may merge into one paint.
  if (canvas_) canvas_->Flush();
  update();
}

const QImage &TImgVcl::Shown() {
  TakeBitmap();
  if (canvas_) canvas_->Flush();
  return shown_;
}

void TImgVcl::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QImage &img = Shown();
  // The fill covers what the picture does not, or the whole widget while there is none.
  p.fillRect(rect(), palette().window());
  if (!img.isNull()) p.drawImage(0, 0, img);
}

TImgPic *TImgVcl::GetImg() const { return doc_->Picture.get(); }
mTRect TImgVcl::GetRange() const { return doc_->GetRangeRect(); }
mTRect TImgVcl::GetAllRange() { return doc_->GetAllRange(); }

// ------------------------------------------------------------- rendering

void TImgVcl::RestoreImgView(mTRect &rect, int w, int h) {
  // One size may be below 1, as in 640 x 0; only when both are is there nothing to render.
  if (!TabVcl || (w < 1 && h < 1)) return;
  // The rubber rectangle is taken off while the picture it was drawn on is still there.
  RestoreRect();
  doc_->RestoreImgView(rect, w, h);
  // Read after rendering, when both rect and the picture have their final size. Resolution is
  // world units per pixel: a rect 10 wide over 500 pixels gives 0.02.
  const int pw = doc_->GetImageWidth();
  if (pw > 0) Resolution = (rect.right - rect.left) / static_cast<float>(pw);
  WorldMinX = rect.left;
  WorldMinY = rect.top;
  WorldMaxX = rect.right;
  WorldMaxY = rect.bottom;
  ShowDoc();
}

void TImgVcl::RestoreImgView1(mTRect &rect, float pixelSize) {
  // Written as a negated comparison so that NaN is refused as well as zero and negative sizes;
  // isfinite then stops infinity.
  if (!TabVcl || !(pixelSize > 0) || !std::isfinite(pixelSize)) return;
  Resolution = pixelSize;
  doc_->RestoreImgView1(rect, pixelSize);
  WorldMinX = rect.left;
  WorldMinY = rect.top;
  WorldMaxX = rect.right;
  WorldMaxY = rect.bottom;
  ShowDoc();
}

void TImgVcl::ShowDoc() {
  doc_->RestoreCursor();
  doc_->RestoreRect();
  doc_->ShowDoc(1);
  if (doc_->Elements) {
    const TPoint3D &g = doc_->Elements->AxisCursor.GridStep;
    GridStep[0] = g.x;
    GridStep[1] = g.y;
    GridStep[2] = g.z;
  }
  // The old map describes the previous view, so it is dropped even when UseMap is off; Select then
  // finds nothing.
  map_.reset();
  if (UseMap) BuildPickMap();
}

void TImgVcl::BuildPickMap() {
  const int w = doc_->GetViewWidth(), h = doc_->GetViewHeight();
  if (w <= 0 || h <= 0) return;
  // The map takes its height before its width, and keeps working with the document's View by
  // address.
  map_ = std::make_unique<TSolidMap>(h, w, &doc_->View);
  map_->Clear();
  if (TSolidObj *g = doc_->Elements)
    for (int i = 0; i < g->GetCount(); ++i)
      if (TSolid *e = g->GetChild(i)) e->MarkMap(*map_);
}

void TImgVcl::AppendDraw() {
  doc_->AppendDraw();
  TSolidObj *g = doc_->Elements;
  // Only the last element is marked, as the new one is at the end of the list; the rest of the map
  // stays valid because the view has not moved.
  if (map_ && g && g->GetCount() > 0)
    if (TSolid *e = g->GetChild(g->GetCount() - 1)) e->MarkMap(*map_);
  Refresh();
}

void TImgVcl::Draw(TSolid *e) {
  if (!e) return;
  doc_->Draw(e, -1);
  if (map_) e->MarkMap(*map_);
  Refresh();
}

// Returns null without a map, which is the case while UseMap is off or before ShowDoc has built
// one.
TSolid *TImgVcl::Select(int x, int y) const { return map_ ? map_->Find(mTPoint(x, y)) : nullptr; }

// ------------------------------------------------- cursor, marks, rectangle

void TImgVcl::DrawCursor(float x, float y) {
  doc_->DrawCursor(x, y);
  Refresh();
}

void TImgVcl::RestoreCursor() {
  doc_->RestoreCursor();
  Refresh();
}

void TImgVcl::DrawMark(int x, int y) {
  doc_->DrawMark(x, y);
  Refresh();
}

void TImgVcl::DrawRect(int x, int y, int w, int h, int save) {
  doc_->DrawRect(x, y, w, h, save);
  Refresh();
}

void TImgVcl::RestoreRect() {
  doc_->RestoreRect();
  Refresh();
}

// --------------------------------------------------------------- mapping

void TImgVcl::TScrTo2D(int x, int y, float *wx, float *wy) const {
  const TPoint2D p = doc_->ScreenToWorld(x, y);
  if (wx) *wx = p.x;
  if (wy) *wy = p.y;
}

TPoint2D TImgVcl::TScrTo2D(const mTPoint &p) const { return doc_->ScreenToWorld(p); }

// Rounded to the nearest pixel, so that a pixel taken to the world and back
// is the same pixel.
void TImgVcl::T2DToScr(float x, float y, int *px, int *py) const {
  // Both overloads share one calculation, so they agree on rounding and limits; either output
  // pointer may be null.
  const mTPoint p = T2DToScr(TPoint2D(x, y));
  if (px) *px = p.x;
  if (py) *py = p.y;
}

mTPoint TImgVcl::T2DToScr(const TPoint2D &p) const {
  // The measured plane lies at z = 0. The result is rounded, not cut off: 99.6 becomes pixel 100.
  const TPoint3D s = doc_->View.ToScreen(TPoint3D(p.x, p.y, 0));
  // A point far outside the window lands at the pixel limit, never beyond
  // what an int holds.
  return mTPoint(static_cast<int>(std::lround(ClampPixel(s.x))), static_cast<int>(std::lround(ClampPixel(s.y))));
}

void TImgVcl::ChangeScale(float f) { doc_->ChangeScale(f); }

std::unique_ptr<TImgPic> TImgVcl::SubImg(int left, int top, int width, int height) const {
  if (!doc_->Picture) return nullptr;
  return doc_->Picture->Crop(left, top, width, height);
}

// ------------------------------------------------------ reports and files

QImage TImgVcl::GetBitmap(mTRect rect, int w, int h) {
  TImgTabs none;
  TImgTabs *tabs = TabVcl ? TabVcl->GetImgTabs() : &none;
  // The report's pixel size stays here: the view's Resolution describes
  // the view.
  float pixelSize = 0;
  const std::unique_ptr<TBmp24> picture = tabs->RenderRect(rect, w, h, GetBackground(), &pixelSize);
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return {};
  TG3DMat view;
  // Screen limits are inclusive: an 800 x 600 picture spans 0 to 799 and 0 to 599. The world part
  // uses rect as RenderRect left it, so the elements line up with the picture.
  view.SetScreen(0, 0, picture->GetWidth() - 1, picture->GetHeight() - 1);
  view.SetWorld(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  QImage image = toQImage(*picture).convertToFormat(QImage::Format_RGB32);
  if (TSolidObj *g = doc_->Elements) {
    TQtCanvas canvas(image);
    TDrawContext dc(&canvas, &view);
    g->Draw(dc);
    canvas.Flush();
  }
  return image;
}

bool TImgVcl::SavePictureToFile(const std::string &fileName) {
  const QImage &image = Shown();
  if (image.isNull()) return false;
  // Converting and writing share one handler; only EPictureError becomes a message box, other
  // exceptions pass to the caller.
  try {
    const TDibHandle dib = dibFromQImage(image);
    if (!dib) return false;
    if (IsJpegFileName(fileName))
      SaveJpegFile(fileName, *dib);
    else
      SaveBmpFile(fileName, *dib);
  } catch (const EPictureError &e) {
    ShowErrorBox(LoadMessage(kPictureNotSaved, {fileName, e.what()}), "Orbisk");
    return false;
  }
  return true;
}

int TImgVcl::Setup() {
  // Made on first use and reused by later calls, with its fields filled again each time.
  if (!edtResDlg) edtResDlg = new TedtResDlg(window());
  TedtResDlg &d = *edtResDlg;
  d.SetResolution(Resolution);
  const mTRect r = GetRange();
  d.SetWorld(r.left, r.top, r.right, r.bottom);
  const int result = d.exec();
  if (result != QDialog::Accepted) return result;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!d.GetWorld(x0, y0, x1, y1)) return result;
  const int w = std::max(width(), 1), h = std::max(height(), 1);
  // The coarser of the two scales is taken so that the whole typed window fits: 10 x 6 on 500 x
  // 200 pixels gives max(0.02, 0.03) = 0.03.
  const float size = std::max((x1 - x0) / w, (y1 - y0) / h);
  if (GetBackground()) return result;
  // Only a plain table follows the typed pixel size; a counted grid
  // calibration in table 0 is kept.
  if (TabVcl && TabVcl->IsPlainTable(0)) TabVcl->GetImgTabs()->MakeGridTable(size, size, 0);
  mTRect typed(x0, y0, x1, y1);
  RestoreImgView(typed, w, h);
  return result;
}

bool TImgVcl::GetBackground() const { return doc_->DrawBackground != 0; }

void TImgVcl::SetBackground(bool on) {
  // Stored before the size check, so a setting made early still holds for the first picture.
  doc_->DrawBackground = on ? 1 : 0;
  // Before any picture there is no size to render at.
  const int w = doc_->GetImageWidth(), h = doc_->GetImageHeight();
  if (w <= 0 || h <= 0) return;
  mTRect r = GetRange();
  RestoreImgView(r, w, h);
}

void TImgVcl::SetLengthUnit(tagUnit u) {
  // The factor needs the old unit, so it is computed before LengthUnit is overwritten. During form
  // loading the unit is stored without rescaling.
  const float f = static_cast<float>(LengthUnitFactor(LengthUnit, u));
  LengthUnit = u;
  if (!loading_) ChangeScale(f);
}

// ------------------------------------------------------------------ mouse

void TImgVcl::mousePressEvent(QMouseEvent *e) {
  // The widget has the size of its picture, so these rounded positions are also picture pixels and
  // can go straight to Select or TScrTo2D.
  const QPoint p = e->position().toPoint();
  emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void TImgVcl::mouseMoveEvent(QMouseEvent *e) {
  const QPoint p = e->position().toPoint();
  emit MouseMove(e->modifiers(), p.x(), p.y());
}

void TImgVcl::mouseReleaseEvent(QMouseEvent *e) {
  const QPoint p = e->position().toPoint();
  emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
}
