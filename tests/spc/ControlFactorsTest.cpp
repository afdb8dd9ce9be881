// The control-chart factor tables against the constants derived from the
// normal distribution: d2 and d3 (mean and standard deviation of the range of
// n normal values), c4 and c2 (bias of the sample and population standard
// deviation) and the standard deviation of the median, by numerical
// integration. Each table entry must equal the derived constant to the digits
// the published tables print (three decimals, four for c2); E2 is 3 / d2 of
// the printed d2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "spc/ChartData.h"

namespace {

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double phi(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI); }

// Grid of the x axis: the trapezoid rule is exact to rounding for these fast
// decaying smooth integrands.
struct TGrid {
  TGrid() {
    for (int i = 0; i <= 2 * kHalf; ++i) {
      const double x = (i - kHalf) * kH;
      x_.push_back(x);
      F_.push_back(Phi(x));
      f_.push_back(phi(x));
    }
  }
  static constexpr int kHalf = 900;
  static constexpr double kH = 0.01;  // x from -9 to 9
  std::vector<double> x_, F_, f_;
};

const TGrid &Grid() {
  static const TGrid g;
  return g;
}

// Composite Simpson weights of m (even) steps of h on [0, m h].
double SimpsonWeight(int j, int m) { return j == 0 || j == m ? 1.0 : (j % 2 ? 4.0 : 2.0); }

// Mean of the range of n standard normal values.
double D2(int n) {
  const TGrid &g = Grid();
  double s = 0;
  for (std::size_t i = 0; i < g.x_.size(); ++i)
    s += 1 - std::pow(g.F_[i], n) - std::pow(1 - g.F_[i], n);
  return s * TGrid::kH;
}

// Standard deviation of the range: E[R^2] = int 2 r P(R > r) dr with
// P(R > r) = 1 - n int phi(x) (Phi(x + r) - Phi(x))^(n-1) dx.
double D3(int n) {
  const TGrid &g = Grid();
  const int m = 800;  // r from 0 to 8
  double er2 = 0;
  for (int j = 0; j <= m; ++j) {
    double inner = 0;
    for (std::size_t i = 0; i + j < g.x_.size(); ++i) inner += g.f_[i] * std::pow(g.F_[i + j] - g.F_[i], n - 1);
    // x + r beyond the grid: Phi is 1 there.
    for (std::size_t i = g.x_.size() > static_cast<std::size_t>(j) ? g.x_.size() - j : 0; i < g.x_.size(); ++i)
      inner += g.f_[i] * std::pow(1 - g.F_[i], n - 1);
    const double p = 1 - n * inner * TGrid::kH;
    er2 += SimpsonWeight(j, m) * 2 * (j * TGrid::kH) * p;
  }
  er2 *= TGrid::kH / 3;
  const double d2 = D2(n);
  return std::sqrt(er2 - d2 * d2);
}

// Standard deviation of the median of n standard normal values.
double MedianSigma(int n) {
  const TGrid &g = Grid();
  if (n % 2) {
    const int k = (n + 1) / 2;
    const double c = std::exp(std::lgamma(n + 1) - 2 * std::lgamma(k));
    double s = 0;
    for (std::size_t i = 0; i < g.x_.size(); ++i)
      s += g.x_[i] * g.x_[i] * c * std::pow(g.F_[i], k - 1) * std::pow(1 - g.F_[i], n - k) * g.f_[i];
    return std::sqrt(s * TGrid::kH);
  }
  // Mean of the middle pair X(k), X(k+1) with joint density
  // n! / ((k-1)! (n-k-1)!) Phi(x)^(k-1) phi(x) phi(y) (1 - Phi(y))^(n-k-1), x < y.
  const int k = n / 2;
  const double c = std::exp(std::lgamma(n + 1) - std::lgamma(k) - std::lgamma(n - k));
  const int m = 800;
  double s = 0;
  for (int j = 0; j <= m; ++j) {
    double inner = 0;
    for (std::size_t i = 0; i + j < g.x_.size(); ++i) {
      const double mid = (g.x_[i] + g.x_[i + j]) / 2;
      inner += mid * mid * std::pow(g.F_[i], k - 1) * g.f_[i] * g.f_[i + j] * std::pow(1 - g.F_[i + j], n - k - 1);
    }
    s += SimpsonWeight(j, m) * inner * TGrid::kH;
  }
  return std::sqrt(c * s * TGrid::kH / 3);
}

