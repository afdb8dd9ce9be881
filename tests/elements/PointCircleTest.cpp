// The point element and the circle element.
#include "elements/SCircle.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using PointTest = ElementsTest;
using CircleTest = ElementsTest;

TEST_F(PointTest, MeasurePopsOnePoint) {
  TSPoint p(7, 8, 9);
  // With an empty queue Measure answers 2 and the old coordinates stay.
  EXPECT_EQ(p.Measure(), 2);
  EXPECT_POINT_NEAR(p, 7, 8, 9, 0);
  Queue(1, 2, 3);
  Queue(4, 5, 6);
  EXPECT_EQ(p.Measure(), 1);
  EXPECT_POINT_NEAR(p, 1, 2, 3, 0);
  // The queue is first in, first out: (1, 2, 3) is taken and (4, 5, 6) waits for the next element.
  EXPECT_EQ(Points3DBufCount(), 1);
  EXPECT_EQ(p.GetType(), 1);
  EXPECT_EQ(p.GetInputCount(), 1);
}

TEST_F(PointTest, RecordBytesAndReload) {
  TSPoint p(1, 2, 3);
  const std::string bytes = SaveBytes(p);
  // LengthUnit and DegUnit as two-byte integers, then x, y and z as four-byte floats, low byte
  // first: 2 + 2 + 12 = 16. The length is passed explicitly because the literal contains zero
  // bytes.
  EXPECT_EQ(bytes, std::string("\x01\x00\x01\x00\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x40\x40", 16));
  TSPoint q;
  ASSERT_EQ(LoadBytes(q, PointRecord(unUM, 0, -1.5f, 2.5f, 1e6f)), 1);
  EXPECT_POINT_NEAR(q, -1.5f, 2.5f, 1e6f, 0);
  EXPECT_EQ(q.LengthUnit, unUM);
  EXPECT_EQ(q.DegUnit, 0);
  // A short record fails and leaves the point as it was.
  EXPECT_EQ(LoadBytes(q, bytes.substr(0, 15)), 0);
  EXPECT_POINT_NEAR(q, -1.5f, 2.5f, 1e6f, 0);
  EXPECT_EQ(q.LengthUnit, unUM);
}

TEST_F(PointTest, UnitChangeTransformAndBox) {
  TSPoint p(25.4f, 0, 0);
  p.SetLengthUnit(unINCH, 1);
  EXPECT_POINT_NEAR(p, 1, 0, 0, 1e-6);
  EXPECT_EQ(p.LengthUnit, unINCH);
  // The shift is in the point's current unit: 1 inch + 1 gives 2, not 1 inch plus 1 mm.
  p.Transform(TranslateMatrix(1, 2, 3));
  EXPECT_POINT_NEAR(p, 2, 2, 3, 1e-6);
  EXPECT_POINT_NEAR(p.GetMax(), 2, 2, 3, 0);
  EXPECT_POINT_NEAR(p.GetMin(), 2, 2, 3, 0);
}

TEST_F(PointTest, CloneTakesDefaultUnitAndNoBand) {
  TSPoint p(1000, 2000, -500);
  // Setting the field directly only relabels the numbers, so the point is now 1000 um, which is 1
  // mm, along x. SetLengthUnit would have converted them.
  p.LengthUnit = unUM;
  p.Nominal = 5;
  p.UpperLimit = 6;
  p.LowerLimit = 4;
  p.Selected = 1;
  TSolid *c = p.Clone();
  auto *q = dynamic_cast<TSPoint *>(c);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->LengthUnit, unMM);
  EXPECT_EQ(q->Nominal, 0.0f);
  EXPECT_EQ(q->UpperLimit, 0.0f);
  EXPECT_EQ(q->Selected, 0);
  // Still the same place: the coordinates follow the unit.
  EXPECT_POINT_NEAR(*q, 1, 2, -0.5f, 1e-6);
  // The clone belongs to the caller.
  delete c;
}

