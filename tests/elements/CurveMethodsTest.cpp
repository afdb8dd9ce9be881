// The curve module: the six methods, the module's method and parameter and the
// elimination they share.
#include "elements/CurveMethods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/Point3D.h"
#include "tests/elements/Placement.h"

namespace {

struct TCurveRun {
  int result = 0;
  std::vector<TPoint3D> out;
};

TCurveRun RunCurve(TCurveMethod method, const std::vector<TPoint3D> &in, int m) {
  std::vector<float> flat;
  for (const TPoint3D &p : in) {
    flat.push_back(p.x);
    flat.push_back(p.y);
    flat.push_back(p.z);
  }
  std::vector<float> out(3 * static_cast<std::size_t>(m + 1), -777.0f);
  TCurveRun r;
  r.result = method(static_cast<int>(in.size()), flat.data(), m, out.data());
  for (int k = 0; k < m; ++k) r.out.emplace_back(out[3 * k], out[3 * k + 1], out[3 * k + 2]);
  return r;
}

std::vector<TPoint3D> OnFunction(int n, double x0, double step, double (*f)(double), float z = 0) {
  std::vector<TPoint3D> v;
  for (int k = 0; k < n; ++k) {
    const double x = x0 + k * step;
    v.emplace_back(static_cast<float>(x), static_cast<float>(f(x)), z);
  }
  return v;
}

double Square(double x) { return x * x; }
double Flat(double x) { return 0.05 * x * x; }
double Line(double x) { return 0.5 * x + 2.0; }

// Saves and restores the module's method and parameter around a test.
class CurveMethodsTest : public ::testing::Test {
protected:
  void SetUp() override {
    method_ = GetCurveMethod();
    param_ = GetCurveParam();
  }
  void TearDown() override {
    SetCurveMethod(method_);
    SetCurveParam(param_);
  }

private:
  int method_ = 4, param_ = 10;
};

TEST_F(CurveMethodsTest, MethodAndParameterWrapAndReturnThePreviousValue) {
  EXPECT_EQ(GetCurveMethod(), 4);  // the start values of the program
  EXPECT_EQ(GetCurveParam(), 10);
  EXPECT_STREQ(CurveMethodName(), "B-Spline");
  struct Case {
    int set, stored;
  };
  int previous = GetCurveMethod();
  for (const Case c : {Case{6, 0}, Case{-1, 5}, Case{3, 3}, Case{5, 5}, Case{0, 0}}) {
    EXPECT_EQ(SetCurveMethod(c.set), previous);
    EXPECT_EQ(GetCurveMethod(), c.stored);
    previous = c.stored;
  }
  previous = GetCurveParam();
  for (const Case c : {Case{101, 0}, Case{-1, 100}, Case{55, 55}, Case{100, 100}}) {
    EXPECT_EQ(SetCurveParam(c.set), previous);
    EXPECT_EQ(GetCurveParam(), c.stored);
    previous = c.stored;
  }
  const char *names[] = {"Lagrange", "三次雲行曲線", "真直線", "高斯曲線", "B-Spline", "貝集爾曲線"};
  for (int k = 0; k < 6; ++k) {
    SetCurveMethod(k);
    EXPECT_STREQ(CurveMethodName(), names[k]);
    EXPECT_STREQ(CurveMethodNames[k], names[k]);
  }
  EXPECT_EQ(CurveMethodNames[6], nullptr);
}

TEST_F(CurveMethodsTest, CountCurveUsesTheCurrentMethod) {
  const std::vector<TPoint3D> pts = {{0, 0, 0}, {2, 4, 0}, {4, 0, 0}};
  std::vector<float> flat = {0, 0, 0, 2, 4, 0, 4, 0, 0}, out(9);
  SetCurveMethod(cmBezier);
  ASSERT_EQ(CountCurve(3, flat.data(), 3, out.data()), 3);
  EXPECT_FLOAT_EQ(out[4], 2.0f);  // the Bezier middle point (2, 2)
  SetCurveMethod(cmLagrange);
  ASSERT_EQ(CountCurve(3, flat.data(), 3, out.data()), 3);
  EXPECT_FLOAT_EQ(out[4], 4.0f);  // Lagrange passes through (2, 4)
}

TEST_F(CurveMethodsTest, PolynomialDegreeFollowsPointCountAndParameter) {
  SetCurveParam(10);
  // 12 points on a parabola: degree 2, the parabola itself.
  TCurveRun r = RunCurve(CurvePolynomial, OnFunction(12, 0, 1, Flat), 23);
  ASSERT_EQ(r.result, 23);
  for (const TPoint3D &p : r.out) EXPECT_NEAR(p.y, Flat(p.x), 1e-5);
  // 11 points: degree 1, a straight line (second differences vanish).
  r = RunCurve(CurvePolynomial, OnFunction(11, 0, 1, Flat), 21);
  ASSERT_EQ(r.result, 21);
  for (int k = 1; k + 1 < 21; ++k)
    EXPECT_NEAR(r.out[k + 1].y - 2 * r.out[k].y + r.out[k - 1].y, 0.0, 1e-5);
  EXPECT_NEAR(r.out[0].y, -0.75, 1e-5);  // the regression line here is 0.5 x - 0.75
  // Parameter 100 with 12 points: degree 11, through every point.
  SetCurveParam(100);
  const auto wavy = [](double x) { return std::sin(x) * 3.0; };
  std::vector<TPoint3D> pts;
  for (int k = 0; k < 12; ++k) pts.emplace_back(float(k), float(wavy(k)), 0.0f);
  r = RunCurve(CurvePolynomial, pts, 12);
  ASSERT_EQ(r.result, 12);
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(r.out[k].y, pts[k].y, 2e-3) << k;
}

TEST_F(CurveMethodsTest, PolynomialOnSteepDataFitsXOfY) {
  SetCurveParam(0);
  // Spread more in y than in x: fitted as x(y), sampled along y, answer 1.
  const std::vector<TPoint3D> steep = {{1, 0, 7}, {1.1f, 5, 7}, {0.9f, 10, 7}, {1, 15, 7}};
  TCurveRun r = RunCurve(CurvePolynomial, steep, 4);
  ASSERT_EQ(r.result, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(r.out[k].y, 5.0f * k);
    EXPECT_NEAR(r.out[k].x, 1.0, 0.1);
    EXPECT_EQ(r.out[k].z, 7.0f);
  }
  // A vertical line works too; equal spreads are fitted as y(x).
  r = RunCurve(CurvePolynomial, {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}}, 3);
  ASSERT_EQ(r.result, 1);
  EXPECT_FLOAT_EQ(r.out[2].x, 3.0f);
  EXPECT_FLOAT_EQ(r.out[2].y, 2.0f);
  r = RunCurve(CurvePolynomial, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, 3);
  EXPECT_EQ(r.result, 3);
  // All points in one place: nothing to fit.
  EXPECT_EQ(RunCurve(CurvePolynomial, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 3).result, 0);
}

