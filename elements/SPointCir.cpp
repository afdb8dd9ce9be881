/*
 * Constructs the tangents from a point to a circle and presents the first of them as the element's
 * own line. Point and Circle are the inputs, and Compute derives Tangents and then the line part
 * from them after measuring, construction or loading. The first tangent thus exists twice, in the
 * base part and in Tangents, so transforms and unit changes have to reach both copies.
 */
#include "elements/SPointCir.h"

#include "elements/ConstructHelpers.h"
#include "elements/Kernels.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

TSPointCir::TSPointCir() : Circle(3), Tangents(2, 0, 2, 0) {}

TSPointCir::~TSPointCir() = default;

int TSPointCir::GetType() const { return stPointCir; }

int TSPointCir::GetInputCount() const { return 4; }

int TSPointCir::Measure() {
  int status = Point.Measure();
  if (status != kMeasureDone) return status;
  status = Circle.Measure();
  if (status != kMeasureDone) return status;
  return Compute();
}

int TSPointCir::Compute() {
  // The old list is replaced even when no tangent exists, while the line part then keeps its
  // former values.
  Tangents = TangentLines(Point, Circle);
  if (Tangents.GetCount() == 0) {
    ShowError("ERROR", LoadStr(sidNoTangent));
    return kMeasureNone;
  }
  // This must come before the assignment below, which copies the tangent's unit fields over the
  // element's own along with its geometry.
  AdoptUnit(Tangents, LengthUnit, DegUnit);
  // Only the base part is assigned; Point, Circle and Tangents stay.
  static_cast<TSLine &>(*this) = Tangents.GetItems()[0];
  return kMeasureDone;
}

bool TSPointCir::Construct(const TSPoint &point, const TSLeastCircle &circle) {
  Point = point;
  Circle = circle;
  return Compute() == kMeasureDone;
}

TSolid *TSPointCir::Clone() const { return new TSPointCir(*this); }

int TSPointCir::Save(TBinWriter &out) {
  TSLine::Save(out);
  Point.Save(out);
  Circle.Save(out);
  return 1;
}

int TSPointCir::Load(TBinReader &in) {
  TSLine line;
  TSPoint point;
  TSLeastCircle circle(3);
  if (!line.Load(in) || !point.Load(in) || !circle.Load(in)) return 0;
  static_cast<TSLine &>(*this) = line;
  Point = point;
  Circle = circle;
  Tangents.Clear();
  // The stored line is assigned first because Compute uses its unit. The result is not checked: if
  // no tangent is found, the stored line stays and Load still returns 1.
  Compute();
  return 1;
}

void TSPointCir::Transform(const TMatrix &m) {
  Point.Transform(m);
  Circle.Transform(m);
  TSLine::Transform(m);
  for (int k = 0; k < Tangents.GetCount(); ++k) Tangents.GetItems()[k].Transform(m);
}

void TSPointCir::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  Point.SetLengthUnit(unit, degUnit);
  Circle.SetLengthUnit(unit, degUnit);
  for (int k = 0; k < Tangents.GetCount(); ++k) Tangents.GetItems()[k].SetLengthUnit(unit, degUnit);
  TSLine::SetLengthUnit(unit, degUnit);
}

TPoint3D TSPointCir::GetMax() const {
  return Max3D(Max3D(TSLine::GetMax(), Point.Pos()), Circle.GetMax());
}

TPoint3D TSPointCir::GetMin() const {
  return Min3D(Min3D(TSLine::GetMin(), Point.Pos()), Circle.GetMin());
}

int TSPointCir::PastRead(int part) {
  if (part < 0) return 0;
  if (part == 0) return TSLine::PastRead(0);
  if (part == 1) return Circle.PastRead(0);
  if (part == 2) return Point.PastRead(0);
  const int c = Circle.GetPartCount();
  if (part <= c + 2) return Circle.PastRead(part - 2);
  // With c = 3, parts 6 and 7 are the element's own ends, and part 8 gives k = 2, so t = 1 and the
  // second tangent's start. The first tangent needs no numbers of its own.
  const int k = part - c - 3;  // 0, 1 own start and end; then two per further tangent
  if (k == 0) return Start.PastRead(0);
  if (k == 1) return End.PastRead(0);
  const int t = k / 2;
  if (t < Tangents.GetCount()) {
    TSLine &tangent = Tangents.GetItems()[t];
    return k % 2 == 0 ? tangent.Start.PastRead(0) : tangent.End.PastRead(0);
  }
  return 0;
}

int TSPointCir::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&Circle)) return 1;
  if (part == static_cast<const TSolid *>(&Point)) return 2;
  if (const int k = Circle.FindPart(part)) return k + 2;
  const int c = Circle.GetPartCount();
  if (part == static_cast<const TSolid *>(&Start)) return c + 3;
  if (part == static_cast<const TSolid *>(&End)) return c + 4;
  // Starting at 0 gives the ends of the first tangent in the list the same numbers as the
  // element's own Start and End.
  for (int t = 0; t < Tangents.GetCount(); ++t) {
    const TSLine &tangent = Tangents.GetItems()[t];
    if (part == static_cast<const TSolid *>(&tangent.Start)) return c + 3 + 2 * t;
    if (part == static_cast<const TSolid *>(&tangent.End)) return c + 4 + 2 * t;
  }
  return 0;
}

int TSPointCir::GetPartCount() const { return 2 + Circle.GetPartCount() + 2 * Tangents.GetCount(); }
