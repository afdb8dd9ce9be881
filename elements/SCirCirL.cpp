/*
 * Measures two circles and turns them into the line between their centres, with two distances that
 * also take the radii into account. Measure and Load both fill Circles and then call CountLine,
 * which writes the line's geometry and the distances into the element. The distances are not part
 * of the saved record, so Load depends on CountLine to rebuild them. Transform and SetLengthUnit
 * carry the line and the circles along together without going back to CountLine.
 */
#include "elements/SCirCirL.h"

#include <vector>

#include "platform/binstream.h"
#include "platform/strtable.h"

TSCirCirL::TSCirCirL() : Circles(2, 0, 2, 0) {}

TSCirCirL::~TSCirCirL() = default;

int TSCirCirL::GetType() const { return stCirCirL; }

int TSCirCirL::GetInputCount() const { return 2 * MinInputNoCircle; }

int TSCirCirL::Measure() {
  Circles.Clear();
  for (int k = 0; k < 2; ++k) {
    TSLeastCircle circle(MinInputNoCircle);
    // A circle that fails is left out and the loop goes on, so the list can end up with fewer than
    // two entries. CountLine then returns false and leaves the previous line and distances in
    // place.
    if (circle.Measure() == kMeasureDone) Circles.Add(circle);
  }
  return CountLine() ? kMeasureDone : kMeasureNone;
}

bool TSCirCirL::CountLine() {
  if (Circles.GetCount() < 2) return false;
  const TSLeastCircle &c1 = Circles.GetItems()[0], &c2 = Circles.GetItems()[1];
  TSPoint centre1 = c1.Centre, centre2 = c2.Centre;
  // The centres in the line's unit.
  centre1.SetLengthUnit(LengthUnit, centre1.DegUnit);
  centre2.SetLengthUnit(LengthUnit, centre2.DegUnit);
  const float f1 = static_cast<float>(LengthUnitFactor(c1.LengthUnit, LengthUnit));
  const float f2 = static_cast<float>(LengthUnitFactor(c2.LengthUnit, LengthUnit));
  const float r1 = c1.Radius * f1, r2 = c2.Radius * f2;
  const TSLine line(centre1, centre2);  // the box shows for coinciding centres; the line is used all the same
  // Just the geometry is taken over from the temporary line; LengthUnit and the other base fields
  // keep their values.
  Start = line.Start;
  End = line.End;
  Points = line.Points;
  Length = line.Length;
  XYLength = line.XYLength;
  a = line.a;
  b = line.b;
  c = line.c;
  // With radii 2 and 3 and centres 10 apart, the long distance is 15 and the short one 5. With
  // centres 4 apart, the short one becomes -1.
  LongDistance = r2 + r1 + Length;
  ShortDistance = Length - r1 - r2;
  return true;
}

std::string TSCirCirL::GetValueName(int i) const {
  switch (i) {
    case 5: return LoadStr(9460);
    case 6: return LoadStr(9461);
    default: return TSLine::GetValueName(i);
  }
}

const char *TSCirCirL::GetValueFormat(int) const { return ValueFormat; }

double TSCirCirL::GetValue(int i) const {
  switch (i) {
    case 5: return LongDistance;
    case 6: return ShortDistance;
    default: return TSLine::GetValue(i);
  }
}

int TSCirCirL::GetValueCount() const { return 7; }

TSolid *TSCirCirL::Clone() const { return new TSCirCirL(*this); }

int TSCirCirL::Save(TBinWriter &out) {
  TSLine::Save(out);
  // The count is narrowed to 16 bits, and Load rejects a negative one.
  out.I16(static_cast<std::int16_t>(Circles.GetCount()));
  for (int k = 0; k < Circles.GetCount(); ++k) Circles.GetItems()[k].Save(out);
  return 1;
}

int TSCirCirL::Load(TBinReader &in) {
  // Line and circles are read into locals first, so a short or damaged record returns 0 with the
  // element unchanged.
  TSLine line;
  if (!line.Load(in)) return 0;
  const int m = in.I16();
  if (!in.ok() || m < 0) return 0;
  std::vector<TSLeastCircle> read;
  for (int k = 0; k < m; ++k) {
    TSLeastCircle circle(3);
    if (!circle.Load(in)) return 0;
    read.push_back(circle);
  }
  static_cast<TSLine &>(*this) = line;
  Circles.Clear();
  for (const TSLeastCircle &circle : read) Circles.Add(circle);
  CountLine();
  return 1;
}

void TSCirCirL::Transform(const TMatrix &m) {
  TSLine::Transform(m);
  for (int k = 0; k < Circles.GetCount(); ++k) Circles.GetItems()[k].Transform(m);
}

void TSCirCirL::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  // The factor is taken from the old LengthUnit, so this has to come before the base call at the
  // end.
  const double f = LengthUnitFactor(LengthUnit, unit);
  for (int k = 0; k < Circles.GetCount(); ++k) Circles.GetItems()[k].SetLengthUnit(unit, degUnit);
  LongDistance = static_cast<float>(LongDistance * f);
  ShortDistance = static_cast<float>(ShortDistance * f);
  TSLine::SetLengthUnit(unit, degUnit);
}

TPoint3D TSCirCirL::GetMax() const {
  TPoint3D m = TSLine::GetMax();
  for (int k = 0; k < Circles.GetCount(); ++k) m = Max3D(m, Circles.GetItems()[k].GetMax());
  return m;
}

TPoint3D TSCirCirL::GetMin() const {
  TPoint3D m = TSLine::GetMin();
  for (int k = 0; k < Circles.GetCount(); ++k) m = Min3D(m, Circles.GetItems()[k].GetMin());
  return m;
}

// Numbers up to 2 belong to the line. From 3 on, a circle takes one number for itself and then one
// for each of its parts. With two circles of 4 parts, the first is 3 with parts 4 to 7, the second
// is 8 with parts 9 to 12.
int TSCirCirL::PastRead(int part) {
  if (part < 0) return 0;
  if (part <= 2) return TSLine::PastRead(part);
  int base = 3;  // the first circle's number
  for (int k = 0; k < Circles.GetCount(); ++k) {
    TSLeastCircle &circle = Circles.GetItems()[k];
    const int count = circle.GetPartCount();
    if (part == base) return circle.PastRead(0);
    if (part <= base + count) return circle.PastRead(part - base);
    base += 1 + count;
  }
  return 0;
}

// The inverse of PastRead, so both must step base in the same way; 0 means not found.
int TSCirCirL::FindPart(const TSolid *part) {
  if (const int k = TSLine::FindPart(part)) return k;
  int base = 3;
  for (int k = 0; k < Circles.GetCount(); ++k) {
    TSLeastCircle &circle = Circles.GetItems()[k];
    if (part == static_cast<const TSolid *>(&circle)) return base;
    if (const int r = circle.FindPart(part)) return base + r;
    base += 1 + circle.GetPartCount();
  }
  return 0;
}

// Equals the highest number PastRead accepts: 2 for the line, one per circle, plus the circles'
// own parts, which makes 12 for two circles of 4 parts.
int TSCirCirL::GetPartCount() const {
  int count = 2 + Circles.GetCount();
  for (int k = 0; k < Circles.GetCount(); ++k) count += Circles.GetItems()[k].GetPartCount();
  return count;
}