TEST_F(CurveMethodsTest, PolynomialLineFarFromTheOriginKeepsItsPrecision) {
  // A 1 mm line turned by 30 degrees at (250, 180): the fitted points stay on
  // the line to float precision (single-precision sums lost 0.01 mm here).
  SetCurveParam(0);
  const double c = std::cos(3.141592653589793 / 6), s = std::sin(3.141592653589793 / 6);
  std::vector<TPoint3D> pts;
  for (int k = 0; k < 11; ++k)
    pts.emplace_back(float(250 + c * 0.1 * k), float(180 + s * 0.1 * k), 0.0f);
  const TCurveRun r = RunCurve(CurvePolynomial, pts, 201);
  ASSERT_NE(r.result, 0);
  for (const TPoint3D &p : r.out) {
    const double off = -(double(p.x) - 250) * s + (double(p.y) - 180) * c;
    EXPECT_NEAR(off, 0.0, 3e-5);
  }
  EXPECT_FLOAT_EQ(r.out.front().x, pts.front().x);
  EXPECT_FLOAT_EQ(r.out.back().x, pts.back().x);
}

TEST_F(CurveMethodsTest, EqualStepsEndExactlyOnTheLastPoint) {
  // Samples are taken from their index, so the last one is the last point:
  // a 15 mm line is 15 long and the spline through x = 0 .. 5 works.
  SetCurveParam(0);
  TCurveRun r = RunCurve(CurvePolynomial, OnFunction(4, 0, 5, Line), 201);
  ASSERT_EQ(r.result, 201);
  EXPECT_EQ(r.out.back().x, 15.0f);
  double length = 0;
  for (int k = 1; k < 201; ++k) length += Dist(r.out[k], r.out[k - 1]);
  EXPECT_NEAR(length, std::sqrt(15.0 * 15.0 + 7.5 * 7.5), 1e-5);

  r = RunCurve(CurveSpline, OnFunction(6, 0, 1, Square), 201);
  ASSERT_EQ(r.result, 201);
  EXPECT_EQ(r.out.back().x, 5.0f);
  EXPECT_FLOAT_EQ(r.out.back().y, 25.0f);
}

