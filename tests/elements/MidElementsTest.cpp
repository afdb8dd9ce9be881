// The point-line midpoint element and the midpoint of two points.
#include "elements/MidElements.h"

#include <cmath>

#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"
#include "tests/elements/Placement.h"

namespace {

using MidPLinTest = ElementsTest;
using MidPPTest = ElementsTest;

constexpr double kPi = 3.141592653589793;

// P, then the base line from S to E.
void QueuePointLine(const TPoint3D &p, const TPoint3D &s, const TPoint3D &e) {
  ElementsTest::Queue(p.x, p.y, p.z);
  ElementsTest::Queue(s.x, s.y, s.z);
  ElementsTest::Queue(e.x, e.y, e.z);
}

TEST_F(MidPLinTest, CasesInEveryPlacement) {
  struct Case {
    double px, py;      // P, with the base line from (0, 0) to (10, 0)
    double qx;          // the foot's x along the line
    double v, h, angle; // V, H and the signed angle
  };
  const Case cases[] = {
      {0, 5, 0, 5, 0, kPi / 2},
      {3, -4, 3, 4, 3, -std::atan2(4.0, 3.0)},
      {20, 1, 20, 1, 20, std::atan2(1.0, 20.0)},
      {7, 0, 7, 0, 7, 0},  // on the line: computed (its box is tested below)
  };
  for (const TPlacement &at : AllPlacements())
    for (const Case &c : cases) {
      SCOPED_TRACE(at.Name() + " P=(" + std::to_string(c.px) + "," + std::to_string(c.py) + ")");
      host.ClearRecord();
      QueuePointLine(at.At(c.px, c.py), at.At(0, 0), at.At(10, 0));
      TSMidPLin e;
      ASSERT_EQ(e.Measure(), 1);
      EXPECT_NEAR(e.V, c.v, 2e-5);
      EXPECT_NEAR(e.H, c.h, 2e-5);
      EXPECT_NEAR(e.Angle, c.angle, 2e-5);
      EXPECT_NEAR(Dist(e.Q, at.At(c.qx, 0)), 0.0, 3e-5);
      EXPECT_NEAR(Dist(e, at.At((c.qx + c.px) / 2, c.py / 2)), 0.0, 3e-5);
      if (c.py != 0) {
        EXPECT_EQ(ErrorBoxes(), 0);
      }
    }
}

TEST_F(MidPLinTest, ValuesAndTexts) {
  QueuePointLine({3, -4, 0}, {0, 0, 0}, {10, 0, 0});
  TSMidPLin e;
  ASSERT_EQ(e.Measure(), 1);
  ASSERT_EQ(e.GetValueCount(), 6);
  EXPECT_POINT_NEAR(e, 3, -2, 0, 1e-6);
  EXPECT_NEAR(e.GetValue(5), 360.0 - 53.130102, 1e-4);
  EXPECT_STREQ(e.GetValueText(5), "度-53.130");
  EXPECT_STREQ(e.GetValueText(3), "V 4.000");
  EXPECT_STREQ(e.GetValueText(4), "H 3.000");
  EXPECT_STREQ(e.GetValueText(0), "X  3.000");
  EXPECT_EQ(e.GetValueText(6), nullptr);
  e.Nominal = -0.9f;
  e.UpperLimit = -0.9f;
  e.LowerLimit = -1.0f;
  EXPECT_STREQ(e.GetValueText(5), "度-53.130合格");  // the stored angle in radians is judged
  e.DegUnit = 0;
  EXPECT_STREQ(e.GetValueText(5), "度-53.07'48\"合格");
}

// A point at the base line's start or on the base line makes a line of
// coincident points: its box shows on measuring and again on loading, and the
// element is still computed.
TEST_F(MidPLinTest, PointAtTheLineStartOrOnTheLineShowsTheBox) {
  const struct {
    TPoint3D p;
    int boxes;  // the start line's and the perpendicular's
    float v, h, degrees;
  } cases[] = {
      {{0, 0, 0}, 2, 0, 0, 90},  // at the start: no direction, the angle of a null vector
      {{4, 0, 0}, 1, 0, 4, 0},   // on the line: the foot is the point
      {{12, 0, 0}, 1, 0, 12, 0}, // on the line beyond its end
  };
  for (const auto &c : cases) {
    host.ClearRecord();
    QueuePointLine(c.p, {0, 0, 0}, {10, 0, 0});
    TSMidPLin e;
    ASSERT_EQ(e.Measure(), 1) << c.p.x;
    EXPECT_EQ(ErrorBoxes(), c.boxes) << c.p.x;
    for (const auto &box : host.boxes) EXPECT_EQ(box.text, "兩點相同");
    EXPECT_EQ(e.V, c.v) << c.p.x;
    EXPECT_EQ(e.H, c.h) << c.p.x;
    EXPECT_NEAR(e.GetValue(5), c.degrees, 1e-4) << c.p.x;
    host.ClearRecord();
    TSMidPLin back;
    ASSERT_EQ(LoadBytes(back, SaveBytes(e)), 1) << c.p.x;
    EXPECT_EQ(ErrorBoxes(), c.boxes) << c.p.x;
    EXPECT_NEAR(back.GetValue(5), c.degrees, 1e-4) << c.p.x;
  }
}

TEST_F(MidPLinTest, ShortQueueAndCoincidentLinePoints) {
  Queue(0, 5, 0);
  Queue(0, 0, 0);
  TSMidPLin e;
  EXPECT_EQ(e.Measure(), 2);
  EXPECT_EQ(ErrorBoxes(), 0);
  QueuePointLine({0, 5, 0}, {1, 1, 0}, {1, 1, 0});
  TSMidPLin f;
  EXPECT_EQ(f.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].text, "兩點相同");
}

