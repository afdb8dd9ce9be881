/*
 * Works out, from the visible world window and the cursor's matrix, the end points of a turned
 * grid and the outlines of the axis arrows, and draws them on the canvas or through the GL sink.
 * AxisGrid does the geometry once, and both drawing functions read the same TAxisGrid, so the two
 * outputs agree. The grid lines follow the cursor's rotation alone, while arrows and letters
 * follow its translation too. The origin symbol and the cross take nothing from TAxisGrid and are
 * built directly from the view.
 */
#include "elements/AxisGrid.h"

#include <algorithm>
#include <cmath>

#include "elements/DrawContext.h"
#include "elements/DrawGL.h"
#include "foundation/Transform.h"

namespace {

int GridCount(double v) {
  // The negated test also turns NaN into 0. The cap comes before the cast because converting a
  // double too large for int is undefined.
  if (!(v > 0.0)) return 0;
  if (v > kMaxGridLines) return kMaxGridLines;
  return static_cast<int>(v);
}

// The cursor's matrix, or the identity when it is not a 4 x 4 transform.
TMatrix Transform4(const TMatrix &m) {
  // AxisGrid indexes row 3 of the result, so any other size must be replaced here.
  if (m.GetRows() == 4 && m.GetCols() == 4) return m;
  TMatrix id(4, 4);
  id.Identity();
  return id;
}

}  // namespace

