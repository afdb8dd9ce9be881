// Set-up of the document tests: the element fixture with a radius answer for
// the circle's number input, and a measured element of every type code made
// through the factory from queued points.
#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "elements/Axis.h"
#include "elements/Curve.h"
#include "elements/CurveMethods.h"
#include "elements/Factory.h"
#include "elements/SSum.h"
#include "elements/SolidObj.h"
#include "foundation/Transform.h"
#include "machine/PosBuf.h"
#include "tests/elements/ElementsFixture.h"

// Element type codes with a class, and the coordinate systems.
inline const std::vector<int> kElementTypes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                               11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23};
inline const std::vector<int> kAxisTypes = {257, 258, 259, 260, 261, 262, 263};

inline TMatrix Identity4() {
  TMatrix m(4, 4);
  m.Identity();
  return m;
}

inline void ExpectMatrixEq(const TMatrix &a, const TMatrix &b, double tol = 0.0) {
  ASSERT_EQ(a.GetRows(), b.GetRows());
  ASSERT_EQ(a.GetCols(), b.GetCols());
  for (int r = 0; r < a.GetRows(); ++r)
    for (int c = 0; c < a.GetCols(); ++c) EXPECT_NEAR(a[r][c], b[r][c], tol) << r << "," << c;
}

class DocumentTest : public ElementsTest {
protected:
  void SetUp() override {
    ElementsTest::SetUp();
    TextInputHook = RadiusFive;
    AxisCountKind = 0;
    SetCurveMethod(4);
    SetCurveParam(10);
  }
  void TearDown() override {
    AxisCountKind = 0;
    ElementsTest::TearDown();
  }

  // The circle's radius entry: "5".
  static int RadiusFive(const std::string &, const std::string &, char *buffer, int length) {
    std::snprintf(buffer, static_cast<std::size_t>(length), "5");
    return 1;
  }

  static void QueueXY(std::initializer_list<std::pair<float, float>> points) {
    for (const auto &p : points) Queue(p.first, p.second, 0.0f);
  }
  // Points on a circle in the XY plane at the given angles (degrees).
  static void QueueCircle(float cx, float cy, float r, std::initializer_list<float> degrees) {
    for (float d : degrees) {
      const double a = d * 3.141592653589793 / 180.0;
      Queue(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)), 0.0f);
    }
  }

  // Queues the input of one element of the type code; the point count it
  // takes (0 for the kinds without one).
  static int QueueInputOf(int type) {
    switch (type) {
      case 1: Queue(1, 2, 3); return 0;
      case 2: Queue(1, 2, 3); Queue(3, 2, 1); return 0;
      case 3: case 257: case 258: Queue(5, 3, 0); QueueXY({{0, 0}, {10, 0}}); return 0;
      case 4: Queue(1, 1, 0); return 0;
      case 5: QueueCircle(1, 1, 5, {0, 90, 180, 250}); return 4;
      case 6: QueueCircle(0, 0, 5, {0, 90, 180}); QueueCircle(6, 0, 5, {0, 90, 180}); return 0;
      case 7: QueueXY({{0, 0}, {10, 5}}); return 0;
      case 8: case 260: QueueXY({{0, 0}, {10, 0}, {5, -5}, {5, 5}}); return 0;
      case 9: QueueXY({{-10, 1}, {10, 1}}); QueueCircle(0, 0, 5, {0, 90, 180}); return 0;
      case 10: QueueCircle(0, 0, 10, {10, 40, 70, 100}); return 4;
      case 12: QueueXY({{2, 0}, {8, 0}, {10, 3}, {5, 6}, {0, 3}}); return 0;
      case 13: QueueCircle(0, 0, 2, {0, 90, 180}); QueueCircle(10, 0, 3, {0, 90, 180}); return 0;
      case 14: QueueXY({{0, 0}, {1, 1}, {2, 0.5f}, {3, 1.5f}, {4, 0}}); return 5;
      case 15: QueueCircle(1, 1, 5, {0, 90, 200}); return 0;
      case 16: QueueXY({{0, 0}, {1, 0.01f}, {2, -0.01f}, {3, 0.02f}, {4, 0}}); return 5;
      case 17:
        Queue(5, 2, 3); Queue(1, 6, 3); Queue(1, 2, 7); Queue(-3, 2, 3); Queue(1, -2, 3);
        return 5;
      case 20: Queue(10, 0, 0); QueueCircle(0, 0, 5, {0, 90, 180}); return 0;
      case 21: QueueXY({{-10, 8}, {10, 8}}); QueueCircle(0, 0, 5, {0, 90, 180}); return 0;
      case 22: QueueXY({{0, 0}, {5, 0.01f}, {10, 0}, {0, 3}, {5, 3.01f}, {10, 3}}); return 0;
      case 23: QueueXY({{0, 0}, {10, 0}, {0, 4}, {10, 6}}); return 0;
      case 259: QueueXY({{0, 0}, {0, 10}}); return 0;
      case 261: Queue(5, 3, 0); return 0;
      case 262: QueueXY({{2, 2}, {3, 3}}); return 0;
      default: return 0;
    }
  }

  // A measured element of the type code (a statistics element collects two
  // lines); fails the test when it cannot be made.
  static TSolid *Measured(int type) {
    const int n = QueueInputOf(type);
    TSolid *e = CreateSolid(type, n);
    EXPECT_NE(e, nullptr) << "type " << type;
    if (!e) return nullptr;
    EXPECT_EQ(e->Measure(), kMeasureDone) << "type " << type;
    if (auto *sum = dynamic_cast<TSSum *>(e)) {
      sum->CollectedType = stLine;
      QueueXY({{0, 0}, {3, 4}});
      TSLine a;
      a.Measure();
      QueueXY({{0, 0}, {0, 7}});
      TSLine b;
      b.Measure();
      sum->AddSolid(&a);
      sum->AddSolid(&b);
    }
    EXPECT_EQ(Points3DBufCount(), 0) << "type " << type;
    return e;
  }

  // A group holding one measured element of every type code with a class
  // (the coordinate systems appended as plain elements, as a file can hold
  // them).
  static void FillWithEveryType(TSolidObj &group, bool withAxes = true) {
    for (int type : kElementTypes) group.Add(Measured(type));
    if (withAxes)
      for (int type : kAxisTypes) group.Add(Measured(type));
  }

  static std::string RecordOf(TSolid &e) { return SaveBytes(e); }
};
