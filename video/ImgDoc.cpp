/*
 * Keeps a world window and a rendered picture in step, and draws picture, elements, cursor and
 * rubber rectangle on the image control's canvas. Rendering replaces the picture first and then
 * sets the view, because the view takes its pixel range from the picture. The cursor is drawn by
 * inverting pixels, so CursorShown must tell truly whether it is on the canvas, and code that
 * saves or replaces pixels removes it first. The last part sorts points by their angle around
 * their common centre.
 */
#include "video/ImgDoc.h"

#include "elements/DrawContext.h"
#include "elements/SolidObj.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "video/ImgTab.h"
#include "video/RunLength.h"



// ----------------------------------------------------------------- TImgWorld

TImgWorld::TImgWorld() = default;
TImgWorld::~TImgWorld() = default;

int TImgWorld::GetImageWidth() { return Picture ? Picture->GetWidth() : 0; }
int TImgWorld::GetImageHeight() { return Picture ? Picture->GetHeight() : 0; }

// ------------------------------------------------------------------- TImgDoc

TImgDoc::TImgDoc() = default;

TImgDoc::~TImgDoc() { SavedPixels.reset(); }

// Null without an image control; the drawing methods test for it and then draw nothing.
TCanvas *TImgDoc::Canvas() const { return Image ? Image->Canvas() : nullptr; }

bool TImgDoc::SetView(float x0, float y0, float x1, float y1) {
  const float w = x1 - x0, h = y1 - y0;
  // The differences are tested as well as the corners, since two finite corners can be so far
  // apart that the float width overflows to infinity. Negative sizes are accepted.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(w) || !std::isfinite(h) ||
      w == 0 || h == 0)
    return false;
  int pw = GetImageWidth(), ph = GetImageHeight();
  if (!Picture) {
    pw = 640;
    ph = 480;
  }
  // The pixel range is inclusive: a picture 640 wide spans 0 to 639.
  View.SetScreen(0, 0, pw - 1, ph - 1);
  View.SetWorld(x0, y0, w, h);
  return true;
}

mTRect TImgDoc::GetRangeRect() const {
  const float x0 = View.GetX0(), y0 = View.GetY0();
  return mTRect(x0, y0, x0 + View.GetW(), y0 + View.GetH());
}

mTPoint TImgDoc::WorldToScreen(float x, float y) const { return View.ToPixel(x, y); }

TPoint2D TImgDoc::ScreenToWorld(int x, int y) const { return View.ToWorld(mTPoint(x, y)); }

int TImgDoc::ChangeScale(float factor) {
  const mTRect r = GetRangeRect();
  // The window moves as well as grows: factor 2 turns (10, 20)-(30, 40) into (20, 40)-(60, 80). A
  // factor of 0 is refused by SetView and leaves the view alone, yet the result is still 1.
  SetView(r.left * factor, r.top * factor, r.right * factor, r.bottom * factor);
  return 1;
}

float TImgDoc::GetUnitsPerPixel() const {
  const float s = View.GetSX();
  // A scale of 4 pixels per unit gives 0.25; the threshold avoids dividing by a scale near zero.
  return std::fabs(s) > 1e-5f ? 1.0f / s : 0.0f;
}

double TImgDoc::GetPixelsPerUnit() const {
  const float size = GetUnitsPerPixel();
  return size > 1e-5f ? 1.0 / size : 0.0;
}

mTRect TImgDoc::GetAllRange() {
  // The range starts inside out so that any real bound replaces it. With neither tables nor
  // elements it is returned like this, and left > right tells the caller that there is nothing to
  // show.
  mTRect r(1e20f, 1e20f, -1e20f, -1e20f);
  if (Tables) {
    Tables->GetRange();
    r = Tables->Range;
  }
  if (!Elements || Elements->GetCount() == 0) return r;
  if (!DrawBackground) r = mTRect(1e20f, 1e20f, -1e20f, -1e20f);
  TPoint3D mx = Elements->GetMax(), mn = Elements->GetMin();
  const TPoint3D d = mx - mn;
  // A single point has no extent to fit a view to, so it gets one unit on each side.
  if (d.x <= 1e-5f && d.y <= 1e-5f) {
    mx = mx + TPoint3D(1, 1, 0);
    mn = mn - TPoint3D(1, 1, 0);
  } else if (d.y > 1e-5f && d.x / d.y < 0.01f) {
    mx.x = mx.x + d.y * 0.5f;
    mn.x = mn.x - d.y * 0.5f;
  } else if (d.x > 1e-5f && d.y / d.x < 0.01f) {
    mx.y = mx.y + d.x * 0.5f;
    mn.y = mn.y - d.x * 0.5f;
  }
  if (mn.x < r.left) r.left = mn.x;
  if (mx.x > r.right) r.right = mx.x;
  if (mn.y < r.top) r.top = mn.y;
  if (mx.y > r.bottom) r.bottom = mx.y;
  return r;
}

