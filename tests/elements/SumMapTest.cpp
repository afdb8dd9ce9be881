// The statistics element and the pick map.
#include <cmath>
#include <limits>

#include "elements/Arc.h"
#include "elements/LeastCircle.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/SSum.h"
#include "elements/SolidMap.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using SumTest = ElementsTest;

TSLeastCircle CircleOfRadius(float r) {
  TSLeastCircle c(3);
  c.Radius = r;
  return c;
}

TEST_F(SumTest, StartsInitialisedAndStoresNoStrayBytes) {
  TSSum s;
  EXPECT_EQ(s.CollectedType, 0);
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.GetValueCount(), 5);
  const std::string bytes = SaveBytes(s);
  ASSERT_EQ(bytes.size(), 288u);
  EXPECT_EQ(bytes.substr(4, 256), std::string(256, '\0'));
  EXPECT_EQ(bytes.substr(260, 4), I16(0) + I16(0));
  EXPECT_EQ(bytes.substr(264, 8), F32(-1e20f) + F32(1e20f));
  // A plain element of the collected type 0 has no size: nothing collected.
  TSolid plain;
  EXPECT_EQ(s.AddSolid(&plain), 1);
  EXPECT_EQ(s.Count, 0);
}

TEST_F(SumTest, CirclesOfRadiusOneTwoThree) {
  TSSum s;
  s.CollectedType = stLeastCircle;
  for (float r : {1.0f, 2.0f, 3.0f}) {
    const TSLeastCircle c = CircleOfRadius(r);
    EXPECT_EQ(s.AddSolid(&c), 1);
  }
  EXPECT_EQ(s.Count, 3);
  EXPECT_EQ(s.Largest, 3.0f);
  EXPECT_EQ(s.Smallest, 1.0f);
  EXPECT_FLOAT_EQ(s.Mean, 2.0f);
  EXPECT_FLOAT_EQ(s.StdDev, std::sqrt(2.0f / 3.0f));
  EXPECT_FLOAT_EQ(s.SumSquares, 2.0f);
  EXPECT_STREQ(s.GetValueText(0), "樣本數 3");
  EXPECT_STREQ(s.GetValueText(1), "最大值 3.000");
  EXPECT_STREQ(s.GetValueText(4), "標準差 +0.81650");
  EXPECT_EQ(s.GetValueText(5), nullptr);

  // Another kind changes nothing; a size of 0 is skipped.
  TSLine line(TSPoint(0, 0, 0), TSPoint(5, 0, 0));
  EXPECT_EQ(s.AddSolid(&line), 0);
  const TSLeastCircle zero = CircleOfRadius(0.0f);
  EXPECT_EQ(s.AddSolid(&zero), 1);
  EXPECT_EQ(s.Count, 3);
  EXPECT_EQ(s.AddSolid(nullptr), 0);
}

TEST_F(SumTest, SizesOfLinesArcsAndOneValue) {
  TSSum lines;
  lines.CollectedType = stLine;
  const TSLine line(TSPoint(0, 0, 0), TSPoint(3, 4, 0));
  EXPECT_EQ(lines.AddSolid(&line), 1);
  EXPECT_EQ(lines.Largest, 5.0f);
  EXPECT_EQ(lines.StdDev, 0.0f);  // one value: no deviation

  TSSum arcs;
  arcs.CollectedType = stArc;
  TSArc arc(3);
  arc.Radius = 2;
  arc.ArcAngle = 1.5f;
  EXPECT_EQ(arcs.AddSolid(&arc), 1);
  EXPECT_FLOAT_EQ(arcs.Mean, 3.0f);

  // The count is stored as int16: a full element takes no more.
  TSSum full;
  full.CollectedType = stLine;
  full.Count = TSSum::kMaxCount;
  EXPECT_EQ(full.AddSolid(&line), 0);
}

