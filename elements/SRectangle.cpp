/*
 * Builds a rectangle from five points: two set the direction of the first side, and each of the
 * other three fixes one further side. CountRectangle chains perpendiculars to get the corners,
 * then derives Sides, Width, Height and the centre from them. Only the points are saved, so Load
 * computes the rest again through the same method. The first six values and the exported geometry
 * come from Centre.
 */
#include "elements/SRectangle.h"

#include <vector>

#include "elements/ConstructHelpers.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

namespace {

const char *const kNoPointCaption = "錯誤";
const char *const kNoPointText = "資料有誤 !!!\n無法找出此點 !!!";

// Assigns the unit without scaling any coordinate, for results already computed in that unit;
// SetLengthUnit would convert them.
void AdoptUnit(TSLinLin &e, tagUnit unit, std::int16_t degUnit) {
  e.LengthUnit = unit;
  e.DegUnit = degUnit;
  AdoptUnit(e.Line1, unit, degUnit);
  AdoptUnit(e.Line2, unit, degUnit);
}

}  // namespace

TSRectangle::TSRectangle() : Sides(4, 0, 4, 0), Points(3, 0, 3, 0) {}

TSRectangle::~TSRectangle() = default;

int TSRectangle::GetType() const { return stRectangle; }

int TSRectangle::GetInputCount() const { return 5; }

int TSRectangle::Measure() {
  int status = kMeasureNone;
  for (int k = 0; k < 5; ++k) {
    TSPoint p;
    AdoptUnit(p, LengthUnit, DegUnit);
    status = p.Measure();
    // Only points that were really popped are kept, so CountRectangle can tell from the count
    // whether all five arrived.
    if (status == kMeasureDone) Points.Add(p);
  }
  if (status == kMeasureDone) status = CountRectangle();
  if (status != kMeasureDone) ShowError(kNoPointCaption, kNoPointText);
  return status;
}

int TSRectangle::CountRectangle() {
  if (Points.GetCount() < 5) return kMeasureNone;
  const TSPoint *P = Points.GetItems();
  const TSLine L0(P[0], P[1]);
  if (L0.Length < 1e-10f) return kMeasureNone;
  // Each perpendicular starts at its foot on the line before it, so its Start is a corner. Points
  // (1, 0), (3, 0), (4, 1), (2, 3), (0, 2) give the lines x = 4, y = 3, x = 0 and y = 0, with
  // corners (4, 0), (4, 3), (0, 3) and (0, 0). The last one passes through the first point again
  // and closes the figure on the first side.
  const TSLine L1 = PerpendicularLine(L0, P[2]);
  const TSLine L2 = PerpendicularLine(L1, P[3]);
  const TSLine L3 = PerpendicularLine(L2, P[4]);
  const TSLine L4 = PerpendicularLine(L3, P[0]);
  TSPoint K[4] = {L1.Start, L2.Start, L3.Start, L4.Start};
  for (TSPoint &k : K) AdoptUnit(k, LengthUnit, DegUnit);
  // The order matters: the first pair lies on the line through the first two points and gives
  // Width, the second is its neighbour and gives Height. In the example above they are 4 and 3.
  const TSPoint *ends[4][2] = {{&K[3], &K[0]}, {&K[0], &K[1]}, {&K[1], &K[2]}, {&K[2], &K[3]}};
  for (const auto &e : ends) {
    TSLine side(*e[0], *e[1]);
    if (side.Length < 1e-10f) return kMeasureNone;
    AdoptUnit(side, LengthUnit, DegUnit);
    Sides.Add(side);
  }
  // Sides is not emptied in this method, so the four just added are taken from its end: with 8
  // entries they begin at index 4.
  const TSLine *sides = Sides.GetItems() + (Sides.GetCount() - 4);
  Width = sides[0].Length;
  Height = sides[1].Length;
  // The diagonals of a true rectangle always cross; when they do not (the
  // rectangle is too small to tell), there is no centre.
  TSLinLin centre;
  if (!centre.Construct(TSLine(K[0], K[2]), TSLine(K[1], K[3]))) return kMeasureNone;
  AdoptUnit(centre, LengthUnit, DegUnit);
  // Centre changes only when the diagonals cross; Width and Height have been set by then either
  // way.
  Centre = centre;
  return kMeasureDone;
}

const char *TSRectangle::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  // Values 0 to 5 belong to the centre, so only 6 and 7 are formatted here.
  if (i < 6) return Centre.GetValueText(i);
  std::string text = GenericValueText(i);
  if (HasVerdict(i)) text += VerdictText(Width);
  return ValueTextResult(text);
}

std::string TSRectangle::GetValueName(int i) const {
  switch (i) {
    case 6: return LoadStr(9520);
    case 7: return LoadStr(9521);
    default: return Centre.GetValueName(i);
  }
}

