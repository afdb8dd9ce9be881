/*
 * Turns measured points into a sampled curve and derives its ends, length, area, centroid and
 * deviations. Measuring, adding a point, loading, changing the method and changing the unit of a
 * curve all lead to Finish, which recomputes the derived values from Points. The curve module
 * holds one current method and parameter for the whole program, so Finish puts the element's own
 * pair in force for the computation and then restores the previous one. With exactly two points
 * the element behaves as a plain line in most operations. TSLeastLine reuses all of this with the
 * method fixed at construction.
 */
#include "elements/Curve.h"

#include <cmath>
#include <vector>

#include "elements/ConstructHelpers.h"
#include "elements/CurveMethods.h"
#include "foundation/Transform.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

// --- TSBSpline --------------------------------------------------------------

TSBSpline::TSBSpline(int pointCount, int useGiven, int method, int param, int segments)
    : PointCount(static_cast<std::int16_t>(pointCount)),
      Param(static_cast<std::int16_t>(useGiven ? param : GetCurveParam())),
      Method(static_cast<std::int16_t>(useGiven ? method : GetCurveMethod())),
      SegmentCount(static_cast<std::int16_t>(segments)),
      CurvePoints(10, 0, 10, 0) {}

TSBSpline::~TSBSpline() = default;

int TSBSpline::GetType() const { return stBSpline; }

int TSBSpline::GetInputCount() const { return MinInputNoLine; }

// The unit is set before the point is measured. The first status other than kMeasureDone goes
// straight back to the caller, and Finish is not run.
int TSBSpline::Measure() {
  for (int k = 0; k < PointCount; ++k) {
    TSPoint p;
    AdoptUnit(p, LengthUnit, DegUnit);
    const int status = p.Measure();
    if (status != kMeasureDone) return status;
    Points.Add(p);
  }
  return Finish();
}

// Packs the points as x, y, z triples for the curve module and appends the result to curve, which
// the caller must have emptied. Fewer than three points give 0.
int TSBSpline::CountCurvePoints(const TSPoints &points, int n, TPoints3D &curve) {
  const int c = points.GetCount();
  if (c <= 2 || n < 1) return 0;
  std::vector<float> in(static_cast<std::size_t>(3) * c);
  for (int k = 0; k < c; ++k) {
    const TSPoint &p = points.GetItems()[k];
    in[3 * k] = p.x;
    in[3 * k + 1] = p.y;
    in[3 * k + 2] = p.z;
  }
  std::vector<float> out(static_cast<std::size_t>(3) * (n + 1), 0.0f);
  const int r = CountCurve(c, in.data(), n, out.data());
  // Success is any nonzero value: most methods return the number of points, but the polynomial
  // returns 1 when it has swapped x and y. That is why n points are copied, not r.
  if (r)
    for (int k = 0; k < n; ++k) curve.Add(TPoint3D(out[3 * k], out[3 * k + 1], out[3 * k + 2]));
  return r;
}

