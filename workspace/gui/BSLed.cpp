/*
 * Paints a lamp from a few stored properties and forwards mouse input to optional callbacks. Each
 * setter compares, stores and calls Changed, which asks for a repaint and then notifies;
 * paintEvent only reads the state. A click is put together from press and release through
 * pressed_.
 */
#include "workspace/gui/BSLed.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TBSLed::TBSLed(QWidget *parent) : QWidget(parent) {
  // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
  // rectangle, corners included.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(15, 15);
}

void TBSLed::Changed() {
  // This only queues the paint, so OnChange runs before the lamp is redrawn but after the new
  // value is stored.
  update();
  if (OnChange) OnChange(this);
}

void TBSLed::SetBackColor(const QColor &c) {
  if (c == BackColor) return;
  BackColor = c;
  Changed();
}

void TBSLed::SetColor(const QColor &c) {
  if (c == Color) return;
  Color = c;
  Changed();
}

void TBSLed::SetBorderWidth(int w) {
  if (w < 0) w = 0;
  if (w == BorderWidth) return;
  BorderWidth = w;
  Changed();
}

void TBSLed::SetBorderStyle(TLedBorderStyle s) {
  if (s == BorderStyle) return;
  BorderStyle = s;
  // The width is set directly, not through SetBorderWidth, so that one change of style fires
  // OnChange once.
  if (s == bsStatusControl && BorderWidth == 0)
    BorderWidth = 2;
  else if (s != bsStatusControl && BorderWidth == 2)
    BorderWidth = 0;
  Changed();
}

void TBSLed::SetLightOn(bool on) {
  if (on == LightOn) return;
  LightOn = on;
  Changed();
}

QRect TBSLed::FillBox() const {
  // A pen of width 0 still draws one pixel in Qt, so the rim counts as at least 1, plus a gap of
  // 1. At 15 x 15, width 0 gives an 11 x 11 box at 2,2 and width 2 gives 9 x 9 at 3,3.
  const int d = std::max(BorderWidth, 1) + 1;
  return QRect(d, d, width() - 2 * d, height() - 2 * d);
}

void TBSLed::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // Opaque: the parent's background first.
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect box(0, 0, width() - 1, height() - 1);
  p.setBrush(Qt::NoBrush);
  if (BorderStyle == bsCtl3D) {
    // A sunken ring: the upper-left half in shadow, the lower-right in light.
    p.setPen(QPen(palette().color(QPalette::Dark), BorderWidth));
    // Qt arc angles are sixteenths of a degree, counter-clockwise from three o'clock: this half
    // runs from 45 to 225 degrees, the next from 225 round to 45.
    p.drawArc(box, 45 * 16, 180 * 16);
    p.setPen(QPen(palette().color(QPalette::Light), BorderWidth));
    p.drawArc(box, 225 * 16, 180 * 16);
  } else {
    p.setPen(QPen(Qt::black, BorderWidth));
    p.drawEllipse(box);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(LightOn ? Color : BackColor);
  p.drawEllipse(FillBox());
}

void TBSLed::mousePressEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
  if (OnMouseDown) OnMouseDown(this, e);
}

void TBSLed::mouseMoveEvent(QMouseEvent *e) {
  if (OnMouseMove) OnMouseMove(this, e);
}

void TBSLed::mouseReleaseEvent(QMouseEvent *e) {
  if (OnMouseUp) OnMouseUp(this, e);
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  // Cleared before OnClick runs, so the callback finds the press already finished.
  pressed_ = false;
  if (click && OnClick) OnClick(this);
}

void TBSLed::mouseDoubleClickEvent(QMouseEvent *e) {
  // Qt sends this event in place of the second press. pressed_ stays false, so the release that
  // follows gives no second OnClick.
  if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void TBSLed::contextMenuEvent(QContextMenuEvent *e) {
  if (PopupMenu) PopupMenu->popup(e->globalPos());
}
