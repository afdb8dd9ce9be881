// The rectangle centre from five edge points.
#include <cmath>
#include <sstream>

#include "elements/SRectangle.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"
#include "tests/elements/Placement.h"

namespace {

using RectangleTest = ElementsTest;

// The rectangle the five points describe, worked out in the frame of the
// first edge: origin P0, d along P0 -> P1, n to its left.
struct TExpectedRect {
  // k[0] to k[3] are the corners K1 to K4: the foot of P2 on the first edge, the two corners on
  // P3's edge, and the foot of P4.
  TPoint3D k[4], centre;
  double width, height;
};

// Each of the last three points fixes one edge by a single coordinate: P2 and P4 by their distance
// along the first edge, P3 by its distance across. For the straight case a2 = 18, a4 = -2 and b3 =
// 10, so the corners are (20, 0), (20, 10), (0, 10) and (0, 0), and the centre is (10, 5). P0 and
// P1 must differ, or the division by l fails.
TExpectedRect Expected(const TPoint2D p[5]) {
  const double dx = p[1].x - p[0].x, dy = p[1].y - p[0].y, l = std::hypot(dx, dy);
  const double d[2] = {dx / l, dy / l}, n[2] = {-d[1], d[0]};
  auto along = [&](int i) { return (p[i].x - p[0].x) * d[0] + (p[i].y - p[0].y) * d[1]; };
  auto across = [&](int i) { return (p[i].x - p[0].x) * n[0] + (p[i].y - p[0].y) * n[1]; };
  const double a2 = along(2), a4 = along(4), b3 = across(3);
  auto at = [&](double u, double v) {
    return TPoint3D(static_cast<float>(p[0].x + u * d[0] + v * n[0]),
                    static_cast<float>(p[0].y + u * d[1] + v * n[1]), 0.0f);
  };
  TExpectedRect r;
  r.k[0] = at(a2, 0);
  r.k[1] = at(a2, b3);
  r.k[2] = at(a4, b3);
  r.k[3] = at(a4, 0);
  r.centre = at((a2 + a4) / 2, b3 / 2);
  // The absolute values are needed because P2 may lie on either side of P4 along the edge, and P3
  // on either side of the edge itself.
  r.width = std::fabs(a2 - a4);
  r.height = std::fabs(b3);
  return r;
}

TEST_F(RectangleTest, RectanglesInEveryPlacement) {
  const TPoint2D straight[5] = {{2, 0}, {10, 0}, {20, 5}, {10, 10}, {0, 5}};
  // Only P1 is raised, which turns the whole rectangle: the other edges are parallel or square to
  // the first one, not drawn through pairs of points.
  const TPoint2D tilted[5] = {{2, 0}, {10, 0.5f}, {20, 5}, {10, 10}, {0, 5}};
  for (const TPlacement &at : AllPlacements())
    for (const TPoint2D *pts : {straight, tilted}) {
      SCOPED_TRACE(at.Name() + (pts == tilted ? " tilted" : ""));
      for (int i = 0; i < 5; ++i) {
        const TPoint3D q = at.At(pts[i].x, pts[i].y);
        Queue(q.x, q.y, 0);
      }
      // The expected figure is worked out from the points before placement, and its corners are
      // placed afterwards. An error that depends on rotation or shift therefore cannot cancel out.
      const TExpectedRect x = Expected(pts);
      TSRectangle r;
      EXPECT_EQ(r.GetInputCount(), 5);
      ASSERT_EQ(r.Measure(), 1);
      EXPECT_NEAR(r.Width, x.width, 5e-5);
      EXPECT_NEAR(r.Height, x.height, 5e-5);
      EXPECT_NEAR(Dist(r.Centre, at.At(x.centre.x, x.centre.y)), 0.0, 5e-5);
      ASSERT_EQ(r.Sides.GetCount(), 4);
      const TSLine *s = r.Sides.GetItems();
      // Side A from K4 to K1, B from K1 to K2, C from K2 to K3, D from K3 to K4.
      const int from[4] = {3, 0, 1, 2}, to[4] = {0, 1, 2, 3};
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(Dist(s[k].Start, at.At(x.k[from[k]].x, x.k[from[k]].y)), 0.0, 5e-5);
        EXPECT_NEAR(Dist(s[k].End, at.At(x.k[to[k]].x, x.k[to[k]].y)), 0.0, 5e-5);
      }
      // Each diagonal makes the angle atan2(height, width) with the long side, so they cross at
      // twice that: 2 * atan2(10, 20) is about 0.927 for the straight case. The sign is left open.
      EXPECT_NEAR(std::fabs(r.Centre.Angle), 2 * std::atan2(x.height, x.width), 1e-5);
      EXPECT_EQ(ErrorBoxes(), 0);
    }
}