// Needs at least two points. Two make a plain line from the points themselves; three or more go
// through the curve module, and Start and End are then curve points, which need not coincide with
// measured ones.
int TSBSpline::Finish() {
  const int n = Points.GetCount();
  if (n < 2) return kMeasureNone;
  if (n == 2) {
    Start = Points.GetItems()[0];
    End = Points.GetItems()[1];
    return TSLine::Finish();
  }
  CurvePoints.Clear();
  // The old values are restored before the result is tested, so a failed computation does not
  // leave this element's settings in force for others.
  const int oldMethod = SetCurveMethod(Method);
  const int oldParam = SetCurveParam(Param);
  // One point more than segments: SegmentCount 100 asks for 101 points.
  const int r = CountCurvePoints(Points, SegmentCount + 1, CurvePoints);
  SetCurveMethod(oldMethod);
  SetCurveParam(oldParam);
  const int m = CurvePoints.GetCount();
  if (!r || m == 0) {
    CurvePoints.Clear();
    return kMeasureNone;
  }
  const TPoint3D *cp = CurvePoints.GetItems();
  Start = OwnedPoint(cp[0], *this);
  End = OwnedPoint(cp[m - 1], *this);
  double length = 0.0;
  for (int k = 1; k < m; ++k) {
    const double dx = double(cp[k].x) - cp[k - 1].x, dy = double(cp[k].y) - cp[k - 1].y,
                 dz = double(cp[k].z) - cp[k - 1].z;
    length += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // Runs once Start and End are set and before Length is stored, so that the length summed along
  // the curve is the one that remains. CountDeviation also needs the new Start and End, as it
  // measures from their chord.
  TSLine::Finish();
  Length = static_cast<float>(length);
  CountArea();
  CountDeviation();
  return kMeasureDone;
}

// Sums the triangles between the mean of the curve points and each pair of neighbouring points.
// The closed square (0,0), (10,0), (10,10), (0,10), (0,0) has its mean at (4,4), and the triangles
// 20 + 30 + 30 + 20 give 100. Areas are added without sign, so the direction of travel does not
// matter. No triangle joins the last point to the first. With three curve points or fewer the area
// is 0 and Centroid keeps its old value.
double TSBSpline::CountArea() {
  Area = 0.0;
  const int m = CurvePoints.GetCount();
  if (m <= 3) return Area;
  const TPoint3D *cp = CurvePoints.GetItems();
  double sx = 0.0, sy = 0.0, sz = 0.0;
  for (int k = 0; k < m; ++k) {
    sx += cp[k].x;
    sy += cp[k].y;
    sz += cp[k].z;
  }
  const double c[3] = {sx / m, sy / m, sz / m};
  Centroid = OwnedPoint(TPoint3D(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                 static_cast<float>(c[2])),
                        *this);
  for (int k = 0; k + 1 < m; ++k) {
    const double a[3] = {cp[k].x - c[0], cp[k].y - c[1], cp[k].z - c[2]};
    const double b[3] = {cp[k + 1].x - c[0], cp[k + 1].y - c[1], cp[k + 1].z - c[2]};
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2],
                 z = a[0] * b[1] - a[1] * b[0];
    Area += 0.5 * std::sqrt(x * x + y * y + z * z);
  }
  return Area;
}

// Both deviations are stored as positive sizes, and the side comes from the sign of the cross
// product in XY. For a chord from (0,0) to (10,0), the point (5,-2) gives 5 * 0 + 2 * 10 = 20, so
// 2 goes to the right; (5,2) gives -20 and goes to the left.
void TSBSpline::CountDeviation() {
  RightDeviation = 0.0f;
  LeftDeviation = 0.0f;
  if (Points.GetCount() < 3) return;
  const TPoint3D s = Start.Pos(), e = End.Pos();
  const double cx = double(e.x) - s.x, cy = double(e.y) - s.y;
  for (int k = 0; k < Points.GetCount(); ++k) {
    const TPoint3D p = Points.GetItems()[k].Pos();
    // The XY distance from the foot on the chord, computed directly: a point
    // on the chord is a deviation of 0, not two coinciding points.
    const float d = static_cast<float>(FootDistanceXY(p, s, e));
    const double vx = double(p.x) - s.x, vy = double(p.y) - s.y;
    if (vx * cy - vy * cx >= 0.0) {
      if (d > RightDeviation) RightDeviation = d;
    } else if (d > LeftDeviation) {
      LeftDeviation = d;
    }
  }
}

// The return value is the new number of points, not the status of the computation.
int TSBSpline::AddPoint(TSPoint p) {
  Points.Add(p);
  Finish();
  return Points.GetCount();
}

int TSBSpline::SetMethod(int method, int param) {
  // Values past either end wrap round, 101 to 0 and -1 to 100, so stepping through the range runs
  // in a circle.
  if (param > 100) param = 0;
  if (param < 0) param = 100;
  SetCurveMethod(method);
  SetCurveParam(param);
  // Read back from the module because SetCurveMethod may have wrapped the method number. Unlike
  // Finish, this function leaves the pair in force in the module.
  Method = static_cast<std::int16_t>(GetCurveMethod());
  Param = static_cast<std::int16_t>(GetCurveParam());
  return Finish();
}

