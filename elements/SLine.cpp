/*
 * Holds a line as two ends plus its list of points, and derives its lengths, its equation and its
 * perpendiculars from them. Finish computes both lengths and a, b, c from Start and End, so
 * construction, measuring and loading call it last, once the ends are set. Save writes the point
 * list alone, and Load rebuilds the ends from it. PerpendicularLine moves the problem to the
 * origin with ShiftLine, lets PerpendicularAtOrigin solve it there, and shifts the result back.
 */
#include "elements/SLine.h"

#include <cmath>
#include <vector>

#include "elements/Kernels.h"
#include "platform/binstream.h"
#include "platform/strtable.h"

TSLine::TSLine() : Points(2, 0, 2, 0) {}

TSLine::TSLine(const TSPoint &p1, const TSPoint &p2) : Start(p1), End(p2), Points(2, 0, 2, 0) {
  Points.Add(Start);
  Points.Add(End);
  TSLine::Finish();
}

// Finish replaces the given coefficients with ones taken from the two chosen points, so the line
// is the same but its scale and sign may differ. For 2, 4, 8 the points are (4, 0) and (0, 2), and
// the stored equation becomes -2, -4, -8.
TSLine::TSLine(float a_, float b_, float c_) : Points(2, 0, 2, 0), a(a_), b(b_), c(c_) {
  const bool aOk = std::fabs(a) > 1e-5f, bOk = std::fabs(b) > 1e-5f;
  // With c near zero both axis crossings would fall on the origin and coincide, so points at y = 1
  // and x = 1 are taken instead.
  if (aOk && bOk && std::fabs(c) < 1e-5f) {
    Start.SetPos(TPoint3D(-b / a, 1.0f, 0.0f));
    End.SetPos(TPoint3D(1.0f, -a / b, 0.0f));
  } else if (aOk && bOk) {
    Start.SetPos(TPoint3D(c / a, 0.0f, 0.0f));
    End.SetPos(TPoint3D(0.0f, c / b, 0.0f));
  } else if (aOk) {
    Start.SetPos(TPoint3D(c / a, 0.0f, 0.0f));
    End.SetPos(TPoint3D(c / a, 1.0f, 0.0f));
  } else {
    Start.SetPos(TPoint3D(0.0f, c / b, 0.0f));
    End.SetPos(TPoint3D(1.0f, c / b, 0.0f));
  }
  Points.Add(Start);
  Points.Add(End);
  TSLine::Finish();
}

TSLine::~TSLine() = default;

int TSLine::GetType() const { return stLine; }

int TSLine::Measure() {
  int status = Start.Measure();
  if (status != kMeasureDone) return status;
  status = End.Measure();
  if (status != kMeasureDone) return status;
  // Points grows only when both ends are in; if the second measurement fails, nothing is appended,
  // though Start already has its new coordinates.
  Points.Add(Start);
  Points.Add(End);
  return Finish();
}

int TSLine::GetInputCount() const { return 2; }

const char *TSLine::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  std::string text = GenericValueText(i);
  if (HasVerdict(i)) text += VerdictText(Length);
  return ValueTextResult(text);
}

std::string TSLine::GetValueName(int i) const {
  switch (i) {
    case 0: return "X ";
    case 1: return "Y ";
    case 2: return "Z ";
    case 3: return LoadStr(9450);
    case 4: return LoadStr(9451);
    default: return std::string();
  }
}

const char *TSLine::GetValueFormat(int) const { return ValueFormat; }

double TSLine::GetValue(int i) const {
  switch (i) {
    case 0: return std::fabs(double(End.x) - Start.x);
    case 1: return std::fabs(double(End.y) - Start.y);
    case 2: return std::fabs(double(End.z) - Start.z);
    case 3: return Length;
    case 4: return XYLength;
    default: return 0.0;
  }
}

int TSLine::GetValueCount() const { return 5; }

TSolid *TSLine::Clone() const { return new TSLine(*this); }