double C4(int n) { return std::sqrt(2.0 / (n - 1)) * std::exp(std::lgamma(n / 2.0) - std::lgamma((n - 1) / 2.0)); }
double C2(int n) { return C4(n) * std::sqrt((n - 1.0) / n); }

struct TDerived {
  double v[ftCount];
};

TDerived Derive(int n) {
  const double d2 = D2(n), d3 = D3(n), c4 = C4(n), c2 = C2(n), rn = std::sqrt(n);
  const double bs = 3 * std::sqrt(1 - c4 * c4) / c4;
  TDerived d{};
  d.v[ftA2] = 3 / (d2 * rn);
  d.v[ftD3] = std::max(0.0, 1 - 3 * d3 / d2);
  d.v[ftD4] = 1 + 3 * d3 / d2;
  d.v[ftd2] = d2;
  d.v[ftA2Median] = 3 * MedianSigma(n) / d2;
  d.v[ftE2] = 3 / d2;
  d.v[ftA1] = 3 / (c2 * rn);
  d.v[ftA3] = 3 / (c4 * rn);
  d.v[ftB3] = std::max(0.0, 1 - bs);
  d.v[ftB4] = 1 + bs;
  d.v[ftc2] = c2;
  d.v[ftc4] = c4;
  return d;
}

const char *const kNames[ftCount] = {"A2", "D3", "D4", "d2", "A2 median", "E2", "A1", "A3", "B3", "B4", "c2", "c4"};

}  // namespace

TEST(ControlFactors, EveryEntryIsTheNormalTheoryConstantToItsPrintedDigits) {
  for (int n = 2; n <= 25; ++n) {
    const TDerived d = Derive(n);
    for (int t = 0; t < ftCount; ++t) {
      if (n > FactorTableLast(t)) continue;
      const double unit = t == ftc2 ? 1e-4 : 1e-3;
      const double table = ControlFactor(t, n);
      // E2 is 3 / d2 of the printed d2, as the published tables make it.
      const double want = t == ftE2 ? std::round(3000.0 / ControlFactor(ftd2, n)) / 1000.0 : d.v[t];
      EXPECT_NEAR(table, want, 0.5 * unit + 2e-6) << kNames[t] << " n=" << n << " derived " << want;
    }
  }
}

TEST(ControlFactors, TablesEndWhereThePublishedTablesEnd) {
  const int last20[] = {ftA2Median, ftE2, ftA3, ftc4};
  for (int t = 0; t < ftCount; ++t) {
    const bool short20 = std::find(std::begin(last20), std::end(last20), t) != std::end(last20);
    EXPECT_EQ(FactorTableLast(t), short20 ? 20 : 25) << kNames[t];
    EXPECT_EQ(ControlFactor(t, 0), 0.0f);
    EXPECT_EQ(ControlFactor(t, 1), 0.0f);
    EXPECT_EQ(ControlFactor(t, FactorTableLast(t) + 1), 0.0f);
    EXPECT_EQ(ControlFactor(t, -1), 0.0f);
  }
  EXPECT_EQ(ControlFactor(ftCount, 5), 0.0f);
  EXPECT_EQ(ControlFactor(-1, 5), 0.0f);
  // The sizes a kind accepts: its four tables must all reach them.
  const int lastOfKind[] = {25, 20, 20, 20, 25, 20, 20, 0, 0, 0, 0, 0, 0};
  for (int kind = 0; kind <= skCauseEffect; ++kind) EXPECT_EQ(KindSizeLast(kind), lastOfKind[kind]) << kind;
  EXPECT_FALSE(KindSizeValid(skXR, 1));
  EXPECT_TRUE(KindSizeValid(skXR, 2));
  EXPECT_TRUE(KindSizeValid(skXR, 25));
  EXPECT_FALSE(KindSizeValid(skXR, 26));
  EXPECT_FALSE(KindSizeValid(skXmR, 21));
}