TEST_F(CurveMethodsTest, SplineInterpolatesItsPoints) {
  const std::vector<TPoint3D> pts = {{0, 1, 2}, {1, 3, 9}, {2, 2, 9}, {3, 5, 9}};
  TCurveRun r = RunCurve(CurveSpline, pts, 4);
  ASSERT_EQ(r.result, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(r.out[k].x, float(k));
    EXPECT_NEAR(r.out[k].y, pts[k].y, 1e-5);
    EXPECT_EQ(r.out[k].z, 2.0f);  // the z of the first point
  }
  // Points on a straight line give the line between them.
  r = RunCurve(CurveSpline, OnFunction(5, 0, 2, Line), 17);
  ASSERT_EQ(r.result, 17);
  for (const TPoint3D &p : r.out) EXPECT_NEAR(p.y, Line(p.x), 1e-5);
  // Points measured from right to left still give a curve through them.
  const std::vector<TPoint3D> reversed(pts.rbegin(), pts.rend());
  const TCurveRun back = RunCurve(CurveSpline, reversed, 7);
  ASSERT_EQ(back.result, 7);
  for (int k = 0; k < 7; k += 2) EXPECT_NEAR(back.out[k].y, pts[k / 2].y, 1e-5) << k;
  // Neighbours at the same x: no spline.
  EXPECT_EQ(RunCurve(CurveSpline, {{0, 0, 0}, {1, 1, 0}, {1, 2, 0}, {2, 0, 0}}, 5).result, 0);
}

TEST_F(CurveMethodsTest, LagrangeThroughItsPointsAndItsFailures) {
  const TCurveRun r = RunCurve(CurveLagrange, OnFunction(3, -1, 1, Square), 5);
  ASSERT_EQ(r.result, 5);
  for (const TPoint3D &p : r.out) EXPECT_NEAR(p.y, p.x * p.x, 1e-6);
  EXPECT_EQ(RunCurve(CurveLagrange, {{0, 0, 0}, {1, 1, 0}, {1, 2, 0}}, 5).result, 0);
  EXPECT_EQ(RunCurve(CurveLagrange, OnFunction(3, -1, 1, Square), 2).result, 0);
}

TEST_F(CurveMethodsTest, GaussNeedsFivePoints) {
  // Fewer than five points have no two neighbours either side of the middle.
  EXPECT_EQ(RunCurve(CurveGauss, OnFunction(3, 0, 1, Square), 5).result, 0);
  EXPECT_EQ(RunCurve(CurveGauss, OnFunction(4, 0, 1, Square), 5).result, 0);
  const std::vector<TPoint3D> pts = {{-2, 1, 4}, {-1, 2, 0}, {0, 5, 0}, {1, 3, 0}, {2, 7, 0}};
  const TCurveRun r = RunCurve(CurveGauss, pts, 5);
  ASSERT_EQ(r.result, 5);
  for (const TPoint3D &p : r.out) {
    const double x = p.x;
    const double y = std::exp(-x * x / 2) * 5 + std::exp(-0.5) * x * (3 - 2) +
                     std::exp(-2.0) * 2 * x * (7 - 1);
    EXPECT_NEAR(p.y, y, 1e-5);
    EXPECT_EQ(p.z, 4.0f);
  }
}

