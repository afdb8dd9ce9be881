// Variables-chart data: rounding, subgroups, centre lines, limits and sigma of
// every kind, the histogram, the incremental value, and sizes the factor
// tables do not cover.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/strtable.h"
#include "spc/ChartData.h"
#include "tests/spc/ChartDataFixture.h"

namespace {

#define EXPECT_LIST(list, ...) ExpectList(ListOf(list), {__VA_ARGS__}, #list)

void ExpectList(const std::vector<float> &got, std::vector<float> want, const char *what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << what << " item " << i;
}

void ExpectLimits(const TControlChartData &d, float cl0, float ucl0, float lcl0, float cl1, float ucl1, float lcl1,
                  float sigma, float tol = 1e-4f) {
  EXPECT_NEAR(*d.CL.At(0), cl0, tol);
  EXPECT_NEAR(*d.UCL.At(0), ucl0, tol);
  EXPECT_NEAR(*d.LCL.At(0), lcl0, tol);
  EXPECT_NEAR(*d.CL.At(1), cl1, tol);
  EXPECT_NEAR(*d.UCL.At(1), ucl1, tol);
  EXPECT_NEAR(*d.LCL.At(1), lcl1, tol);
  EXPECT_NEAR(d.Sigma, sigma, tol);
}

}  // namespace

TEST(RoundToDecimals, HalvesAwayFromZeroAndSmallValuesUntouched) {
  struct {
    double v;
    int d;
    double want;
  } cases[] = {
      {12.34567, 4, 12.3457}, {-12.34567, 4, -12.3457}, {0.00004, 4, 0.00004}, {0.00005, 4, 0.00005},
      {2.5, 0, 3.0},          {-2.5, 0, -3.0},          {1.0, 0, 1.0},         {0.25, 1, 0.3},
      {123.0, -2, 123.0},     {1.5, 400, 1.5},          {1.5, 2147483647, 1.5},
  };
  for (const auto &c : cases) EXPECT_NEAR(RoundToDecimals(c.v, c.d), c.want, 1e-12) << c.v << " at " << c.d;
}

TEST(ChartData, ConstructionAndKinds) {
  for (int kind = skXR; kind <= skPareto; ++kind) {
    auto d = MakeChartData(kind);
    ASSERT_NE(d, nullptr) << kind;
    EXPECT_EQ(d->Kind, kind);
    EXPECT_EQ(d->SampleNo, 5);
    EXPECT_EQ(d->Maximum, -1e20f);
    EXPECT_EQ(d->Minimum, 1e20f);
  }
  EXPECT_EQ(MakeChartData(skCauseEffect), nullptr);
  TXRChartData xr;
  EXPECT_LIST(xr.CL, 0.0f, 0.0);
  EXPECT_LIST(xr.UCL, 0.0f, 0.0);
  EXPECT_LIST(xr.LCL, 0.0f, 0.0);
  EXPECT_EQ(xr.SigmaSpan, 6);
  EXPECT_EQ(xr.SetSigmaSpan(0), 6);
  EXPECT_EQ(xr.SigmaSpan, 0);

  const int groups[] = {25, 25, 25, 20, 20, 20, 25};
  for (int kind = skXR; kind <= skCapability; ++kind)
    EXPECT_EQ(static_cast<TNumberChartData &>(*MakeChartData(kind)).GetDefaultGroups(), groups[kind]) << kind;
  EXPECT_EQ(TNumberChartData(nullptr, skXR).GetDefaultGroups(), 20);

  TFeature f("width", 2.0f, 2.5f, 1.5f, 1);
  f.Decimals = 2;
  TSpcTest t = MakeTest({1.0f}, f);
  EXPECT_EQ(TXSChartData(&t).Feature.Decimals, 2);

  SetLanguage(lgChinese);
  EXPECT_EQ(SpcKindTitle(skXR), "平均值與全距(X-R)管制圖");
  EXPECT_EQ(SpcKindTitle(skCauseEffect), "特性要因圖");
  EXPECT_EQ(SpcKindTitle(13), "");
}

