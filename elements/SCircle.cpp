/*
 * Models a circle as a centre point, which is a full element of its own, plus a radius. Measuring,
 * saving, loading and unit changes deal with the centre and add the radius to it. PlaneMatrix is
 * derived from Normal, so code that changes Normal has to call RebuildPlaneMatrix for the matrix
 * to follow.
 */
#include "elements/SCircle.h"

#include <cmath>

#include "foundation/Transform.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

TSCircle::TSCircle() : PlaneMatrix(4, 4) { PlaneMatrix.Identity(); }

TSCircle::~TSCircle() = default;

int TSCircle::GetType() const { return stCircle; }

int TSCircle::Measure() {
  const int status = Centre.Measure();
  if (status == kMeasureDone) InputNumber(&Radius, "Radius");
  // Runs whether or not the centre was measured. The returned status is that of the centre alone.
  RebuildPlaneMatrix();
  return status;
}

int TSCircle::GetInputCount() const { return 2; }

const char *TSCircle::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  std::string text = GenericValueText(i);
  // The verdict judges the diameter, shown at the end of the last value.
  if (HasVerdict(i)) text += VerdictText(2.0f * Radius);
  return ValueTextResult(text);
}

std::string TSCircle::GetValueName(int i) const {
  switch (i) {
    case 0:
    case 1:
    case 2: return Centre.GetValueName(i);
    case 3: return LoadStr(9445);
    case 4: return LoadStr(9446);
    case 5: return LoadStr(9447);
    default: return std::string();
  }
}

const char *TSCircle::GetValueFormat(int) const { return ValueFormat; }

// Values 0 to 2 are the centre's. For a radius of 2, the other three are the diameter 4, the
// radius 2 and the area 12.566.
double TSCircle::GetValue(int i) const {
  switch (i) {
    case 0:
    case 1:
    case 2: return Centre.GetValue(i);
    case 3: return 2.0 * Radius;
    case 4: return Radius;
    case 5: return kPi * Radius * Radius;
    default: return 0.0;
  }
}

int TSCircle::GetValueCount() const { return 6; }

TSolid *TSCircle::Clone() const { return new TSCircle(*this); }

int TSCircle::Save(TBinWriter &out) {
  Centre.Save(out);
  out.F32(Radius);
  return 1;
}

bool TSCircle::ReadRecord(TBinReader &in, TSPoint &centre, float &radius) {
  if (!centre.Load(in)) return false;
  radius = in.F32();
  return in.ok();
}

void TSCircle::TakeRecord(const TSPoint &centre, float radius) {
  Centre = centre;
  Radius = radius;
  LengthUnit = centre.LengthUnit;
  DegUnit = centre.DegUnit;
}

int TSCircle::Load(TBinReader &in) {
  TSPoint centre;
  float radius;
  if (!ReadRecord(in, centre, radius)) return 0;
  // Reached only after the whole record was read. Normal and PlaneMatrix are not in the record and
  // keep their values.
  TakeRecord(centre, radius);
  return 1;
}

void TSCircle::Transform(const TMatrix &m) { Centre.Transform(m); }

void TSCircle::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  // Has to run before the base call below, because the factor needs the old LengthUnit. A factor
  // of 0.1 turns a radius of 25 into 2.5.
  Radius = static_cast<float>(Radius * LengthUnitFactor(LengthUnit, unit));
  Centre.SetLengthUnit(unit, degUnit);
  TSolid::SetLengthUnit(unit, degUnit);
}

// DXF text is made of line pairs, a group code followed by its value, so lines may only be added
// or removed in twos. The circle goes on layer 0.
int TSCircle::WriteDxf(std::ostream &out) const {
  DxfLine(out, "  0");
  DxfLine(out, "CIRCLE");
  DxfLine(out, "  8");
  DxfLine(out, "0");
  DxfLine(out, " 10");
  DxfNumber(out, Centre.x);
  DxfLine(out, " 20");
  DxfNumber(out, Centre.y);
  DxfLine(out, " 30");
  DxfNumber(out, Centre.z);
  DxfLine(out, " 40");
  DxfNumber(out, Radius);
  return 1;
}

// The radius is added on all three axes whatever the normal is, so the box encloses the circle in
// any tilt. Centre (1, 2, 0) with radius 3 gives (4, 5, 3) here and (-2, -1, -3) in GetMin.
TPoint3D TSCircle::GetMax() const { return Centre.Pos() + TPoint3D(Radius, Radius, Radius); }

TPoint3D TSCircle::GetMin() const { return Centre.Pos() - TPoint3D(Radius, Radius, Radius); }

// The centre answers for the circle as a whole as well as for part 1; other numbers give 0.
int TSCircle::PastRead(int part) {
  if (part == 0 || part == 1) return Centre.PastRead(part);
  return 0;
}

int TSCircle::FindPart(const TSolid *part) {
  return part == static_cast<const TSolid *>(&Centre) ? 1 : 0;
}

int TSCircle::GetPartCount() const { return 1; }

bool TSCircle::NormalIsZ() const {
  return std::fabs(Normal.x) <= 1e-5f && std::fabs(Normal.y) <= 1e-5f &&
         std::fabs(Normal.z - 1.0f) <= 1e-5f;
}

void TSCircle::RebuildPlaneMatrix() {
  // Two parallel directions define no unique rotation axis, so a normal along +Z is given the
  // identity directly.
  if (NormalIsZ()) {
    PlaneMatrix = TMatrix(4, 4);
    PlaneMatrix.Identity();
    return;
  }
  TPoint3D axis;
  const float angle = Angle3D(Normal, TPoint3D(0.0f, 0.0f, 1.0f), &axis);
  PlaneMatrix = RotateAxisMatrix(axis, angle);
}
