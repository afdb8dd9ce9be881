// Verdicts judge the one quantity each kind names, in cases where it differs
// from every other value the element shows: a band around the judged quantity
// passes, a band around any of the others fails.
#include <cmath>
#include <string>

#include "elements/Arc.h"
#include "elements/SCirCirL.h"
#include "elements/SIILine.h"
#include "elements/SLine.h"
#include "elements/SRectangle.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using VerdictTest = ElementsTest;

// The verdict of the last value with the band [q - 0.05, q + 0.05].
std::string VerdictAround(TSolid &e, double q) {
  e.Nominal = static_cast<float>(q);
  e.LowerLimit = static_cast<float>(q - 0.05);
  e.UpperLimit = static_cast<float>(q + 0.05);
  const std::string text = e.GetValueText(e.GetValueCount() - 1);
  if (text.size() >= 9 && text.compare(text.size() - 9, 9, "不合格") == 0) return "fail";
  if (text.size() >= 6 && text.compare(text.size() - 6, 6, "合格") == 0) return "pass";
  return "none";
}

void QueueCircle(float cx, float cy, float r) {
  for (double d : {0.0, 90.0, 200.0}) {
    const double a = d * 3.141592653589793 / 180.0;
    ElementsTest::Queue(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)), 0);
  }
}

struct TCase {
  const char *name;
  TSolid *e;
  double judged;                // the quantity the verdict is on
  std::vector<double> others;  // shown values that differ from it
};

}  // namespace

TEST_F(VerdictTest, EachKindJudgesItsOwnQuantity) {
  // A line rising in z: 13 long in space, 5 in XY (the value shown).
  TSLine line(TSPoint(1, 2, 3), TSPoint(4, 6, 15));
  // Lines 1, 1.5 and 2 apart: mean, largest and smallest differ.
  for (float x : {0.0f, 5.0f, 10.0f}) Queue(x, 0, 0);
  for (const auto &p : {TPoint2D(0, 1), TPoint2D(5, 1.5f), TPoint2D(10, 2)}) Queue(p.x, p.y, 0);
  TSIILine distance;
  ASSERT_EQ(distance.Measure(), 1);
  // A half circle of radius 10: sweep pi radians, 180 degrees, 31.4 long, 20 across.
  Queue(10, 0, 0);
  Queue(0, 10, 0);
  Queue(-10, 0, 0);
  TSArc arc(3);
  ASSERT_EQ(arc.Measure(), 1);
  // Circles of radius 2 and 3, centres 10 apart: short 5, long 15.
  QueueCircle(0, 0, 2);
  QueueCircle(10, 0, 3);
  TSCirCirL centres;
  ASSERT_EQ(centres.Measure(), 1);
  // A rectangle 10 wide and 6 high.
  for (const auto &p : {TPoint2D(2, 0), TPoint2D(8, 0), TPoint2D(10, 3), TPoint2D(5, 6), TPoint2D(0, 3)})
    Queue(p.x, p.y, 0);
  TSRectangle rect;
  ASSERT_EQ(rect.Measure(), 1);

  const TCase cases[] = {
      {"line: length in space", &line, 13, {5}},
      {"distance: the mean", &distance, distance.GetValue(0), {distance.GetValue(1), distance.GetValue(2)}},
      {"arc: the sweep in radians", &arc, 3.141592653589793, {180, arc.GetValue(6), 20}},
      {"centre line: the centre distance", &centres, 10, {5, 15}},
      {"rectangle: the width", &rect, rect.Width, {rect.Height}},
  };
  ASSERT_NEAR(rect.Width, 10, 1e-4);
  ASSERT_NEAR(rect.Height, 6, 1e-4);
  for (const TCase &c : cases) {
    EXPECT_EQ(VerdictAround(*c.e, c.judged), "pass") << c.name;
    for (double other : c.others) {
      ASSERT_GT(std::fabs(other - c.judged), 0.2) << c.name;
      EXPECT_EQ(VerdictAround(*c.e, other), "fail") << c.name << " around " << other;
    }
  }
  EXPECT_EQ(ErrorBoxes(), 0);
}
