/*
 * Builds two elements from one line and one circle: the point where they cross, and the distance
 * between them along the perpendicular from the circle's centre. In both, Measure, Construct and
 * Load set the line and the circle and then call Finish, which fills Cross and puts the element's
 * own position on one of its points. Cross is not saved, so Load gets it back through Finish.
 * Transform and SetLengthUnit do not call Finish and have to carry Cross along themselves. The
 * part numbers depend on how many points Cross holds.
 */
#include "elements/SLinCir.h"

#include <cmath>

#include "elements/ConstructHelpers.h"
#include "elements/Kernels.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

// --- TSLinCir ---------------------------------------------------------------

TSLinCir::TSLinCir() : Circle(3), Cross(2, 0, 2, 0) {}

TSLinCir::~TSLinCir() = default;

int TSLinCir::GetType() const { return stLinCir; }

int TSLinCir::GetInputCount() const { return 5; }

int TSLinCir::Measure() {
  int status = Line.Measure();
  if (status != kMeasureDone) return status;
  status = Circle.Measure();
  if (status != kMeasureDone) return status;
  return Finish();
}

int TSLinCir::Finish() {
  Cross = IntersectLineCircle(Line, Circle);
  // Without an intersection Cross is left empty, and the element's position stays as it was.
  if (Cross.GetCount() == 0) {
    ShowError("ERROR", LoadStr(sidNoLineCircle));
    return kMeasureNone;
  }
  AdoptUnit(Cross, LengthUnit, DegUnit);
  // The first point becomes the element's own position, which is why the part methods give a
  // number to the second one only.
  SetPos(Cross.GetItems()[0].Pos());
  return kMeasureDone;
}

bool TSLinCir::Construct(const TSLine &line, const TSCircle &circle) {
  Line = line;
  // Replaces just the TSCircle part; whatever TSLeastCircle adds to it stays from before.
  static_cast<TSCircle &>(Circle) = circle;
  return Finish() == kMeasureDone;
}

TSolid *TSLinCir::Clone() const { return new TSLinCir(*this); }

int TSLinCir::Save(TBinWriter &out) {
  TSPoint::Save(out);
  Line.Save(out);
  Circle.Save(out);
  return 1;
}

int TSLinCir::Load(TBinReader &in) {
  TSPoint own;
  TSLine line;
  TSLeastCircle circle(3);
  // The order must match Save. Everything goes into locals, so a failed read leaves the element
  // unchanged.
  if (!own.Load(in) || !line.Load(in) || !circle.Load(in)) return 0;
  static_cast<TSPoint &>(*this) = own;
  Line = line;
  Circle = circle;
  Cross.Clear();
  // The status is not used: a line that misses the circle still loads, after the error box, with
  // the position from the record.
  Finish();
  return 1;
}

// Moves the stored points along with their sources instead of intersecting again, so no error box
// can come from here.
void TSLinCir::Transform(const TMatrix &m) {
  Line.Transform(m);
  Circle.Transform(m);
  TSPoint::Transform(m);
  for (int k = 0; k < Cross.GetCount(); ++k) Cross.GetItems()[k].Transform(m);
}

void TSLinCir::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  Line.SetLengthUnit(unit, degUnit);
  Circle.SetLengthUnit(unit, degUnit);
  for (int k = 0; k < Cross.GetCount(); ++k) Cross.GetItems()[k].SetLengthUnit(unit, degUnit);
  TSPoint::SetLengthUnit(unit, degUnit);
}

TPoint3D TSLinCir::GetMax() const {
  return Max3D(Max3D(Max3D(BoxMaxStart(), Pos()), Line.GetMax()), Circle.GetMax());
}

TPoint3D TSLinCir::GetMin() const {
  return Min3D(Min3D(Min3D(BoxMinStart(), Pos()), Line.GetMin()), Circle.GetMin());
}

// With 4 circle parts and 2 line parts, 3 to 6 are the circle's, 7 and 8 the line's, and 9 the
// second intersection point. Number 9 exists only while Cross holds two points.
int TSLinCir::PastRead(int part) {
  const int cc = Circle.GetPartCount(), lc = Line.GetPartCount();
  if (part < 0) return 0;
  if (part == 0) return TSPoint::PastRead(0);
  if (part == 1) return Circle.PastRead(0);
  if (part == 2) return Line.PastRead(0);
  if (part <= cc + 2) return Circle.PastRead(part - 2);
  if (part <= cc + lc + 2) return Line.PastRead(part - 2 - cc);
  if (part == cc + lc + 3 && Cross.GetCount() == 2) return Cross.GetItems()[1].PastRead(0);
  return 0;
}

