// Capability indices and their grades: the worked cases, one-sided features,
// zero spreads, a span below one, the histogram as input, and a textbook
// capability study.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/strtable.h"
#include "spc/Advice.h"
#include "spc/Capability.h"
#include "tests/spc/ChartDataFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Chart data with a given centre and sigma over a test of the feature.
struct TCase {
  TCase(float nominal, float upper, float lower, float centre, float sigma, std::initializer_list<float> v = {1, 2})
      : test(MakeTest(v, TFeature("f", nominal, upper, lower, 1))), data(&test) {
    *data.CL.At(0) = centre;
    data.Sigma = sigma;
  }
  TSpcTest test;
  TXRChartData data;
};

class CapabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ORBISK_HOME", home.path().c_str(), 1);
    SetLanguage(lgChinese);
    HlpExpert().Load();
  }
  void TearDown() override { unsetenv("ORBISK_HOME"); }
  TTempDir home;
};

}  // namespace

TEST_F(CapabilityTest, TwoSidedWorkedCase) {
  TCase c(10.0f, 10.1f, 9.9f, 10.02f, 0.02f);
  EXPECT_NEAR(CalcToleranceWidth(c.data), 0.2f, 1e-6f);
  EXPECT_NEAR(CalcCa(c.data), 0.2f, 1e-4f);
  EXPECT_NEAR(CalcCp(c.data), 1.6667f, 1e-3f);
  EXPECT_NEAR(CalcCpu(c.data), 1.3333f, 1e-3f);
  EXPECT_NEAR(CalcCpl(c.data), 2.0f, 1e-3f);
  EXPECT_NEAR(CalcCpk(c.data), 1.3333f, 1e-3f);
  EXPECT_NEAR(CalcPp(c.data), 1.6667f, 1e-3f);
  EXPECT_EQ(GetCpGrade(c.data), "A");  // 1.667 lies below 1.67
  EXPECT_EQ(GetCpAdvice(c.data), LoadStr(9200));
  EXPECT_EQ(GetCombinedGrade(c.data), "5");  // 1.66 .. 1.7
  EXPECT_EQ(GetCaGrade(c.data), "B");

  // Below the nominal: Ca keeps its sign, the grade is that of |Ca|.
  TCase below(10.0f, 10.1f, 9.9f, 9.98f, 0.02f);
  EXPECT_NEAR(CalcCa(below.data), -0.2f, 1e-4f);
  EXPECT_EQ(GetCaGrade(below.data), "B");
  EXPECT_EQ(GetCaAdvice(below.data), LoadStr(9102));

  EXPECT_EQ(GetCaTitle(), "製程準確度");
  EXPECT_EQ(GetCpTitle(), "製程精密度");
  EXPECT_EQ(GetCombinedTitle(), "綜合分析");
}

TEST_F(CapabilityTest, PpkFromTheSampleDeviationOfAllValues) {
  // Values 9.97 10.01 10.03 10.03: s = 0.0283; with centre 10.01,
  // Ppk = min(0.11, 0.09) x 2 / (6 s) = 1.0607.
  TCase c(10.0f, 10.1f, 9.9f, 10.01f, 0.02f, {9.97f, 10.01f, 10.03f, 10.03f});
  const double s = c.test.SampleSigma();
  EXPECT_NEAR(s, 0.028284, 1e-5);
  EXPECT_NEAR(CalcPpk(c.data), 0.09 * 2 / (6 * s), 1e-4);
}

TEST_F(CapabilityTest, OneSidedFeatures) {
  // Nominal on the lower limit: Cp is CPU; Cpk still takes the nearer limit.
  TCase flat(0.0f, 0.05f, 0.0f, 0.01f, 0.01f);
  EXPECT_NEAR(CalcCp(flat.data), 1.3333f, 1e-3f);
  EXPECT_NEAR(CalcPp(flat.data), 1.3333f, 1e-3f);
  EXPECT_NEAR(CalcCpu(flat.data), 1.3333f, 1e-3f);
  EXPECT_NEAR(CalcCpk(flat.data), 0.3333f, 1e-3f);
  // Nominal on the upper limit: Cp is CPL.
  TCase top(1.0f, 1.0f, 0.9f, 0.98f, 0.01f);
  EXPECT_FLOAT_EQ(CalcCp(top.data), CalcCpl(top.data));
  EXPECT_NEAR(CalcCp(top.data), 2.6667f, 1e-3f);
  // All three equal: Ca 0, Cp by the upper test (CPL).
  TCase same(1.0f, 1.0f, 1.0f, 1.0f, 0.01f);
  EXPECT_EQ(CalcCa(same.data), 0.0f);
  EXPECT_FLOAT_EQ(CalcCp(same.data), CalcCpl(same.data));
}