std::string TSBSpline::GetValueName(int i) const {
  if (IsStraight()) {
    if (i == 5) return LoadStr(9533);
    return TSLine::GetValueName(i);
  }
  switch (i) {
    case 0: return LoadStr(9540);
    case 1: return LoadStr(9541);
    case 2: return LoadStr(9542);
    case 3: return CurveMethodName();
    case 4: return LoadStr(9544);
    case 5: return LoadStr(9545);
    case 6: return LoadStr(9546);
    case 7: return LoadStr(9547);
    default: return std::string();
  }
}

const char *TSBSpline::GetValueFormat(int i) const {
  if (IsStraight()) return ValueFormat;
  switch (i) {
    case 0: return "%.0f";
    case 2: return "%.0f%%";
    case 3: return "%.0f";
    case 4: return "%lf";
    case 5:
    case 6:
    case 7: return "%f";
    default: return ValueFormat;
  }
}

double TSBSpline::GetValue(int i) const {
  if (IsStraight()) {
    // For a straight element, index 5 is the width of the band that holds the measured points:
    // 0.02 on the right and 0.03 on the left give 0.05.
    if (i == 5) return double(RightDeviation) + LeftDeviation;
    return TSLine::GetValue(i);
  }
  switch (i) {
    case 0: return Points.GetCount();
    case 1: return Length;
    case 2: return Param;
    case 3: return Method;
    case 4: return Area;
    case 5: return Centroid.x;
    case 6: return Centroid.y;
    case 7: return Centroid.z;
    default: return 0.0;
  }
}

// Must agree with the indexes handled in GetValueName, GetValueFormat and GetValue, for the
// straight and the curved case alike.
int TSBSpline::GetValueCount() const { return IsStraight() ? 6 : 8; }

TSolid *TSBSpline::Clone() const { return new TSBSpline(static_cast<const TSBSpline &>(*this)); }

int TSBSpline::Save(TBinWriter &out) {
  // AddPoint extends Points without touching PointCount, so the count is refreshed before it is
  // written.
  PointCount = static_cast<std::int16_t>(Points.GetCount());
  WriteHeader(out, LengthUnit, DegUnit);
  out.I16(PointCount);
  for (int k = 0; k < Points.GetCount(); ++k) Points.GetItems()[k].Save(out);
  out.I16(Method);
  out.I16(Param);
  return 1;
}

int TSBSpline::Load(TBinReader &in) {
  tagUnit unit;
  std::int16_t flag;
  if (!ReadHeader(in, unit, flag)) return 0;
  const int n = in.I16();
  if (!in.ok() || n < 0) return 0;
  // The record is read into locals first, and the members change after the last check, so a broken
  // record leaves the element as it was.
  std::vector<TSPoint> read;
  if (!LoadPointList(in, n, unit, read)) return 0;
  const int method = in.I16();
  const int param = in.I16();
  if (!in.ok()) return 0;
  LengthUnit = unit;
  DegUnit = flag;
  PointCount = static_cast<std::int16_t>(n);
  Points.Clear();
  for (const TSPoint &p : read) Points.Add(p);
  // The curve is not part of the record. SetMethod computes it again, so the points and the unit
  // must already be in place.
  SetMethod(method, param);
  return 1;
}

void TSBSpline::Transform(const TMatrix &m) {
  if (Points.GetCount() == 2) {
    TSLine::Transform(m);
    return;
  }
  TSLine::Transform(m);
  // The curve points are carried over instead of being computed again, because several methods fit
  // y as a function of x and could give another curve in turned axes.
  for (int k = 0; k < CurvePoints.GetCount(); ++k) TransformPointSelf(CurvePoints.GetItems()[k], m);
  Centroid.Transform(m);
}

