// The intersection of two lines.
#include <cmath>

#include "elements/SLinLin.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using LinLinTest = ElementsTest;

// Order matters: the first two points make Line1 and the last two Line2, each from Start to End.
void QueueLines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  ElementsTest::Queue(x1, y1, 0);
  ElementsTest::Queue(x2, y2, 0);
  ElementsTest::Queue(x3, y3, 0);
  ElementsTest::Queue(x4, y4, 0);
}

TEST_F(LinLinTest, PointAndSignedAngle) {
  QueueLines(0, 0, 5, 0, 2, -1, 2, 3);
  TSLinLin e;
  EXPECT_EQ(e.Measure(), 1);
  EXPECT_POINT_NEAR(e, 2, 0, 0, 1e-6);
  // The angle is counted from the first line to the second, so a second line drawn upwards gives
  // +pi/2 and the same line drawn downwards gives -pi/2.
  EXPECT_NEAR(e.Angle, M_PI / 2, 1e-6);
  QueueLines(0, 0, 5, 0, 2, 3, 2, -1);
  TSLinLin f;
  EXPECT_EQ(f.Measure(), 1);
  EXPECT_NEAR(f.Angle, -M_PI / 2, 1e-6);
  EXPECT_EQ(e.GetType(), 8);
  EXPECT_EQ(e.GetInputCount(), 4);
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(LinLinTest, ParallelLinesAndShortQueue) {
  QueueLines(0, 0, 5, 0, 0, 1, 5, 1);
  TSLinLin e;
  // Parallel lines give 2 and a box, while the three points queued below for four inputs give 2 in
  // silence.
  EXPECT_EQ(e.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].caption, "ERROR");
  EXPECT_EQ(host.boxes[0].text, "兩線無交點");
  Queue(0, 0, 0);
  Queue(1, 0, 0);
  Queue(0, 1, 0);
  TSLinLin f;
  EXPECT_EQ(f.Measure(), 2);
  EXPECT_EQ(ErrorBoxes(), 1);
  // The two-line constructor shows the same box.
  TSLinLin g(TSLine(TSPoint(0, 0, 0), TSPoint(1, 0, 0)), TSLine(TSPoint(0, 1, 0), TSPoint(1, 1, 0)));
  EXPECT_EQ(ErrorBoxes(), 2);
  EXPECT_FALSE(g.Construct(g.Line1, g.Line2));
  // The failed constructor above still stored its lines, so Line1 can be used again. The new line
  // spans y = 1 to 2 and meets it only when extended, at (3, 0).
  EXPECT_TRUE(g.Construct(g.Line1, TSLine(TSPoint(3, 1, 0), TSPoint(3, 2, 0))));
  EXPECT_POINT_NEAR(g, 3, 0, 0, 1e-6);
}

TEST_F(LinLinTest, SubParts) {
  QueueLines(0, 0, 5, 0, 2, -1, 2, 3);
  TSLinLin e;
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_EQ(e.GetPartCount(), 6);
  const TPoint3D expected[] = {{0, 0, 0}, {5, 0, 0}, {2, -1, 0}, {2, 3, 0}};
  // Parts 3 to 6 are the line ends in the order they were measured, so each puts a single point in
  // the queue.
  for (int part = 3; part <= 6; ++part) {
    EXPECT_EQ(e.PastRead(part), 1);
    const auto q = TakeQueued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_POINT_NEAR(q[0], expected[part - 3].x, expected[part - 3].y, 0, 1e-6);
  }
  // Part 0 queues the intersection itself, while a line such as part 2 queues both its ends.
  e.PastRead(0);
  auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 2, 0, 0, 1e-6);
  e.PastRead(2);
  EXPECT_EQ(TakeQueued().size(), 2u);
  EXPECT_EQ(e.FindPart(&e.Line1), 1);
  EXPECT_EQ(e.FindPart(&e.Line2), 2);
  EXPECT_EQ(e.FindPart(&e.Line1.End), 4);
  EXPECT_EQ(e.FindPart(&e.Line2.Start), 5);
  EXPECT_EQ(e.FindPart(&e), 0);
}

