/*
 * Computes, stores and presents two elements whose own point is a midpoint. Measure takes the
 * inputs in turn and hands over to Finish, which sets the own point and the derived values; Load
 * takes the stored points and works out only what the record lacks. Everything derived is held in
 * members, so SetLengthUnit converts it along with the inputs instead of computing again. PastRead
 * and FindPart share one numbering of the sub-parts and must be changed together.
 */
#include "elements/MidElements.h"

#include <cmath>

#include "elements/ConstructHelpers.h"
#include "elements/Kernels.h"
#include "foundation/AngleText.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kRadToDeg = 180.0 / kPi;
}  // namespace

// --- TSMidPLin --------------------------------------------------------------

TSMidPLin::TSMidPLin() { Angle = AngleFromUnit(0.0f, amRadian); }

TSMidPLin::TSMidPLin(const TSPoint &point, const TSLine &line)
    : TSPoint(0.0f, 0.0f, 0.0f), P(point), BaseLine(line) {
  Angle = AngleFromUnit(0.0f, amRadian);
  Finish();
}

TSMidPLin::~TSMidPLin() = default;

int TSMidPLin::GetType() const { return stMidPLin; }

int TSMidPLin::GetInputCount() const { return 3; }

// The first input that is not done ends the measurement with its own status. Finish is then not
// reached, so the own point and derived values keep what they held before.
int TSMidPLin::Measure() {
  int status = P.Measure();
  if (status != kMeasureDone) return status;
  status = BaseLine.Measure();
  if (status != kMeasureDone) return status;
  return Finish();
}

// Needs P, Q and BaseLine already set, since Perpendicular is drawn from the stored Q. Finish
// calls it after computing Q, Load after reading it.
void TSMidPLin::RebuildFromFoot() {
  const TPoint3D S = BaseLine.Start.Pos(), E = BaseLine.End.Pos();
  // A point at the line's start or on the line gives a line of coincident
  // points, and the line says so with its box.
  StartLine = TSLine(BaseLine.Start, P);
  Perpendicular = TSLine(Q, P);
  // Both helper lines have just been replaced by new objects, so they are given the element's
  // units here; SetLengthUnit later converts them with the rest.
  AdoptUnit(StartLine, LengthUnit, DegUnit);
  AdoptUnit(Perpendicular, LengthUnit, DegUnit);
  // V and H from the foot in double, so that measuring and loading give the
  // same XY distances.
  double foot[3];
  FootOnLine(P.Pos(), S, E, foot);
  // Only X and Y enter. With P (3, 4, 12) and a line from (0, 0, 0) to (10, 0, 0) the foot is (3,
  // 0, 0), so V is 4 and H is 3 whatever the height of P.
  const double vx = P.x - foot[0], vy = P.y - foot[1];
  const double hx = S.x - foot[0], hy = S.y - foot[1];
  V = static_cast<float>(std::sqrt(vx * vx + vy * vy));
  H = static_cast<float>(std::sqrt(hx * hx + hy * hy));
  Angle = LineAngle(StartLine, BaseLine);
}

int TSMidPLin::Finish() {
  double foot[3];
  FootOnLine(P.Pos(), BaseLine.Start.Pos(), BaseLine.End.Pos(), foot);
  Q = OwnedPoint(TPoint3D(static_cast<float>(foot[0]), static_cast<float>(foot[1]),
                          static_cast<float>(foot[2])),
                 *this);
  // Halfway between foot and P, added in double and rounded to float once. For P (3, 4, 0) over a
  // line along X from the origin the foot is (3, 0, 0) and the own point (3, 2, 0).
  x = static_cast<float>((foot[0] + P.x) / 2.0);
  y = static_cast<float>((foot[1] + P.y) / 2.0);
  z = static_cast<float>((foot[2] + P.z) / 2.0);
  RebuildFromFoot();
  return kMeasureDone;
}

const char *TSMidPLin::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  // Value 5 is the only one held as an angle in radians, so it takes the angle text; the verdict
  // is likewise formed from the radians, not from the degrees GetValue returns.
  if (i != 5) return ValueTextResult(GenericValueText(i));
  std::string text = AngleValueText(i, Angle);
  if (HasVerdict(i)) text += VerdictText(Angle);
  return ValueTextResult(text);
}

