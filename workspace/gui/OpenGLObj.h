// The 3D view of the element document: lighting, an orthographic box fitted
// to the document, a view matrix from the eighteen presets or turned by
// dragging, and the elements drawn through the GL sink.
#pragma once

#include "foundation/Matrix.h"
#include "foundation/Transform.h"
#include "workspace/gui/MyOpenGL.h"

class TSolidObjVcl;

class TOpenGLObj : public TMyOpenGL {
  Q_OBJECT
public:
  explicit TOpenGLObj(QWidget *parent = nullptr);
  ~TOpenGLObj() override;

  TSolidObjVcl *SolidObj() const { return solidObj_; }
  void SetSolidObj(TSolidObjVcl *obj);
  KindFig3D glFigKind() const { return figKind_; }
  // Kinds below fgMax: the view matrix becomes the transpose of the preset's
  // rotation and the view repaints; fgMax changes nothing.
  void SetFigKind(int kind);
  const TMatrix &ViewMatrix() const { return view_; }

  void SetupLighting();
  // The orthographic box of the last paint: x and y half-widths.
  float BoxHalfWidth() const { return boxX_; }
  float BoxHalfHeight() const { return boxY_; }

protected:
  void MyInit() override;
  void MyDestory() override;
  void MyPaint() override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  TSolidObjVcl *solidObj_ = nullptr;
  bool dragging_ = false;
  int lastX_ = 0, lastY_ = 0;
  KindFig3D figKind_ = Front;
  TMatrix view_;
  float boxX_ = 0, boxY_ = 0;
  bool fontMade_ = false;
};
