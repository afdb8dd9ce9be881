/*
 * Shows the document's elements in a widget and converts its pixels to world points. SetWorld and
 * ZoomAll only store the wanted window; Fit derives the view from it at the current widget size.
 * Render and ScreenToWorld both call Fit first, so drawing and mouse positions use the same
 * mapping even just after a resize.
 */
#include "workspace/gui/MeaSketch.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "elements/DrawContext.h"
#include "elements/SolidObj.h"
#include "platform/qt/QtCanvas.h"
#include "workspace/gui/SolidObjVcl.h"

TMeaSketch::TMeaSketch(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ImageMea"));
  setMinimumSize(540, 300);
  setCursor(Qt::CrossCursor);
  // Without tracking, move events come only while a button is held, and Moved would stay silent
  // while hovering.
  setMouseTracking(true);
}

void TMeaSketch::SetWorld(float x0, float y0, float x1, float y1) {
  x0_ = std::min(x0, x1);
  x1_ = std::max(x0, x1);
  y0_ = std::min(y0, y1);
  y1_ = std::max(y0, y1);
  update();
}

void TMeaSketch::ZoomAll() {
  TSolidObj *g = obj_ ? obj_->GetObj() : nullptr;
  if (!g || g->GetCount() == 0) {
    SetWorld(-1.3333f, -1.0f, 1.3333f, 1.0f);
    return;
  }
  const TPoint3D lo = g->GetMin(), hi = g->GetMax();
  float w = hi.x - lo.x, h = hi.y - lo.y;
  // The margin is a tenth of the larger side, taken as at least 1, so a lone point still gets a
  // window 0.2 wide instead of an empty one.
  const float m = std::max({w, h, 1.0f}) * 0.1f;
  SetWorld(lo.x - m, lo.y - m, hi.x + m, hi.y + m);
}

// A 2 x 2 window in a 600 x 300 widget becomes 4 x 2. The stored corners are not changed, so
// repeated resizing does not make the window grow.
void TMeaSketch::Fit() {
  const int w = std::max(width(), 2), h = std::max(height(), 2);
  float ww = x1_ - x0_, wh = y1_ - y0_;
  const float cx = (x0_ + x1_) / 2, cy = (y0_ + y1_) / 2;
  // Widen to the widget's proportion, keeping the centre.
  if (ww * h < wh * w) ww = wh * w / h;
  else wh = ww * h / w;
  view_.SetScreen(0, 0, w - 1, h - 1);
  view_.SetWorldRect(cx - ww / 2, cy - wh / 2, cx + ww / 2, cy + wh / 2);
}

TPoint2D TMeaSketch::ScreenToWorld(int x, int y) {
  Fit();
  return view_.ToWorld(static_cast<float>(x), static_cast<float>(y));
}

QImage TMeaSketch::Render() {
  Fit();
  QImage image(std::max(width(), 2), std::max(height(), 2), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (TSolidObj *g = obj_ ? obj_->GetObj() : nullptr) {
    TQtCanvas canvas(image);
    TDrawContext dc(&canvas, &view_);
    g->Draw(dc);
    canvas.Flush();
  }
  return image;
}

void TMeaSketch::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

void TMeaSketch::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  const TPoint2D w = ScreenToWorld(at.x(), at.y());
  emit PixelClicked(at.x(), at.y());
  emit Clicked(w.x, w.y);
}

void TMeaSketch::mouseMoveEvent(QMouseEvent *e) {
  const TPoint2D w = ScreenToWorld(e->position().toPoint().x(), e->position().toPoint().y());
  emit Moved(w.x, w.y);
}
