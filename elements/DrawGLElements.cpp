// 3D drawing of the point, line, circle, sphere and arc kinds, the curves and
// the midpoint elements, through the installed GL sink.
#include "elements/Arc.h"
#include "elements/Curve.h"
#include "elements/DrawContext.h"
#include "elements/DrawGL.h"
#include "elements/DrawShapes.h"
#include "elements/LeastCircle.h"
#include "elements/MidElements.h"
#include "elements/SCircle.h"
#include "elements/SLinLin.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/Sphere.h"

// No colour of its own: the point takes the colour the drawing before it left.
void TSPoint::DrawGL() {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  gl->PointSize(4.0f);
  gl->Begin(TGLSink::Points);
  gl->Vertex3f(x, y, z);
  gl->End();
}

void TSLine::DrawGL() {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  // A point sends no colour, so the pen set here colours both ends. They come before the strip
  // because each point opens its own Begin and End pair, which OpenGL does not nest.
  GLColor(EndPointPen);
  Start.DrawGL();
  End.DrawGL();
  GLColor(PenOf(*this));
  gl->Begin(TGLSink::LineStrip);
  gl->Vertex3f(Start.x, Start.y, Start.z);
  gl->Vertex3f(End.x, End.y, End.z);
  gl->End();
}

void TSCircle::DrawGL() {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  GLColor(PenOf(*this));
  const std::vector<TPoint3D> v = CircleVertices(*this);
  // The vertex of angle 0 is not sent; the strip closes through 2 pi.
  gl->Begin(TGLSink::LineStrip);
  // CircleVertices gives 152 points, so 151 are sent: 150 chords from one step past angle 0 round
  // to the same place.
  for (std::size_t i = 1; i < v.size(); ++i) gl->Vertex3f(v[i].x, v[i].y, v[i].z);
  gl->End();
  Centre.DrawGL();
}

void TSLeastCircle::DrawGL() {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  GLColor(GreenPen);
  gl->Begin(TGLSink::Points);
  for (int i = 0; i < Points.GetCount(); ++i) {
    const TSPoint &p = Points.GetItems()[i];
    gl->Vertex3f(p.x, p.y, p.z);
  }
  gl->End();
  // The base sets its own pen, so the green stays with the measured points.
  TSCircle::DrawGL();
}

void TSArc::DrawGL() {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  GLColor(GreenPen);
  for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].DrawGL();
  GLColor(PenOf(*this));
  const std::vector<TPoint3D> v = ArcVertices(*this);
  // Without an angle list there are no vertices: the strip is left out, while the measured points
  // and the centre are still drawn.
  if (!v.empty()) {
    gl->Begin(TGLSink::LineStrip);
    for (const TPoint3D &p : v) gl->Vertex3f(p.x, p.y, p.z);
    gl->End();
  }
  Centre.DrawGL();
}

void TSSphere::DrawGL() {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  GLColor(GreenPen);
  for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].DrawGL();
  GLColor(BluePen);
  Centre.DrawGL();
  GLColor(PenOf(*this));
  // The sphere is placed by moving the frame, so the centre point, given in world coordinates, is
  // drawn before the move. The move back keeps later elements from being shifted.
  gl->Translatef(Centre.x, Centre.y, Centre.z);
  gl->Sphere(Radius, 25, 25);
  gl->Translatef(-Centre.x, -Centre.y, -Centre.z);
}

void TSBSpline::DrawGL() {
  TGLSink *gl = GetGLSink();
  if (!gl) return;
  const int n = Points.GetCount();
  if (n <= 0) return;
  // TSLine draws its own two ends, so the loop over the points is not needed here.
  if (n == 2) {
    TSLine::DrawGL();
    return;
  }
  GLColor(EndPointPen);
  for (int i = 0; i < n; ++i) Points.GetItems()[i].DrawGL();
  if (IsStraight()) {
    TSLine::DrawGL();
    return;
  }
  GLColor(PenOf(*this));
  const int m = CurvePoints.GetCount();
  // A strip needs two vertices; with fewer, the ends and the centroid are left out as well.
  if (m > 1) {
    const TPoint3D *cp = CurvePoints.GetItems();
    gl->Begin(TGLSink::LineStrip);
    for (int i = 0; i < m; ++i) gl->Vertex3f(cp[i].x, cp[i].y, cp[i].z);
    gl->End();
    Start.DrawGL();
    End.DrawGL();
    Centroid.DrawGL();
  }
}

void TSLeastLine::DrawGL() {
  const int n = Points.GetCount();
  if (n <= 0) return;
  // This leaves the line's pen as the current colour, and the measured points drawn next take it.
  TSLine::DrawGL();
  for (int i = 0; i < n; ++i) Points.GetItems()[i].DrawGL();
}

void TSMidPLin::DrawGL() {
  if (ConstructionDrawFlag) {
    {
      TElementPenSwap blue(BluePen);
      Perpendicular.DrawGL();
    }
    TElementPenSwap green(GreenPen);
    StartLine.DrawGL();
    BaseLine.DrawGL();
    P.DrawGL();
  }
  TSPoint::DrawGL();
}

void TSLinLin::DrawGL() {
  if (ConstructionDrawFlag) {
    {
      TElementPenSwap green(GreenPen);
      Line1.DrawGL();
      Line2.DrawGL();
    }
    TElementPenSwap magenta(MagentaPen);
    for (const TSLine *line : {&Line1, &Line2}) {
      // Each segment joins a line's End to this point: End (10, 0, 0) and point (12, 0, 0) give a
      // length of 2. At 0.0001 or less there is nothing to join.
      if (Length3D(line->End.Pos() - Pos()) <= 0.0001f) continue;
      TSLine segment;
      segment.Start.SetPos(line->End.Pos());
      segment.End.SetPos(Pos());
      segment.DrawGL();
    }
  }
  TSPoint::DrawGL();
}