TEST_F(PointTest, PastReadQueuesThePointForAnyPart) {
  TSPoint p(1, 2, 3);
  // A point has no parts, so the number is not checked and 5 queues the same point as 0. The
  // circle differs: it refuses a number it does not have.
  EXPECT_EQ(p.PastRead(5), 1);
  EXPECT_EQ(p.PastRead(0), 1);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_POINT_NEAR(q[0], 1, 2, 3, 0);
  EXPECT_POINT_NEAR(q[1], 1, 2, 3, 0);
  EXPECT_EQ(p.FindPart(&p), 0);
}

TEST_F(PointTest, DxfAndValues) {
  TSPoint p(1.5f, -2, 0);
  std::ostringstream dxf;
  EXPECT_EQ(p.WriteDxf(dxf), 1);
  // Each group code stands on its own line before its value: 8 is the layer, 10, 20 and 30 are x,
  // y and z. Numbers are written without trailing zeros.
  EXPECT_EQ(dxf.str(), "  0\nPOINT\n  8\n0\n 10\n1.5\n 20\n-2\n 30\n0\n");
  EXPECT_EQ(p.GetValueCount(), 3);
  EXPECT_STREQ(p.GetValueText(1), "Y  -2.000");
  EXPECT_EQ(p.GetValueText(3), nullptr);
}

// ---------------------------------------------------------------------------

std::string gRadius;
// Stands in for the user's text input: it ignores both strings, copies gRadius into the buffer,
// cut to the given length, and returns 1 for an accepted entry.
int ReplyRadius(const std::string &, const std::string &, char *buffer, int length) {
  std::snprintf(buffer, length, "%s", gRadius.c_str());
  return 1;
}

TEST_F(CircleTest, MeasureTakesCentreAndAsksRadius) {
  TSCircle c;
  EXPECT_EQ(c.Measure(), 2);
  Queue(1, 2, 3);
  // A cancelled radius does not fail the measurement: the centre has been taken from the queue and
  // the result is 1.
  EXPECT_EQ(c.Measure(), 1);
  EXPECT_POINT_NEAR(c.Centre, 1, 2, 3, 0);
  EXPECT_EQ(c.Radius, 0.0f);  // the number input answers "cancelled"
  TextInputHook = ReplyRadius;
  gRadius = "2.5";
  Queue(4, 5, 6);
  EXPECT_EQ(c.Measure(), 1);
  EXPECT_EQ(c.Radius, 2.5f);
  EXPECT_EQ(c.GetType(), 4);
  EXPECT_EQ(c.GetInputCount(), 2);
}

TEST_F(CircleTest, RecordIsCentreThenRadius) {
  TSCircle c;
  c.LengthUnit = unINCH;  // the circle's own unit is not written
  c.Centre = TSPoint(1, 2, 3);
  c.Radius = 0.5f;
  const std::string bytes = SaveBytes(c);
  // The record starts with the centre's 16 bytes, so the unit stored is the centre's mm, not the
  // inch set on the circle. The radius adds 4 bytes.
  EXPECT_EQ(bytes, PointRecord(unMM, 1, 1, 2, 3) + F32(0.5f));
  EXPECT_EQ(bytes.size(), 20u);
}

TEST_F(CircleTest, LoadTakesItsUnitFromTheCentre) {
  // Saved in mm, opened while the default unit is inch: the group then gives
  // the element the document's unit, and the radius must stay right.
  SetDefaultUnit(unINCH);
  TSCircle c;
  ASSERT_EQ(LoadBytes(c, PointRecord(unMM, 0, 25.4f, 50.8f, 0) + F32(12.7f)), 1);
  EXPECT_EQ(c.LengthUnit, unMM);
  EXPECT_EQ(c.DegUnit, 0);
  // The conversion starts from the unit just loaded: 12.7 mm becomes 0.5 inch, and the centre goes
  // from (25.4, 50.8) to (1, 2).
  c.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(c.Radius, 0.5f, 1e-6);
  EXPECT_POINT_NEAR(c.Centre, 1, 2, 0, 1e-6);
  // A short record fails and changes nothing.
  EXPECT_EQ(LoadBytes(c, PointRecord(unMM, 0, 9, 9, 9) + I16(0)), 0);
  EXPECT_NEAR(c.Radius, 0.5f, 1e-6);
  EXPECT_EQ(c.LengthUnit, unINCH);
}