// Montgomery, Introduction to Statistical Quality Control, Example 6.1 (the
// hard-bake flow width of Table 6.1): x-double-bar 1.5056, R-bar 0.32521,
// x-bar chart UCL 1.6932 and LCL 1.3180, sigma = R-bar / d2 = 0.1398. The
// book's R chart UCL 0.6875 uses D4 = 2.114; the table here lists 2.115
// (0.3252 x 2.115 = 0.6878).
TEST(ChartData, TextbookXBarRChartOfTheHardBakeProcess) {
  TSpcTest t = MakeTest(HardBakeFlowWidth());
  TXRChartData d;
  d.Calc(5, &t);
  ASSERT_EQ(d.StatList.GetCount(), 25);
  EXPECT_FLOAT_EQ(*d.StatList.At(0), 1.5119f);
  EXPECT_FLOAT_EQ(*d.SpreadList.At(15), 0.6823f);
  ExpectLimits(d, 1.5056f, 1.6932f, 1.3180f, 0.3252f, 0.6878f, 0.0f, 0.1398f, 0.00005f);
  EXPECT_NEAR(*d.UCL.At(1), 0.6875f, 0.0004f);
  EXPECT_FLOAT_EQ(d.Factors[0], -0.577f);
  EXPECT_FLOAT_EQ(d.Factors[4], 2.326f);
  EXPECT_FLOAT_EQ(d.Maximum, 1.8662f);
  EXPECT_FLOAT_EQ(d.Minimum, 1.1839f);
  EXPECT_NEAR(d.Sum, 188.2013f, 1e-3f);
}

TEST(ChartData, XBarRWorkedByHand) {
  // n 2, values 1 3 | 2 6: means 2 4, ranges 2 4; X-bar 3 +- 1.88 x 3, R
  // chart 0 .. 3.267 x 3, sigma 3 / 1.128.
  TSpcTest t = MakeTest({1, 3, 2, 6});
  TXRChartData d(&t);
  d.Calc(2, nullptr);
  EXPECT_LIST(d.StatList, 2.0f, 4.0);
  EXPECT_LIST(d.SpreadList, 2.0f, 4.0);
  ExpectLimits(d, 3, 8.64f, -2.64f, 3, 9.801f, 0, 2.6596f);

  // 12 values in subgroups of 5: values 11 and 12 count only in the summary.
  TSpcTest t12 = MakeTest({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40});
  d.Calc(5, &t12);
  EXPECT_LIST(d.StatList, 3.0f, 8.0);
  EXPECT_LIST(d.SpreadList, 4.0f, 4.0);
  EXPECT_EQ(d.Maximum, 40.0f);
  EXPECT_EQ(d.Minimum, 1.0f);
  EXPECT_EQ(d.Sum, 106.0f);
  EXPECT_NEAR(d.Mean, 106.0f / 12, 1e-5f);
  EXPECT_NEAR(d.OverallSigma, t12.SampleSigma(), 1e-5);
}

TEST(ChartData, MedianRange) {
  TSpcTest even = MakeTest({3, 1, 2, 5, 9, 7, 8, 6, 0});
  TXmRChartData d(&even);
  d.Calc(4, nullptr);
  EXPECT_LIST(d.StatList, 2.5f, 7.5);
  EXPECT_LIST(d.SpreadList, 4.0f, 3.0);
  // Median chart 5 +- 0.796 x 3.5, R chart up to 2.282 x 3.5, sigma 3.5 / 2.059.
  ExpectLimits(d, 5, 5 + 0.796f * 3.5f, 5 - 0.796f * 3.5f, 3.5f, 2.282f * 3.5f, 0, 1.6999f);

  TSpcTest odd = MakeTest({3, 1, 2, 4});
  d.Calc(3, &odd);
  EXPECT_LIST(d.StatList, 2.0);

  // It needs more values than the subgroup size; X-bar/R forms the group.
  TSpcTest five = MakeTest({1, 2, 3, 4, 5});
  TXmRChartData m(&five);
  m.Calc(5, nullptr);
  EXPECT_EQ(m.StatList.GetCount(), 0);
  EXPECT_EQ(*m.CL.At(0), 0.0f);
  EXPECT_EQ(m.Maximum, -1e20f);
  TXRChartData xr(&five);
  xr.Calc(5, nullptr);
  EXPECT_LIST(xr.StatList, 3.0);
}

