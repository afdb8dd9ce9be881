// Every constructed kind: measured, then turned and moved and converted to
// inch, it is the same element as one measured from the turned and moved
// points and converted to inch: values, box and every member (taken again
// through its parts).
#include <cmath>

#include "foundation/Transform.h"
#include "tests/elements/DocumentFixture.h"

namespace {

class TransformTableTest : public DocumentTest {
protected:
  // The input of a kind, taken out of the queue.
  static std::vector<TPoint3D> InputOf(int type) {
    QueueInputOf(type);
    return TakeQueued();
  }
};

constexpr double kDegToRad = 3.141592653589793 / 180.0;

std::unique_ptr<TSolid> MeasureFrom(int type, const std::vector<TPoint3D> &points) {
  for (const TPoint3D &p : points) Points3DBuf.Add(p);
  std::unique_ptr<TSolid> e(CreateSolid(type, static_cast<int>(points.size())));
  if (!e || e->Measure() != kMeasureDone) return nullptr;
  return e;
}

// The points every part queues when taken again (part 0 is the element's own).
std::vector<std::vector<TPoint3D>> PartPoints(TSolid &e) {
  std::vector<std::vector<TPoint3D>> parts;
  for (int k = 0; k <= e.GetPartCount(); ++k) {
    e.PastRead(k);
    std::vector<TPoint3D> q;
    TPoint3D p;
    while (Points3DBufPop(&p) == 1) q.push_back(p);
    parts.push_back(q);
  }
  return parts;
}

}  // namespace

TEST_F(TransformTableTest, TurnedMovedAndInInchEqualsMeasuredThere) {
  const struct {
    int type;
    const char *name;
  } kinds[] = {{stMidPP, "midpoint of two points"},   {stMidPLin, "point-line midpoint"},
               {stCirCir, "circle-circle"},           {stLinLin, "line-line"},
               {stLinCir, "line-circle intersection"}, {stRectangle, "rectangle"},
               {stCirCirL, "centre line"},            {stPointCir, "tangent"},
               {stLinCir1, "line-circle distance"},   {stIILine, "distance of lines"},
               {stLinLinMid, "mid line"}};
  const TMatrix m = RotateZMatrix(static_cast<float>(30 * kDegToRad)) * TranslateMatrix(250, 180, 5);
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.name);
    const std::vector<TPoint3D> points = InputOf(k.type);
    std::vector<TPoint3D> moved;
    for (const TPoint3D &p : points) moved.push_back(TransformPoint(p, m));

    std::unique_ptr<TSolid> a = MeasureFrom(k.type, points);
    ASSERT_NE(a, nullptr);
    a->Transform(m);
    a->SetLengthUnit(unINCH, a->DegUnit);
    std::unique_ptr<TSolid> b = MeasureFrom(k.type, moved);
    ASSERT_NE(b, nullptr);
    b->SetLengthUnit(unINCH, b->DegUnit);

    const double tol = 2e-4 / 25.4 * 10;  // a few float steps at 300 mm, in inch
    ASSERT_EQ(a->GetValueCount(), b->GetValueCount());
    for (int i = 0; i < a->GetValueCount(); ++i)
      EXPECT_NEAR(a->GetValue(i), b->GetValue(i), std::max(tol, std::fabs(b->GetValue(i)) * 1e-5))
          << "value " << i << " " << b->GetValueName(i);
    const TPoint3D amax = a->GetMax(), bmax = b->GetMax(), amin = a->GetMin(), bmin = b->GetMin();
    EXPECT_NEAR(Length3D(amax - bmax), 0, tol) << "box max";
    EXPECT_NEAR(Length3D(amin - bmin), 0, tol) << "box min";
    ASSERT_EQ(a->GetPartCount(), b->GetPartCount());
    const auto pa = PartPoints(*a), pb = PartPoints(*b);
    for (std::size_t part = 0; part < pa.size(); ++part) {
      ASSERT_EQ(pa[part].size(), pb[part].size()) << "part " << part;
      for (std::size_t j = 0; j < pa[part].size(); ++j)
        EXPECT_NEAR(Length3D(pa[part][j] - pb[part][j]), 0, tol) << "part " << part << " point " << j;
    }
    EXPECT_EQ(Points3DBufCount(), 0);
  }
}