std::string TSMidPLin::GetValueName(int i) const {
  switch (i) {
    case 3: return LoadStr(9480);
    case 4: return LoadStr(9481);
    case 5: return LoadStr(9482);
    default: return TSPoint::GetValueName(i);
  }
}

const char *TSMidPLin::GetValueFormat(int) const { return ValueFormat; }

double TSMidPLin::GetValue(int i) const {
  switch (i) {
    case 3: return V;
    case 4: return H;
    case 5: {
      double deg = Angle * kRadToDeg;
      // Brings a negative angle into the positive turn: -90 degrees is returned as 270.
      if (deg < 0.0) deg += 360.0;
      return deg;
    }
    default: return TSPoint::GetValue(i);
  }
}

int TSMidPLin::GetValueCount() const { return 6; }

TSolid *TSMidPLin::Clone() const { return new TSMidPLin(*this); }

int TSMidPLin::Save(TBinWriter &out) {
  // Load reads in this same order. The helper lines, V, H and Angle are not written because they
  // follow from these four records.
  TSPoint::Save(out);
  P.Save(out);
  BaseLine.Save(out);
  Q.Save(out);
  return 1;
}

int TSMidPLin::Load(TBinReader &in) {
  TSPoint own, p, q;
  TSLine line;
  // Everything is read into locals first, so a record that ends early returns 0 with the element
  // unchanged. The own point and Q are then kept as stored, not computed again from P and the
  // line.
  if (!own.Load(in) || !p.Load(in) || !line.Load(in) || !q.Load(in)) return 0;
  static_cast<TSPoint &>(*this) = own;
  P = p;
  BaseLine = line;
  Q = q;
  RebuildFromFoot();
  return 1;
}

void TSMidPLin::Transform(const TMatrix &m) {
  P.Transform(m);
  Q.Transform(m);
  BaseLine.Transform(m);
  StartLine.Transform(m);
  Perpendicular.Transform(m);
  TSPoint::Transform(m);
}

void TSMidPLin::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  // The factor is taken first, while LengthUnit still names the unit in which H and V are held.
  const double f = LengthUnitFactor(LengthUnit, unit);
  P.SetLengthUnit(unit, degUnit);
  BaseLine.SetLengthUnit(unit, degUnit);
  Q.SetLengthUnit(unit, degUnit);
  StartLine.SetLengthUnit(unit, degUnit);
  Perpendicular.SetLengthUnit(unit, degUnit);
  H = static_cast<float>(H * f);
  V = static_cast<float>(V * f);
  TSPoint::SetLengthUnit(unit, degUnit);
}

TPoint3D TSMidPLin::GetMax() const {
  return Max3D(Max3D(Max3D(BoxMaxStart(), Pos()), P.Pos()), BaseLine.GetMax());
}

TPoint3D TSMidPLin::GetMin() const {
  return Min3D(Min3D(Min3D(BoxMinStart(), Pos()), P.Pos()), BaseLine.GetMin());
}

int TSMidPLin::PastRead(int part) {
  switch (part) {
    case 0: return TSPoint::PastRead(0);
    case 1: return P.PastRead(0);
    case 2: return Q.PastRead(0);
    case 3: return BaseLine.PastRead(0);
    case 4: return StartLine.PastRead(0);
    case 5: return Perpendicular.PastRead(0);
    default: break;
  }
  if (part < 0) return 0;
  // Numbers above 5 run through the sub-parts of the base line, the start line and the
  // perpendicular in turn. If each line had two, part 8 would give k = 3, past the base line's
  // two, then k = 1: the start line's first sub-part.
  int k = part - 5;
  if (k <= BaseLine.GetPartCount()) return BaseLine.PastRead(k);
  k -= BaseLine.GetPartCount();
  if (k <= StartLine.GetPartCount()) return StartLine.PastRead(k);
  k -= StartLine.GetPartCount();
  return Perpendicular.PastRead(k);
}

// The inverse of PastRead: members are compared by address, then each line is searched with base
// raised by the counts of the lines before it. 0 means not found, so the element itself also gives
// 0.
int TSMidPLin::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&P)) return 1;
  if (part == static_cast<const TSolid *>(&Q)) return 2;
  if (part == static_cast<const TSolid *>(&BaseLine)) return 3;
  if (part == static_cast<const TSolid *>(&StartLine)) return 4;
  if (part == static_cast<const TSolid *>(&Perpendicular)) return 5;
  int base = 5;
  if (const int k = BaseLine.FindPart(part)) return base + k;
  base += BaseLine.GetPartCount();
  if (const int k = StartLine.FindPart(part)) return base + k;
  base += StartLine.GetPartCount();
  if (const int k = Perpendicular.FindPart(part)) return base + k;
  return 0;
}

