// Attribute-chart data: p, np, c and u points and per-row limits, the Pareto
// table, and rows whose sample size or fraction would divide by zero or take
// the root of a negative number.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "spc/CounterChartData.h"
#include "tests/spc/ChartDataFixture.h"

namespace {

struct TRow {
  float count, size;
  const char *name = "";
};

TSpcTest CountTest(std::initializer_list<TRow> rows) {
  TSpcTest t("t", TFeature());
  for (const TRow &r : rows) t.AddCount(TCount(r.count, r.size, TMyTime(), r.name));
  return t;
}

TSpcTest CountTest(const std::vector<float> &counts, float size) {
  TSpcTest t("t", TFeature());
  for (float c : counts) t.AddCount(TCount(c, size, TMyTime(), ""));
  return t;
}

void ExpectAllFinite(const TCounterChartData &d) {
  for (const TValues *l : {&d.CL, &d.LCL, &d.UCL, &d.Points})
    for (float v : ListOf(*l)) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace

TEST(CounterChartData, PChartLimitsPerRowUnclipped) {
  TSpcTest t = CountTest({{2, 50}, {4, 50}, {3, 20}});
  TPChartData d(&t);
  d.Calc(0, nullptr);
  ASSERT_EQ(d.CL.GetCount(), 1);
  const double p = (0.04 + 0.08 + 0.15) / 3;  // 0.09
  EXPECT_NEAR(*d.CL.At(0), p, 1e-6);
  EXPECT_NEAR(*d.Points.At(2), 0.15f, 1e-6f);
  const double d50 = 3 * std::sqrt(p * (1 - p) / 50), d20 = 3 * std::sqrt(p * (1 - p) / 20);
  EXPECT_NEAR(*d.LCL.At(0), p - d50, 1e-6);
  EXPECT_NEAR(*d.UCL.At(1), p + d50, 1e-6);
  EXPECT_NEAR(*d.UCL.At(2), p + d20, 1e-6);
  EXPECT_LT(*d.LCL.At(2), 0.0f);

  TSpcTest two = CountTest({{2, 50}, {4, 50}});
  d.Calc(0, &two);
  EXPECT_NEAR(*d.CL.At(0), 0.06f, 1e-6f);
  EXPECT_NEAR(*d.LCL.At(0), -0.0408f, 1e-4f);
  EXPECT_NEAR(*d.UCL.At(0), 0.1608f, 1e-4f);
  EXPECT_EQ(d.LCL.GetCount(), 2);
}

// Montgomery, Introduction to Statistical Quality Control, Example 7.1:
// frozen orange juice cans, 30 samples of 50; p-bar 347 / 1500 = 0.2313,
// UCL 0.4102, LCL 0.0524.
TEST(CounterChartData, TextbookPChartOfOrangeJuiceCans) {
  TSpcTest t = CountTest({12, 15, 8, 10, 4, 7, 16, 9, 14, 10, 5, 6, 17, 12, 22,
                          8, 10, 5, 13, 11, 20, 18, 24, 15, 9, 12, 7, 13, 9, 6}, 50.0f);
  TPChartData d(&t);
  d.Calc(0, nullptr);
  EXPECT_NEAR(*d.CL.At(0), 0.2313f, 0.00005f);
  EXPECT_NEAR(*d.UCL.At(0), 0.4102f, 0.00005f);
  EXPECT_NEAR(*d.LCL.At(29), 0.0524f, 0.00005f);
  EXPECT_EQ(d.Points.GetCount(), 30);
}

// Montgomery, Example 7.3: nonconformities in 26 samples of 100 printed
// circuit boards; c-bar 516 / 26 = 19.85, UCL 33.22, LCL 6.48. The book
// takes the limits from c-bar rounded to 19.85; from 19.846 unrounded the
// upper limit is 33.211.
TEST(CounterChartData, TextbookCChartOfCircuitBoards) {
  TSpcTest t = CountTest({21, 24, 16, 12, 15, 5, 28, 20, 31, 25, 20, 24, 16, 19, 10, 17, 13, 22, 18, 39, 30, 24, 16,
                          19, 17, 15}, 100.0f);
  TCChartData d(&t);
  d.Calc(0, nullptr);
  EXPECT_NEAR(*d.CL.At(0), 19.85f, 0.005f);
  EXPECT_NEAR(*d.UCL.At(0), 516.0 / 26 + 3 * std::sqrt(516.0 / 26), 1e-4);
  EXPECT_NEAR(*d.UCL.At(0), 33.22f, 0.01f);
  EXPECT_NEAR(*d.LCL.At(25), 6.48f, 0.005f);
  EXPECT_EQ(*d.Points.At(19), 39.0f);
}

TEST(CounterChartData, NpAndUCharts) {
  // np: one d from the mean ratio 0.06 and the mean count 3 for every row.
  TSpcTest t = CountTest({{2, 50}, {4, 50}});
  TPnChartData np(&t);
  np.Calc(0, nullptr);
  EXPECT_NEAR(*np.CL.At(0), 3.0f, 1e-6f);
  EXPECT_EQ(ListOf(np.Points), (std::vector<float>{2, 4}));
  const double d = 3 * std::sqrt(0.94 * 3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(*np.LCL.At(i), 3 - d, 1e-5);
    EXPECT_NEAR(*np.UCL.At(i), 3 + d, 1e-5);
  }
  // u: u-bar = total count / total size = 4 / 40; d = 3 sqrt(u / n) per row.
  TSpcTest ut = CountTest({{3, 10}, {1, 30}});
  TUChartData u(&ut);
  u.Calc(0, nullptr);
  EXPECT_NEAR(*u.CL.At(0), 0.1f, 1e-7f);
  EXPECT_NEAR(*u.Points.At(0), 0.3f, 1e-7f);
  EXPECT_NEAR(*u.UCL.At(0), 0.4f, 1e-6f);
  EXPECT_NEAR(*u.LCL.At(0), -0.2f, 1e-6f);
  EXPECT_NEAR(*u.UCL.At(1), 0.1 + 3 * std::sqrt(0.1 / 30), 1e-6);
}

TEST(CounterChartData, RowsWithoutASampleOrAFractionAboveOne) {
  // A row of sample size 0: out of the mean ratio, on the centre line.
  TSpcTest zero = CountTest({{2, 50}, {3, 0}, {4, 50}});
  TPChartData p(&zero);
  p.Calc(0, nullptr);
  EXPECT_NEAR(*p.CL.At(0), 0.06f, 1e-6f);
  EXPECT_EQ(*p.LCL.At(1), *p.CL.At(0));
  EXPECT_EQ(*p.UCL.At(1), *p.CL.At(0));
  EXPECT_EQ(*p.Points.At(1), *p.CL.At(0));
  EXPECT_NEAR(*p.UCL.At(2), 0.1608f, 1e-4f);
  ExpectAllFinite(p);
  TPnChartData np(&zero);
  np.Calc(0, nullptr);
  EXPECT_EQ(*np.UCL.At(1), *np.CL.At(0));
  EXPECT_EQ(*np.Points.At(1), 3.0f);
  ExpectAllFinite(np);
  TUChartData u(&zero);
  u.Calc(0, nullptr);
  EXPECT_NEAR(*u.CL.At(0), 9.0f / 100, 1e-7f);
  EXPECT_EQ(*u.LCL.At(1), *u.CL.At(0));
  ExpectAllFinite(u);

  // All sample sizes 0 (a count of 0 gives a ratio that is not a number).
  TSpcTest none = CountTest({{0, 0}, {2, 0}});
  for (int kind : {skP, skPn, skC, skU}) {
    auto d = MakeChartData(kind, &none);
    auto &c = static_cast<TCounterChartData &>(*d);
    c.Calc(0, nullptr);
    ASSERT_EQ(c.LCL.GetCount(), 2) << kind;
    ExpectAllFinite(c);
    if (kind != skC) {
      EXPECT_EQ(*c.UCL.At(0), *c.CL.At(0)) << kind;
    }
  }

  // More defective than inspected: the fraction is above 1 and the limits
  // stay on the centre line.
  TSpcTest over = CountTest({{60, 50}, {70, 50}});
  TPChartData po(&over);
  po.Calc(0, nullptr);
  EXPECT_NEAR(*po.CL.At(0), 1.3f, 1e-6f);
  EXPECT_EQ(*po.UCL.At(0), *po.CL.At(0));
  TPnChartData npo(&over);
  npo.Calc(0, nullptr);
  EXPECT_EQ(*npo.LCL.At(1), *npo.CL.At(0));
  // Negative counts read from a file: no root of a negative mean.
  TSpcTest neg = CountTest({{-5, 10}});
  for (int kind : {skP, skPn, skC, skU}) {
    auto d = MakeChartData(kind, &neg);
    d->Calc(0, nullptr);
    ExpectAllFinite(static_cast<TCounterChartData &>(*d));
  }
}

TEST(CounterChartData, ParetoGroupsCausesLargestFirst) {
  TSpcTest t = CountTest({{1, 1, "A"}, {1, 1, "B"}, {2, 1, "C"}});
  TPoLaChartData d(&t);
  d.Calc(0, nullptr);
  ASSERT_EQ(d.Causes.GetCount(), 3);
  EXPECT_EQ(*d.Causes.At(0), "C");
  EXPECT_EQ(*d.Causes.At(1), "B");
  EXPECT_EQ(*d.Causes.At(2), "A");
  EXPECT_EQ(ListOf(d.Points), (std::vector<float>{2, 1, 1}));
  EXPECT_EQ(d.CL.GetCount(), 0);
  EXPECT_EQ(d.UCL.GetCount(), 0);

  TSpcTest same = CountTest({{2, 1, "scratch"}, {5, 1, "dent"}, {4, 1, "scratch"}});
  d.Calc(0, &same);
  ASSERT_EQ(d.Causes.GetCount(), 2);
  EXPECT_EQ(*d.Causes.At(0), "scratch");
  EXPECT_EQ(*d.Points.At(0), 6.0f);
  EXPECT_EQ(*d.Points.At(1), 5.0f);
}

TEST(CounterChartData, NoTestOrNoRows) {
  TPChartData d;
  EXPECT_EQ(d.GetDefaultGroups(), 10);
  EXPECT_EQ(d.GetSigma(), 0.0f);
  d.Calc(0, nullptr);
  EXPECT_EQ(d.CL.GetCount(), 2);  // untouched
  testing::internal::CaptureStderr();
  d.AddCount(TCount(1, 2, TMyTime(), "x"));
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Tests=0 ChartData error: ", 0), 0u);

  TSpcTest empty = CountTest({});
  d.Calc(0, &empty);
  EXPECT_EQ(ListOf(d.CL), (std::vector<float>{0}));
  EXPECT_EQ(d.LCL.GetCount(), 0);
  EXPECT_EQ(d.Points.GetCount(), 0);
  d.AddCount(TCount(1, 2, TMyTime(), "x"));
  EXPECT_EQ(empty.Counts.GetCount(), 1);
  EXPECT_EQ(d.Points.GetCount(), 0);  // shown after the next calculation

  TPoLaChartData pareto(&empty);
  TSpcTest noRows = CountTest({});
  pareto.Calc(0, &noRows);
  EXPECT_EQ(pareto.CL.GetCount(), 0);
  EXPECT_EQ(pareto.Causes.GetCount(), 0);
}