TEST_F(RectangleTest, CornersTakeTheHeightOfTheirPoints) {
  for (const TPoint3D &p : {TPoint3D(2, 0, 0), TPoint3D(10, 0, 0), TPoint3D(20, 5, 1),
                            TPoint3D(10, 10, 2), TPoint3D(0, 5, 3)})
    Queue(p.x, p.y, p.z);
  TSRectangle r;
  ASSERT_EQ(r.Measure(), 1);
  const TSLine *s = r.Sides.GetItems();
  // The perpendiculars are found in XY; each corner has the height of the
  // point dropped onto its edge, and the sides are their spatial lengths.
  EXPECT_POINT_NEAR(s[1].Start, 20, 0, 1, 1e-5);   // K1 of P2
  EXPECT_POINT_NEAR(s[2].Start, 20, 10, 2, 1e-5);  // K2 of P3
  EXPECT_POINT_NEAR(s[3].Start, 0, 10, 3, 1e-5);   // K3 of P4
  EXPECT_POINT_NEAR(s[0].Start, 0, 0, 0, 1e-5);    // K4 of P0
  // Side A runs from (0, 0, 0) to (20, 0, 1): 400 + 1 under the root.
  EXPECT_NEAR(r.Width, std::sqrt(401.0), 1e-5);
  // The height is the length of side B, from z = 1 to z = 2, giving 100 + 1. Side D climbs from 0
  // to 3 and would give the root of 109, so the two must not be swapped.
  EXPECT_NEAR(r.Height, std::sqrt(101.0), 1e-5);
}

TEST_F(RectangleTest, TheExampleAndItsValues) {
  for (const TPoint3D &p : {TPoint3D(2, 0, 0), TPoint3D(10, 0, 0), TPoint3D(20, 5, 0),
                            TPoint3D(10, 10, 0), TPoint3D(0, 5, 0)})
    Queue(p.x, p.y, p.z);
  TSRectangle r;
  ASSERT_EQ(r.Measure(), 1);
  ASSERT_EQ(r.GetValueCount(), 8);
  EXPECT_STREQ(r.GetValueText(0), "X  10.000");
  EXPECT_STREQ(r.GetValueText(6), "寬 20.000");
  r.Nominal = 10;
  r.UpperLimit = 10.1f;
  r.LowerLimit = 9.9f;
  // The band fits the height of 10 exactly, yet the text says it fails, because the width of 20 is
  // compared. As with the circle, the verdict goes on the last text.
  EXPECT_STREQ(r.GetValueText(7), "高 10.000不合格");  // the width is judged
  std::ostringstream dxf;
  EXPECT_EQ(r.WriteDxf(dxf), 1);
  // The drawing receives the centre as a point and none of the sides.
  EXPECT_EQ(dxf.str().substr(0, 10), "  0\nPOINT\n");
  EXPECT_EQ(dxf.str().find("LINE"), std::string::npos);
}

TEST_F(RectangleTest, FailuresShowTheirBoxes) {
  // The first two points in one place.
  for (const TPoint3D &p : {TPoint3D(2, 0, 0), TPoint3D(2, 0, 0), TPoint3D(20, 5, 0),
                            TPoint3D(10, 10, 0), TPoint3D(0, 5, 0)})
    Queue(p.x, p.y, p.z);
  TSRectangle r;
  EXPECT_EQ(r.Measure(), 2);
  // The cause is reported first, by the step that failed, and the general message follows.
  ASSERT_EQ(ErrorBoxes(), 2);
  EXPECT_EQ(host.boxes[0].text, "兩點相同");
  EXPECT_EQ(host.boxes[1].caption, "錯誤");
  EXPECT_EQ(host.boxes[1].text, "資料有誤 !!!\n無法找出此點 !!!");
  // Four points only: all are taken, the fifth is missing.
  host.ClearRecord();
  for (int k = 0; k < 4; ++k) Queue(float(k), 0, 0);
  TSRectangle s;
  EXPECT_EQ(s.Measure(), 2);
  EXPECT_EQ(s.Points.GetCount(), 4);
  // With a point missing no construction is tried, so only the general message appears.
  ASSERT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(host.boxes[0].text, "資料有誤 !!!\n無法找出此點 !!!");
}

