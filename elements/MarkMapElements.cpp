// Pick-map marking of the point, line, circle and arc kinds, the curves and
// the midpoint elements.
#include <algorithm>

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
#include "elements/SolidMap.h"

namespace {

// The first n measured points, n the element's point count, but never more
// than the list holds (a record may claim more points than it has).
void MarkFirstPoints(TSolidMap &map, TSPoints &points, int pointCount) {
  const int n = std::min(pointCount, points.GetCount());
  for (int i = 0; i < n; ++i) points.GetItems()[i].MarkMap(map);
}

}  // namespace

// A 10 x 10 square, only while marks are on.
void TSPoint::MarkMap(TSolidMap &map) {
  if (!DrawMarkFlag) return;
  map.MarkSquare(Pos(), 5, this);
}

void TSLine::MarkMap(TSolidMap &map) {
  const TPoint3D s = Start.Pos();
  const TPoint3D d = End.Pos() - s;
  map.MarkPoint2(s.x, s.y, s.z, this);
  // A float step: 101 samples, t = 0 up to just below 1.
  for (float t = 0.0f; t <= 1.0f; t = t + 0.01f) {
    const TPoint3D p = s + d * t;
    map.MarkPoint(p.x, p.y, p.z, this);
  }
  Start.MarkMap(map);
  End.MarkMap(map);
}

void TSCircle::MarkMap(TSolidMap &map) {
  const std::vector<TPoint3D> v = CircleVertices(*this);
  map.MarkPoint2(v[0].x, v[0].y, v[0].z, this);
  for (std::size_t i = 1; i < v.size(); ++i) map.MarkPoint(v[i].x, v[i].y, v[i].z, this);
  Centre.MarkMap(map);
}

void TSLeastCircle::MarkMap(TSolidMap &map) {
  TSCircle::MarkMap(map);
  MarkFirstPoints(map, Points, PointCount);
}

void TSArc::MarkMap(TSolidMap &map) {
  const std::vector<TPoint3D> v = ArcVertices(*this);
  if (!v.empty()) {
    map.MarkPoint2(v[0].x, v[0].y, v[0].z, this);
    for (const TPoint3D &p : v) map.MarkPoint(p.x, p.y, p.z, this);
  }
  MarkFirstPoints(map, Points, PointCount);
  Centre.MarkMap(map);
}

void TSBSpline::MarkMap(TSolidMap &map) {
  const int n = Points.GetCount();
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) Points.GetItems()[i].MarkMap(map);
  const int m = CurvePoints.GetCount();
  if (m > 1) {
    const TPoint3D *cp = CurvePoints.GetItems();
    for (int i = 0; i + 1 < m; ++i) {
      const TPoint3D p = cp[i], d = cp[i + 1] - cp[i];
      map.MarkPoint2(p.x, p.y, p.z, this);
      // A float step: ten samples, t = 0 to 0.9.
      for (float t = 0.0f; t <= 1.0f; t = t + 0.1f) {
        const TPoint3D q = p + d * t;
        map.MarkPoint(q.x, q.y, q.z, this);
      }
    }
    Start.MarkMap(map);
    End.MarkMap(map);
    Centroid.MarkMap(map);
  }
}

void TSLeastLine::MarkMap(TSolidMap &map) {
  TSLine::MarkMap(map);
  for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].MarkMap(map);
}

void TSMidPLin::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    StartLine.MarkMap(map);
    Perpendicular.MarkMap(map);
    BaseLine.MarkMap(map);
    P.MarkMap(map);
    Q.MarkMap(map);
  }
  TSPoint::MarkMap(map);
}

void TSMidPP::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    P1.MarkMap(map);
    P2.MarkMap(map);
  }
  TSPoint::MarkMap(map);
}

void TSLinLin::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    Line1.MarkMap(map);
    Line2.MarkMap(map);
  }
  TSPoint::MarkMap(map);
}