TEST_F(CircleTest, TransformMovesCentreOnly) {
  TSCircle c;
  c.Centre = TSPoint(1, 1, 0);
  c.Radius = 2;
  c.Transform(ScaleMatrix(2, 2, 2));
  EXPECT_POINT_NEAR(c.Centre, 2, 2, 0, 1e-6);
  EXPECT_EQ(c.Radius, 2.0f);
}

TEST_F(CircleTest, BoxPartsAndDxf) {
  TSCircle c;
  c.Centre = TSPoint(1, 1, 0);
  c.Radius = 2;
  // The radius is added in z too, so the box is that of a sphere: z runs from -2 to 2 although the
  // circle lies at z = 0.
  EXPECT_POINT_NEAR(c.GetMax(), 3, 3, 2, 0);
  EXPECT_POINT_NEAR(c.GetMin(), -1, -1, -2, 0);
  EXPECT_EQ(c.GetPartCount(), 1);
  EXPECT_EQ(c.FindPart(&c.Centre), 1);
  EXPECT_EQ(c.FindPart(&c), 0);
  EXPECT_EQ(c.PastRead(2), 0);
  EXPECT_TRUE(TakeQueued().empty());
  EXPECT_EQ(c.PastRead(1), 1);
  const auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 1, 1, 0, 0);

  c.Centre = TSPoint(1, 2, 0);
  c.Radius = 2.5f;
  std::ostringstream dxf;
  EXPECT_EQ(c.WriteDxf(dxf), 1);
  EXPECT_EQ(dxf.str(), "  0\nCIRCLE\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 40\n2.5\n");
}

TEST_F(CircleTest, ValuesAndDiameterVerdict) {
  TSCircle c;
  c.Centre = TSPoint(1, 2, 3);
  c.Radius = 5.05f;
  EXPECT_EQ(c.GetValueCount(), 6);
  EXPECT_STREQ(c.GetValueText(0), "X  1.000");
  EXPECT_STREQ(c.GetValueText(3), "直徑 10.100");
  EXPECT_STREQ(c.GetValueText(4), "半徑 5.050");
  EXPECT_STREQ(c.GetValueText(5), "面積 80.118");  // no nominal, no verdict
  EXPECT_EQ(c.GetValueText(6), nullptr);
  c.Nominal = 10;
  c.UpperLimit = 10.1f;
  c.LowerLimit = 9.9f;
  // The verdict is attached to the last text but judges the diameter; the area of 80.118 would be
  // far outside the band. Limits are inclusive, and doubling a float is exact, so 2 * 5.05f equals
  // 10.1f.
  EXPECT_STREQ(c.GetValueText(5), "面積 80.118合格");  // the diameter is on the limit
  EXPECT_STREQ(c.GetValueText(3), "直徑 10.100");
  c.Radius = 5.06f;
  EXPECT_STREQ(c.GetValueText(5), "面積 80.436不合格");
  c.Radius = 4.9f;
  EXPECT_STREQ(c.GetValueText(5), "面積 75.430不合格");
}

TEST_F(CircleTest, UnitChangeAndClone) {
  TSCircle c;
  c.Centre = TSPoint(25.4f, 0, 0);
  c.Radius = 2.54f;
  c.Nominal = 1;
  c.SetLengthUnit(unINCH, 0);
  EXPECT_NEAR(c.Radius, 0.1f, 1e-7);
  EXPECT_POINT_NEAR(c.Centre, 1, 0, 0, 1e-6);
  EXPECT_EQ(c.Centre.LengthUnit, unINCH);
  EXPECT_EQ(c.DegUnit, 0);
  TSolid *k = c.Clone();
  auto *cc = dynamic_cast<TSCircle *>(k);
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->LengthUnit, unINCH);
  // Unlike a point, a circle's clone keeps its unit and its nominal. The nominal set before the
  // change to inch is still 1, so a unit change does not convert it.
  EXPECT_EQ(cc->Nominal, 1.0f);
  EXPECT_EQ(cc->Radius, c.Radius);
  delete k;
}

}  // namespace