int TImgDoc::GetViewWidth() {
  if (TCanvas *c = Canvas()) return c->ClipRect().Width();
  return Image ? Image->Picture()->Bitmap()->Width() : 0;
}

int TImgDoc::GetViewHeight() {
  if (TCanvas *c = Canvas()) return c->ClipRect().Height();
  return Image ? Image->Picture()->Bitmap()->Height() : 0;
}

void TImgDoc::RestoreImgView(mTRect &window, int w, int h) {
  Picture.reset();
  if (Tables) Picture = Tables->RenderRect(window, w, h, DrawBackground != 0, &PixelSize);
  // Must come after rendering: the window may have been adjusted by then, and the pixel range
  // comes from the new picture.
  SetView(window);
}

void TImgDoc::RestoreImgView1(mTRect &window, float pixelSize) {
  Picture.reset();
  if (Tables) {
    Picture = Tables->RenderRectAt(window, pixelSize, DrawBackground != 0);
    // PixelSize keeps its former value when nothing could be rendered.
    if (Picture) PixelSize = pixelSize;
  }
  SetView(window);
}

void TImgDoc::ShowDoc(int screen) {
  // The picture goes first because it overwrites the bitmap, old cursor included; that is why a
  // single PaintCursor at the end brings the cursor back instead of erasing it.
  if (Image && Picture) Picture->ToBitmap(Image->Picture()->Bitmap(), screen);
  TCanvas *canvas = Canvas();
  if (Elements && canvas) {
    TDrawContext dc(canvas, &View);
    Elements->Draw(dc);
  }
  if (CursorShown) PaintCursor();
  if (Image) Image->Refresh();
}

void TImgDoc::AppendDraw() {
  TCanvas *canvas = Canvas();
  if (!Elements || !canvas) return;
  const int n = Elements->GetCount();
  if (n == 0) return;
  TDrawContext dc(canvas, &View);
  // Only the newest element is drawn, over what is already on the canvas, which spares a full
  // ShowDoc after adding one.
  Elements->DrawIndex(Elements->GetChild(n - 1), dc, n - 1);
}

void TImgDoc::Draw(TSolid *e, int index) {
  if (!e) return;
  TCanvas *canvas = Canvas();
  if (!canvas) return;
  TDrawContext dc(canvas, &View);
  if (Elements)
    Elements->DrawIndex(e, dc, index);
  else
    e->Draw(dc);
}

void TImgDoc::DrawMark(int x, int y) {
  TCanvas *canvas = Canvas();
  if (!canvas) return;
  canvas->Pen.Color = clRed;
  DrawCrossMark(canvas, x, y);
}

// Each call toggles the cross at CursorX, CursorY and leaves CursorShown to the caller. Pen colour
// and mode are put back so that later drawing does not inherit the inverting mode.
void TImgDoc::PaintCursor() {
  TCanvas *canvas = Canvas();
  if (!canvas) return;
  const TColor color = canvas->Pen.Color;
  const TPenMode mode = canvas->Pen.Mode;
  canvas->Pen.Color = clGreen;
  canvas->Pen.Mode = pmNotXor;
  const int w = GetViewWidth(), h = GetViewHeight();
  canvas->MoveTo(0, CursorY);
  canvas->LineTo(w, CursorY);
  canvas->MoveTo(CursorX, 0);
  canvas->LineTo(CursorX, h);
  canvas->Pen.Color = color;
  canvas->Pen.Mode = mode;
}

void TImgDoc::RestoreCursor() {
  if (CursorShown) PaintCursor();
  CursorShown = 0;
}