TEST(ChartData, IndividualsAndCapabilityMovingRange) {
  TSpcTest t = MakeTest({1, 4, 2});
  for (int kind : {skXRm, skCapability}) {
    auto p = MakeChartData(kind, &t);
    auto &d = static_cast<TNumberChartData &>(*p);
    d.Calc(2, nullptr);
    EXPECT_EQ(d.Kind, kind);
    EXPECT_LIST(d.StatList, 1.0f, 4.0f, 2.0);
    EXPECT_LIST(d.SpreadList, 3.0f, 2.0);
    // 2.3333 +- 2.66 x 2.5; moving-range chart up to 3.267 x 2.5; 2.5 / 1.128.
    ExpectLimits(d, 2.3333f, 8.9833f, -4.3167f, 2.5f, 8.1675f, 0, 2.2163f);
  }
  TSpcTest w = MakeTest({1, 4, 2, 8});
  TXRmChartData d3(&w);
  d3.Calc(3, nullptr);
  EXPECT_LIST(d3.SpreadList, 3.0f, 6.0);
}

TEST(ChartData, XBarSBothDivisorsAndSubgroupsWithoutSpread) {
  // 1 2 3 | 5 5 5 | 4 6 8 | 9: s 1 and 2 (n - 1) or sqrt(2/3) and sqrt(8/3)
  // (n); the equal subgroup adds its mean but no deviation; value 9 counts
  // only in the summary.
  TSpcTest t = MakeTest({1, 2, 3, 5, 5, 5, 4, 6, 8, 9});
  TXSChartData s(&t);
  s.Calc(3, nullptr);
  EXPECT_LIST(s.StatList, 2.0f, 5.0f, 6.0);
  EXPECT_LIST(s.SpreadList, 1.0f, 2.0);
  // 4.3333 +- 1.954 x 1.5; s chart 0 .. 2.568 x 1.5; sigma 1.5 / 0.886.
  ExpectLimits(s, 4.3333f, 4.3333f + 1.954f * 1.5f, 4.3333f - 1.954f * 1.5f, 1.5f, 2.568f * 1.5f, 0, 1.693f);
  EXPECT_EQ(s.Maximum, 9.0f);
  EXPECT_EQ(s.Minimum, 1.0f);
  EXPECT_EQ(s.Sum, 48.0f);
  EXPECT_FLOAT_EQ(s.Mean, 4.8f);

  TXS1ChartData s1(&t);
  s1.Calc(3, nullptr);
  EXPECT_EQ(s1.Kind, skXS1);
  EXPECT_LIST(s1.SpreadList, 0.8165f, 1.633);
  // s-bar (0.8165 + 1.633) / 2 = 1.22475 rounds to 1.2248; sigma 1.2248 / 0.7236.
  const float sbar = 1.2248f;
  ExpectLimits(s1, 4.3333f, 4.3333f + 2.394f * sbar, 4.3333f - 2.394f * sbar, sbar, 2.568f * sbar, 0, 1.6926f);
}