TEST_F(MidPLinTest, RecordReloadGivesTheSameXYDistances) {
  // P above the line: V is measured in XY and stays so after a reload.
  QueuePointLine({0, 5, 7}, {0, 0, 0}, {10, 0, 0});
  TSMidPLin e;
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_NEAR(e.V, 5.0, 1e-6);
  const std::string bytes = SaveBytes(e);
  ASSERT_EQ(bytes.size(), 16u + 16u + 38u + 16u);
  EXPECT_EQ(bytes.substr(0, 16), PointRecord(unMM, 1, e.x, e.y, e.z));
  EXPECT_EQ(bytes.substr(70), PointRecord(unMM, 1, e.Q.x, e.Q.y, e.Q.z));
  TSMidPLin back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_NEAR(back.V, 5.0, 1e-6);
  EXPECT_NEAR(back.H, 0.0, 1e-6);
  EXPECT_NEAR(back.Angle, e.Angle, 1e-6);
  EXPECT_POINT_NEAR(back, e.x, e.y, e.z, 0);
  EXPECT_FLOAT_EQ(back.StartLine.Length, e.StartLine.Length);
  EXPECT_EQ(LoadBytes(back, bytes.substr(0, bytes.size() - 2)), 0);
}

TEST_F(MidPLinTest, UnitChangeScalesLengthsNotTheAngle) {
  QueuePointLine({25.4f, 50.8f, 0}, {0, 0, 0}, {254, 0, 0});
  TSMidPLin e;
  ASSERT_EQ(e.Measure(), 1);
  const float angle = e.Angle;
  e.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(e.V, 2.0, 1e-6);
  EXPECT_NEAR(e.H, 1.0, 1e-6);
  EXPECT_EQ(e.Angle, angle);
  EXPECT_POINT_NEAR(e, 1, 1, 0, 1e-6);
  EXPECT_NEAR(e.BaseLine.Length, 10.0, 1e-5);
  EXPECT_EQ(e.LengthUnit, unINCH);
}

