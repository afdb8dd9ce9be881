// Canvas drawing of the point, line, circle and arc kinds, the curves and the
// midpoint elements.
#include "elements/Arc.h"
#include "elements/Curve.h"
#include "elements/DrawContext.h"
#include "elements/DrawShapes.h"
#include "elements/LeastCircle.h"
#include "elements/MidElements.h"
#include "elements/SCircle.h"
#include "elements/SLinLin.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"

// A cross of 3 pixels each way, only while marks are on.
void TSPoint::Draw(TDrawContext &dc) {
  if (!DrawMarkFlag) return;
  dc.SetPen(PenOf(*this));
  // The arms are added after projection, so the mark keeps its size at any zoom: a point at pixel
  // (100, 50) gets strokes from (97, 50) to (103, 50) and from (100, 47) to (100, 53).
  const mTPoint p = dc.ToPixel(x, y, z);
  dc.MoveTo(p.x - 3, p.y);
  dc.LineTo(p.x + 3, p.y);
  dc.MoveTo(p.x, p.y - 3);
  dc.LineTo(p.x, p.y + 3);
  dc.EndFigure();
}

void TSLine::Draw(TDrawContext &dc) {
  Start.Draw(dc);
  End.Draw(dc);
  dc.EndFigure();
  // Set only after the end points are drawn, because each mark sets the canvas pen for itself.
  dc.SetPen(PenOf(*this));
  dc.MoveTo3D(Start.Pos());
  dc.LineTo3D(End.Pos());
  dc.EndFigure();
}

void TSCircle::Draw(TDrawContext &dc) {
  dc.SetPen(PenOf(*this));
  const std::vector<TPoint3D> v = CircleVertices(*this);
  // Needs at least one vertex from CircleVertices. The loop adds no closing segment, so the
  // outline closes only if the last vertex repeats the first.
  dc.MoveTo3D(v[0]);
  for (std::size_t i = 1; i < v.size(); ++i) dc.LineTo3D(v[i]);
  dc.EndFigure();
  Centre.Draw(dc);
}

void TSLeastCircle::Draw(TDrawContext &dc) {
  {
    TElementPenSwap green(GreenPen);
    for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].Draw(dc);
  }
  TSCircle::Draw(dc);
}

void TSArc::Draw(TDrawContext &dc) {
  {
    TElementPenSwap green(GreenPen);
    for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].Draw(dc);
  }
  // The point marks above have changed the canvas pen, so the arc's pen is chosen here, after the
  // green swap has ended.
  dc.SetPen(PenOf(*this));
  const std::vector<TPoint3D> v = ArcVertices(*this);
  if (!v.empty()) {
    dc.MoveTo3D(v[0]);
    // Starts at v[0] again, so the first segment has no length and the rest join the vertices in
    // order.
    for (const TPoint3D &p : v) dc.LineTo3D(p);
  }
  Centre.Draw(dc);
  dc.EndFigure();
}

void TSBSpline::Draw(TDrawContext &dc) {
  const int n = Points.GetCount();
  if (n <= 0) return;
  // Two points need no curve: the base line with its own end marks stands for the whole element,
  // and the input points are not drawn separately.
  if (n == 2) {
    TSLine::Draw(dc);
    return;
  }
  for (int i = 0; i < n; ++i) Points.GetItems()[i].Draw(dc);
  dc.EndFigure();
  if (IsStraight()) {
    TSLine::Draw(dc);
    return;
  }
  dc.SetPen(PenOf(*this));
  const int m = CurvePoints.GetCount();
  // Fewer than two computed points make no segment; then the end marks and the centroid are left
  // out too.
  if (m > 1) {
    const TPoint3D *cp = CurvePoints.GetItems();
    dc.MoveTo3D(cp[0]);
    for (int i = 1; i < m; ++i) dc.LineTo3D(cp[i]);
    dc.EndFigure();
    TElementPenSwap blue(BluePen);
    Start.Draw(dc);
    End.Draw(dc);
    Centroid.Draw(dc);
  }
}

void TSLeastLine::Draw(TDrawContext &dc) {
  const int n = Points.GetCount();
  if (n <= 0) return;
  TSLine::Draw(dc);
  for (int i = 0; i < n; ++i) Points.GetItems()[i].Draw(dc);
  dc.EndFigure();
}

void TSMidPLin::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    {
      // Blue covers the perpendicular alone; the green swap after it lasts to the end of the outer
      // block, and the element's own mark follows in the pen in force on entry.
      TElementPenSwap blue(BluePen);
      Perpendicular.Draw(dc);
    }
    TElementPenSwap green(GreenPen);
    StartLine.Draw(dc);
    BaseLine.Draw(dc);
    P.Draw(dc);
  }
  TSPoint::Draw(dc);
}

void TSLinLin::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    {
      TElementPenSwap green(GreenPen);
      Line1.Draw(dc);
      Line2.Draw(dc);
    }
    TElementPenSwap magenta(MagentaPen);
    for (const TSLine *line : {&Line1, &Line2}) {
      // Only End is compared with the intersection. With End at (5, 0, 0) and the intersection at
      // (8, 0, 0) the segment spans the gap of 3; at (2, 0, 0) it runs back from End instead. A
      // distance up to 0.0001 counts as touching and draws nothing.
      if (Length3D(line->End.Pos() - Pos()) <= 0.0001f) continue;
      // A segment from the line's end to the intersection, shown while the
      // element is drawn.
      TSLine segment;
      segment.Start.SetPos(line->End.Pos());
      segment.End.SetPos(Pos());
      segment.Draw(dc);
    }
  }
  TSPoint::Draw(dc);
}