TEST(ChartData, HistogramClassesAndNominalLimits) {
  TFeature f("h", 5.0f, 6.0f, 4.0f, 1);
  TSpcTest t = MakeTest({1, 2, 3, 4, 5, 6, 7, 8, 9}, f);
  TStraightChartData d;
  d.Calc(0, &t);  // the square root of 9 values: 3 classes
  EXPECT_EQ(d.SampleNo, 3);
  ASSERT_EQ(d.StatList.GetCount(), 4);
  EXPECT_NEAR(*d.StatList.At(0), 0.9999995f, 1e-6f);
  EXPECT_NEAR(*d.StatList.At(1), 3.6666665f, 1e-6f);
  EXPECT_NEAR(*d.StatList.At(3), 9.0000005f, 1e-6f);
  EXPECT_LIST(d.SpreadList, 3.0f, 3.0f, 3.0);
  // c1 = tolerance 2 / 6 x c4(3); limits about the nominal; sigma 2 / 6.
  const float c1 = 2.0f / 6 * 0.886f;
  ExpectLimits(d, 5, 5 + 1.954f * c1, 5 - 1.954f * c1, c1, 2.568f * c1, 0, 0.3333f);
  EXPECT_FLOAT_EQ(d.Mean, 5.0f);

  // A span below 1 counts as 6.
  d.SetSigmaSpan(0);
  d.Calc(0, nullptr);
  EXPECT_NEAR(d.Sigma, 0.3333f, 1e-4f);

  // Classes not below the value count, or 2 values: nothing.
  d.Calc(9, nullptr);
  EXPECT_EQ(d.StatList.GetCount(), 0);
  TSpcTest two = MakeTest({1, 2}, f);
  d.Calc(0, &two);
  EXPECT_EQ(d.StatList.GetCount(), 0);

  // All values equal: summary set, no classes, limits kept.
  TSpcTest flat = MakeTest({2, 2, 2, 2}, f);
  d.Calc(0, &flat);
  EXPECT_EQ(d.StatList.GetCount(), 0);
  EXPECT_EQ(d.Maximum, 2.0f);
  EXPECT_EQ(d.Minimum, 2.0f);
  EXPECT_NEAR(*d.UCL.At(0), 5 + 1.954f * c1, 1e-4f);
}

TEST(ChartData, HistogramClassCountStaysInsideTheTables) {
  // 500 values would give 22 classes by the square-root rule, and 30 asked
  // for is past the tables too: both are held at 20.
  std::vector<float> v;
  for (int i = 0; i < 500; ++i) v.push_back(static_cast<float>(i % 97));
  TFeature f("h", 48.0f, 96.0f, 0.0f, 1);
  TSpcTest t = MakeTest(v, f);
  for (int asked : {0, 30}) {
    TStraightChartData d(&t);
    d.Calc(asked, nullptr);
    EXPECT_EQ(d.SampleNo, 20) << asked;
    EXPECT_EQ(d.StatList.GetCount(), 21);
    ASSERT_EQ(d.SpreadList.GetCount(), 20);
    double total = 0;
    for (float c : ListOf(d.SpreadList)) total += c;
    EXPECT_EQ(total, 500.0);
    EXPECT_FLOAT_EQ(d.Factors[4], 0.987f);
    EXPECT_NEAR(d.Sigma, 16.0f, 1e-4f);
  }
  // One class asked for is held at 2.
  TStraightChartData one(&t);
  one.Calc(1, nullptr);
  EXPECT_EQ(one.SampleNo, 2);
  EXPECT_EQ(one.SpreadList.GetCount(), 2);
}

TEST(ChartData, SizesOutsideTheFactorTablesAreRefused) {
  TSpcTest t = MakeTest({1, 3, 2, 6, 5, 4, 8, 7, 9, 2, 4, 6});
  struct {
    int kind;
    int bad;
  } cases[] = {{skXR, 1},  {skXR, 0},   {skXR, -3},  {skXR, 26},  {skXmR, 21}, {skXRm, 1},
               {skXRm, 21}, {skXS, 1},  {skXS, 21},  {skXS1, 26}, {skXS1, 0},  {skCapability, 21}};
  for (const auto &c : cases) {
    auto p = MakeChartData(c.kind, &t);
    auto &d = static_cast<TNumberChartData &>(*p);
    d.Calc(3, nullptr);
    ASSERT_GT(d.StatList.GetCount(), 0);
    const float cl = *d.CL.At(0), ucl = *d.UCL.At(1), sigma = d.Sigma;
    d.Calc(c.bad, nullptr);
    EXPECT_EQ(d.StatList.GetCount(), 0) << c.kind << " n=" << c.bad;
    EXPECT_EQ(d.SpreadList.GetCount(), 0);
    EXPECT_EQ(d.SampleNo, 3);
    EXPECT_EQ(*d.CL.At(0), cl);
    EXPECT_EQ(*d.UCL.At(1), ucl);
    EXPECT_EQ(d.Sigma, sigma);
    EXPECT_TRUE(std::isfinite(d.Sigma));
  }
  // The largest sizes the tables hold are taken.
  TSpcTest many = MakeTest(std::vector<float>(60, 1.0f));
  TXRChartData xr(&many);
  xr.Calc(25, nullptr);
  EXPECT_EQ(xr.SampleNo, 25);
  EXPECT_EQ(xr.StatList.GetCount(), 2);
  TXRmChartData xrm(&many);
  xrm.Calc(20, nullptr);
  EXPECT_EQ(xrm.SpreadList.GetCount(), 41);
}

