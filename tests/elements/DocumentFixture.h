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
#include "tests/elements/ElementInputs.h"
#include "tests/elements/ElementsFixture.h"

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

class DocumentTest : public ElementsTest, public TElementInputs {
protected:
  using ElementsTest::Queue;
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

  // A measured element of the type code; fails the test when it cannot be
  // made.
  static TSolid *Measured(int type) {
    TSolid *e = MakeMeasured(type);
    EXPECT_NE(e, nullptr) << "type " << type;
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
