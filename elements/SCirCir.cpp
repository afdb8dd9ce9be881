/*
 * Builds a point element from the crossing of two circles. Measure and Construct fill the circles
 * in different ways and both end in Finish, which computes the crossings and takes the first as
 * the element's position; Load ends there too. Cross keeps both crossings, and its second one is
 * offered as the last sub-part, so the part count depends on the last computation.
 */
#include "elements/SCirCir.h"

#include "elements/ConstructHelpers.h"
#include "elements/Kernels.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

TSCirCir::TSCirCir() : Circle1(3), Circle2(3), Cross(2, 0, 2, 0) {}

TSCirCir::~TSCirCir() = default;

int TSCirCir::GetType() const { return stCirCir; }

int TSCirCir::GetInputCount() const { return 6; }

int TSCirCir::Measure() {
  int status = Circle1.Measure();
  if (status != kMeasureDone) return status;
  status = Circle2.Measure();
  if (status != kMeasureDone) return status;
  return Finish();
}

int TSCirCir::Finish() {
  Cross = IntersectCircles(Circle1, Circle2);
  // Without a crossing the element's position is not touched, but Cross has already been replaced
  // by the empty result.
  if (Cross.GetCount() == 0) {
    ShowError("ERROR", LoadStr(sidNoCircleCross));
    return kMeasureNone;
  }
  AdoptUnit(Cross, LengthUnit, DegUnit);
  // For centres (0, 0) and (6, 0) with radius 5 the crossings are (3, 4) and (3, -4); the left
  // one, (3, 4), becomes the position.
  SetPos(Cross.GetItems()[0].Pos());
  return kMeasureDone;
}

bool TSCirCir::Construct(const TSCircle &first, const TSCircle &second) {
  // Assigns only the TSCircle part, so any circle element will do as a source; what TSLeastCircle
  // adds stays as it was. The copies remain even when false is returned.
  static_cast<TSCircle &>(Circle1) = first;
  static_cast<TSCircle &>(Circle2) = second;
  return Finish() == kMeasureDone;
}

TSolid *TSCirCir::Clone() const { return new TSCirCir(*this); }

int TSCirCir::Save(TBinWriter &out) {
  TSPoint::Save(out);
  Circle1.Save(out);
  Circle2.Save(out);
  return 1;
}

int TSCirCir::Load(TBinReader &in) {
  TSPoint own;
  TSLeastCircle first(3), second(3);
  if (!own.Load(in) || !first.Load(in) || !second.Load(in)) return 0;
  static_cast<TSPoint &>(*this) = own;
  Circle1 = first;
  Circle2 = second;
  Cross.Clear();
  // Crossings are not in the record and are computed here. The result does not decide the return
  // value: if the circles do not meet, the message appears, the stored point stays and 1 is
  // returned.
  Finish();
  return 1;
}

void TSCirCir::Transform(const TMatrix &m) {
  Circle1.Transform(m);
  Circle2.Transform(m);
  TSPoint::Transform(m);
  // The position is a copy of the first crossing, so the point and the Cross items have to be
  // moved separately to stay together.
  for (int k = 0; k < Cross.GetCount(); ++k) Cross.GetItems()[k].Transform(m);
}

void TSCirCir::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  Circle1.SetLengthUnit(unit, degUnit);
  Circle2.SetLengthUnit(unit, degUnit);
  for (int k = 0; k < Cross.GetCount(); ++k) Cross.GetItems()[k].SetLengthUnit(unit, degUnit);
  TSPoint::SetLengthUnit(unit, degUnit);
}

TPoint3D TSCirCir::GetMax() const {
  return Max3D(Max3D(Max3D(BoxMaxStart(), Pos()), Circle1.GetMax()), Circle2.GetMax());
}

TPoint3D TSCirCir::GetMin() const {
  return Min3D(Min3D(Min3D(BoxMinStart(), Pos()), Circle1.GetMin()), Circle2.GetMin());
}

int TSCirCir::PastRead(int part) {
  const int c1 = Circle1.GetPartCount(), c2 = Circle2.GetPartCount();
  if (part < 0) return 0;
  if (part == 0) return TSPoint::PastRead(0);
  if (part == 1) return Circle1.PastRead(0);
  if (part == 2) return Circle2.PastRead(0);
  // With three parts in each circle, 3 to 5 are the first circle's, 6 to 8 the second's (6 gives 6
  // - 2 - 3 = 1) and 9 is the second crossing.
  if (part <= c1 + 2) return Circle1.PastRead(part - 2);
  if (part <= c1 + c2 + 2) return Circle2.PastRead(part - 2 - c1);
  if (part == c1 + c2 + 3 && Cross.GetCount() == 2) return Cross.GetItems()[1].PastRead(0);
  return 0;
}

int TSCirCir::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&Circle1)) return 1;
  if (part == static_cast<const TSolid *>(&Circle2)) return 2;
  const int c1 = Circle1.GetPartCount();
  if (const int k = Circle1.FindPart(part)) return k + 2;
  if (const int k = Circle2.FindPart(part)) return c1 + k + 2;
  // Only the second crossing has a number of its own; the first is the element's position, and its
  // item in Cross gives 0.
  if (Cross.GetCount() == 2 && part == static_cast<const TSolid *>(&Cross.GetItems()[1]))
    return c1 + Circle2.GetPartCount() + 3;
  return 0;
}

int TSCirCir::GetPartCount() const {
  return Circle1.GetPartCount() + Circle2.GetPartCount() + 2 + (Cross.GetCount() == 2 ? 1 : 0);
}