int TSLine::Save(TBinWriter &out) {
  WriteHeader(out, LengthUnit, DegUnit);
  // Start and End are not written separately, so code that sets them directly must also put them
  // in Points, or Load cannot bring them back.
  const int n = Points.GetCount();
  out.I16(static_cast<std::int16_t>(n));
  for (int k = 0; k < n; ++k) Points.GetItems()[k].Save(out);
  return 1;
}

bool TSLine::ReadRecord(TBinReader &in, tagUnit &unit, std::int16_t &degUnit,
                        std::vector<TSPoint> &points) {
  if (!ReadHeader(in, unit, degUnit)) return false;
  const int n = in.I16();
  if (!in.ok() || n < 2) return false;
  return LoadPointList(in, n, unit, points);
}

int TSLine::Load(TBinReader &in) {
  tagUnit unit;
  std::int16_t flag;
  std::vector<TSPoint> read;
  // The record goes into locals first, so a damaged one leaves the line as it was.
  if (!ReadRecord(in, unit, flag, read)) return 0;
  LengthUnit = unit;
  DegUnit = flag;
  Points.Clear();
  Start = read[0];
  Points.Add(Start);
  End = read[1];
  Points.Add(End);
  Length = Length3D(End.Pos() - Start.Pos());
  // Each further point becomes End, so three points p0, p1, p2 give a line from p0 to p2, and
  // Finish must run again afterwards.
  for (std::size_t k = 2; k < read.size(); ++k) AddPoint(read[k]);
  TSLine::Finish();
  return 1;
}

void TSLine::Transform(const TMatrix &m) {
  Start.Transform(m);
  End.Transform(m);
  // The measured points may carry the unit they were taken in; the frame is
  // in the line's unit, so they are carried into it first.
  for (int k = 0; k < Points.GetCount(); ++k) {
    TSPoint &p = Points.GetItems()[k];
    p.SetLengthUnit(LengthUnit, p.DegUnit);
    p.Transform(m);
  }
}

void TSLine::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  // The factor must be taken while LengthUnit is still the old unit, before the base call. Points
  // are not converted here; Transform does that when it needs them.
  const double f = LengthUnitFactor(LengthUnit, unit);
  Start.SetLengthUnit(unit, degUnit);
  End.SetLengthUnit(unit, degUnit);
  Length = static_cast<float>(Length * f);
  XYLength = static_cast<float>(XYLength * f);
  TSolid::SetLengthUnit(unit, degUnit);
}

int TSLine::WriteDxf(std::ostream &out) const {
  DxfLine(out, "  0");
  DxfLine(out, "LINE");
  DxfLine(out, "  8");
  DxfLine(out, "0");
  DxfLine(out, " 10");
  DxfNumber(out, Start.x);
  DxfLine(out, " 20");
  DxfNumber(out, Start.y);
  DxfLine(out, " 30");
  DxfNumber(out, Start.z);
  DxfLine(out, " 11");
  DxfNumber(out, End.x);
  DxfLine(out, " 21");
  DxfNumber(out, End.y);
  DxfLine(out, " 31");
  DxfNumber(out, End.z);
  return 1;
}

TPoint3D TSLine::GetMax() const {
  TPoint3D m(-1e20f, -1e20f, -1e20f);
  for (int k = 0; k < Points.GetCount(); ++k) m = Max3D(m, Points.GetItems()[k].Pos());
  return Max3D(Max3D(m, Start.Pos()), End.Pos());
}

TPoint3D TSLine::GetMin() const {
  TPoint3D m(1e20f, 1e20f, 1e20f);
  for (int k = 0; k < Points.GetCount(); ++k) m = Min3D(m, Points.GetItems()[k].Pos());
  return Min3D(Min3D(m, Start.Pos()), End.Pos());
}

int TSLine::PastRead(int part) {
  switch (part) {
    case 0:
      Start.PastRead(0);
      return End.PastRead(0);
    case 1: return Start.PastRead(0);
    case 2: return End.PastRead(0);
    default: return 0;
  }
}

int TSLine::FindPart(const TSolid *part) {
  if (part == static_cast<const TSolid *>(&Start)) return 1;
  if (part == static_cast<const TSolid *>(&End)) return 2;
  return 0;
}