const char *TSRectangle::GetValueFormat(int i) const {
  if (i >= 6) return ValueFormat;
  return Centre.GetValueFormat(i);
}

double TSRectangle::GetValue(int i) const {
  switch (i) {
    case 6: return Width;
    case 7: return Height;
    default: return Centre.GetValue(i);
  }
}

int TSRectangle::GetValueCount() const { return 8; }

TSolid *TSRectangle::Clone() const { return new TSRectangle(*this); }

int TSRectangle::Save(TBinWriter &out) {
  WriteHeader(out, LengthUnit, DegUnit);
  out.I16(static_cast<std::int16_t>(Points.GetCount()));
  for (int k = 0; k < Points.GetCount(); ++k) Points.GetItems()[k].Save(out);
  return 1;
}

int TSRectangle::Load(TBinReader &in) {
  tagUnit unit;
  std::int16_t flag;
  if (!ReadHeader(in, unit, flag)) return 0;
  const int n = in.I16();
  if (!in.ok() || n < 0) return 0;
  std::vector<TSPoint> read;
  if (!LoadPointList(in, n, unit, read)) return 0;
  LengthUnit = unit;
  // The unit has to be in place before CountRectangle, which marks its results with it;
  // LoadPointList has already converted the points to it.
  DegUnit = flag;
  Points.Clear();
  for (const TSPoint &p : read) Points.Add(p);
  Sides.Clear();
  // The result is ignored, so a record with fewer than five points still loads, just without a
  // computed rectangle.
  CountRectangle();
  return 1;
}

void TSRectangle::Transform(const TMatrix &m) {
  Centre.Transform(m);
  for (int k = 0; k < Points.GetCount(); ++k) Points.GetItems()[k].Transform(m);
  // The results are moved along with the points instead of being computed again. Width and Height
  // stay as they are, which suits a matrix that preserves lengths.
  for (int k = 0; k < Sides.GetCount(); ++k) Sides.GetItems()[k].Transform(m);
}

void TSRectangle::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  const double f = LengthUnitFactor(LengthUnit, unit);
  for (int k = 0; k < Points.GetCount(); ++k) Points.GetItems()[k].SetLengthUnit(unit, degUnit);
  for (int k = 0; k < Sides.GetCount(); ++k) Sides.GetItems()[k].SetLengthUnit(unit, degUnit);
  Centre.SetLengthUnit(unit, degUnit);
  Width = static_cast<float>(Width * f);
  Height = static_cast<float>(Height * f);
  TSolid::SetLengthUnit(unit, degUnit);
}

// Centre inherits the point's export, so a single POINT entity is written.
int TSRectangle::WriteDxf(std::ostream &out) const { return Centre.WriteDxf(out); }

TPoint3D TSRectangle::GetMax() const { return Centre.GetMax(); }

TPoint3D TSRectangle::GetMin() const { return Centre.GetMin(); }

int TSRectangle::PastRead(int part) {
  const int n = Points.GetCount();
  const int c = Centre.GetPartCount();
  if (part < 0) return 0;
  if (part == 0 || part == n + 1) return Centre.PastRead(0);
  if (part <= n) return Points.GetItems()[part - 1].PastRead(0);
  // With 5 points and c = 6, the centre is part 6, its own parts are 7 to 12, and the first side
  // is 13. That side's ends are 14 and 15, so the next side begins at 16.
  if (part <= n + 1 + c) return Centre.PastRead(part - n - 1);
  int base = n + 2 + c;  // the first side's number
  for (int s = 0; s < Sides.GetCount(); ++s) {
    TSLine &side = Sides.GetItems()[s];
    const int count = side.GetPartCount();
    if (part == base) return side.PastRead(0);
    if (part <= base + count) return side.PastRead(part - base);
    base += 1 + count;
  }
  return 0;
}

int TSRectangle::FindPart(const TSolid *part) {
  // The numbers must follow the same layout as PastRead. Parts are matched by address, so an equal
  // copy is not found.
  const int n = Points.GetCount();
  for (int k = 0; k < n; ++k)
    if (part == static_cast<const TSolid *>(&Points.GetItems()[k])) return k + 1;
  if (part == static_cast<const TSolid *>(&Centre)) return n + 1;
  if (const int k = Centre.FindPart(part)) return n + 1 + k;
  int base = n + 2 + Centre.GetPartCount();
  for (int s = 0; s < Sides.GetCount(); ++s) {
    TSLine &side = Sides.GetItems()[s];
    if (part == static_cast<const TSolid *>(&side)) return base;
    if (const int k = side.FindPart(part)) return base + k;
    base += 1 + side.GetPartCount();
  }
  return 0;
}

int TSRectangle::GetPartCount() const { return 2; }