TEST_F(CurveMethodsTest, BSplineOrderFollowsTheParameter) {
  std::vector<TPoint3D> pts;
  for (int k = 0; k < 12; ++k) pts.emplace_back(float(k), float(k % 3), float(k));
  // Parameter 0: order 2, the polyline through the points.
  SetCurveParam(0);
  TCurveRun r = RunCurve(CurveBSpline, pts, 23);
  ASSERT_EQ(r.result, 23);
  for (int k = 0; k < 23; ++k) {
    const int i = k / 2;
    const TPoint3D expect = k % 2 == 0 ? pts[i] : (pts[i] + pts[i + 1]) * 0.5f;
    EXPECT_NEAR(r.out[k].x, expect.x, 1e-5);
    EXPECT_NEAR(r.out[k].y, expect.y, 1e-5);
    EXPECT_NEAR(r.out[k].z, expect.z, 1e-5);  // z is computed like x and y
  }
  // Parameter 10 with 12 points: order 3, a quadratic spline; ends clamped.
  SetCurveParam(10);
  r = RunCurve(CurveBSpline, pts, 201);
  ASSERT_EQ(r.result, 201);
  EXPECT_NEAR(Dist(r.out.front(), pts.front()), 0.0, 1e-6);
  EXPECT_NEAR(Dist(r.out.back(), pts.back()), 0.0, 1e-6);
  // At the knot between the first two spans a quadratic sits midway between
  // the second and third points' span: (P1 + P2) / 2.
  const int knotSample = 200 / 10;  // t = 1 of 0 .. 10
  EXPECT_NEAR(Dist(r.out[knotSample], (pts[1] + pts[2]) * 0.5f), 0.0, 1e-5);
  // Parameter 100: order n, one span, the Bezier curve.
  SetCurveParam(100);
  r = RunCurve(CurveBSpline, pts, 31);
  const TCurveRun bez = RunCurve(CurveBezier, pts, 31);
  ASSERT_EQ(r.result, 31);
  ASSERT_EQ(bez.result, 31);
  for (int k = 0; k < 31; ++k) EXPECT_NEAR(Dist(r.out[k], bez.out[k]), 0.0, 1e-4) << k;
}

TEST_F(CurveMethodsTest, BezierWeightsAndManyControlPoints) {
  const TCurveRun r = RunCurve(CurveBezier, {{0, 0, 0}, {2, 4, 2}, {4, 0, 0}}, 3);
  ASSERT_EQ(r.result, 3);
  EXPECT_NEAR(Dist(r.out[0], TPoint3D(0, 0, 0)), 0.0, 1e-7);
  EXPECT_NEAR(Dist(r.out[1], TPoint3D(2, 2, 1)), 0.0, 1e-6);  // P0/4 + P1/2 + P2/4
  EXPECT_NEAR(Dist(r.out[2], TPoint3D(4, 0, 0)), 0.0, 1e-7);
  // 500 control points on a circle arc: binomials far beyond the double
  // range still give a finite curve inside the points' hull, ending on them.
  std::vector<TPoint3D> arc;
  for (int k = 0; k < 500; ++k)
    arc.emplace_back(float(250 + 10 * std::cos(k * 0.003)), float(180 + 10 * std::sin(k * 0.003)), 0);
  const TCurveRun many = RunCurve(CurveBezier, arc, 101);
  ASSERT_EQ(many.result, 101);
  EXPECT_NEAR(Dist(many.out.front(), arc.front()), 0.0, 1e-4);
  EXPECT_NEAR(Dist(many.out.back(), arc.back()), 0.0, 1e-4);
  for (const TPoint3D &p : many.out) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_LE(Dist(p, TPoint3D(250, 180, 0)), 10.0 + 1e-3);
    EXPECT_GE(p.x, 250 + 10 * std::cos(1.5) - 1e-3);
  }
}

TEST_F(CurveMethodsTest, GaussJordanSolveWithoutRowExchange) {
  // 2x + y = 5, x + 3y = 10 -> x = 1, y = 3.
  double a[] = {2, 1, 5, 1, 3, 10};
  ASSERT_TRUE(GaussJordanSolve(2, 3, a));
  EXPECT_NEAR(a[2], 1.0, 1e-12);
  EXPECT_NEAR(a[5], 3.0, 1e-12);
  // A zero first pivot fails even though the system is regular.
  double b[] = {0, 1, 2, 1, 0, 3};
  EXPECT_FALSE(GaussJordanSolve(2, 3, b));
  // A pivot just below the threshold fails; the threshold can be lowered.
  double c1[] = {5e-7, 0, 1, 0, 1, 1};
  EXPECT_FALSE(GaussJordanSolve(2, 3, c1));
  double c2[] = {5e-7, 0, 1, 0, 1, 1};
  EXPECT_TRUE(GaussJordanSolve(2, 3, c2, 1e-12, 0.0));
  EXPECT_NEAR(c2[2], 2e6, 1e-3);
}

}  // namespace
