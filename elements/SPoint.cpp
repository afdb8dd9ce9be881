/*
 * Keeps one position together with its unit and carries it through measuring, conversion,
 * transforms, saving and export. Coordinates and unit must change together: SetLengthUnit scales
 * the first and then passes the second to the base, while Load takes both from the record
 * unscaled. LoadPointList combines the two, reading each point in its own unit and then converting
 * it to that of the owning element.
 */
#include "elements/SPoint.h"

#include "foundation/Transform.h"
#include "machine/PointsBuf.h"
#include "platform/binstream.h"

TSPoint::~TSPoint() = default;

int TSPoint::GetType() const { return stPoint; }

int TSPoint::Measure() { return Points3DBufPop(this); }

int TSPoint::GetInputCount() const { return 1; }

std::string TSPoint::GetValueName(int i) const {
  switch (i) {
    case 0: return "X ";
    case 1: return "Y ";
    case 2: return "Z ";
    default: return std::string();
  }
}

const char *TSPoint::GetValueFormat(int) const { return ValueFormat; }

double TSPoint::GetValue(int i) const {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: return 0.0;
  }
}

int TSPoint::GetValueCount() const { return 3; }

// The copy takes the default unit and no band, as a new point does; its
// coordinates are converted into that unit so the copy stays the same point.
TSolid *TSPoint::Clone() const {
  const float f = static_cast<float>(LengthUnitFactor(LengthUnit, GetDefaultUnit()));
  return new TSPoint(x * f, y * f, z * f);
}

int TSPoint::Save(TBinWriter &out) {
  WriteHeader(out, LengthUnit, DegUnit);
  out.F32(x);
  out.F32(y);
  out.F32(z);
  return 1;
}

int TSPoint::Load(TBinReader &in) {
  tagUnit unit;
  std::int16_t flag;
  if (!ReadHeader(in, unit, flag)) return 0;
  const float px = in.F32(), py = in.F32(), pz = in.F32();
  // The fields are assigned only after this check, so a short record leaves the point unchanged.
  if (!in.ok()) return 0;
  LengthUnit = unit;
  DegUnit = flag;
  x = px;
  y = py;
  z = pz;
  return 1;
}

// The list is emptied first, and after a failure it still holds the points read before it, so
// callers must go by the result. With n = 0 it returns true and an empty list.
bool LoadPointList(TBinReader &in, int n, tagUnit unit, std::vector<TSPoint> &points) {
  points.clear();
  for (int k = 0; k < n; ++k) {
    TSPoint p;
    if (!p.Load(in)) return false;
    // A point saved in another unit is carried into the element's.
    p.SetLengthUnit(unit, p.DegUnit);
    points.push_back(p);
  }
  return true;
}

void TSPoint::Transform(const TMatrix &m) { SetPos(TransformPoint(Pos(), m)); }

void TSPoint::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  // The factor depends on the old LengthUnit, so it must be read before the base call.
  const double f = LengthUnitFactor(LengthUnit, unit);
  x = static_cast<float>(x * f);
  y = static_cast<float>(y * f);
  z = static_cast<float>(z * f);
  TSolid::SetLengthUnit(unit, degUnit);
}

int TSPoint::WriteDxf(std::ostream &out) const {
  DxfLine(out, "  0");
  DxfLine(out, "POINT");
  DxfLine(out, "  8");
  DxfLine(out, "0");
  DxfLine(out, " 10");
  DxfNumber(out, x);
  DxfLine(out, " 20");
  DxfNumber(out, y);
  DxfLine(out, " 30");
  DxfNumber(out, z);
  return 1;
}

TPoint3D TSPoint::GetMax() const { return Pos(); }

TPoint3D TSPoint::GetMin() const { return Pos(); }

// The part number is ignored, so owners may pass 0 for the point itself.
int TSPoint::PastRead(int) {
  SetPositionAndTakePoint(x, y, z);
  return 1;
}

int TSPoint::FindPart(const TSolid *) { return 0; }