TEST_F(LinLinTest, RecordAndReload) {
  QueueLines(0, 0, 5, 0, 2, -1, 2, 3);
  TSLinLin e;
  ASSERT_EQ(e.Measure(), 1);
  const std::string bytes = SaveBytes(e);
  // The point takes 16 bytes; each line takes three 16-bit fields and two points, 6 + 32 = 38.
  ASSERT_EQ(bytes.size(), 16u + 2 * 38u);
  const std::string line1 = I16(unMM) + I16(1) + I16(2) + PointRecord(unMM, 1, 0, 0, 0) +
                            PointRecord(unMM, 1, 5, 0, 0);
  const std::string line2 = I16(unMM) + I16(1) + I16(2) + PointRecord(unMM, 1, 2, -1, 0) +
                            PointRecord(unMM, 1, 2, 3, 0);
  EXPECT_EQ(bytes, PointRecord(unMM, 1, 2, 0, 0) + line1 + line2);

  // The point comes back as stored; only the angle is computed.
  TSLinLin r;
  // (7, 7, 7) is not where the lines cross, so a recomputed point would show. The 0 in this record
  // ends up in DegUnit, although the lines carry 1.
  ASSERT_EQ(LoadBytes(r, PointRecord(unMM, 0, 7, 7, 7) + line1 + line2), 1);
  EXPECT_POINT_NEAR(r, 7, 7, 7, 0);
  EXPECT_NEAR(r.Angle, M_PI / 2, 1e-6);
  EXPECT_EQ(r.DegUnit, 0);
  // A record two bytes short fails and leaves the element as it was loaded before.
  EXPECT_EQ(LoadBytes(r, bytes.substr(0, bytes.size() - 2)), 0);
  EXPECT_POINT_NEAR(r, 7, 7, 7, 0);
}

TEST_F(LinLinTest, AngleValueTexts) {
  QueueLines(0, 0, 5, 0, 2, 3, 2, -1);
  TSLinLin e;
  ASSERT_EQ(e.Measure(), 1);
  EXPECT_EQ(e.GetValueCount(), 6);
  EXPECT_STREQ(e.GetValueText(0), "X  2.000");
  EXPECT_STREQ(e.GetValueText(3), "角度90.000");
  // The stored angle is -pi/2, but the values shown are positive: 90 for the angle and 270, which
  // is 360 - 90, for the last one.
  EXPECT_NEAR(e.GetValue(3), 90, 1e-4);
  EXPECT_NEAR(e.GetValue(4), 90, 1e-4);
  EXPECT_NEAR(e.GetValue(5), 270, 1e-4);
  EXPECT_STREQ(e.GetValueText(5), "補角270.000");
  e.DegUnit = 0;
  // With DegUnit 0 the text switches from decimal degrees to degrees, minutes and seconds.
  EXPECT_STREQ(e.GetValueText(3), "角度90.00'00\"");
  // The verdict compares the stored signed angle.
  e.DegUnit = 1;
  e.Nominal = -1.5f;
  e.UpperLimit = -1.5f;
  // -pi/2 is about -1.571 and falls between -1.6 and -1.5, whereas the 270 in the text would not.
  e.LowerLimit = -1.6f;
  EXPECT_STREQ(e.GetValueText(5), "補角270.000合格");
  EXPECT_STREQ(e.GetValueText(4), "補角90.000");
  EXPECT_EQ(e.GetValueText(6), nullptr);
}

TEST_F(LinLinTest, TransformUnitBoxAndClone) {
  QueueLines(0, 0, 5, 0, 2, -1, 2, 3);
  TSLinLin e;
  ASSERT_EQ(e.Measure(), 1);
  // The box spans the ends of both lines, not just the intersection point.
  EXPECT_POINT_NEAR(e.GetMax(), 5, 3, 0, 0);
  EXPECT_POINT_NEAR(e.GetMin(), 0, -1, 0, 0);
  e.Transform(TranslateMatrix(1, 1, 1));
  EXPECT_POINT_NEAR(e, 3, 1, 1, 1e-6);
  EXPECT_POINT_NEAR(e.Line2.End, 3, 4, 1, 1e-6);
  e.SetLengthUnit(unUM, 1);
  EXPECT_POINT_NEAR(e, 3000, 1000, 1000, 1e-2);
  // The length stored in each line has to be converted together with its points: 5 mm becomes
  // 5000.
  EXPECT_NEAR(e.Line1.Length, 5000, 1e-2);
  EXPECT_EQ(e.LengthUnit, unUM);
  TSolid *c = e.Clone();
  auto *k = dynamic_cast<TSLinLin *>(c);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Angle, e.Angle);
  EXPECT_EQ(k->Line2.Points.GetCount(), 2);
  EXPECT_EQ(k->LengthUnit, unUM);
  delete c;
  std::ostringstream dxf;
  e.WriteDxf(dxf);
  // In DXF the element is written as a POINT entity; the check covers just the start of the
  // output.
  EXPECT_EQ(dxf.str().substr(0, 12), "  0\nPOINT\n  ");
}

}  // namespace