TEST(ChartData, NoTestOrTooFewValuesKeepsEverything) {
  TXRChartData d;
  d.Calc(5, nullptr);
  EXPECT_EQ(d.SampleNo, 5);
  EXPECT_EQ(d.Maximum, -1e20f);
  TSpcTest empty = MakeTest({});
  d.Calc(5, &empty);
  EXPECT_EQ(d.StatList.GetCount(), 0);
  EXPECT_EQ(d.Maximum, -1e20f);
  // Fewer values than one subgroup: no lists, limits kept, summary taken.
  TSpcTest three = MakeTest({1, 2, 3});
  d.Calc(5, &three);
  EXPECT_EQ(d.StatList.GetCount(), 0);
  EXPECT_EQ(*d.CL.At(0), 0.0f);
  EXPECT_EQ(d.Maximum, 3.0f);
}

TEST(ChartData, AddingValuesOneByOneMatchesTheWholeCalculation) {
  const std::vector<float> values = HardBakeFlowWidth();
  TSpcTest whole = MakeTest(values);
  TXRChartData ref(&whole);
  ref.Calc(5, nullptr);

  TSpcTest grown = MakeTest({});
  TXRChartData d(&grown);
  for (float v : values) d.AddTest(TTest(v, TMyTime()));
  EXPECT_EQ(grown.GetCount(), 125);
  EXPECT_EQ(ListOf(d.StatList), ListOf(ref.StatList));
  EXPECT_EQ(ListOf(d.SpreadList), ListOf(ref.SpreadList));
  EXPECT_EQ(ListOf(d.UCL), ListOf(ref.UCL));
  EXPECT_EQ(d.Sigma, ref.Sigma);
  EXPECT_EQ(d.Maximum, ref.Maximum);
  EXPECT_NEAR(d.Mean, 1.5056f, 1e-4f);

  // A size the tables do not cover adds values but no subgroups.
  d.SampleNo = 0;
  d.AddTest(TTest(1.0f, TMyTime()));
  EXPECT_EQ(grown.GetCount(), 126);
  EXPECT_EQ(d.StatList.GetCount(), 25);
  TXRChartData none;
  none.AddTest(TTest(1.0f, TMyTime()));
  EXPECT_EQ(none.Maximum, -1e20f);
}

TEST(ChartData, NormalDensity) {
  TSpcTest t = MakeTest({-1, 1});
  TXRChartData d(&t);
  d.Calc(2, nullptr);
  // Mean 0, sample deviation sqrt(2).
  const double s = std::sqrt(2.0);
  EXPECT_NEAR(d.NormalDensity(0.0f), 1 / (std::sqrt(2 * M_PI) * s), 1e-6);
  EXPECT_NEAR(d.NormalDensity(1.0f), std::exp(-0.25) / (std::sqrt(2 * M_PI) * s), 1e-6);
  TSpcTest flat = MakeTest({2, 2, 2, 2});
  d.Calc(2, &flat);
  EXPECT_EQ(d.NormalDensity(2.0f), 0.0f);
}
