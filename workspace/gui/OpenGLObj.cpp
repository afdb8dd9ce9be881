/*
 * Paints the linked document in an orthographic box and lets the mouse turn it. The orientation is
 * kept in view_, which SetFigKind replaces with a preset and mouseMoveEvent turns further; both
 * only request a repaint. MyPaint then recomputes the box from the document's extent and the
 * widget size, loads view_ and draws the elements. GL state that does not change between paints is
 * set up in MyInit.
 */
#include "workspace/gui/OpenGLObj.h"

#include <GL/gl.h>
#include <QFont>
#include <QMouseEvent>
#include <cmath>

#include "elements/SolidObj.h"
#include "elements/gui/GLSinkGL.h"
#include "foundation/gui/GLFont.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

TMatrix Identity4() {
  TMatrix m(4, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m(i, j) = i == j ? 1 : 0;
  return m;
}

}  // namespace

TOpenGLObj::TOpenGLObj(QWidget *parent) : TMyOpenGL(parent), view_(Identity4()) {}

TOpenGLObj::~TOpenGLObj() = default;

void TOpenGLObj::SetSolidObj(TSolidObjVcl *obj) {
  solidObj_ = obj;
  update();
}

// The matrix is stored transposed because MyPaint hands its rows to GL as columns, which turns it
// back into the preset's rotation. Dragging later changes view_ alone, so figKind_ still names the
// last preset chosen.
void TOpenGLObj::SetFigKind(int kind) {
  if (kind < 0 || kind >= fgMax) return;
  figKind_ = static_cast<KindFig3D>(kind);
  view_ = GetFigKindMatrix(kind).Transpose();
  update();
}

void TOpenGLObj::SetupLighting() {
  const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1};
  const GLfloat diffuse[] = {1, 1, 1, 1};
  const GLfloat specular[] = {1, 1, 1, 1};
  // The last component 0 makes this a directional light. GL transforms it by the modelview matrix
  // current at the glLightfv call, so later view rotations turn the model and not the light.
  const GLfloat position[] = {0.5f, 1, 1, 0};
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 50);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  // From here on the current colour drives the front ambient and diffuse material; specular and
  // shininess stay as set above.
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glShadeModel(GL_SMOOTH);
}

void TOpenGLObj::MyInit() {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  SetupLighting();
  InitGLFont(font());
  fontMade_ = true;
}

void TOpenGLObj::MyDestory() {
  if (fontMade_) FreeGLFont();
  fontMade_ = false;
}

void TOpenGLObj::MyPaint() {
  TSolidObj *doc = solidObj_ ? solidObj_->GetObj() : nullptr;
  if (!doc) return;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (doc->GetCount() == 0) return;  // an empty document: the background only

  const TPoint3D M = doc->GetMax(), m = doc->GetMin();
  const TPoint3D c{(M.x + m.x) / 2, (M.y + m.y) / 2, (M.z + m.z) / 2};
  const TPoint3D d{M.x - m.x, M.y - m.y, M.z - m.z};
  // The box is half as large again as the larger side: an extent of 100 by 40 gives r = 75, so 150
  // units across. The negated comparison below also catches NaN.
  float r = 0.75f * std::max(d.x, d.y);
  // Elements that share one point still get a box to be seen in.
  if (!(r > 1e-6f) || !std::isfinite(r)) r = 1;
  const float w = static_cast<float>(std::max(1, width()));
  const float h = static_cast<float>(std::max(1, height()));

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The shorter side of the widget gets r and the longer one is stretched to keep the scale equal:
  // r = 75 at 800 by 400 pixels gives half-widths of 150 and 75.
  if (w <= h) {
    boxX_ = r;
    boxY_ = r * h / w;
  } else {
    boxX_ = r * w / h;
    boxY_ = r;
  }
  glOrtho(-boxX_, boxX_, -boxY_, boxY_, -10000, 10000);
  doc->AxisCursor.GLOrigin = TPoint2D{m.x, m.y};
  doc->AxisCursor.GLSize = TPoint2D{d.x, d.y};
  glTranslatef(-c.x, -c.y, 0);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Turns the model about the document's centre: GL applies the last call first, so the centre
  // moves to the origin, the rotation acts, and the centre moves back. The projection's own shift
  // then puts it in the middle of the box.
  glTranslatef(c.x, c.y, c.z);
  GLdouble gm[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) gm[i * 4 + j] = view_(i, j);  // rows become the GL columns
  glMultMatrixd(gm);
  glTranslatef(-c.x, -c.y, -c.z);

  TOpenGLSink sink;
  TGLSinkScope scope(&sink);
  doc->DrawGL();
}

void TOpenGLObj::mousePressEvent(QMouseEvent *e) {
  setFocus();
  const QPoint p = e->position().toPoint();
  if (p.x() >= 0 && p.y() >= 0 && !(e->buttons() & Qt::RightButton)) {
    dragging_ = true;
    lastX_ = p.x();
    lastY_ = p.y();
  }
  TMyOpenGL::mousePressEvent(e);
}

void TOpenGLObj::mouseMoveEvent(QMouseEvent *e) {
  const QPoint p = e->position().toPoint();
  if (dragging_ && p.x() >= 0 && p.y() >= 0) {
    // One pixel of drag turns the view by one degree. Moving 3 right and 4 down gives dx = -3, dy
    // = 4, s = 25 and n = 5, hence the axis (0.8, 0.6, 0) and 5 degrees.
    double dx = lastX_ - p.x(), dy = p.y() - lastY_;
    const int s = static_cast<int>(dx * dx + dy * dy);
    int n = s;
    if (s > 1) {
      n = static_cast<int>(std::sqrt(static_cast<double>(s)));
      dx /= n;
      dy /= n;
    }
    lastX_ = p.x();
    lastY_ = p.y();
    if (dx != 0 || dy != 0) {
      const TMatrix R = RotateAxisMatrix(TPoint3D{static_cast<float>(dy), static_cast<float>(-dx), 0},
                                         static_cast<float>(n * M_PI / 180.0));
      // Since view_ is a transpose, multiplying by R's transpose on the right applies the new turn
      // after the existing one, so dragging follows the screen axes and not the model's.
      view_ = view_ * R.Transpose();
      update();
    }
  }
  TMyOpenGL::mouseMoveEvent(e);
}

void TOpenGLObj::mouseReleaseEvent(QMouseEvent *e) {
  const QPoint p = e->position().toPoint();
  if (dragging_ && p.x() >= 0 && p.y() >= 0) {
    dragging_ = false;
    update();
  }
  TMyOpenGL::mouseReleaseEvent(e);
}
