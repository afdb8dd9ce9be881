/*
 * Follows the mouse on the panel through an event filter and moves the panel between the scroll
 * area and a tool window. A left press sets pressed_, the panel's StartDock signal arms the drag,
 * and enough movement starts it and shows the frame. The release clears these flags and queues
 * Dock or Float. The filter sees each event before the panel and lets it through, so the panel
 * still handles its own mouse input.
 */
#include "video/gui/VideoDock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

#include "video/gui/VideoVCL.h"

TVideoDock::TVideoDock(TVideoVCL *panel, QScrollArea *host)
    : QObject(host), panel_(panel), panelObject_(panel), host_(host) {
  panel->installEventFilter(this);
  connect(panel, &TVideoVCL::StartDock, this, &TVideoDock::Arm);
}

// The frame is a top-level widget without a parent, so nothing else deletes it.
TVideoDock::~TVideoDock() { delete frame_; }

// Read from the panel's parent instead of a flag, so the hidden window left after docking does not
// count as floating.
bool TVideoDock::Floating() const { return panel_ && float_ && panel_->parentWidget() == float_; }

QWidget *TVideoDock::DragFrame() const { return dragging_ ? frame_ : nullptr; }

void TVideoDock::Float(const QPoint &topLeft) {
  if (!panel_ || !host_) return;
  if (!float_) {
    float_ = new QWidget(host_->window(), Qt::Tool);
    float_->setObjectName(QStringLiteral("VideoFloat"));
    float_->setWindowTitle(panel_->objectName().isEmpty() ? QStringLiteral("Video") : panel_->objectName());
    float_->installEventFilter(this);
  }
  if (!Floating()) {
    // takeWidget makes the scroll area give up the panel without deleting it, before the panel
    // gets its new parent.
    if (host_->widget() == panel_) host_->takeWidget();
    panel_->setParent(float_);
    panel_->move(0, 0);
    // Changing the parent hides a widget, so it has to be shown again.
    panel_->show();
  }
  // On the screen under the drop point, whole where it fits.
  const QSize size = panel_->size();
  QScreen *screen = QGuiApplication::screenAt(topLeft + QPoint(size.width() / 2, size.height() / 2));
  if (!screen) screen = host_->screen();
  QPoint at = topLeft;
  if (screen) {
    const QRect room = screen->availableGeometry();
    // right() is the last column inside, hence the + 1. On a screen from 0 to 1919 a panel 640
    // wide dropped at 1500 moves to 1280. One wider than the screen keeps its left edge in view,
    // as the outer max wins.
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
  }
  float_->setGeometry(QRect(at, size));
  float_->show();
  float_->raise();
}

void TVideoDock::Dock() {
  if (!Floating() || !host_) return;
  // This gives the panel back to the host as its child, so Floating() is false from here on. The
  // window is only hidden and serves the next Float.
  host_->setWidget(panel_);
  panel_->show();
  float_->hide();
}

void TVideoDock::Arm() {
  // The panel only asks for a dock drag on a press it took (Ctrl, no Shift).
  if (pressed_) armed_ = true;
}

QRect TVideoDock::DropRect(const QPoint &pointer) const {
  if (OverHost(pointer)) {
    const QWidget *v = host_->viewport();
    return QRect(v->mapToGlobal(QPoint(0, 0)), v->size());
  }
  // Keeps the grabbed point under the pointer: grabbed at (100, 40) and dropped at (900, 500), the
  // panel's corner goes to (800, 460).
  return QRect(pointer - grabOffset_, panel_->size());
}

bool TVideoDock::OverHost(const QPoint &pointer) const {
  if (!host_ || !host_->isVisible()) return false;
  const QWidget *v = host_->viewport();
  return QRect(v->mapToGlobal(QPoint(0, 0)), v->size()).contains(pointer);
}

bool TVideoDock::eventFilter(QObject *watched, QEvent *event) {
  if (watched == float_ && event->type() == QEvent::Close) {
    // Closing the floating window puts the panel back, never out of sight.
    Dock();
    return false;
  }
  // By address: the panel may be half destroyed (a plain QWidget) here.
  if (watched != panelObject_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *e = static_cast<QMouseEvent *>(event);
      if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        armed_ = dragging_ = false;
        pressAt_ = e->globalPosition().toPoint();
        grabOffset_ = e->position().toPoint();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto *e = static_cast<QMouseEvent *>(event);
      if (!armed_ || !(e->buttons() & Qt::LeftButton)) break;
      const QPoint at = e->globalPosition().toPoint();
      // The distance counts only until the drag starts; moving back to the press point later does
      // not end it.
      if (!dragging_ && (at - pressAt_).manhattanLength() < QApplication::startDragDistance()) break;
      dragging_ = true;
      if (!frame_) {
        // Without a parent its geometry is in screen coordinates, as DropRect returns them.
        frame_ = new QRubberBand(QRubberBand::Rectangle);
        frame_->setObjectName(QStringLiteral("VideoDockFrame"));
      }
      frame_->setGeometry(DropRect(at));
      frame_->show();
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto *e = static_cast<QMouseEvent *>(event);
      if (e->button() != Qt::LeftButton) break;
      // Kept before the flags are cleared; a click without a drag moves nothing.
      const bool drop = dragging_;
      pressed_ = armed_ = dragging_ = false;
      if (frame_) frame_->hide();
      if (!drop) break;
      // Moved once the panel has handled its release.
      const QPoint at = e->globalPosition().toPoint();
      const bool dock = OverHost(at);
      const QPoint topLeft = DropRect(at).topLeft();
      // The target is worked out beforehand and passed by value. With this as the context, the
      // call is dropped if the dock is destroyed first.
      QMetaObject::invokeMethod(
          this, [this, dock, topLeft] { dock ? Dock() : Float(topLeft); }, Qt::QueuedConnection);
      break;
    }
    case QEvent::Resize:
      // The floating window follows the panel's size, not the other way round.
      if (Floating()) float_->resize(panel_->size());
      break;
    default: break;
  }
  return false;
}