int TSLinCir::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&Circle)) return 1;
  if (part == static_cast<const TSolid *>(&Line)) return 2;
  const int cc = Circle.GetPartCount();
  if (const int k = Circle.FindPart(part)) return k + 2;
  if (const int k = Line.FindPart(part)) return cc + k + 2;
  // Compares addresses inside Cross, so a pointer taken before Finish refilled the list must not
  // be passed in.
  if (Cross.GetCount() == 2 && part == static_cast<const TSolid *>(&Cross.GetItems()[1]))
    return cc + Line.GetPartCount() + 3;
  return 0;
}

// The 2 stands for the line and the circle themselves, and the last term for the second
// intersection point.
int TSLinCir::GetPartCount() const {
  return Line.GetPartCount() + Circle.GetPartCount() + 2 + (Cross.GetCount() == 2 ? 1 : 0);
}

// --- TSLinCir1 --------------------------------------------------------------

TSLinCir1::TSLinCir1() : Circle(3), Cross(1, 0, 10, 0) {}

TSLinCir1::~TSLinCir1() = default;

int TSLinCir1::GetType() const { return stLinCir1; }

int TSLinCir1::GetInputCount() const { return 5; }

int TSLinCir1::Measure() {
  int status = BaseLine.Measure();
  if (status != kMeasureDone) return status;
  status = Circle.Measure();
  if (status != kMeasureDone) return status;
  return Finish();
}

int TSLinCir1::Finish() {
  // P has to be set before the base's Finish, which works from the circle's centre and the base
  // line. Perpendicular is read only after that call.
  P = Circle.Centre;
  const int status = TSMidPLin::Finish();
  Cross = IntersectLineCircle(Perpendicular, Circle);
  if (Cross.GetCount() == 0) {
    // A centre on the line (or so near it that the perpendicular has no
    // length to cut with): the circle points on the normal of the line
    // through the centre, the one on the foot's side second.
    const double c[3] = {Circle.Centre.x, Circle.Centre.y, Circle.Centre.z};
    double ux = double(P.x) - Q.x, uy = double(P.y) - Q.y;
    double len = std::sqrt(ux * ux + uy * uy);
    if (len == 0.0) {
      // The line's direction turned by 90 degrees in XY. For a line from (0, 0) to (10, 0), a
      // centre at (5, 0) and radius 2, the unit vector is (0, 1). The points become (5, 2) and (5,
      // -2), and the second one is taken as the position.
      ux = -(double(BaseLine.End.y) - BaseLine.Start.y);
      uy = double(BaseLine.End.x) - BaseLine.Start.x;
      len = std::sqrt(ux * ux + uy * uy);
    }
    // The length is still zero when the base line has no XY length either. No points are added
    // then, which avoids a division by zero, and the position stays as the base's Finish left it.
    if (len > 0.0) {
      const double r = Circle.Radius;
      ux /= len;
      uy /= len;
      Cross.Add(TSPoint(static_cast<float>(c[0] + r * ux), static_cast<float>(c[1] + r * uy),
                        static_cast<float>(c[2])));
      Cross.Add(TSPoint(static_cast<float>(c[0] - r * ux), static_cast<float>(c[1] - r * uy),
                        static_cast<float>(c[2])));
    }
  }
  // Placed after the fallback so that points added there get the element's unit and flag too.
  AdoptUnit(Cross, LengthUnit, DegUnit);
  // The second point is the normal choice; a single point is used when the list has just one.
  if (Cross.GetCount() >= 2)
    SetPos(Cross.GetItems()[1].Pos());
  else if (Cross.GetCount() == 1)
    SetPos(Cross.GetItems()[0].Pos());
  // The status comes from the base alone, so an empty Cross does not change it.
  return status;
}

bool TSLinCir1::Construct(const TSLine &line, const TSCircle &circle) {
  BaseLine = line;
  static_cast<TSCircle &>(Circle) = circle;
  return Finish() == kMeasureDone;
}

