/*
 * Intersects two lines and keeps the crossing point as the element's own position, with the angle
 * between the lines beside it. Measure, Construct and the constructor taking two lines set Line1
 * and Line2 and run Compute. Load takes the point from the record and works out just the angle
 * again. Angle is held in radians and may be negative; the values shown are derived from its
 * magnitude.
 */
#include "elements/SLinLin.h"

#include <cmath>

#include "elements/Kernels.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kRadToDeg = 180.0 / kPi;
}  // namespace

TSLinLin::TSLinLin() = default;

TSLinLin::TSLinLin(const TSLine &lineA, const TSLine &lineB) : Line1(lineA), Line2(lineB) {
  // A constructor cannot pass on the status, so lines that do not cross show the error box and
  // leave the position and Angle at their defaults. Construct reports the outcome.
  Compute();
}

TSLinLin::~TSLinLin() = default;

int TSLinLin::GetType() const { return stLinLin; }

int TSLinLin::Measure() {
  int status = Line1.Measure();
  if (status != kMeasureDone) return status;
  status = Line2.Measure();
  if (status != kMeasureDone) return status;
  return Compute();
}

int TSLinLin::GetInputCount() const { return 4; }

int TSLinLin::Compute() {
  const TSPoints cross = IntersectLines(Line1, Line2);
  if (cross.GetCount() == 0) {
    ShowError("ERROR", LoadStr(sidNoLineCross));
    return kMeasureNone;
  }
  SetPos(cross.GetItems()[0].Pos());
  // Load repeats this call and has to keep the same argument order, so that a loaded element gets
  // the same angle as a measured one.
  Angle = LineAngle(Line2, Line1);
  return kMeasureDone;
}

bool TSLinLin::Construct(const TSLine &lineA, const TSLine &lineB) {
  Line1 = lineA;
  Line2 = lineB;
  return Compute() == kMeasureDone;
}

const char *TSLinLin::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  if (i < 3) return TSPoint::GetValueText(i);
  const float a = std::fabs(Angle);
  // The index i - 3 stays within 0 to 2 thanks to the two checks above. An Angle of -0.5236 gives
  // 0.5236, 2.6180 and 5.7596.
  const float shown[3] = {a, static_cast<float>(kPi - a), static_cast<float>(2.0 * kPi - a)};
  std::string text = AngleValueText(i, shown[i - 3]);
  if (HasVerdict(i)) text += VerdictText(Angle);
  return ValueTextResult(text);
}

std::string TSLinLin::GetValueName(int i) const {
  switch (i) {
    case 3: return LoadStr(9470);
    case 4: return LoadStr(9471);
    case 5: return LoadStr(9472);
    default: return TSPoint::GetValueName(i);
  }
}

const char *TSLinLin::GetValueFormat(int) const { return ValueFormat; }

double TSLinLin::GetValue(int i) const {
  // GetValue answers in degrees while GetValueText works in radians. An Angle of -0.5236 gives
  // about 30, 150 and 330.
  const double a = std::fabs(Angle) * kRadToDeg;
  switch (i) {
    case 3: return a;
    case 4: return 180.0 - a;
    case 5: return 360.0 - a;
    default: return TSPoint::GetValue(i);
  }
}

int TSLinLin::GetValueCount() const { return 6; }

TSolid *TSLinLin::Clone() const { return new TSLinLin(*this); }

int TSLinLin::Save(TBinWriter &out) {
  TSPoint::Save(out);
  Line1.Save(out);
  Line2.Save(out);
  return 1;
}

int TSLinLin::Load(TBinReader &in) {
  TSPoint point;
  TSLine line1, line2;
  if (!point.Load(in) || !line1.Load(in) || !line2.Load(in)) return 0;
  static_cast<TSPoint &>(*this) = point;
  Line1 = line1;
  Line2 = line2;
  // Compute is not used here, so loading neither intersects the lines nor shows an error box.
  Angle = LineAngle(Line2, Line1);
  return 1;
}

void TSLinLin::Transform(const TMatrix &m) {
  Line1.Transform(m);
  Line2.Transform(m);
  TSPoint::Transform(m);
}

// Angle is not a length and needs no scaling.
void TSLinLin::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  Line1.SetLengthUnit(unit, degUnit);
  Line2.SetLengthUnit(unit, degUnit);
  TSPoint::SetLengthUnit(unit, degUnit);
}

TPoint3D TSLinLin::GetMax() const {
  return Max3D(Max3D(Pos(), Line1.GetMax()), Line2.GetMax());
}

TPoint3D TSLinLin::GetMin() const {
  return Min3D(Min3D(Pos(), Line1.GetMin()), Line2.GetMin());
}

int TSLinLin::PastRead(int part) {
  if (part == 0) return TSPoint::PastRead(0);
  if (part == 1) return Line1.PastRead(0);
  if (part == 2) return Line2.PastRead(0);
  // Has to come before the subtraction: a negative k would pass the test against c1 and be handed
  // to Line1.
  if (part < 0) return 0;
  const int k = part - 2;
  const int c1 = Line1.GetPartCount();
  if (k <= c1) return Line1.PastRead(k);
  // With 2 parts in Line1, number 5 gives k = 3 and so part 1 of Line2. A number past the end is
  // passed on to Line2 as well.
  return Line2.PastRead(k - c1);
}

// The inverse of PastRead: parts of Line1 are shifted by 2, those of Line2 also by Line1's count.
// The result 0 means not found.
int TSLinLin::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&Line1)) return 1;
  if (part == static_cast<const TSolid *>(&Line2)) return 2;
  int k = Line1.FindPart(part);
  if (k) return k + 2;
  k = Line2.FindPart(part);
  if (k) return Line1.GetPartCount() + k + 2;
  return 0;
}

int TSLinLin::GetPartCount() const { return 2 + Line1.GetPartCount() + Line2.GetPartCount(); }
