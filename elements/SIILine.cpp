/*
 * Works out how far apart two lines are when each was measured from many points. Measure,
 * Construct and Load all fill LineA and LineB and then call Compute, which derives the mean,
 * largest and smallest distance from the points kept in the lines. The results are therefore not
 * saved, and SetLengthUnit scales them instead of computing them again.
 */
#include "elements/SIILine.h"

#include "elements/ConstructHelpers.h"
#include "platform/binstream.h"
#include "platform/numtext.h"
#include "platform/strtable.h"

TSIILine::TSIILine() : LineA(MinInputNoLine, 200), LineB(MinInputNoLine, 200) {}

TSIILine::~TSIILine() = default;

int TSIILine::GetType() const { return stIILine; }

int TSIILine::GetInputCount() const { return 2 * MinInputNoLine; }

int TSIILine::Measure() {
  int status = LineA.Measure();
  // Line B is not measured until line A is done, and a failure is passed on unchanged without
  // reaching Compute.
  if (status != kMeasureDone) return status;
  status = LineB.Measure();
  if (status != kMeasureDone) return status;
  return Compute();
}

int TSIILine::Compute() {
  const int nA = LineA.Points.GetCount(), nB = LineB.Points.GetCount();
  // Returns before any result is written, so the three distances keep their former values.
  if (nA < 2 || nB < 2) return kMeasureNone;
  double sum = 0.0;
  // The start values lie far outside normal distances, so the first point replaces both of them.
  float largest = -1e20f, smallest = 1e20f;
  // Takes the measured points of one line and adds up their XY distances from the line given by
  // the other's Start and End. The sum and the extremes are shared by both calls below.
  auto against = [&](const TSLeastLine &from, const TSLeastLine &to) {
    const TPoint3D s = to.Start.Pos(), e = to.End.Pos();
    for (int k = 0; k < from.Points.GetCount(); ++k) {
      const float d = static_cast<float>(FootDistanceXY(from.Points.GetItems()[k].Pos(), s, e));
      sum += d;
      if (d > largest) largest = d;
      if (d < smallest) smallest = d;
    }
  };
  against(LineB, LineA);
  against(LineA, LineB);
  // Every point has the same weight, so the line with more points counts for more. Distances 2.0
  // and 2.2 from one side and 2.1 and 2.1 from the other give 8.4 / 4 = 2.1, with 2.2 as the
  // largest and 2.0 as the smallest.
  Mean = static_cast<float>(sum / (nA + nB));
  Largest = largest;
  Smallest = smallest;
  return kMeasureDone;
}

// The lines are copied before the check, so they have been replaced even when this returns false.
bool TSIILine::Construct(const TSLeastLine &line1, const TSLeastLine &line2) {
  LineA = line1;
  LineB = line2;
  return Compute() == kMeasureDone;
}

const char *TSIILine::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  std::string text = GetValueName(i) + FloatToStrF(GetValue(i), ffFixed, 10, 5);
  // The verdict judges the mean, whichever value it is shown with.
  if (HasVerdict(i)) text += VerdictText(Mean);
  return ValueTextResult(text);
}

std::string TSIILine::GetValueName(int i) const {
  switch (i) {
    case 0: return LoadStr(9545);
    case 1: return LoadStr(9546);
    case 2: return LoadStr(9547);
    default: return std::string();
  }
}

const char *TSIILine::GetValueFormat(int) const { return ValueFormat; }

double TSIILine::GetValue(int i) const {
  switch (i) {
    case 0: return Mean;
    case 1: return Largest;
    case 2: return Smallest;
    default: return 0.0;
  }
}

int TSIILine::GetValueCount() const { return 3; }

TSolid *TSIILine::Clone() const { return new TSIILine(*this); }

int TSIILine::Save(TBinWriter &out) {
  WriteHeader(out, LengthUnit, DegUnit);
  LineA.Save(out);
  LineB.Save(out);
  return 1;
}

int TSIILine::Load(TBinReader &in) {
  tagUnit unit;
  std::int16_t flag;
  if (!ReadHeader(in, unit, flag)) return 0;
  // The lines are read into locals, so the element stays unchanged unless the header and both
  // records could be read.
  TSLeastLine a(MinInputNoLine, 200), b(MinInputNoLine, 200);
  if (!a.Load(in) || !b.Load(in)) return 0;
  LengthUnit = unit;
  DegUnit = flag;
  LineA = a;
  LineB = b;
  // The status is not used: lines with too few points still load.
  Compute();
  return 1;
}

void TSIILine::Transform(const TMatrix &m) {
  LineA.Transform(m);
  LineB.Transform(m);
}

void TSIILine::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  const double f = LengthUnitFactor(LengthUnit, unit);
  LineA.SetLengthUnit(unit, degUnit);
  LineB.SetLengthUnit(unit, degUnit);
  Mean = static_cast<float>(Mean * f);
  Largest = static_cast<float>(Largest * f);
  Smallest = static_cast<float>(Smallest * f);
  TSolid::SetLengthUnit(unit, degUnit);
}

TPoint3D TSIILine::GetMax() const {
  return Max3D(Max3D(BoxMaxStart(), LineA.GetMax()), LineB.GetMax());
}

TPoint3D TSIILine::GetMin() const {
  return Min3D(Min3D(BoxMinStart(), LineA.GetMin()), LineB.GetMin());
}

// The two lines come first as 1 and 2, then A's parts, then B's. With 2 parts in each line, 3 and
// 4 belong to A and 5 and 6 to B; number 5 gives k = 3 and so part 1 of B.
int TSIILine::PastRead(int part) {
  if (part <= 0) return 0;
  if (part == 1) return LineA.PastRead(0);
  if (part == 2) return LineB.PastRead(0);
  const int k = part - 2;
  const int cA = LineA.GetPartCount();
  if (k <= cA) return LineA.PastRead(k);
  return LineB.PastRead(k - cA);
}

// The inverse of PastRead. The two lines are compared first, then searched for their parts; 0
// means not found.
int TSIILine::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&LineA)) return 1;
  if (part == static_cast<const TSolid *>(&LineB)) return 2;
  if (const int k = LineA.FindPart(part)) return k + 2;
  if (const int k = LineB.FindPart(part)) return LineA.GetPartCount() + k + 2;
  return 0;
}

int TSIILine::GetPartCount() const { return 2 + LineA.GetPartCount() + LineB.GetPartCount(); }