TEST_F(MidPLinTest, ElevenPartsNumberedAlike) {
  QueuePointLine({3, 4, 0}, {0, 0, 0}, {10, 0, 0});
  TSMidPLin e;
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_EQ(e.GetPartCount(), 11);
  struct Case {
    const TSolid *part;
    int number;
  };
  const Case cases[] = {
      {&e.P, 1},           {&e.Q, 2},
      {&e.BaseLine, 3},    {&e.StartLine, 4},
      {&e.Perpendicular, 5}, {&e.BaseLine.Start, 6},
      {&e.BaseLine.End, 7},  {&e.StartLine.Start, 8},
      {&e.StartLine.End, 9}, {&e.Perpendicular.Start, 10},
      {&e.Perpendicular.End, 11},
  };
  for (const Case &c : cases) EXPECT_EQ(e.FindPart(c.part), c.number);
  EXPECT_EQ(e.FindPart(&e), 0);
  // PastRead of the same numbers queues the same points.
  const TPoint3D expect[] = {e.P.Pos(),  e.Q.Pos(), {0, 0, 0}, {10, 0, 0},
                             {0, 0, 0},  {3, 4, 0}, {3, 0, 0}, {3, 4, 0}};
  const int numbers[] = {1, 2, 6, 7, 8, 9, 10, 11};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(e.PastRead(numbers[k]), 1);
    const auto q = TakeQueued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_POINT_NEAR(q[0], expect[k].x, expect[k].y, expect[k].z, 1e-6);
  }
  EXPECT_EQ(e.PastRead(3), 1);
  EXPECT_EQ(TakeQueued().size(), 2u);
  e.PastRead(0);
  const auto own = TakeQueued();
  ASSERT_EQ(own.size(), 1u);
  EXPECT_POINT_NEAR(own[0], 3, 2, 0, 1e-6);
}

TEST_F(MidPLinTest, ConstructedFromAPointAndALine) {
  const TSLine line(TSPoint(0, 0, 0), TSPoint(10, 0, 0));
  const TSMidPLin e(TSPoint(4, 3, 0), line);
  EXPECT_NEAR(e.V, 3.0, 1e-6);
  EXPECT_NEAR(e.H, 4.0, 1e-6);
  EXPECT_POINT_NEAR(e, 4, 1.5, 0, 1e-6);
  TSolid *copy = e.Clone();
  EXPECT_EQ(copy->GetType(), stMidPLin);
  EXPECT_EQ(copy->GetValue(3), e.GetValue(3));
  delete copy;
}

TEST_F(MidPPTest, MidpointLengthRecordAndParts) {
  Queue(1, 2, 3);
  Queue(3, 2, 1);
  TSMidPP e;
  EXPECT_EQ(e.GetInputCount(), 2);
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_POINT_NEAR(e, 2, 2, 2, 0);
  EXPECT_FLOAT_EQ(e.Length, std::sqrt(8.0f));
  EXPECT_STREQ(e.GetValueText(3), "長 2.828");
  e.Nominal = 3;
  e.UpperLimit = 3.1f;
  e.LowerLimit = 2.9f;
  EXPECT_STREQ(e.GetValueText(3), "長 2.828不合格");
  const std::string bytes = SaveBytes(e);
  EXPECT_EQ(bytes, PointRecord(unMM, 1, 2, 2, 2) + PointRecord(unMM, 1, 1, 2, 3) +
                       PointRecord(unMM, 1, 3, 2, 1));
  TSMidPP back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_FLOAT_EQ(back.Length, e.Length);
  EXPECT_EQ(back.FindPart(&back.P2), 2);
  EXPECT_EQ(back.PastRead(1), 1);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 1, 2, 3, 0);
  EXPECT_EQ(back.PastRead(3), 0);
  back.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(back.Length, std::sqrt(8.0) / 25.4, 1e-7);
}

}  // namespace