TAxisGrid AxisGrid(float x0, float y0, float w, float h, const TMatrix &cursorMatrix) {
  const TMatrix cursor = Transform4(cursorMatrix);
  TAxisGrid g;
  const double step = std::min(DecadeStep(0.1 * w), DecadeStep(0.1 * h));
  g.step = step;
  // The centre is cut toward zero to a multiple of the step: with step 10, 37 becomes 30 and -37
  // becomes -30.
  const double cx = std::trunc((x0 + w / 2.0) / step) * step;
  const double cy = std::trunc((y0 + h / 2.0) / step) * step;
  const TPoint3D o(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
  g.nx = GridCount(1.5 * w / step + 1.0);
  g.ny = GridCount(1.5 * h / step + 1.0);
  // The integer half keeps the corners whole steps away from O, so grid lines pass through O. With
  // w = 200 and step 10, nx is 31 and the half width 15 steps, 150.
  const TPoint3D half(static_cast<float>((g.nx / 2) * step), static_cast<float>((g.ny / 2) * step),
                      0.0f);
  TPoint3D p1 = o - half, p2 = o + half;
  TPoint3D q1(p1.x, p2.y, 0.0f), q2(p2.x, p1.y, 0.0f);

  // The grid turns about O with the cursor's rotation.
  TMatrix r = cursor;
  // Clearing the translation leaves the rotation, so the grid does not move with the cursor's
  // origin.
  for (int c = 0; c < 3; ++c) r[3][c] = 0.0;
  // Row vectors apply the factors from left to right: O goes to zero, the turn is made, and O goes
  // back to its place.
  const TMatrix turn = TranslateMatrix(-o.x, -o.y, -o.z) * r * TranslateMatrix(o.x, o.y, o.z);
  p1 = TransformPoint(p1, turn);
  p2 = TransformPoint(p2, turn);
  q1 = TransformPoint(q1, turn);
  q2 = TransformPoint(q2, turn);
  const float s = static_cast<float>(step);
  // The edges are measured after the turn, so u and v are one step long along the turned axes.
  const TPoint3D u = Normalize3D(q2 - p1) * s, v = Normalize3D(q1 - p1) * s;
  for (int i = 0; i <= g.nx; ++i) {
    const TPoint3D d = u * static_cast<float>(i);
    g.xFrom.push_back(p1 + d);
    g.xTo.push_back(q1 + d);
  }
  for (int j = 0; j <= g.ny; ++j) {
    const TPoint3D d = v * static_cast<float>(j);
    g.yFrom.push_back(p1 + d);
    g.yTo.push_back(q2 + d);
  }

  const float ax = 0.05f * w, ay = 0.05f * h;
  // The full matrix is used here, translation included, so the arrows start at the cursor's own
  // origin.
  auto C = [&](float x, float y) { return TransformPoint(TPoint3D(x, y, 0.0f), cursor); };
  g.xLabel = C(ax, 0);
  g.yLabel = C(0, ay);
  // Tail, tip, two barbs and the tip again, which closes the head in one polyline. With w = 200
  // the tail is at -5 and the tip at 10.
  const TPoint3D xa[5] = {C(-ax / 2, 0), C(ax, 0), C(ax - ax / 15, ay / 15), C(ax - ax / 15, -ay / 15),
                          C(ax, 0)};
  const TPoint3D ya[5] = {C(0, -ay / 2), C(0, ay), C(ax / 15, ay - ay / 15), C(-ax / 15, ay - ay / 15),
                          C(0, ay)};
  std::copy(xa, xa + 5, g.xArrow);
  std::copy(ya, ya + 5, g.yArrow);
  return g;
}

void DrawAxisGrid(TDrawContext &dc, const TAxisGrid &g) {
  dc.SetPen(GreyPen);
  for (std::size_t i = 0; i < g.xFrom.size(); ++i) {
    dc.MoveTo3D(g.xFrom[i]);
    dc.LineTo3D(g.xTo[i]);
  }
  for (std::size_t j = 0; j < g.yFrom.size(); ++j) {
    dc.MoveTo3D(g.yFrom[j]);
    dc.LineTo3D(g.yTo[j]);
  }
  dc.EndFigure();
  dc.SetPen(BlackPen);
  WorldTextAt(dc, g.xLabel, "X");
  WorldTextAt(dc, g.yLabel, "Y");
  for (const TPoint3D *arrow : {g.xArrow, g.yArrow}) {
    dc.MoveTo3D(arrow[0]);
    for (int k = 1; k < 5; ++k) dc.LineTo3D(arrow[k]);
  }
  dc.EndFigure();
}

void DrawAxisGridGL(const TAxisGrid &g) {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  GLColor(GreyPen);
  // A strip joins its vertices, so a strip of its own keeps one grid line from being connected to
  // the next.
  auto segment = [&](const TPoint3D &a, const TPoint3D &b) {
    gl->Begin(TGLSink::LineStrip);
    gl->Vertex3f(a.x, a.y, a.z);
    gl->Vertex3f(b.x, b.y, b.z);
    gl->End();
  };
  for (std::size_t i = 0; i < g.xFrom.size(); ++i) segment(g.xFrom[i], g.xTo[i]);
  for (std::size_t j = 0; j < g.yFrom.size(); ++j) segment(g.yFrom[j], g.yTo[j]);
  GLColor(BlackPen);
  gl->TextAt(g.xLabel.x, g.xLabel.y, g.xLabel.z, "X");
  gl->TextAt(g.yLabel.x, g.yLabel.y, g.yLabel.z, "Y");
  for (const TPoint3D *arrow : {g.xArrow, g.yArrow}) {
    gl->Begin(TGLSink::LineStrip);
    for (int k = 0; k < 5; ++k) gl->Vertex3f(arrow[k].x, arrow[k].y, arrow[k].z);
    gl->End();
  }
}

void DrawAxisOrigin(TDrawContext &dc) {
  const mTPoint p0 = dc.ToPixel(0.0f, 0.0f, 0.0f);
  // Made before ElementPen is selected, and alive until the function returns.
  TElementPenSwap green(GreenPen);
  dc.SetPen(ElementPen);
  dc.TabbedText(p0.x + 30, p0.y, "x", 1, 0, nullptr, 0);
  dc.TabbedText(p0.x, p0.y - 30, "y", 1, 0, nullptr, 0);
  dc.MoveTo(p0.x - 15, p0.y);
  dc.LineTo(p0.x + 30, p0.y);
  dc.LineTo(p0.x + 25, p0.y + 5);
  dc.LineTo(p0.x + 25, p0.y - 5);
  dc.LineTo(p0.x + 30, p0.y);
  dc.MoveTo(p0.x, p0.y + 15);
  dc.LineTo(p0.x, p0.y - 30);
  dc.LineTo(p0.x - 5, p0.y - 25);
  dc.LineTo(p0.x + 5, p0.y - 25);
  dc.LineTo(p0.x, p0.y - 30);
  dc.EndFigure();
}

void DrawAxisCross(TDrawContext &dc, const TPoint3D &at) {
  TPoint3D a(0, 0, 0), b(0, 0, 0);
  GetViewVectors(dc.view, a, b);
  dc.SetPen(WhitePen);
  // Each of the three lines varies one coordinate from a to b and takes the other two from the
  // point, so they cross in it.
  dc.MoveTo3D(a.x, at.y, at.z);
  dc.LineTo3D(b.x, at.y, at.z);
  dc.SetPen(WhitePen);
  dc.MoveTo3D(at.x, a.y, at.z);
  dc.LineTo3D(at.x, b.y, at.z);
  dc.SetPen(WhitePen);
  dc.MoveTo3D(at.x, at.y, a.z);
  dc.LineTo3D(at.x, at.y, b.z);
  dc.EndFigure();
}
