// The fits' one pass against sums taken point by point, for counts around
// its lane count (the tail) and every kind of pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <hwy/targets.h>

#include "elements/FitMoments.h"

// Checks FitMomentsPass in two ways. The first test recomputes every sum and the bounding box in
// long double, one point at a time, for both degrees, with and without z. The second runs the pass
// over one cloud on each instruction set Highway can dispatch to here and compares the raw bytes
// of the results. Both use fixed seeds, so a failure repeats.
TEST(FitMoments, SumsAndBoxMatchPointByPoint) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> coord(-3.0f, 5.0f);
  for (int n : {1, 2, 7, 8, 9, 15, 16, 17, 1001})
    for (int degree : {2, 3})
      for (bool withZ : {false, true}) {
        std::vector<TPoint3D> pts;
        for (int k = 0; k < n; ++k) pts.emplace_back(100 + coord(rng), -50 + coord(rng), 7 + coord(rng));
        const double ref[3] = {pts[0].x, pts[0].y, pts[0].z};
        TFitMoments f;
        FitMomentsPass(pts.data(), n, ref, degree, withZ, f);
        long double s[4][4][4] = {}, rad[3] = {};
        float lo[3] = {pts[0].x, pts[0].y, pts[0].z}, hi[3] = {lo[0], lo[1], lo[2]};
        for (const TPoint3D &p : pts) {
          // Leaving z out means q[2] is 0, so r2 below becomes the squared distance in XY alone.
          const long double q[3] = {p.x - ref[0], p.y - ref[1], withZ ? p.z - ref[2] : 0.0L};
          // Exponents up to a total of 2 give ten sums. The reference is the first point, so for n
          // = 1 just s[0][0][0] is nonzero: powl(0, 0) is 1.
          for (int a = 0; a < 3; ++a)
            for (int b = 0; a + b < 3; ++b)
              for (int c = 0; a + b + c < 3; ++c) s[a][b][c] += powl(q[0], a) * powl(q[1], b) * powl(q[2], c);
          const long double r2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
          for (int i = 0; i < 3; ++i) rad[i] += q[i] * r2;
          const float v[3] = {p.x, p.y, p.z};
          for (int d = 0; d < 3; ++d) lo[d] = std::min(lo[d], v[d]), hi[d] = std::max(hi[d], v[d]);
        }
        const std::string what = "n " + std::to_string(n) + " degree " + std::to_string(degree) + (withZ ? " xyz" : " xy");
        for (int a = 0; a < 3; ++a)
          for (int b = 0; a + b < 3; ++b)
            for (int c = 0; a + b + c < 3; ++c) {
              if (!withZ && c > 0) continue;
              // The tolerance grows with the count, to about 1e-6 for 1001 points.
              EXPECT_NEAR(f.sum[FitMomentIndex(a, b, c)], static_cast<double>(s[a][b][c]), 1e-9 * n) << what << " " << a << b << c;
            }
        // A degree 2 pass must leave the radial sums at zero; degree 3 fills them.
        for (int i = 0; i < (withZ ? 3 : 2); ++i)
          EXPECT_NEAR(f.radial[i], degree == 3 ? static_cast<double>(rad[i]) : 0.0, 1e-9 * n) << what << " radial " << i;
        for (int d = 0; d < (withZ ? 3 : 2); ++d) {
          // Minimum and maximum pick an input value without rounding, so the box must match
          // exactly.
          EXPECT_EQ(f.lo[d], lo[d]) << what;
          EXPECT_EQ(f.hi[d], hi[d]) << what;
        }
      }
}

// The sums are the same bits on every instruction set the pass is built for.
TEST(FitMoments, EveryInstructionSetGivesTheSameBits) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
  std::vector<TPoint3D> pts;
  // 1003 is 8 * 125 + 3, so a tail remains after full groups of 8.
  for (int k = 0; k < 1003; ++k) pts.emplace_back(250 + coord(rng), 180 + coord(rng), 20 + coord(rng));
  const double ref[3] = {pts[0].x, pts[0].y, pts[0].z};
  auto run = [&] {
    std::vector<double> all;
    for (int degree : {2, 3})
      for (bool withZ : {false, true}) {
        TFitMoments f;
        FitMomentsPass(pts.data(), static_cast<int>(pts.size()), ref, degree, withZ, f);
        all.insert(all.end(), std::begin(f.sum), std::end(f.sum));
        all.insert(all.end(), std::begin(f.radial), std::end(f.radial));
      }
    return all;
  };
  const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  ASSERT_FALSE(targets.empty());
  // Restricts dispatch to one target; the first in the list supplies the reference bits.
  hwy::SetSupportedTargetsForTest(targets.front());
  const std::vector<double> first = run();
  for (std::int64_t t : targets) {
    hwy::SetSupportedTargetsForTest(t);
    const std::vector<double> now = run();
    ASSERT_EQ(now.size(), first.size());
    for (std::size_t i = 0; i < now.size(); ++i)
      ASSERT_EQ(std::memcmp(&now[i], &first[i], sizeof(double)), 0) << hwy::TargetName(t) << " sum " << i;
  }
  // Zero lifts the restriction, so later tests in the same process dispatch normally again.
  hwy::SetSupportedTargetsForTest(0);
}