int TSMidPLin::GetPartCount() const {
  return 5 + BaseLine.GetPartCount() + StartLine.GetPartCount() + Perpendicular.GetPartCount();
}

// --- TSMidPP ----------------------------------------------------------------

TSMidPP::TSMidPP() = default;

TSMidPP::~TSMidPP() = default;

int TSMidPP::GetType() const { return stMidPP; }

int TSMidPP::GetInputCount() const { return 2; }

int TSMidPP::Measure() {
  int status = P1.Measure();
  if (status != kMeasureDone) return status;
  status = P2.Measure();
  if (status != kMeasureDone) return status;
  return Finish();
}

int TSMidPP::Finish() {
  // The casts make the sums and differences run in double, with one rounding at the end. P1 (0, 0,
  // 0) and P2 (2, 4, 4) give the point (1, 2, 2) and Length 6.
  x = static_cast<float>((double(P1.x) + P2.x) / 2.0);
  y = static_cast<float>((double(P1.y) + P2.y) / 2.0);
  z = static_cast<float>((double(P1.z) + P2.z) / 2.0);
  const double dx = double(P2.x) - P1.x, dy = double(P2.y) - P1.y, dz = double(P2.z) - P1.z;
  Length = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  return kMeasureDone;
}

const char *TSMidPP::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  std::string text = GenericValueText(i);
  if (HasVerdict(i)) text += VerdictText(Length);
  return ValueTextResult(text);
}

std::string TSMidPP::GetValueName(int i) const {
  if (i == 3) return LoadStr(9500);
  return TSPoint::GetValueName(i);
}

const char *TSMidPP::GetValueFormat(int) const { return ValueFormat; }

double TSMidPP::GetValue(int i) const {
  if (i == 3) return Length;
  return TSPoint::GetValue(i);
}

int TSMidPP::GetValueCount() const { return 4; }

TSolid *TSMidPP::Clone() const { return new TSMidPP(*this); }

int TSMidPP::Save(TBinWriter &out) {
  TSPoint::Save(out);
  P1.Save(out);
  P2.Save(out);
  return 1;
}

int TSMidPP::Load(TBinReader &in) {
  TSPoint own, p1, p2;
  if (!own.Load(in) || !p1.Load(in) || !p2.Load(in)) return 0;
  // Reached only when all three points were read. The own point stays as stored, while Length,
  // which is not in the record, is computed again from P1 and P2.
  static_cast<TSPoint &>(*this) = own;
  P1 = p1;
  P2 = p2;
  const double dx = double(P2.x) - P1.x, dy = double(P2.y) - P1.y, dz = double(P2.z) - P1.z;
  Length = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  return 1;
}

void TSMidPP::Transform(const TMatrix &m) {
  P1.Transform(m);
  P2.Transform(m);
  TSPoint::Transform(m);
}

void TSMidPP::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  const double f = LengthUnitFactor(LengthUnit, unit);
  P1.SetLengthUnit(unit, degUnit);
  P2.SetLengthUnit(unit, degUnit);
  Length = static_cast<float>(Length * f);
  TSPoint::SetLengthUnit(unit, degUnit);
}

TPoint3D TSMidPP::GetMax() const {
  return Max3D(Max3D(Max3D(BoxMaxStart(), Pos()), P1.Pos()), P2.Pos());
}

TPoint3D TSMidPP::GetMin() const {
  return Min3D(Min3D(Min3D(BoxMinStart(), Pos()), P1.Pos()), P2.Pos());
}

// Part 0 is the midpoint itself, which GetPartCount leaves out of its 2. FindPart returns the same
// numbers 1 and 2 for P1 and P2.
int TSMidPP::PastRead(int part) {
  switch (part) {
    case 0: return TSPoint::PastRead(0);
    case 1: return P1.PastRead(0);
    case 2: return P2.PastRead(0);
    default: return 0;
  }
}

int TSMidPP::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&P1)) return 1;
  if (part == static_cast<const TSolid *>(&P2)) return 2;
  return 0;
}

int TSMidPP::GetPartCount() const { return 2; }