std::string TSLinCir1::GetValueName(int i) const {
  switch (i) {
    case 6: return LoadStr(9490);
    case 7: return LoadStr(9491);
    default: return TSMidPLin::GetValueName(i);
  }
}

const char *TSLinCir1::GetValueFormat(int i) const {
  if (i >= 6) return ValueFormat;
  return TSMidPLin::GetValueFormat(i);
}

// With V = 10 and a radius of 3, the two added values are 13 and 7. The second turns negative once
// V is smaller than the radius.
double TSLinCir1::GetValue(int i) const {
  switch (i) {
    case 6: return double(V) + Circle.Radius;
    case 7: return double(V) - Circle.Radius;
    default: return TSMidPLin::GetValue(i);
  }
}

int TSLinCir1::GetValueCount() const { return 8; }

TSolid *TSLinCir1::Clone() const { return new TSLinCir1(*this); }

// Writes the TSPoint record directly, not one of TSMidPLin, so Load relies on Finish to restore
// what the base derives.
int TSLinCir1::Save(TBinWriter &out) {
  TSPoint::Save(out);
  BaseLine.Save(out);
  Circle.Save(out);
  return 1;
}

int TSLinCir1::Load(TBinReader &in) {
  TSPoint own;
  TSLine line;
  TSLeastCircle circle(3);
  if (!own.Load(in) || !line.Load(in) || !circle.Load(in)) return 0;
  static_cast<TSPoint &>(*this) = own;
  BaseLine = line;
  Circle = circle;
  Cross.Clear();
  Finish();
  return 1;
}

void TSLinCir1::Transform(const TMatrix &m) {
  Circle.Transform(m);
  TSMidPLin::Transform(m);
  for (int k = 0; k < Cross.GetCount(); ++k) Cross.GetItems()[k].Transform(m);
}

void TSLinCir1::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  Circle.SetLengthUnit(unit, degUnit);
  TSMidPLin::SetLengthUnit(unit, degUnit);
  for (int k = 0; k < Cross.GetCount(); ++k) Cross.GetItems()[k].SetLengthUnit(unit, degUnit);
}

TPoint3D TSLinCir1::GetMax() const {
  return Max3D(Max3D(Max3D(BoxMaxStart(), Pos()), BaseLine.GetMax()), Circle.GetMax());
}

TPoint3D TSLinCir1::GetMin() const {
  return Min3D(Min3D(Min3D(BoxMinStart(), Pos()), BaseLine.GetMin()), Circle.GetMin());
}

// With 4 circle parts and 3 base parts, 2 to 5 are the circle's, 6 to 8 the base's, and 9 and 10
// the intersection points.
int TSLinCir1::PastRead(int part) {
  const int cc = Circle.GetPartCount(), mc = TSMidPLin::GetPartCount();
  if (part < 0) return 0;
  if (part == 0) return TSMidPLin::PastRead(0);
  if (part == 1) return Circle.PastRead(0);
  if (part <= cc + 1) return Circle.PastRead(part - 1);
  if (part <= cc + mc + 1) return TSMidPLin::PastRead(part - 1 - cc);
  // Cannot be negative here, because all smaller numbers have returned above.
  const int i = part - (cc + mc + 2);
  if (i < Cross.GetCount()) return Cross.GetItems()[i].PastRead(0);
  return 0;
}

// The inverse of PastRead, so the offsets in both must be changed together. Unlike in TSLinCir,
// every point in Cross has a number, including the one used as the position.
int TSLinCir1::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&Circle)) return 1;
  const int cc = Circle.GetPartCount();
  if (const int k = Circle.FindPart(part)) return k + 1;
  if (const int k = TSMidPLin::FindPart(part)) return cc + k + 1;
  for (int i = 0; i < Cross.GetCount(); ++i)
    if (part == static_cast<const TSolid *>(&Cross.GetItems()[i]))
      return cc + TSMidPLin::GetPartCount() + 2 + i;
  return 0;
}

// The 1 is the circle itself.
int TSLinCir1::GetPartCount() const {
  return Circle.GetPartCount() + TSMidPLin::GetPartCount() + Cross.GetCount() + 1;
}
