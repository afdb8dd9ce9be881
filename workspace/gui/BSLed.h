// A round indicator lamp: a rim (sunken ring or black circle) around a disc
// filled with Color while the lamp is on and BackColor while it is off.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QMenu;

enum TLedBorderStyle { bsFlat, bsCtl3D, bsStatusControl };

class TBSLed : public QWidget {
  Q_OBJECT
public:
  explicit TBSLed(QWidget *parent = nullptr);

  // Each setter does nothing when the value is unchanged; otherwise it
  // stores it, repaints and fires OnChange.
  void SetBackColor(const QColor &c);
  QColor GetBackColor() const { return BackColor; }
  void SetColor(const QColor &c);
  QColor GetColor() const { return Color; }
  void SetBorderWidth(int w);
  int GetBorderWidth() const { return BorderWidth; }
  // bsStatusControl with width 0 makes the width 2; another style with
  // width 2 makes it 0.
  void SetBorderStyle(TLedBorderStyle s);
  TLedBorderStyle GetBorderStyle() const { return BorderStyle; }
  void SetCtl3D(bool on) { SetBorderStyle(on ? bsCtl3D : bsFlat); }
  bool GetCtl3D() const { return BorderStyle == bsCtl3D; }
  void SetLightOn(bool on);
  bool GetLightOn() const { return LightOn; }
  // The hint (tool tip) and the menu of a right click.
  void SetHint(const QString &hint) { setToolTip(hint); }
  QMenu *PopupMenu = nullptr;

  std::function<void(TBSLed *)> OnChange;
  std::function<void(TBSLed *)> OnClick;
  std::function<void(TBSLed *)> OnDblClick;
  std::function<void(TBSLed *, QMouseEvent *)> OnMouseDown, OnMouseMove, OnMouseUp;

  // Pixels of the fill's disc: the client rectangle shrunk by
  // max(BorderWidth, 1) + 1 on every side.
  QRect FillBox() const;

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void contextMenuEvent(QContextMenuEvent *e) override;

private:
  void Changed();

  QColor BackColor = Qt::white;
  QColor Color = Qt::red;
  int BorderWidth = 0;
  TLedBorderStyle BorderStyle = bsCtl3D;
  bool LightOn = false;
  bool pressed_ = false;
};