void TSBSpline::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  if (Points.GetCount() == 2) {
    TSLine::SetLengthUnit(unit, degUnit);
    return;
  }
  for (int k = 0; k < Points.GetCount(); ++k) Points.GetItems()[k].SetLengthUnit(unit, degUnit);
  TSLine::SetLengthUnit(unit, degUnit);
  // Length, area and deviations are recomputed from the converted points, so none of them needs a
  // conversion of its own.
  Finish();
}

int TSBSpline::WriteDxf(std::ostream &out) const {
  if (Points.GetCount() == 2) return TSLine::WriteDxf(out);
  const int m = CurvePoints.GetCount();
  if (m < 2) return 0;
  if (m == 2 || IsStraight()) return TSLine::WriteDxf(out);
  const TPoint3D *cp = CurvePoints.GetItems();
  // Neighbouring curve points become separate LINE entities, so 101 points give 100 lines. Codes
  // 10, 20, 30 hold the start, 11, 21, 31 the end, and 8 the layer.
  for (int k = 0; k + 1 < m; ++k) {
    const TPoint3D &a = cp[k], &b = cp[k + 1];
    DxfLine(out, "  0");
    DxfLine(out, "LINE");
    DxfLine(out, "  8");
    DxfLine(out, "0");
    DxfLine(out, " 10");
    DxfNumber(out, a.x);
    DxfLine(out, " 20");
    DxfNumber(out, a.y);
    DxfLine(out, " 30");
    DxfNumber(out, a.z);
    DxfLine(out, " 11");
    DxfNumber(out, b.x);
    DxfLine(out, " 21");
    DxfNumber(out, b.y);
    DxfLine(out, " 31");
    DxfNumber(out, b.z);
  }
  return 1;
}

// The box covers the measured points, not the curve, which may swing outside it. Without points
// the start value is returned, which has no effect when boxes are merged.
TPoint3D TSBSpline::GetMax() const {
  TPoint3D m = BoxMaxStart();
  for (int k = 0; k < Points.GetCount(); ++k) m = Max3D(m, Points.GetItems()[k].Pos());
  return m;
}

TPoint3D TSBSpline::GetMin() const {
  TPoint3D m = BoxMinStart();
  for (int k = 0; k < Points.GetCount(); ++k) m = Min3D(m, Points.GetItems()[k].Pos());
  return m;
}

// Part 0 means all measured points, with the result of the last one. Otherwise the numbers follow
// FindPart: with four points, 1 to 4 are the points, 5 the start, 6 the end and 7 the centroid.
int TSBSpline::PastRead(int part) {
  const int n = Points.GetCount();
  if (n < 2 || part < 0) return 0;
  if (part == 0) {
    int r = 0;
    for (int k = 0; k < n; ++k) r = Points.GetItems()[k].PastRead(0);
    return r;
  }
  if (part <= n) return Points.GetItems()[part - 1].PastRead(0);
  if (part == n + 1) return Start.PastRead(0);
  if (part == n + 2) return End.PastRead(0);
  return Centroid.PastRead(0);
}

int TSBSpline::FindPart(const TSolid *part) {
  const int n = Points.GetCount();
  if (n < 2) return 0;
  for (int k = 0; k < n; ++k)
    if (part == static_cast<const TSolid *>(&Points.GetItems()[k])) return k + 1;
  if (part == static_cast<const TSolid *>(&Start)) return n + 1;
  if (part == static_cast<const TSolid *>(&End)) return n + 2;
  if (part == static_cast<const TSolid *>(&Centroid)) return n + 3;
  return 0;
}

int TSBSpline::GetPartCount() const { return Points.GetCount() + 3; }

// --- TSLeastLine ------------------------------------------------------------

TSLeastLine::TSLeastLine(int pointCount, int segments)
    : TSBSpline(pointCount, 1, cmPolynomial, 0, segments) {}

TSLeastLine::~TSLeastLine() = default;

int TSLeastLine::GetType() const { return stLeastLine; }

int TSLeastLine::PastRead(int part) { return TSBSpline::PastRead(part); }