TEST_F(SumTest, RecordUnitAndShortRecords) {
  TSSum s;
  s.CollectedType = stCircle;
  s.Block[0] = 7;
  s.Block[255] = 9;
  for (float r : {2.54f, 5.08f}) {
    const TSLeastCircle c = CircleOfRadius(r);
    TSCircle plain = c;
    s.AddSolid(&plain);
  }
  const std::string bytes = SaveBytes(s);
  ASSERT_EQ(bytes.size(), 296u);
  EXPECT_EQ(bytes.substr(260, 4), I16(stCircle) + I16(2));
  EXPECT_EQ(bytes.substr(288), F32(2.54f) + F32(5.08f));

  TSSum back;
  ASSERT_EQ(LoadBytes(back, bytes), 1);
  EXPECT_EQ(back.CollectedType, stCircle);
  EXPECT_EQ(back.Block[0], 7);
  EXPECT_EQ(back.Block[255], 9);
  ASSERT_EQ(back.Values.GetCount(), 2);
  EXPECT_EQ(SaveBytes(back), bytes);

  back.SetLengthUnit(unINCH, 1);
  EXPECT_NEAR(back.Mean, 0.15, 1e-6);
  EXPECT_NEAR(back.Values.GetItems()[1], 0.2, 1e-6);
  EXPECT_NEAR(back.StdDev, 0.05, 1e-6);
  EXPECT_NEAR(back.SumSquares, 2 * 0.05 * 0.05, 1e-8);

  for (std::size_t cut : {std::size_t(3), std::size_t(200), std::size_t(287), std::size_t(292)}) {
    TSSum e;
    EXPECT_EQ(LoadBytes(e, bytes.substr(0, cut)), 0) << cut;
    EXPECT_EQ(e.Count, 0);
  }
  TSSum negative;
  EXPECT_EQ(LoadBytes(negative, bytes.substr(0, 262) + I16(-1) + bytes.substr(264, 24)), 0);
}

// A view that maps world (x, y) to the same pixel.
class PickMapTest : public ElementsTest {
protected:
  void SetUp() override {
    ElementsTest::SetUp();
    view.SetRotate(0, 0, 0);
    view.SetYFlip(false);
    view.SetWorld(0, 0, 100, 80);
    view.SetScreen(0, 0, 99, 79);
  }
  TG3DMat view;
  TSPoint a, b;
};

TEST_F(PickMapTest, ProjectionTruncatesAndClamps) {
  mTPoint p;
  ProjectToPixel(view, 10.9f, 20.2f, 0, p);
  EXPECT_EQ(p, mTPoint(10, 20));
  ProjectToPixel(view, -0.7f, 5, 0, p);
  EXPECT_EQ(p.x, 0);  // toward zero
  ProjectToPixel(view, 1e20f, -1e20f, 0, p);
  EXPECT_EQ(p, mTPoint(1000000000, -1000000000));
  ProjectToPixel(view, std::numeric_limits<float>::quiet_NaN(), 5, 0, p);
  EXPECT_EQ(p.x, -1000000000);
}

TEST_F(PickMapTest, MarkingStaysInsideTheMap) {
  TSolidMap map(80, 100, &view);
  EXPECT_EQ(map.GetWidth(), 100);
  EXPECT_EQ(map.GetHeight(), 80);
  map.MarkSquare(TPoint3D(10, 10, 0), 5, &a);
  int marked = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x)
      if (map.At(x, y)) {
        ++marked;
        EXPECT_TRUE(x >= 5 && x <= 14 && y >= 5 && y <= 14) << x << "," << y;
      }
  EXPECT_EQ(marked, 100);
  // Squares and crosses over the edge, far away or not a number.
  map.Clear();
  map.MarkSquare(TPoint3D(98, 1, 0), 5, &a);
  map.MarkSquare(TPoint3D(1e20f, 1e20f, 0), 5, &a);
  map.MarkPoint(-1e30f, 0, 0, &b);
  map.MarkPoint2(std::numeric_limits<float>::quiet_NaN(), 0, 0, &b);
  map.MarkCross(mTPoint(0, 0), &b);
  map.SetAt(mTPoint(100, 0), &b);
  map.SetAt(mTPoint(-1, 3), &b);
  marked = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) marked += map.At(x, y) != nullptr;
  EXPECT_EQ(marked, 7 * 6 + 2);  // the clipped square and what is left of the cross
  EXPECT_EQ(map.At(0, 0), &b);
  EXPECT_EQ(map.At(1, 1), &b);
  EXPECT_EQ(map.At(100, 0), nullptr);
}

