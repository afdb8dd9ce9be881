/*
 * Gathers measured points, fits a circle to them and keeps the points, so that the fit can be
 * repeated after loading. Measure runs TakePoints and then CountCircle, which works on a copy of
 * the coordinates and finishes with the radius range and the plane matrix. PointCount is the
 * number wanted while points are being taken and the number stored once saved or loaded; in
 * between it can exceed what Points holds, so several loops run to the smaller of the two. Values,
 * parts and the file record extend those of TSCircle.
 */
#include "elements/LeastCircle.h"

#include <cmath>
#include <vector>

#include "elements/Fit.h"
#include "foundation/Transform.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

TSLeastCircle::TSLeastCircle(int count)
    : PointCount(static_cast<std::int16_t>(count)), Points(count > 0 ? count : 0, 0, 3, 0) {}

TSLeastCircle::~TSLeastCircle() = default;

int TSLeastCircle::GetType() const { return stLeastCircle; }

int TSLeastCircle::TakePoints() {
  // Resumes from the points already held: with 3 wanted and 2 present, one more is taken.
  while (Points.GetCount() < PointCount) {
    TSPoint p;
    p.LengthUnit = LengthUnit;
    p.DegUnit = DegUnit;
    const int status = p.Measure();
    if (status != kMeasureDone) return status;
    Points.Add(p);
  }
  return kMeasureDone;
}

int TSLeastCircle::Measure() {
  const int status = TakePoints();
  if (status != kMeasureDone) return status;
  return CountCircle();
}

int TSLeastCircle::GetInputCount() const { return MinInputNoCircle; }

TPoints3D TSLeastCircle::PointCoordinates() const {
  TPoints3D pts(3, 0, 3, 0);
  for (int k = 0; k < Points.GetCount(); ++k) pts.Add(Points.GetItems()[k].Pos());
  return pts;
}

int TSLeastCircle::CountCircle() {
  TPoints3D pts = PointCoordinates();
  const int n = pts.GetCount();
  double Z = 0.0;
  for (int k = 0; k < n; ++k) Z += pts.GetItems()[k].z;
  bool turned = false;
  float pa, pb, pc, pd;
  // Without a plane, Normal stays as it was and the points are fitted in XY as they stand.
  if (FitPlane(pts, &pa, &pb, &pc, &pd)) {
    Normal = Normalize3D(TPoint3D(pa, pb, pc));
    if (!NormalIsZ()) {
      TPoint3D axis;
      const float angle = Angle3D(Normal, TPoint3D(0.0f, 0.0f, 1.0f), &axis);
      PlaneMatrix = RotateAxisMatrix(axis, -angle);
      // Turning changes the heights, so their sum starts again.
      Z = 0.0;
      for (int k = 0; k < n; ++k) {
        TPoint3D &p = pts.GetItems()[k];
        p = TransformPoint(p, PlaneMatrix);
        Z += p.z;
      }
      turned = true;
    }
  }
  float cx, cy, r;
  // Centre and Radius are written only after this test, so a failed fit leaves them alone; Normal
  // may already be new.
  if (!FitCircle(pts, &cx, &cy, &r)) {
    ShowError("錯誤", "資料有誤 !!!\n無法找出此圓 !!!");
    return kMeasureNone;
  }
  Centre.x = cx;
  Centre.y = cy;
  Radius = r;
  Centre.z = static_cast<float>(Z / n);
  // The mean height belongs to the turned frame, so the whole centre goes back through the
  // inverse. This must precede CountRadiusRange, which compares it with the unturned Points.
  if (turned) Centre.SetPos(TransformPoint(Centre.Pos(), 1.0 / PlaneMatrix));
  CountRadiusRange();
  RebuildPlaneMatrix();
  return kMeasureDone;
}

void TSLeastCircle::CountRadiusRange() {
  // The first point replaces both limits; with no points they stay, the largest below the
  // smallest.
  float mx = -1e20f, mn = 1e20f;
  const bool flat = NormalIsZ();
  const TPoint3D n = Normal;
  for (int k = 0; k < Points.GetCount(); ++k) {
    const TSPoint &p = Points.GetItems()[k];
    float d;
    if (flat) {
      d = Length3D(TPoint3D(p.x, p.y, 0.0f) - TPoint3D(Centre.x, Centre.y, 0.0f));
    } else {
      // In the plane of the fit: the part of p - centre across the normal.
      const double vx = double(p.x) - Centre.x, vy = double(p.y) - Centre.y,
                   vz = double(p.z) - Centre.z;
      // Needs a unit normal. With n = (1, 0, 0) and an offset of (2, 3, 4), along is 2, the rest
      // is (0, 3, 4) and d is 5.
      const double along = vx * n.x + vy * n.y + vz * n.z;
      const double ux = vx - along * n.x, uy = vy - along * n.y, uz = vz - along * n.z;
      d = static_cast<float>(std::sqrt(ux * ux + uy * uy + uz * uz));
    }
    if (d > mx) mx = d;
    if (d < mn) mn = d;
  }
  MaxRadius = mx;
  MinRadius = mn;
}

float TSLeastCircle::GetMaxRadius() const { return MaxRadius; }

float TSLeastCircle::GetMinRadius() const { return MinRadius; }

// Cases 6 to 9 must agree with those in GetValueFormat and GetValue, and with the 4 added in
// GetValueCount.
std::string TSLeastCircle::GetValueName(int i) const {
  switch (i) {
    case 6: return LoadStr(9511);
    case 7: return LoadStr(9512);
    case 8: return LoadStr(9513);
    case 9: return LoadStr(9514);
    default: return TSCircle::GetValueName(i);
  }
}

