// The curve element and the multi-point line.
#include "elements/Curve.h"

#include <cmath>
#include <sstream>

#include "elements/CurveMethods.h"
#include "foundation/Transform.h"
#include "tests/elements/ElementsFixture.h"
#include "tests/elements/Placement.h"

namespace {

// Feeds points through a queue into curve elements and checks what they compute, store, save, move
// and draw. A test queues its points in measuring order, and Measure takes them and builds the
// curve points and sizes, answering 1 on success and 2 when no element results. The current curve
// method and parameter are module-wide state that SetMethod and loading a record overwrite. The
// fixture therefore sets B-spline and 10 both before and after each test, so no test depends on
// what ran earlier.
class CurveTest : public ElementsTest {
protected:
  void SetUp() override {
    ElementsTest::SetUp();
    SetCurveMethod(cmBSpline);
    SetCurveParam(10);
  }
  void TearDown() override {
    SetCurveMethod(cmBSpline);
    SetCurveParam(10);
    ElementsTest::TearDown();
  }
  static void QueueAll(const std::vector<TPoint3D> &pts) {
    for (const TPoint3D &p : pts) Queue(p.x, p.y, p.z);
  }
};

// Sums the distances between neighbours. The loop starts at the second point, so an empty list or
// a single point gives 0.
double PolylineLength(const TPoints3D &cp) {
  double l = 0;
  for (int k = 1; k < cp.GetCount(); ++k) l += Dist(cp.GetItems()[k], cp.GetItems()[k - 1]);
  return l;
}

TEST_F(CurveTest, CurveOfThreePointsHas201CurvePointsAndItsPolylineLength) {
  QueueAll({{0, 0, 0}, {5, 3, 0}, {10, 0, 0}});
  TSBSpline c(3, 0, 4, 10, 200);
  EXPECT_EQ(c.Method, cmBSpline);  // the module's current method and parameter
  EXPECT_EQ(c.Param, 10);
  ASSERT_EQ(c.Measure(), 1);
  ASSERT_EQ(c.CurvePoints.GetCount(), 201);
  EXPECT_POINT_NEAR(c.Start, 0, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(c.End, 10, 0, 0, 1e-6);
  EXPECT_NEAR(c.Length, PolylineLength(c.CurvePoints), 1e-4);
  // The bound separates a curve from its chord of 10 without fixing the spline's order: the
  // quadratic with these control points is about 10.57 long, the polyline 2 * sqrt(34) = 11.66.
  EXPECT_GT(c.Length, 10.5f);
  EXPECT_FLOAT_EQ(c.XYLength, 10.0f);  // the chord's
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(CurveTest, TwoPointsMakeAPlainLine) {
  QueueAll({{1, 1, 0}, {4, 5, 0}});
  TSBSpline c(2, 0, 4, 10, 200);
  ASSERT_EQ(c.Measure(), 1);
  EXPECT_EQ(c.CurvePoints.GetCount(), 0);
  EXPECT_FLOAT_EQ(c.Length, 5.0f);
  std::ostringstream dxf;
  EXPECT_EQ(c.WriteDxf(dxf), 1);
  // The DXF group codes are 8 for the layer, 10/20/30 for the start and 11/21/31 for the end.
  EXPECT_EQ(dxf.str(), "  0\nLINE\n  8\n0\n 10\n1\n 20\n1\n 30\n0\n 11\n4\n 21\n5\n 31\n0\n");
  // The queue running empty, and coinciding points.
  TSBSpline d(2, 0, 4, 10, 200);
  // One point for a two-point element. Measure answers 2 here and for coinciding points alike;
  // only the latter raises an error box.
  Queue(1, 1, 1);
  EXPECT_EQ(d.Measure(), 2);
  EXPECT_EQ(ErrorBoxes(), 0);
  QueueAll({{1, 1, 1}, {1, 1, 1}});
  TSBSpline e(2, 0, 4, 10, 200);
  EXPECT_EQ(e.Measure(), 2);
  EXPECT_EQ(ErrorBoxes(), 1);
}

// Points on or off the chord of a multi-point line, in every placement: the
// straightness is the same, and points on the chord raise no box.
TEST_F(CurveTest, MultiPointLineStraightnessInEveryPlacement) {
  struct Case {
    std::vector<TPoint2D> pts;
    double right, left;
    bool scattered;  // the fit of y on x is turn-invariant only for points on a line
  };
  // In the second case the mean of y is 0 and the products of x - 5 and y cancel (-2 * 0.1 + 2 *
  // 0.1), so the fitted line is the chord y = 0. Seen from start to end, -0.2 lies to the right
  // and 0.1 to the left.
  const Case cases[] = {
      {{{0, 0}, {2.5f, 0}, {5, 0}, {7.5f, 0}, {10, 0}}, 0.0, 0.0, false},
      {{{0, 0}, {3, 0.1f}, {5, -0.2f}, {7, 0.1f}, {10, 0}}, 0.2, 0.1, true},
      {{{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}}, 0.0, 0.0, false},  // a 1 mm line
  };
  for (const TPlacement &at : AllPlacements())
    for (const Case &c : cases) {
      // The fit minimises distances along one axis, not across the line, so scattered points
      // turned by 30 degrees get a different line and other deviations.
      if (c.scattered && at.degrees == 30.0) continue;
      SCOPED_TRACE(at.Name());
      for (const TPoint2D &p : c.pts) {
        const TPoint3D q = at.At(p.x, p.y);
        Queue(q.x, q.y, 0);
      }
      TSLeastLine line(static_cast<int>(c.pts.size()), 200);
      ASSERT_EQ(line.Measure(), 1);
      EXPECT_NEAR(line.RightDeviation, c.right, 3e-5);
      EXPECT_NEAR(line.LeftDeviation, c.left, 3e-5);
      ASSERT_EQ(line.GetValueCount(), 6);
      // Value 5 is the straightness, the full width of the band: 0.2 + 0.1 = 0.3 in the scattered
      // case.
      EXPECT_NEAR(line.GetValue(5), c.right + c.left, 5e-5);
      const double len = Dist(at.At(c.pts.front().x, 0), at.At(c.pts.back().x, 0));
      EXPECT_NEAR(line.Length, len, 3e-5);
      EXPECT_EQ(ErrorBoxes(), 0);
    }
}

TEST_F(CurveTest, FifteenMillimetreLineIsFifteenLong) {
  for (int k = 0; k <= 15; ++k) Queue(float(k), 0, 0);
  TSLeastLine line(16, 200);
  ASSERT_EQ(line.Measure(), 1);
  // Compared exactly on purpose. The step 15 / 200 = 0.075 has no exact binary form, so an end
  // reached by adding up steps could miss 15.
  EXPECT_EQ(line.End.x, 15.0f);
  EXPECT_NEAR(line.Length, 15.0, 1e-6);
}

TEST_F(CurveTest, AreaAndCentroid) {
  // Parameter 0 of the B-spline is the polyline, so with three segments the
  // curve points are the measured points: three triangles of area 1.
  QueueAll({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  TSBSpline c(4, 1, cmBSpline, 0, 3);
  ASSERT_EQ(c.Measure(), 1);
  ASSERT_EQ(c.CurvePoints.GetCount(), 4);
  // Each segment forms a triangle with the centre (1, 1), base 2 and height 1. The side from (0,
  // 2) back to (0, 0) is not a segment and adds nothing, hence 3 and not 4.
  EXPECT_NEAR(c.Area, 3.0, 1e-6);
  EXPECT_POINT_NEAR(c.Centroid, 1, 1, 0, 1e-6);
  EXPECT_EQ(ErrorBoxes(), 0);
  // Three curve points: area 0 and the centroid stays where it was.
  c.Centroid.SetPos(TPoint3D(7, 7, 7));
  // SetMethod recomputes from the stored points without a new measurement, so the changed segment
  // count takes effect there: 2 segments give 3 curve points. The centroid was set to 7, 7, 7 so
  // that any recomputation would show.
  c.SegmentCount = 2;
  EXPECT_EQ(c.SetMethod(cmBSpline, 0), 1);
  EXPECT_EQ(c.CurvePoints.GetCount(), 3);
  EXPECT_EQ(c.Area, 0.0);
  EXPECT_POINT_NEAR(c.Centroid, 7, 7, 7, 0);
}

TEST_F(CurveTest, SetMethodClampsAndMakesTheMethodCurrent) {
  QueueAll({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
  TSBSpline c(5, 0, 4, 10, 200);
  ASSERT_EQ(c.Measure(), 1);
  struct Case {
    int method, param, storedMethod, storedParam;
  };
  // Values outside the range wrap to its other end rather than stop at the nearest limit:
  // parameter 150 becomes 0 and -1 becomes 100, method 7 becomes 0 and -2 becomes 5.
  for (const Case k : {Case{4, 150, 4, 0}, Case{4, -1, 4, 100}, Case{7, 10, 0, 10},
                       Case{-2, 10, 5, 10}}) {
    c.SetMethod(k.method, k.param);
    EXPECT_EQ(c.Method, k.storedMethod);
    EXPECT_EQ(c.Param, k.storedParam);
    EXPECT_EQ(GetCurveMethod(), k.storedMethod);
    EXPECT_EQ(GetCurveParam(), k.storedParam);
  }
}

TEST_F(CurveTest, ComputingLeavesTheModuleSettingsAlone) {
  QueueAll({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  TSLeastLine line(3, 200);
  ASSERT_EQ(line.Measure(), 1);
  // The line is computed as a polynomial with parameter 0, yet the fixture's pair must still be
  // current afterwards, unlike after SetMethod or loading.
  EXPECT_EQ(GetCurveMethod(), cmBSpline);
  EXPECT_EQ(GetCurveParam(), 10);
}

TEST_F(CurveTest, FailingMethodGivesNoCurveAndNoBox) {
  // The Gauss curve needs five points.
  QueueAll({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  TSBSpline c(3, 1, cmGauss, 10, 200);
  EXPECT_EQ(c.Measure(), 2);
  EXPECT_EQ(c.CurvePoints.GetCount(), 0);
  EXPECT_EQ(ErrorBoxes(), 0);
}

TEST_F(CurveTest, ValueListsOfBothModes) {
  QueueAll({{0, 0, 0}, {3, 0.1f, 0}, {5, -0.2f, 0}, {7, 0.1f, 0}, {10, 0, 0}});
  TSLeastLine line(5, 200);
  ASSERT_EQ(line.Measure(), 1);
  ASSERT_EQ(line.GetValueCount(), 6);
  EXPECT_STREQ(line.GetValueText(5), "真直度 0.300");
  EXPECT_STREQ(line.GetValueText(3), "長 10.000");
  EXPECT_EQ(line.GetValueText(6), nullptr);
  line.Nominal = 10;
  line.UpperLimit = 10.1f;
  line.LowerLimit = 9.9f;
  // The straightness 0.300 is far outside 9.9 to 10.1, but the length 10.000 is inside, so the
  // text carries the pass mark.
  EXPECT_STREQ(line.GetValueText(5), "真直度 0.300合格");  // the verdict judges the length
  EXPECT_STREQ(line.GetValueText(4), "投影長 10.000");

  // The method stays the polynomial; the parameter 10 instead of 0 is what ends the straight-line
  // mode and switches to the list of eight values.
  line.SetMethod(cmPolynomial, 10);
  ASSERT_EQ(line.GetValueCount(), 8);
  SetCurveMethod(cmBezier);
  EXPECT_STREQ(line.GetValueName(3).c_str(), "貝集爾曲線");  // the module's method, not the element's
  EXPECT_STREQ(line.GetValueText(0), "點數 5");
  EXPECT_STREQ(line.GetValueText(2), "平滑度 10%");
  // The text mixes two sources: the name comes from the module's current method, the number 2 is
  // the element's own method, cmPolynomial.
  EXPECT_STREQ(line.GetValueText(3), "貝集爾曲線 2");
  EXPECT_EQ(line.GetValue(5), line.Centroid.x);
  EXPECT_STREQ(line.GetValueFormat(4), "%lf");
  EXPECT_STREQ(line.GetValueFormat(7), "%f");
}

TEST_F(CurveTest, RecordAndReload) {
  QueueAll({{0, 0, 0}, {1, 2, 0}, {2, 1, 0}, {3, 3, 0}, {4, 0, 1}});
  TSBSpline c(5, 1, cmBezier, 20, 200);
  ASSERT_EQ(c.Measure(), 1);
  const std::string bytes = SaveBytes(c);
  // 6 bytes of header, 5 points of 16 bytes, then 2 bytes each for method and parameter: 6 + 80 +
  // 4 = 90. The curve points are not in the record, so loading has to compute them again.
  ASSERT_EQ(bytes.size(), 90u);
  EXPECT_EQ(bytes.substr(86), I16(cmBezier) + I16(20));

  // Built with another method and parameter than the saved curve, so equal curve points prove that
  // the pair came from the record.
  TSBSpline d(5, 0, 4, 10, 200);
  ASSERT_EQ(LoadBytes(d, bytes), 1);
  EXPECT_EQ(GetCurveMethod(), cmBezier);  // loading makes the pair current
  EXPECT_EQ(GetCurveParam(), 20);
  ASSERT_EQ(d.CurvePoints.GetCount(), 201);
  for (int k = 0; k < 201; ++k)
    EXPECT_NEAR(Dist(d.CurvePoints.GetItems()[k], c.CurvePoints.GetItems()[k]), 0.0, 1e-6);
  EXPECT_FLOAT_EQ(d.Length, c.Length);
  EXPECT_DOUBLE_EQ(d.Area, c.Area);

  // A multi-point line writes the same record and makes 2 / 0 current.
  QueueAll({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  TSLeastLine line(3, 200);
  ASSERT_EQ(line.Measure(), 1);
  TSLeastLine back(5, 200);
  ASSERT_EQ(LoadBytes(back, SaveBytes(line)), 1);
  EXPECT_EQ(GetCurveMethod(), cmPolynomial);
  EXPECT_EQ(GetCurveParam(), 0);

  // Short records fail and change nothing.
  for (std::size_t cut : {bytes.size() - 1, std::size_t(6), std::size_t(3)}) {
    // The cuts end inside the parameter, right after the header and inside the header. In the
    // first case all five points are complete, and still none may be kept.
    TSBSpline e(5, 0, 4, 10, 200);
    EXPECT_EQ(LoadBytes(e, bytes.substr(0, cut)), 0) << cut;
    EXPECT_EQ(e.Points.GetCount(), 0);
  }
}

TEST_F(CurveTest, LoadingAPointsRecordInAnotherUnit) {
  // The points were saved in inch, the curve in mm: the points are carried
  // into mm before the curve is computed.
  const std::string rec = I16(unMM) + I16(1) + I16(3) + PointRecord(unINCH, 1, 0, 0, 0) +
                          PointRecord(unINCH, 1, 1, 0, 0) + PointRecord(unINCH, 1, 2, 0, 0) +
                          I16(cmPolynomial) + I16(0);
  TSLeastLine line(3, 200);
  ASSERT_EQ(LoadBytes(line, rec), 1);
  // The points span 2 inch, and 2 * 25.4 = 50.8 mm.
  EXPECT_NEAR(line.Length, 50.8, 1e-4);
}

TEST_F(CurveTest, PartsOfACurve) {
  QueueAll({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
  TSBSpline c(5, 0, 4, 10, 200);
  ASSERT_EQ(c.Measure(), 1);
  // Parts count from 1: the five measured points, then start, end and centroid as 6, 7 and 8. Part
  // 0 stands for the element itself, so the numbers of the last three shift with the point count.
  EXPECT_EQ(c.GetPartCount(), 8);
  EXPECT_EQ(c.FindPart(&c.Points.GetItems()[2]), 3);
  EXPECT_EQ(c.FindPart(&c.Start), 6);
  EXPECT_EQ(c.FindPart(&c.End), 7);
  EXPECT_EQ(c.FindPart(&c.Centroid), 8);
  EXPECT_EQ(c.FindPart(&c), 0);
  // Empties the queue first, so that each later check sees just what PastRead put there.
  TakeQueued();
  EXPECT_EQ(c.PastRead(6), 1);
  auto q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], c.Start.x, c.Start.y, c.Start.z, 0);
  c.PastRead(8);
  q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], c.Centroid.x, c.Centroid.y, c.Centroid.z, 0);
  EXPECT_EQ(c.PastRead(0), 1);
  // Part 0 queues the measured points only, without start, end and centroid.
  EXPECT_EQ(TakeQueued().size(), 5u);
  c.PastRead(2);
  q = TakeQueued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_POINT_NEAR(q[0], 1, 1, 0, 0);
}

TEST_F(CurveTest, TransformMovesEverythingAndKeepsTheSizes) {
  QueueAll({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
  TSBSpline c(5, 0, 4, 10, 200);
  ASSERT_EQ(c.Measure(), 1);
  const float length = c.Length, right = c.RightDeviation;
  const double area = c.Area;
  const TPoint3D centroid = c.Centroid.Pos();
  c.Transform(TranslateMatrix(10, 20, 30));
  EXPECT_POINT_NEAR(c.Centroid, centroid.x + 10, centroid.y + 20, centroid.z + 30, 1e-5);
  EXPECT_POINT_NEAR(c.CurvePoints.GetItems()[0], 10, 20, 30, 1e-5);
  EXPECT_POINT_NEAR(c.Points.GetItems()[4], 14, 20, 30, 1e-5);
  // Exact comparison: the sizes are carried over, since summing again from moved float coordinates
  // could change the last bits.
  EXPECT_EQ(c.Length, length);
  EXPECT_EQ(c.Area, area);
  EXPECT_EQ(c.RightDeviation, right);
}

TEST_F(CurveTest, UnitChangeRebuildsTheCurve) {
  QueueAll({{0, 0, 0}, {25.4f, 0, 0}, {50.8f, 0, 0}});
  TSLeastLine line(3, 200);
  ASSERT_EQ(line.Measure(), 1);
  line.SetLengthUnit(unINCH, 1);
  EXPECT_EQ(line.LengthUnit, unINCH);
  EXPECT_NEAR(line.Length, 2.0, 1e-6);
  EXPECT_NEAR(line.Points.GetItems()[1].x, 1.0, 1e-6);
  EXPECT_EQ(line.Start.LengthUnit, unINCH);
  // Back to mm: nothing is converted twice.
  line.SetLengthUnit(unMM, 1);
  // A second conversion of the same points would give 50.8 * 25.4, about 1290.
  EXPECT_NEAR(line.Length, 50.8, 1e-4);
}

TEST_F(CurveTest, CurveDxfIsOneLinePerSegment) {
  QueueAll({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  TSBSpline c(4, 1, cmBSpline, 0, 3);
  ASSERT_EQ(c.Measure(), 1);
  std::ostringstream dxf;
  EXPECT_EQ(c.WriteDxf(dxf), 1);
  const std::string s = dxf.str();
  std::size_t lines = 0;
  // The search resumes one character after each hit; from the hit itself it would find the same
  // one forever.
  for (std::size_t p = s.find("LINE"); p != std::string::npos; p = s.find("LINE", p + 1)) ++lines;
  EXPECT_EQ(lines, 3u);
  // A multi-point line writes one LINE from start to end.
  QueueAll({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  TSLeastLine line(3, 200);
  ASSERT_EQ(line.Measure(), 1);
  std::ostringstream one;
  line.WriteDxf(one);
  EXPECT_EQ(one.str(), "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n2\n 21\n0\n 31\n0\n");
}

TEST_F(CurveTest, CloneOfAMultiPointLineIsAStraightCurve) {
  QueueAll({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  TSLeastLine line(3, 200);
  ASSERT_EQ(line.Measure(), 1);
  TSolid *copy = line.Clone();
  // The copy has the B-spline's type, not the line's; its straightness shows only through
  // IsStraight. The caller owns the copy and deletes it.
  EXPECT_EQ(copy->GetType(), stBSpline);
  auto *curve = dynamic_cast<TSBSpline *>(copy);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->IsStraight());
  EXPECT_EQ(curve->CurvePoints.GetCount(), 201);
  delete copy;
}

}  // namespace