TEST_F(PickMapTest, FindTakesTheNearestWithinThreePixels) {
  TSolidMap map(80, 100, &view);
  map.MarkSquare(TPoint3D(50, 50, 0), 5, &a);  // columns 45 .. 54
  // Three pixels beside the square are found, four are not.
  EXPECT_EQ(map.Find(mTPoint(57, 50)), &a);
  EXPECT_EQ(map.Find(mTPoint(58, 50)), nullptr);
  EXPECT_EQ(map.Find(mTPoint(42, 50)), &a);
  EXPECT_EQ(map.Find(mTPoint(41, 50)), nullptr);
  EXPECT_EQ(map.Find(mTPoint(50, 57)), &a);
  EXPECT_EQ(map.Find(mTPoint(50, 58)), nullptr);
  EXPECT_EQ(map.Find(mTPoint(57, 57)), &a);  // three rows and three columns off

  map.Clear();
  map.SetAt(mTPoint(20, 20), &a);
  map.SetAt(mTPoint(21, 20), &b);
  EXPECT_EQ(map.Find(mTPoint(20, 20)), &a);  // the pixel itself first
  map.Clear();
  map.SetAt(mTPoint(21, 20), &a);
  map.SetAt(mTPoint(19, 20), &b);
  EXPECT_EQ(map.Find(mTPoint(20, 20)), &a);  // right before left
  map.Clear();
  map.SetAt(mTPoint(20, 21), &a);
  map.SetAt(mTPoint(20, 19), &b);
  EXPECT_EQ(map.Find(mTPoint(20, 20)), &a);  // below before above
  map.SetAt(mTPoint(23, 20), &b);
  EXPECT_EQ(map.Find(mTPoint(20, 20)), &b);  // the same row before the next

  // At the edges of the map the search reaches as far inwards as anywhere:
  // top row, bottom row, left and right column.
  struct Edge {
    mTPoint marked, click;
  } edges[] = {{{30, 3}, {30, 0}}, {{30, 76}, {30, 79}}, {{3, 10}, {0, 10}}, {{96, 10}, {99, 10}}};
  for (const Edge &e : edges) {
    map.Clear();
    map.SetAt(e.marked, &a);
    EXPECT_EQ(map.Find(e.click), &a) << e.click.x << "," << e.click.y;
  }
  // Pixels outside the map find nothing.
  map.SetAt(mTPoint(0, 0), &a);
  EXPECT_EQ(map.Find(mTPoint(-1, 0)), nullptr);
  EXPECT_EQ(map.Find(mTPoint(0, 80)), nullptr);
  EXPECT_EQ(map.Find(mTPoint(1000000000, 5)), nullptr);
}

TEST_F(PickMapTest, EmptyMap) {
  TSolidMap map(0, 0, &view);
  map.MarkSquare(TPoint3D(0, 0, 0), 5, &a);
  map.SetAt(mTPoint(0, 0), &a);
  EXPECT_EQ(map.Find(mTPoint(0, 0)), nullptr);
  TSolidMap noView(10, 10, nullptr);
  noView.MarkPoint(1, 1, 0, &a);
  EXPECT_EQ(noView.Find(mTPoint(1, 1)), nullptr);
}

}  // namespace
