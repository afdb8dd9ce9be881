#include "elements/SLinLinMid.h"

#include <cmath>

#include "elements/ConstructHelpers.h"
#include "elements/Kernels.h"
#include "platform/binstream.h"

namespace {

// End points meet when they differ by at most 1e-5 in X and in Y.
bool Meet(const TSPoint &a, const TSPoint &b) {
  return std::fabs(double(a.x) - b.x) <= 1e-5 && std::fabs(double(a.y) - b.y) <= 1e-5;
}

// The point of the line through a and b nearest to p (the foot of p).
TPoint3D FootPoint(const TPoint3D &p, const TPoint3D &a, const TPoint3D &b) {
  double f[3];
  FootOnLine(p, a, b, f);
  return TPoint3D(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]));
}

TPoint3D Mid(const TPoint3D &a, const TPoint3D &b) {
  return TPoint3D(static_cast<float>((double(a.x) + b.x) / 2), static_cast<float>((double(a.y) + b.y) / 2),
                  static_cast<float>((double(a.z) + b.z) / 2));
}

}  // namespace

TSLinLinMid::TSLinLinMid() = default;

TSLinLinMid::~TSLinLinMid() = default;

int TSLinLinMid::GetType() const { return stLinLinMid; }

int TSLinLinMid::GetInputCount() const { return 4; }

int TSLinLinMid::Measure() {
  TSPoint *inputs[4] = {&Line1.Start, &Line1.End, &Line2.Start, &Line2.End};
  for (TSPoint *p : inputs) {
    const int status = p->Measure();
    if (status != kMeasureDone) return status;
  }
  Line1.Points.Add(Line1.Start);
  Line1.Points.Add(Line1.End);
  Line2.Points.Add(Line2.Start);
  Line2.Points.Add(Line2.End);
  Line1.Finish();
  Line2.Finish();
  return Finish();
}

int TSLinLinMid::Finish() {
  const TSPoint &S1 = Line1.Start, &E1 = Line1.End, &S2 = Line2.Start, &E2 = Line2.End;
  // Lines sharing an end point: the bisector from the common point.
  const struct {
    const TSPoint *v, *f1, *f2;
    bool meet;
  } pairs[] = {{&S1, &E1, &E2, Meet(S1, S2)},
               {&E1, &S1, &S2, Meet(E1, E2)},
               {&S1, &E1, &S2, Meet(S1, E2)},
               {&E1, &S1, &E2, Meet(E1, S2)}};
  bool done = false;
  for (const auto &pair : pairs) {
    if (!pair.meet) continue;
    const TPoint3D V = pair.v->Pos();
    const float d = Length3D(E2.Pos() - S2.Pos());
    const TPoint3D u = Normalize3D(pair.f1->Pos() - V);
    Start = *pair.v;
    End = OwnedPoint((V + d * u + pair.f2->Pos()) / 2.0f, *this);
    done = true;
    break;
  }
  if (!done) {
    const TSPoints cross = IntersectLines(Line1, Line2);
    if (cross.GetCount() == 0) {
      // Parallel lines: the centre line, the second line taken in the first
      // one's direction so that lines measured against each other still
      // give their mid line.
      const TPoint3D d1 = E1.Pos() - S1.Pos(), d2 = E2.Pos() - S2.Pos();
      const bool opposite = TPoint3D::Dot(d1, d2) < 0.0;
      const TPoint3D s2 = opposite ? E2.Pos() : S2.Pos(), e2 = opposite ? S2.Pos() : E2.Pos();
      Start = OwnedPoint(Mid(S1.Pos(), s2), *this);
      End = OwnedPoint(Mid(E1.Pos(), e2), *this);
    } else {
      const TPoint3D P = cross.GetItems()[0].Pos();
      const TPoint3D a = Normalize3D(E1.Pos() - S1.Pos()), b = Normalize3D(E2.Pos() - S2.Pos());
      const float L = Length3D(E1.Pos() - S1.Pos());
      const TSPoint p(P), q(P + L * Normalize3D(a + b));
      const TSLine B = QuietLine(p, q);
      // The bisector between the line joining the start points and the line
      // joining the end points; where it runs parallel to one of them, the
      // foot of that pair's midpoint on the bisector stands in.
      auto onBisector = [&](const TSPoint &m, const TSPoint &n) {
        const TSLine join = QuietLine(m, n);
        const TSPoints hit = IntersectLines(B, join);
        if (hit.GetCount() > 0) return hit.GetItems()[0].Pos();
        return FootPoint(Mid(m.Pos(), n.Pos()), p.Pos(), q.Pos());
      };
      Start = OwnedPoint(onBisector(S1, S2), *this);
      End = OwnedPoint(onBisector(E1, E2), *this);
    }
  }
  Points.Clear();
  Points.Add(Start);
  Points.Add(End);
  TSLine::Finish();
  return kMeasureDone;
}

TSolid *TSLinLinMid::Clone() const { return new TSLinLinMid(*this); }

int TSLinLinMid::Save(TBinWriter &out) {
  TSLine::Save(out);
  Line1.Save(out);
  Line2.Save(out);
  return 1;
}

int TSLinLinMid::Load(TBinReader &in) {
  TSLine result, first, second;
  if (!result.Load(in) || !first.Load(in) || !second.Load(in)) return 0;
  static_cast<TSLine &>(*this) = result;
  Line1 = first;
  Line2 = second;
  return 1;
}

void TSLinLinMid::Transform(const TMatrix &m) {
  Line1.Transform(m);
  Line2.Transform(m);
  TSLine::Transform(m);
}

void TSLinLinMid::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  Line1.SetLengthUnit(unit, degUnit);
  Line2.SetLengthUnit(unit, degUnit);
  TSLine::SetLengthUnit(unit, degUnit);
}

TPoint3D TSLinLinMid::GetMax() const {
  return Max3D(Max3D(TSLine::GetMax(), Line1.GetMax()), Line2.GetMax());
}

TPoint3D TSLinLinMid::GetMin() const {
  return Min3D(Min3D(TSLine::GetMin(), Line1.GetMin()), Line2.GetMin());
}

int TSLinLinMid::PastRead(int part) {
  if (part < 0) return 0;
  if (part == 0) return TSLine::PastRead(0);
  if (part == 1) return Line1.PastRead(0);
  if (part == 2) return Line2.PastRead(0);
  const int c1 = Line1.GetPartCount();
  if (part <= c1 + 2) return Line1.PastRead(part - 2);
  return Line2.PastRead(part - 2 - c1);
}

int TSLinLinMid::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&Line1)) return 1;
  if (part == static_cast<const TSolid *>(&Line2)) return 2;
  if (const int k = Line1.FindPart(part)) return k + 2;
  if (const int k = Line2.FindPart(part)) return Line1.GetPartCount() + k + 2;
  return 0;
}

int TSLinLinMid::GetPartCount() const { return 2 + Line1.GetPartCount() + Line2.GetPartCount(); }