TEST_F(CapabilityTest, ZeroSpreadOrNoTestGivesZero) {
  TCase equal(10.0f, 10.1f, 9.9f, 10.05f, 0.0f, {10.05f, 10.05f, 10.05f});
  EXPECT_EQ(CalcCp(equal.data), 0.0f);
  EXPECT_EQ(CalcCpk(equal.data), 0.0f);
  EXPECT_EQ(CalcPp(equal.data), 0.0f);
  EXPECT_EQ(CalcPpk(equal.data), 0.0f);
  EXPECT_NEAR(CalcCa(equal.data), 0.5f, 1e-4f);

  TXRChartData none;
  none.Sigma = 1.0f;
  for (auto f : {CalcToleranceWidth, CalcCa, CalcCp, CalcCpu, CalcCpl, CalcCpk, CalcPp, CalcPpk}) EXPECT_EQ(f(none), 0.0f);
  EXPECT_EQ(GetCaGrade(none), "");
  EXPECT_EQ(GetCpAdvice(none), "");
  EXPECT_EQ(GetCombinedGrade(none), "");
}

TEST_F(CapabilityTest, SpanBelowOneCountsAsSixInEveryIndex) {
  TCase ref(10.0f, 10.1f, 9.9f, 10.02f, 0.02f, {9.97f, 10.01f, 10.03f, 10.03f});
  const float cpu = CalcCpu(ref.data), cpl = CalcCpl(ref.data), cpk = CalcCpk(ref.data), ppk = CalcPpk(ref.data);
  for (int span : {0, -3}) {
    TCase c(10.0f, 10.1f, 9.9f, 10.02f, 0.02f, {9.97f, 10.01f, 10.03f, 10.03f});
    c.data.SetSigmaSpan(span);
    EXPECT_EQ(CalcCpu(c.data), cpu) << span;
    EXPECT_EQ(CalcCpl(c.data), cpl);
    EXPECT_EQ(CalcCpk(c.data), cpk);
    EXPECT_EQ(CalcPpk(c.data), ppk);
    EXPECT_EQ(c.data.SigmaSpan, span);  // only Cp and Pp raise it
    EXPECT_NEAR(CalcCp(c.data), 1.6667f, 1e-3f);
    EXPECT_EQ(c.data.SigmaSpan, 6);
  }
  // Another span: the tolerance against 8 standard deviations.
  TCase eight(10.0f, 10.1f, 9.9f, 10.02f, 0.02f);
  eight.data.SetSigmaSpan(8);
  EXPECT_NEAR(CalcCp(eight.data), 1.25f, 1e-4f);
  EXPECT_NEAR(CalcCpu(eight.data), 1.0f, 1e-4f);
}

TEST_F(CapabilityTest, HistogramDataAsInput) {
  TFeature f("h", 5.0f, 6.0f, 4.0f, 1);
  TSpcTest t = MakeTest({1, 2, 3, 4, 5, 6, 7, 8, 9}, f);
  TStraightChartData d(&t);
  d.Calc(0, nullptr);
  EXPECT_EQ(CalcCa(d), 0.0f);
  EXPECT_NEAR(CalcCp(d), 1.0f, 1e-3f);
}

// Montgomery, Introduction to Statistical Quality Control, the capability of
// the hard-bake process (Table 6.1) with tolerance limits 1.50 +- 0.50 microns:
// sigma = R-bar / d2 = 0.1398 and Cp = 1 / (6 x 0.1398) = 1.192.
TEST_F(CapabilityTest, TextbookCapabilityOfTheHardBakeProcess) {
  TSpcTest t = MakeTest(HardBakeFlowWidth(), TFeature("flow width", 1.5f, 2.0f, 1.0f, 1));
  TXRChartData d(&t);
  d.Calc(5, nullptr);
  EXPECT_NEAR(CalcCp(d), 1.192f, 0.0005f);
  EXPECT_NEAR(CalcCa(d), 0.0112f, 0.0001f);                                     // (1.5056 - 1.5) x 2 / 1
  EXPECT_NEAR(CalcCpk(d), (2.0 - 1.5056) / (3 * 0.1398), 1e-4);                 // 1.1788
  EXPECT_NEAR(CalcPpk(d), (2.0 - 1.5056) / (3 * t.SampleSigma()), 1e-4);
  EXPECT_EQ(GetCpGrade(d), "B");
  EXPECT_EQ(GetCombinedGrade(d), "11");
}
