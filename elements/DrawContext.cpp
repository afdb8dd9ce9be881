/*
 * Backs canvas drawing with null-tolerant wrappers: a drawing call without a canvas does nothing,
 * and world points go through the view to pixels before the same wrappers draw them. Elements ask
 * PenOf for their pen at the moment they draw, so the pen slots defined here are shared state that
 * a TElementPenSwap redirects for a while. The remaining functions place text at world points,
 * unpack rectangles and views, and round a value down to a power of ten.
 */
#include "elements/DrawContext.h"

#include <cmath>
#include <cstring>

#include "elements/Solid.h"

namespace {

// The pens are plain objects set up before any code runs, so no drawing can
// find a slot empty, whatever the order of the start-up initialisers.
mTPen greenPen(RGBColor(0, 255, 0), 0, psSolid);
mTPen redPen(RGBColor(255, 0, 0), 0, psSolid);
mTPen bluePen(RGBColor(0, 0, 255), 0, psSolid);
mTPen blackPen(RGBColor(0, 0, 0), 0, psSolid);
mTPen greyPen(RGBColor(200, 200, 200), 0, psSolid);
mTPen whitePen(RGBColor(255, 255, 255), 0, psSolid);
mTPen magentaPen(RGBColor(255, 0, 255), 0, psSolid);

}  // namespace

mTPen *GreenPen = &greenPen;
mTPen *RedPen = &redPen;
mTPen *BluePen = &bluePen;
mTPen *BlackPen = &blackPen;
mTPen *GreyPen = &greyPen;
mTPen *WhitePen = &whitePen;
mTPen *MagentaPen = &magentaPen;

// The slots take the addresses of the objects, not the values of the pointers above; such an
// address is a constant initialiser, so they are set before any start-up code runs.
mTPen *ElementPen = &bluePen;
mTPen *EndPointPen = &greenPen;
mTPen *SelectedPen = &redPen;

int DrawMarkFlag = 1;
int DrawTextFlag = 1;
int AxisCursorDrawFlag = 1;
int ConstructionDrawFlag = 1;

// Resets the slots only, not the display switches. If a TElementPenSwap is alive, its end
// overwrites ElementPen again with the pen it saved.
void InitDrawPens() {
  ElementPen = BluePen;
  EndPointPen = GreenPen;
  SelectedPen = RedPen;
}

// Selection wins over the slot: a selected member keeps SelectedPen even inside a TElementPenSwap.
mTPen *PenOf(const TSolid &e) { return e.Selected ? SelectedPen : ElementPen; }

// ------------------------------------------------------------- TDrawContext

void TDrawContext::SetPen(const mTPen *pen) {
  if (!pen || !canvas) return;
  canvas->Pen.Style = pen->style;
  canvas->Pen.Width = pen->width;
  canvas->Pen.Color = pen->color;
}

void TDrawContext::SetBrush(const mTBrush &brush) {
  if (!canvas) return;
  canvas->Brush.Style = brush.style;
  canvas->Brush.Color = brush.color;
}

int TDrawContext::SetTextAlign(int mode) {
  if (!canvas) return 0;
  const int old = canvas->TextAlign;
  canvas->TextAlign = mode;
  return old;
}

void TDrawContext::MoveTo(int x, int y) {
  if (canvas) canvas->MoveTo(x, y);
}

void TDrawContext::LineTo(int x, int y) {
  if (canvas) canvas->LineTo(x, y);
}

mTPoint TDrawContext::ToPixel(float x, float y, float z) const {
  mTPoint p;
  if (view) ProjectToPixel(*view, x, y, z, p);
  return p;
}

void TDrawContext::MoveTo3D(float x, float y, float z) {
  const mTPoint p = ToPixel(x, y, z);
  MoveTo(p.x, p.y);
}

void TDrawContext::LineTo3D(float x, float y, float z) {
  const mTPoint p = ToPixel(x, y, z);
  LineTo(p.x, p.y);
}

