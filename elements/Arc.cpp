/*
 * Extends the fitted circle to an arc by looking at where the measured points lie around its
 * centre. Measuring, loading and transforming all end in CountArcAngles(), which derives Angles,
 * Direction and ArcAngle from the points and Centre, so the circle part must be finished first.
 * The value methods and the DXF output only read those results.
 */
#include "elements/Arc.h"

#include <cmath>

#include "platform/strtable.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr float kTwoPiF = static_cast<float>(kTwoPi);
}  // namespace

// Adds or takes off one turn at a time: -pi/2 becomes 3 pi/2. Exactly one turn stays one turn and
// does not become 0.
float NormAngle(float a) {
  while (a < 0.0f) a = static_cast<float>(a + kTwoPi);
  while (a > kTwoPiF) a = static_cast<float>(a - kTwoPi);
  return a;
}

TSArc::TSArc(int count) : TSLeastCircle(count), Angles(3, 0, 1) {}

TSArc::~TSArc() = default;

int TSArc::GetType() const { return stArc; }

int TSArc::Measure() {
  const int status = TSLeastCircle::Measure();
  if (status == kMeasureDone) CountArcAngles();
  return status;
}

int TSArc::GetInputCount() const { return MinInputNoArc; }

void TSArc::CountArcAngles() {
  const int n = Points.GetCount();
  if (n < 3) return;
  Angles.Clear();
  for (int k = 0; k < n; ++k) {
    const TSPoint &p = Points.GetItems()[k];
    // Angles keeps the order of the points, so its first and last entries are the ends of the arc.
    Angles.Add(static_cast<float>(std::atan2(double(p.y) - Centre.y, double(p.x) - Centre.x)));
  }
  const float *t = Angles.GetItems();
  const float a2 = NormAngle(t[2] - t[0]);
  const float a1 = NormAngle(t[1] - t[0]);
  // The first three points alone decide the direction. Angles 0, 1, 2 give a1 = 1, a2 = 2:
  // counter-clockwise. Angles 0, -1, -2 give 5.28 and 4.28: clockwise, with a sweep of 2 pi - 4.28
  // = 2.
  if (a2 - a1 > 0.0f) {
    Direction = 1;
    ArcAngle = NormAngle(t[n - 1] - t[0]);
  } else {
    Direction = 0;
    ArcAngle = static_cast<float>(kTwoPi - NormAngle(t[n - 1] - t[0]));
  }
}

const char *TSArc::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  if (i < 7) return TSCircle::GetValueText(i);
  std::string text = AngleValueText(i, ArcAngle);
  if (HasVerdict(i)) text += VerdictText(ArcAngle);
  return ValueTextResult(text);
}

std::string TSArc::GetValueName(int i) const {
  switch (i) {
    case 6: return LoadStr(9530);
    case 7: return LoadStr(9531);
    default: return TSCircle::GetValueName(i);
  }
}

const char *TSArc::GetValueFormat(int i) const { return TSCircle::GetValueFormat(i); }

double TSArc::GetValue(int i) const {
  switch (i) {
    // Arc length: 2 radians on radius 10 give 20.
    case 6: return std::fabs(double(ArcAngle) * Radius);
    case 7: {
      const double deg = double(ArcAngle) * 180.0 / kPi;
      return deg < 0 ? deg + 360.0 : deg;
    }
    default: return TSCircle::GetValue(i);
  }
}

int TSArc::GetValueCount() const { return TSCircle::GetValueCount() + 2; }

TSolid *TSArc::Clone() const { return new TSArc(*this); }

int TSArc::Load(TBinReader &in) {
  if (!TSLeastCircle::Load(in)) return 0;
  CountArcAngles();
  return 1;
}

void TSArc::Transform(const TMatrix &m) {
  TSLeastCircle::Transform(m);
  // Needed for fewer than three points, where CountArcAngles() returns early and would leave the
  // angles of the old position.
  Angles.Clear();
  CountArcAngles();
}

int TSArc::WriteDxf(std::ostream &out) const {
  const int n = Angles.GetCount();
  const double first = n ? double(Angles.GetItems()[0]) * 180.0 / kPi : 0.0;
  const double last = n ? double(Angles.GetItems()[n - 1]) * 180.0 / kPi : 0.0;
  DxfLine(out, "  0");
  DxfLine(out, "ARC");
  DxfLine(out, "  8");
  DxfLine(out, "0");
  DxfLine(out, " 10");
  DxfNumber(out, Centre.x);
  DxfLine(out, " 20");
  DxfNumber(out, Centre.y);
  DxfLine(out, " 30");
  DxfNumber(out, Centre.z);
  DxfLine(out, " 40");
  DxfNumber(out, Radius);
  DxfLine(out, " 50");
  // Clockwise points swap the ends: a run from 90 down to 10 degrees is written as 10 to 90.
  DxfNumber(out, Direction ? first : last);
  DxfLine(out, " 51");
  DxfNumber(out, Direction ? last : first);
  return 1;
}

TPoint3D TSArc::GetMax() const {
  TPoint3D m(-1e20f, -1e20f, -1e20f);
  // The smaller count keeps the loop inside the list. With no points the start value of -1e20
  // comes back.
  const int n = PointCount < Points.GetCount() ? PointCount : Points.GetCount();
  for (int k = 0; k < n; ++k) m = Max3D(m, Points.GetItems()[k].Pos());
  return m;
}

TPoint3D TSArc::GetMin() const {
  TPoint3D m(1e20f, 1e20f, 1e20f);
  const int n = PointCount < Points.GetCount() ? PointCount : Points.GetCount();
  for (int k = 0; k < n; ++k) m = Min3D(m, Points.GetItems()[k].Pos());
  return m;
}
