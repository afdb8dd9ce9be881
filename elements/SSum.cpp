/*
 * Collects one size per accepted element and keeps running statistics over the collected values.
 * AddSolid filters by CollectedType, asks SizeOf for the radius, length or arc length, stores it
 * in Values and refreshes the figures that GetValue later hands out by index. Save and Load carry
 * the same state as one record, in one fixed field order that both must follow. SetLengthUnit
 * rescales the stored values together with the figures, so that later additions stay in the same
 * unit.
 */
#include "elements/SSum.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "elements/Arc.h"
#include "elements/SCircle.h"
#include "elements/SLine.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

TSSum::TSSum() : Values(1, 0, 1) {}

TSSum::~TSSum() = default;

int TSSum::GetType() const { return stSum; }

// The index 0 to 4 means the same here as in GetValueFormat and GetValue, so a new value has to be
// added to all three and to GetValueCount.
std::string TSSum::GetValueName(int i) const {
  if (i < 0 || i > 4) return std::string();
  return LoadStr(9430 + i);
}

const char *TSSum::GetValueFormat(int i) const {
  switch (i) {
    case 0: return "%.0f";
    case 4: return "%+.5f";
    default: return ValueFormat;
  }
}

double TSSum::GetValue(int i) const {
  switch (i) {
    case 0: return Count;
    case 1: return Largest;
    case 2: return Smallest;
    case 3: return Mean;
    case 4: return StdDev;
    default: return 0.0;
  }
}

int TSSum::GetValueCount() const { return 5; }

double TSSum::SizeOf(const TSolid *solid, int type) {
  switch (type) {
    case stCircle:
    case stLeastCircle:
      if (const auto *c = dynamic_cast<const TSCircle *>(solid)) return c->Radius;
      return 0.0;
    case stLine:
      if (const auto *l = dynamic_cast<const TSLine *>(solid)) return l->Length;
      return 0.0;
    case stArc:
      if (const auto *a = dynamic_cast<const TSArc *>(solid)) return double(a->ArcAngle) * a->Radius;
      return 0.0;
    default: return 0.0;
  }
}

int TSSum::AddSolid(const TSolid *solid) {
  if (!solid || solid->GetType() != CollectedType) return 0;
  // Narrowed before the zero test, so the test, the extremes and the sum all see exactly the value
  // that is stored.
  const float value = static_cast<float>(SizeOf(solid, CollectedType));
  if (value == 0.0f) return 1;
  if (Count >= kMaxCount) return 0;
  Values.Add(value);
  ++Count;
  // Two separate tests, because the first value must replace both starting extremes, -1e20 and
  // 1e20.
  if (value > Largest) Largest = value;
  if (value < Smallest) Smallest = value;
  Sum += value;
  Mean = Sum / Count;
  // Each addition moves the mean, so the deviations are summed again over all values. For 2, 4 and
  // 6 the mean is 4, the squares add up to 8 and StdDev is sqrt(8 / 3) = 1.633; the divisor is
  // Count, not Count - 1.
  double squares = 0.0;
  for (int k = 0; k < Values.GetCount(); ++k) {
    const double d = double(Values.GetItems()[k]) - Mean;
    squares += d * d;
  }
  SumSquares = static_cast<float>(squares);
  if (SumSquares != 0.0f) StdDev = static_cast<float>(std::sqrt(double(SumSquares) / Count));
  return 1;
}

int TSSum::Save(TBinWriter &out) {
  WriteHeader(out, LengthUnit, DegUnit);
  out.Bytes(Block, kBlockSize);
  out.I16(CollectedType);
  out.I16(Count);
  out.F32(Largest);
  out.F32(Smallest);
  out.F32(Mean);
  out.F32(StdDev);
  out.F32(Sum);
  out.F32(SumSquares);
  for (int k = 0; k < Count && k < Values.GetCount(); ++k) out.F32(Values.GetItems()[k]);
  return 1;
}

int TSSum::Load(TBinReader &in) {
  tagUnit unit;
  std::int16_t flag;
  if (!ReadHeader(in, unit, flag)) return 0;
  std::uint8_t block[kBlockSize];
  if (!in.Bytes(block, kBlockSize)) return 0;
  const std::int16_t type = in.I16(), count = in.I16();
  float f[6];
  for (float &v : f) v = in.F32();
  if (!in.ok() || count < 0) return 0;
  std::vector<float> values;
  for (int k = 0; k < count; ++k) {
    const float v = in.F32();
    // Checked per value, so a large count in a short record stops at the first missing value,
    // before any member has changed.
    if (!in.ok()) return 0;
    values.push_back(v);
  }
  LengthUnit = unit;
  DegUnit = flag;
  std::copy(block, block + kBlockSize, Block);
  CollectedType = type;
  Count = count;
  Largest = f[0];
  Smallest = f[1];
  Mean = f[2];
  StdDev = f[3];
  Sum = f[4];
  SumSquares = f[5];
  Values.Clear();
  for (float v : values) Values.Add(v);
  return 1;
}

void TSSum::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  // Taken before the base call at the end overwrites LengthUnit, the unit being converted from.
  const double f = LengthUnitFactor(LengthUnit, unit);
  auto scale = [f](float &v) { v = static_cast<float>(v * f); };
  scale(Largest);
  scale(Smallest);
  scale(Mean);
  scale(StdDev);
  scale(Sum);
  // Squared deviations scale with the square of the factor.
  SumSquares = static_cast<float>(SumSquares * f * f);
  for (int k = 0; k < Values.GetCount(); ++k) scale(Values.GetItems()[k]);
  TSolid::SetLengthUnit(unit, degUnit);
}