int TDrawContext::TabbedText(int x, int y, const char *text, int count, int tabCount,
                             const int *tabStops, int tabOrigin) {
  if (!canvas || !text) return 0;
  return canvas->TabbedTextOut(x, y, text, count, tabCount, tabStops, tabOrigin);
}

int TDrawContext::TextWidth(const char *text) {
  return canvas && text ? canvas->TextWidth(text) : 0;
}

int TDrawContext::TextHeight(const char *text) {
  return canvas && text ? canvas->TextHeight(text) : 0;
}

void TDrawContext::Polygon(const mTPoint *points, int count) {
  if (canvas && points && count > 0) canvas->Polygon(points, count);
}

void TDrawContext::Ellipse(int x1, int y1, int x2, int y2) {
  if (canvas) canvas->Ellipse(x1, y1, x2, y2);
}

void TDrawContext::Rectangle(int x1, int y1, int x2, int y2) {
  if (canvas) canvas->Rectangle(x1, y1, x2, y2);
}

// ------------------------------------------------------------------ helpers

void WorldTextAt(TDrawContext &dc, TPoint3D p, const char *text) {
  if (!text || !*text) return;
  const mTPoint px = dc.ToPixel(p);
  dc.TabbedText(px.x, px.y, text, static_cast<int>(std::strlen(text)), 0, nullptr, 0);
}

void GetViewVectors(const TG3DMat *view, TPoint3D &first, TPoint3D &second) {
  if (!view) return;
  first = view->GetFirst();
  second = view->GetSecond();
}

void SplitRect(const float rect[4], TPoint2D &first, TPoint2D &second) {
  first = TPoint2D(rect[0], rect[1]);
  second = TPoint2D(rect[2], rect[3]);
}

void SplitRect(const mTRect &rect, TPoint2D &first, TPoint2D &second) {
  first = TPoint2D(rect.left, rect.top);
  second = TPoint2D(rect.right, rect.bottom);
}

// The last two values are a size, so SplitRect on this record gives width and height as its second
// point, not the opposite corner.
void ViewWorldWindow(const TG3DMat &view, float rect[4]) {
  rect[0] = view.GetX0();
  rect[1] = view.GetY0();
  rect[2] = view.GetW();
  rect[3] = view.GetH();
}

namespace {

// 10^e, exact while it can be held exactly, as the nearest double for e < 0.
double PowerOfTen(int e) {
  // 10^22 is the largest power of ten a double holds exactly, so no product in this loop is
  // rounded.
  if (e >= 0 && e <= 22) {
    double r = 1.0;
    for (int i = 0; i < e; ++i) r *= 10.0;
    return r;
  }
  // Dividing by an exact power rounds only once; repeated multiplication by 0.1 would pile up
  // errors.
  if (e < 0 && e >= -22) return 1.0 / PowerOfTen(-e);
  return std::pow(10.0, e);
}

}  // namespace

double DecadeStep(double v) {
  // The negated test also catches NaN, for which v > 0.0 is false.
  if (!(v > 0.0) || !std::isfinite(v)) return 1.0;
  // For 37 the logarithm is about 1.57, so e is 1 and the step 10; for 0.37 it is about -0.43, so
  // e is -1 and the step 0.1. Should log10(1000) come out just below 3, e starts at 2 and the
  // second loop raises it to 3.
  int e = static_cast<int>(std::floor(std::log10(v)));
  // log10 may be a little off at the powers themselves.
  while (e > -330 && PowerOfTen(e) > v) --e;
  while (e < 310 && PowerOfTen(e + 1) <= v) ++e;
  const double r = PowerOfTen(e);
  // For the smallest denormal, about 4.9e-324, the power 1e-324 rounds to zero, and 1 is returned
  // instead.
  return r > 0.0 && std::isfinite(r) ? r : 1.0;
}