int TSLine::GetPartCount() const { return 2; }

// The copy stays valid even if p was an element of Points and Add moves the storage. Lengths and
// equation wait for the next Finish.
int TSLine::AddPoint(TSPoint p) {
  End = p;
  return Points.Add(p);
}

int TSLine::Finish() {
  Length = Length3D(End.Pos() - Start.Pos());
  XYLength = Length3D(TPoint3D(End.x, End.y, 0.0f) - TPoint3D(Start.x, Start.y, 0.0f));
  if (Length < 1e-10f) {
    ShowError("ERROR", LoadStr(sidSamePoints));
    return kMeasureNone;
  }
  // From (1, 2) to (4, 6) this gives a = -4, b = 3, c = 2, and the end checks: -16 + 18 = 2. A
  // line along z passes the 3D length test above and gets a = b = c = 0.
  a = Start.y - End.y;
  b = End.x - Start.x;
  c = a * Start.x + b * Start.y;
  return kMeasureDone;
}

namespace {

// Moves the line's points by (dx, dy, dz) in double; the equation follows its
// start, a and b stay.
void ShiftLine(TSLine &l, double dx, double dy, double dz) {
  auto shift = [&](TSPoint &p) {
    p.SetPos(TPoint3D(static_cast<float>(p.x + dx), static_cast<float>(p.y + dy),
                      static_cast<float>(p.z + dz)));
  };
  shift(l.Start);
  shift(l.End);
  for (int k = 0; k < l.Points.GetCount(); ++k) shift(l.Points.GetItems()[k]);
  l.c = l.a * l.Start.x + l.b * l.Start.y;
}

TSLine PerpendicularAtOrigin(const TSLine &L, const TSPoint &P) {
  const float la = L.a, lb = L.b;
  // Swapping the coefficients and negating one turns the normal by 90 degrees, and the constant
  // makes K pass through P. For L along the x axis with a = 0, b = 4 and P (3, 2), K is x = 3 and
  // the foot is (3, 0).
  TSLine K(lb, -la, lb * P.x - la * P.y);
  const TSPoints cross = IntersectLines(K, L);
  if (cross.GetCount() == 0) return K;
  TSPoint Q = cross.GetItems()[0];
  Q.z = P.z;
  const double dx = double(Q.x) - P.x, dy = double(Q.y) - P.y;
  // The result starts at the foot and ends at P. When P is practically on L, those two would
  // coincide, so a second point is made one unit further along K. For a = -1, b = 1 and P at the
  // origin it is (1, -1).
  if (dx * dx + dy * dy > 1e-5) return TSLine(Q, P);
  if (std::fabs(la) > 1e-5f) {
    const float qx = Q.x + 1.0f;
    return TSLine(Q, TSPoint(qx, (la * P.y + lb * qx - lb * P.x) / la, P.z));
  }
  if (std::fabs(lb) > 1e-5f) {
    const float qy = Q.y + 1.0f;
    return TSLine(Q, TSPoint((lb * P.x + la * qy - la * P.y) / lb, qy, P.z));
  }
  return K;
}

}  // namespace

// Worked out relative to L's start, so a line far from the origin keeps the
// precision of one near it.
TSLine PerpendicularLine(const TSLine &L, const TSPoint &P) {
  // A float near 100000 steps by about 0.008, while one near 100 steps by less than 0.00001, so
  // the products behind c lose far less after the shift.
  const double ox = L.Start.x, oy = L.Start.y, oz = L.Start.z;
  TSLine near;
  near.Start = L.Start;
  near.End = L.End;
  // A shift leaves a and b unchanged, so they are copied, and ShiftLine supplies the matching c.
  near.a = L.a;
  near.b = L.b;
  ShiftLine(near, -ox, -oy, -oz);
  TSPoint q(P);
  q.SetPos(TPoint3D(static_cast<float>(P.x - ox), static_cast<float>(P.y - oy),
                    static_cast<float>(P.z - oz)));
  TSLine K = PerpendicularAtOrigin(near, q);
  ShiftLine(K, ox, oy, oz);
  return K;
}