TEST_F(RectangleTest, DiagonalsThatDoNotCrossGiveNoCentre) {
  // A flat rectangle, 10 by 0.0015: too thin for the diagonals to cross.
  for (const TPoint3D &p : {TPoint3D(2, 0, 0), TPoint3D(8, 0, 0), TPoint3D(10, 50, 0),
                            TPoint3D(5, 0.0015f, 0), TPoint3D(0, -50, 0)})
    Queue(p.x, p.y, p.z);
  TSRectangle r;
  // The corners are (10, 0), (10, 0.0015), (0, 0.0015) and (0, 0), so no two coincide and every
  // side can be built. The diagonals differ by only about 0.0003 radians, and the crossing is
  // refused. The 50 and -50 of P2 and P4 do not matter, since only their x counts here.
  EXPECT_EQ(r.Measure(), 2);
  ASSERT_EQ(ErrorBoxes(), 2);
  EXPECT_EQ(host.boxes[0].text, "兩線無交點");
  EXPECT_EQ(host.boxes[1].text, "資料有誤 !!!\n無法找出此點 !!!");
}

TEST_F(RectangleTest, RecordRebuildsTheRectangle) {
  for (const TPoint3D &p : {TPoint3D(2, 0, 0), TPoint3D(10, 0, 0), TPoint3D(20, 5, 0),
                            TPoint3D(10, 10, 0), TPoint3D(0, 5, 0)})
    Queue(p.x, p.y, p.z);
  TSRectangle r;
  ASSERT_EQ(r.Measure(), 1);
  const std::string bytes = SaveBytes(r);
  // Unit, angle unit and point count take 2 bytes each, then come five point records: 6 + 5 * 16 =
  // 86. Sides, centre and sizes are not stored but constructed again from the points on loading.
  ASSERT_EQ(bytes.size(), 86u);
  EXPECT_EQ(bytes.substr(0, 6), I16(unMM) + I16(1) + I16(5));
  TSRectangle back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_FLOAT_EQ(back.Width, 20);
  EXPECT_FLOAT_EQ(back.Height, 10);
  EXPECT_POINT_NEAR(back.Centre, 10, 5, 0, 1e-5);
  EXPECT_EQ(back.Sides.GetCount(), 4);
  // The failed load must leave the element whole, since the checks below go on with the same
  // object and its width of 20.
  EXPECT_EQ(LoadBytes(back, bytes.substr(0, 85)), 0);

  back.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(back.Width, 20 / 25.4, 1e-6);
  EXPECT_NEAR(back.Centre.x, 10 / 25.4, 1e-6);
  EXPECT_NEAR(back.Sides.GetItems()[1].Length, 10 / 25.4, 1e-6);
  back.Transform(TranslateMatrix(1, 0, 0));
  // The shift counts in inches by now: 0.3937 + 1. A translation leaves the sizes alone.
  EXPECT_NEAR(back.Centre.x, 10 / 25.4 + 1, 1e-6);
  EXPECT_NEAR(back.Width, 20 / 25.4, 1e-6);
}

TEST_F(RectangleTest, SubParts) {
  for (const TPoint3D &p : {TPoint3D(2, 0, 0), TPoint3D(10, 0, 0), TPoint3D(20, 5, 0),
                            TPoint3D(10, 10, 0), TPoint3D(0, 5, 0)})
    Queue(p.x, p.y, p.z);
  TSRectangle r;
  ASSERT_EQ(r.Measure(), 1);
  // Numbers run depth first, each part before its own parts: points 1 to 5, centre 6, the centre's
  // six parts 7 to 12, then three numbers for each side, 13 to 24.
  const int n = 5, c = r.Centre.GetPartCount();  // c = 6
  EXPECT_EQ(r.FindPart(&r.Points.GetItems()[2]), 3);
  EXPECT_EQ(r.FindPart(&r.Centre), n + 1);
  EXPECT_EQ(r.FindPart(&r.Centre.Line1), n + 2);
  // 5 + 2 + 6 + 3 = 16 for side B itself; its start is 17 and its end 18.
  const int sideB = n + 2 + c + 3;  // side A and its two points come first
  EXPECT_EQ(r.FindPart(&r.Sides.GetItems()[1]), sideB);
  EXPECT_EQ(r.FindPart(&r.Sides.GetItems()[1].End), sideB + 2);
  // Empties the queue, so that the checks below see only what PastRead adds.
  TakeQueued();
  r.PastRead(0);
  auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 10, 5, 0, 1e-5);
  r.PastRead(sideB + 2);  // K2
  q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 20, 10, 0, 1e-5);
  r.PastRead(sideB);
  // A side queues both of its end points, while a point part queues one.
  EXPECT_EQ(TakeQueued().size(), 2u);
  r.PastRead(3);
  q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 20, 5, 0, 0);
  // 5 + 2 + 6 + 12 = 25 is one past the last part.
  EXPECT_EQ(r.PastRead(n + 2 + c + 12), 0);
}

}  // namespace
