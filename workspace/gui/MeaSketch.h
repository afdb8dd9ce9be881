// The measuring view until the image view is there: draws the element group
// of the document through the elements' own canvas drawing over a white
// ground, fits its world window to the elements, and turns a left click into
// a pixel and world point for the controller.
#pragma once

#include <QWidget>
#include <functional>

#include "foundation/G3DMat.h"

class TSolidObjVcl;

class TMeaSketch : public QWidget {
  Q_OBJECT
public:
  explicit TMeaSketch(QWidget *parent = nullptr);

  void SetObjVcl(TSolidObjVcl *obj) { obj_ = obj; }
  // The world window shown (widened to the widget's proportion on drawing).
  void SetWorld(float x0, float y0, float x1, float y1);
  // A window that holds every element with a margin (the start window when
  // there is none).
  void ZoomAll();
  // The world point under a pixel of the widget.
  TPoint2D ScreenToWorld(int x, int y);
  // The view as it is drawn now.
  QImage Render();

signals:
  // A left press: its pixel and its world point.
  void PixelClicked(int x, int y);
  void Clicked(float x, float y);
  void Moved(float x, float y);

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;

private:
  void Fit();
  TSolidObjVcl *obj_ = nullptr;
  TG3DMat view_;
  float x0_ = -1.3333f, y0_ = -1.0f, x1_ = 1.3333f, y1_ = 1.0f;
};
