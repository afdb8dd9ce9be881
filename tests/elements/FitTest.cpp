// Plane, circle and sphere fits against exact answers.
#include <cmath>
#include <random>

#include "elements/Fit.h"
#include "elements/Solid.h"
#include "tests/elements/ElementsFixture.h"

namespace {

TPoints3D Pts(std::initializer_list<TPoint3D> list) {
  TPoints3D p(3, 0, 3, 0);
  for (const TPoint3D &q : list) p.Add(q);
  return p;
}

// n points on a circle of centre (cx, cy) and radius r, z from a plane
// z = zx (x - cx) + zy (y - cy) + z0, with optional noise in x and y.
TPoints3D CirclePts(int n, double cx, double cy, double r, double z0, double zx = 0,
                    double zy = 0, double noise = 0, unsigned seed = 1) {
  TPoints3D p(n, 0, 8, 0);
  std::mt19937 rng(seed);
  std::normal_distribution<double> g(0.0, noise > 0 ? noise : 1.0);
  for (int k = 0; k < n; ++k) {
    const double t = 2 * M_PI * (k + 0.25) / n;
    double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
    if (noise > 0) {
      x += g(rng);
      y += g(rng);
    }
    p.Add(TPoint3D(float(x), float(y), float(z0 + zx * (x - cx) + zy * (y - cy))));
  }
  return p;
}

TEST(FitCircle, ExamplesAndFailures) {
  float cx = 7, cy = 7, r = 7;
  ASSERT_EQ(FitCircle(Pts({{10, 0, 3}, {0, 10, -1}, {-10, 0, 0}, {0, -10, 8}}), &cx, &cy, &r), 1);
  EXPECT_NEAR(cx, 0, 1e-5);
  EXPECT_NEAR(cy, 0, 1e-5);
  EXPECT_NEAR(r, 10, 1e-5);
  cx = cy = r = 7;
  EXPECT_EQ(FitCircle(Pts({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}), &cx, &cy, &r), 0);
  EXPECT_EQ(FitCircle(Pts({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}), &cx, &cy, &r), 0);
  EXPECT_EQ(FitCircle(Pts({{0, 0, 0}, {5, 0, 0}}), &cx, &cy, &r), 0);
  EXPECT_EQ(cx, 7);
  EXPECT_EQ(cy, 7);
  EXPECT_EQ(r, 7);
}

TEST(FitSphere, ExamplesAndFailures) {
  float cx, cy, cz, r;
  ASSERT_EQ(FitSphere(Pts({{6, 2, 3}, {-4, 2, 3}, {1, 7, 3}, {1, -3, 3}, {1, 2, 8}, {1, 2, -2}}),
                      &cx, &cy, &cz, &r),
            1);
  EXPECT_NEAR(cx, 1, 1e-5);
  EXPECT_NEAR(cy, 2, 1e-5);
  EXPECT_NEAR(cz, 3, 1e-5);
  EXPECT_NEAR(r, 5, 1e-5);
  cx = 9;
  EXPECT_EQ(FitSphere(CirclePts(8, 0, 0, 5, 2), &cx, &cy, &cz, &r), 0);
  // Three points spread in every axis: the system is singular.
  EXPECT_EQ(FitSphere(Pts({{0, 0, 0}, {1, 2, 3}, {3, 1, 2}}), &cx, &cy, &cz, &r), 0);
  EXPECT_EQ(cx, 9);
}

TEST(FitPlane, AxisParallelPlanes) {
  float a, b, c, d;
  ASSERT_EQ(FitPlane(CirclePts(8, 0, 0, 5, 2), &a, &b, &c, &d), 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 2);
  ASSERT_EQ(FitPlane(Pts({{3, 0, 0}, {3, 5, 5}, {3, 0, 10}}), &a, &b, &c, &d), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(d, 3);
  ASSERT_EQ(FitPlane(Pts({{0, -2, 0}, {5, -2, 5}, {1, -2, 10}}), &a, &b, &c, &d), 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(d, -2);
  EXPECT_EQ(FitPlane(Pts({{0, 0, 0}, {1, 1, 1}}), &a, &b, &c, &d), 0);
}

TEST(FitPlane, PartExamples) {
  float a, b, c, d;
  // x + y + z = 10, spread in every axis.
  ASSERT_EQ(FitPlane(Pts({{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {2, 3, 5}, {6, 1, 3}}), &a, &b, &c,
                     &d),
            1);
  EXPECT_NEAR(a, 0.1, 1e-6);
  EXPECT_NEAR(b, 0.1, 1e-6);
  EXPECT_NEAR(c, 0.1, 1e-6);
  EXPECT_EQ(d, 1);
  // x + y - z = 0 through the origin.
  ASSERT_EQ(FitPlane(Pts({{1, 0, 1}, {0, 1, 1}, {2, 1, 3}, {1, 2, 3}, {2, 2, 4}}), &a, &b, &c, &d),
            1);
  EXPECT_EQ(d, 0);
  EXPECT_NEAR(b / a, 1, 1e-5);
  EXPECT_NEAR(c / a, -1, 1e-5);
}

// Planes tilted about one axis through the corner of the bounding box make
// the normal equations singular; they are fitted all the same.
TEST(FitPlane, TiltedAboutOneAxis) {
  struct Case {
    double zx, zy, z0;
  } cases[] = {{0.1, 0, 5}, {0, 0.1, 0}, {0.01, 0, 100}, {0.1, 0, 0}, {0.5, 0, -40}, {0, 2, 3}};
  for (const Case &k : cases) {
    const TPoints3D p = CirclePts(12, 50, 30, 5, 0, k.zx, k.zy);
    // As a plane z = zx x + zy y + (z0 - zx 50 - zy 30) once shifted.
    TPoints3D q(12, 0, 1, 0);
    for (int i = 0; i < p.GetCount(); ++i) {
      const TPoint3D &s = p.GetItems()[i];
      q.Add(TPoint3D(s.x, s.y, float(k.zx * s.x + k.zy * s.y + k.z0)));
    }
    float a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(FitPlane(q, &a, &b, &c, &d), 1) << k.zx << " " << k.zy << " " << k.z0;
    const double len = std::sqrt(double(a) * a + double(b) * b + double(c) * c);
    for (int i = 0; i < q.GetCount(); ++i) {
      const TPoint3D &s = q.GetItems()[i];
      EXPECT_NEAR((a * s.x + b * s.y + c * s.z - d) / len, 0, 2e-5) << k.zx << " " << k.z0;
    }
    // The normal is along (-zx, -zy, 1).
    const double nl = std::sqrt(k.zx * k.zx + k.zy * k.zy + 1);
    EXPECT_NEAR(std::fabs((-k.zx * a - k.zy * b + c) / (len * nl)), 1, 1e-9);
  }
}

TEST(FitPlane, CollinearPointsGiveNoPlane) {
  float a = 5, b = 5, c = 5, d = 5;
  EXPECT_EQ(FitPlane(Pts({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), &a, &b, &c, &d), 0);
  EXPECT_EQ(a, 5);
}

// Far from the origin, in each unit: centre (250, 180) mm, radius 0.5 mm. On
// noise-free float data centre and radius come back within 1e-4 mm.
class FitAccuracy : public ::testing::TestWithParam<int> {};

TEST_P(FitAccuracy, CircleSphereAndPlaneFarFromTheOrigin) {
  const tagUnit unit = static_cast<tagUnit>(GetParam());
  const double f = LengthUnitFactor(unMM, unit);
  const double tol = 1e-4 * f;
  const double cx = 250 * f, cy = 180 * f, cz = 30 * f, r = 0.5 * f;

  float x, y, z, rr;
  ASSERT_EQ(FitCircle(CirclePts(72, cx, cy, r, cz), &x, &y, &rr), 1);
  EXPECT_NEAR(x, cx, tol);
  EXPECT_NEAR(y, cy, tol);
  EXPECT_NEAR(rr, r, tol);
  // Points on a quarter arc only.
  TPoints3D arc(24, 0, 8, 0);
  for (int k = 0; k < 24; ++k) {
    const double t = 0.5 * M_PI * k / 23;
    arc.Add(TPoint3D(float(cx + r * std::cos(t)), float(cy + r * std::sin(t)), float(cz)));
  }
  ASSERT_EQ(FitCircle(arc, &x, &y, &rr), 1);
  EXPECT_NEAR(x, cx, 10 * tol);
  EXPECT_NEAR(y, cy, 10 * tol);
  EXPECT_NEAR(rr, r, 10 * tol);
  // Small noise (0.1 um) over many points.
  ASSERT_EQ(FitCircle(CirclePts(360, cx, cy, r, cz, 0, 0, 1e-4 * f, 3), &x, &y, &rr), 1);
  EXPECT_NEAR(x, cx, tol);
  EXPECT_NEAR(y, cy, tol);
  EXPECT_NEAR(rr, r, tol);

  TPoints3D sphere(100, 0, 10, 0);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const double th = M_PI * (i + 0.5) / 10, ph = 2 * M_PI * j / 10;
      sphere.Add(TPoint3D(float(cx + r * std::sin(th) * std::cos(ph)),
                          float(cy + r * std::sin(th) * std::sin(ph)),
                          float(cz + r * std::cos(th))));
    }
  ASSERT_EQ(FitSphere(sphere, &x, &y, &z, &rr), 1);
  EXPECT_NEAR(x, cx, tol);
  EXPECT_NEAR(y, cy, tol);
  EXPECT_NEAR(z, cz, tol);
  EXPECT_NEAR(rr, r, tol);

  // Tilted planes through the far circle, both slopes, with and without noise.
  const double slopes[][2] = {{0.2, 0.1}, {-0.2, 0.1}, {0.2, 0}, {0, 0.3}};
  for (const auto &sl : slopes) {
    for (double noise : {0.0, 1e-5 * f}) {
      const double slope = sl[0];
      const TPoints3D p = CirclePts(36, cx, cy, r, cz, sl[0], sl[1], noise, 5);
      float a, b, c, d;
      ASSERT_EQ(FitPlane(p, &a, &b, &c, &d), 1) << slope;
      const double len = std::sqrt(double(a) * a + double(b) * b + double(c) * c);
      const double nz = std::sqrt(sl[0] * sl[0] + sl[1] * sl[1] + 1);
      EXPECT_NEAR(std::fabs((-sl[0] * a - sl[1] * b + c) / (len * nz)), 1, 1e-8) << slope;
      for (int i = 0; i < p.GetCount(); ++i) {
        const TPoint3D &s = p.GetItems()[i];
        const double dist = d == 0 ? (a * double(s.x) + b * double(s.y) + c * double(s.z)) / len
                                   : (a * double(s.x) + b * double(s.y) + c * double(s.z) - d) / len;
        EXPECT_NEAR(dist, 0, tol) << slope;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Units, FitAccuracy, ::testing::Values(unINCH, unMM, unMIL, unUM));

}  // namespace