const char *TSLeastCircle::GetValueFormat(int i) const {
  // The point count also comes out of GetValue as a double, so an integer format would not fit.
  if (i == 6) return "%.0f";
  return TSCircle::GetValueFormat(i);
}

double TSLeastCircle::GetValue(int i) const {
  switch (i) {
    case 6: return Points.GetCount();
    case 7: return GetMaxRadius();
    case 8: return GetMinRadius();
    // The out-of-round: radii from 9.98 to 10.02 give 0.04.
    case 9: return double(GetMaxRadius()) - GetMinRadius();
    default: return TSCircle::GetValue(i);
  }
}

int TSLeastCircle::GetValueCount() const { return TSCircle::GetValueCount() + 4; }

TSolid *TSLeastCircle::Clone() const {
  // The 3 is only a start value, overwritten by the assignment.
  TSLeastCircle *copy = new TSLeastCircle(3);
  *copy = *this;
  return copy;
}

int TSLeastCircle::Save(TBinWriter &out) {
  // The count written must equal the number of records that follow, even when fewer points were
  // taken than wanted.
  PointCount = static_cast<std::int16_t>(Points.GetCount());
  TSCircle::Save(out);
  out.I16(PointCount);
  for (int k = 0; k < Points.GetCount(); ++k) Points.GetItems()[k].Save(out);
  return 1;
}

bool TSLeastCircle::ReadLeastRecord(TBinReader &in) {
  TSPoint centre;
  float radius;
  if (!ReadRecord(in, centre, radius)) return false;
  const int n = in.I16();
  if (!in.ok() || n < 0) return false;
  std::vector<TSPoint> read;
  for (int k = 0; k < n; ++k) {
    TSPoint p;
    if (!p.Load(in)) return false;
    p.SetLengthUnit(centre.LengthUnit, p.DegUnit);
    read.push_back(p);
  }
  // Nothing is stored before this line, so each early return leaves the element untouched.
  TakeRecord(centre, radius);
  PointCount = static_cast<std::int16_t>(n);
  Points.Clear();
  for (const TSPoint &p : read) Points.Add(p);
  return true;
}

int TSLeastCircle::Load(TBinReader &in) {
  if (!ReadLeastRecord(in)) return 0;
  CountCircle();
  // CountCircle returns before its own range count when the fit fails; this one then measures from
  // the centre read.
  CountRadiusRange();
  return 1;
}

void TSLeastCircle::Transform(const TMatrix &m) {
  const int n = PointCount < Points.GetCount() ? PointCount : Points.GetCount();
  for (int k = 0; k < n; ++k) Points.GetItems()[k].Transform(m);
  TSCircle::Transform(m);
}

void TSLeastCircle::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  // Taken from the old unit, so it has to come before the base class gets the new one.
  const double f = LengthUnitFactor(LengthUnit, unit);
  const int n = PointCount < Points.GetCount() ? PointCount : Points.GetCount();
  for (int k = 0; k < n; ++k) Points.GetItems()[k].SetLengthUnit(unit, degUnit);
  MaxRadius = static_cast<float>(MaxRadius * f);
  MinRadius = static_cast<float>(MinRadius * f);
  TSCircle::SetLengthUnit(unit, degUnit);
}

TPoint3D TSLeastCircle::GetMax() const {
  TPoint3D m(-1e20f, -1e20f, -1e20f);
  const int n = PointCount < Points.GetCount() ? PointCount : Points.GetCount();
  for (int k = 0; k < n; ++k) m = Max3D(m, Points.GetItems()[k].Pos());
  // The radius is added on all three axes whatever the normal, so the box also holds a tilted
  // circle, with room to spare.
  return Max3D(m, Centre.Pos() + TPoint3D(Radius, Radius, Radius));
}

TPoint3D TSLeastCircle::GetMin() const {
  TPoint3D m(1e20f, 1e20f, 1e20f);
  const int n = PointCount < Points.GetCount() ? PointCount : Points.GetCount();
  for (int k = 0; k < n; ++k) m = Min3D(m, Points.GetItems()[k].Pos());
  return Min3D(m, Centre.Pos() - TPoint3D(Radius, Radius, Radius));
}

int TSLeastCircle::PastRead(int part) {
  const int n = Points.GetCount();
  if (part == 0) {
    if (PointCount == 3 && n >= 3) {
      for (int k = 0; k < 3; ++k) Points.GetItems()[k].PastRead(0);
    } else {
      // Any other number of points is replaced by three on the circle, at 0, 90 and 180 degrees.
      const float x = Centre.x, y = Centre.y, z = Centre.z, r = Radius;
      TSPoint(x + r, y, z).PastRead(0);
      TSPoint(x, y + r, z).PastRead(0);
      TSPoint(x - r, y, z).PastRead(0);
    }
    return 0;
  }
  if (part == 1) return TSCircle::PastRead(1);
  // Part 1 belongs to the base class and part 2 is Points[0], the numbering FindPart returns.
  if (part >= 2 && part <= n + 1) return Points.GetItems()[part - 2].PastRead(0);
  return 0;
}

int TSLeastCircle::FindPart(const TSolid *part) {
  // Parts are recognised by address, so a copy of a point is not found.
  if (const int k = TSCircle::FindPart(part)) return k;
  PointCount = static_cast<std::int16_t>(Points.GetCount());
  for (int i = 0; i < Points.GetCount(); ++i)
    if (part == static_cast<const TSolid *>(&Points.GetItems()[i])) return 1 + i + 1;
  return 0;
}

int TSLeastCircle::GetPartCount() const { return 1 + Points.GetCount(); }
