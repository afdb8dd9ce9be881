// Docking of the live video panel: with Ctrl held, a left-button drag on the
// panel shows a frame where it will go; released over its host it docks
// there, anywhere else the panel floats in a window of its own at the drop
// point. A floating panel docks back the same way, or when its window is
// closed. The panel is the same object throughout: its driver, refresh,
// overlay and every command of the host keep working.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QRubberBand;
class QScrollArea;
class QWidget;
class TVideoVCL;

class TVideoDock : public QObject {
  Q_OBJECT
public:
  // Owned by the host; the panel is the host's widget.
  TVideoDock(TVideoVCL *panel, QScrollArea *host);
  ~TVideoDock() override;

  bool Floating() const;
  // The window the panel floats in (null before it first floated).
  QWidget *FloatWindow() const { return float_; }
  // Takes the panel out of its host into the floating window, whose client
  // area's top left corner goes to topLeft (screen coordinates), moved as
  // little as needed to keep the window on the screen.
  void Float(const QPoint &topLeft);
  // Back into the host.
  void Dock();
  // The frame shown while dragging (null when none is under way).
  QWidget *DragFrame() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Arm();
  // The screen rectangle the panel would take if dropped at pointer.
  QRect DropRect(const QPoint &pointer) const;
  bool OverHost(const QPoint &pointer) const;

  QPointer<TVideoVCL> panel_;
  // The panel as the events name it, only ever compared.
  const QObject *panelObject_;
  QPointer<QScrollArea> host_;
  QPointer<QWidget> float_;
  QRubberBand *frame_ = nullptr;
  // The last left-button press on the panel: where (screen) and where in
  // the panel.
  QPoint pressAt_, grabOffset_;
  bool pressed_ = false, armed_ = false, dragging_ = false;
};