void TImgDoc::DrawCursor(float x, float y) {
  if (!Canvas()) return;
  // The old cross has to be erased before CursorX and CursorY change, since erasing means painting
  // again at the same place.
  RestoreCursor();
  const mTPoint p = WorldToScreen(x, y);
  CursorX = p.x;
  CursorY = p.y;
  PaintCursor();
  CursorShown = 1;
}

void TImgDoc::DrawRect(int x, int y, int width, int height, int save) {
  // Pixels saved earlier are dropped, not painted back; call RestoreRect first if the previous
  // frame should disappear.
  SavedPixels.reset();
  // Done before ReadPixels, or the cursor's lines would be saved with the background and come back
  // in RestoreRect.
  RestoreCursor();
  if (width <= 1 || height <= 1) return;
  TCanvas *canvas = Canvas();
  if (!canvas) return;
  // Clipped to the view in 64 bits: corner plus size may pass what an int holds.
  const std::int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  std::int64_t x1 = x0 + width, y1 = y0 + height;
  const int w = GetViewWidth(), h = GetViewHeight();
  // In a view 640 wide, x = 600 with width 100 ends at 700, is cut to 640 and leaves a width of
  // 40.
  if (x1 > w) x1 = w;
  if (y1 > h) y1 = h;
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return;  // wholly outside the view
  x = static_cast<int>(x0);
  y = static_cast<int>(y0);
  width = static_cast<int>(x1 - x0);
  height = static_cast<int>(y1 - y0);
  const TRect r{x, y, x + width, y + height};
  if (save) {
    auto pixels = std::make_unique<TRgbPixels>();
    // The saved position and size change only when the pixels were really read, so they always
    // belong to SavedPixels while it is set.
    if (canvas->ReadPixels(r, *pixels)) {
      SavedPixels = std::move(pixels);
      SavedX = x;
      SavedY = y;
      SavedWidth = width;
      SavedHeight = height;
    }
  }
  canvas->Pen.Color = clRed;
  canvas->Brush.Color = clRed;
  canvas->Brush.Style = bsSolid;
  canvas->FrameRect(r);
}

void TImgDoc::RestoreRect() {
  TCanvas *canvas = Canvas();
  if (!SavedPixels || !canvas) return;
  // The cursor goes first: pasting over part of it would make the next toggle draw that part
  // instead of erasing it.
  RestoreCursor();
  canvas->DrawBitmap(SavedX, SavedY, SavedPixels->View());
  SavedPixels.reset();
}

// ------------------------------------------------------- sorting by angle

void TRGBPoints::CalcCenter() {
  const int n = GetCount();
  if (n <= 0) return;
  // Summed in double so that many float coordinates do not lose precision. An empty list keeps its
  // former centre.
  double sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    sx += At(i)->x;
    sy += At(i)->y;
  }
  cx = static_cast<float>(sx / n);
  cy = static_cast<float>(sy / n);
}

void TRGBPoints::CalcAngles() {
  for (int i = 0; i < GetCount(); ++i) {
    TRGBPoint *p = At(i);
    // Angles run from -pi to pi, so with y up the order is counter-clockwise, starting at the
    // negative x direction. Around (0, 0), the point (0, -1) gets about -1.57 and (1, 0) gets 0.
    p->angle = static_cast<float>(std::atan2(p->y - cy, p->x - cx));
  }
}

int CompareRGBPointAngle(const void *a, const void *b) {
  const float fa = static_cast<const TRGBPoint *>(a)->angle;
  const float fb = static_cast<const TRGBPoint *>(b)->angle;
  // Compared rather than subtracted: a difference of 0.2 cast to int would be 0 and make distinct
  // angles look equal.
  if (fa > fb) return 1;
  if (fa < fb) return -1;
  return 0;
}

void TRGBPoints::SortByAngle() {
  CalcCenter();
  CalcAngles();
  // The centre and then the angles must be fresh before this. qsort moves points as raw bytes, so
  // TRGBPoint has to stay trivially copyable, and points of equal angle may end up in either
  // order.
  if (GetCount() > 1) std::qsort(GetData(), static_cast<std::size_t>(GetCount()), sizeof(TRGBPoint),
                                 CompareRGBPointAngle);
}
