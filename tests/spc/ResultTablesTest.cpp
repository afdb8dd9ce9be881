// Result tables on recording cell targets: the chart sheet layout, the
// capability row above, the sample pages of 4095, the grid growth of the
// all-tests layouts, the attribute case without chart data, and the report
// header.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "elements/MyFile.h"
#include "platform/strtable.h"
#include "spc/Advice.h"
#include "spc/Capability.h"
#include "spc/ResultTables.h"
#include "tests/spc/ChartDataFixture.h"
#include "tests/spc/AdviceHome.h"

namespace {

using TCells = std::map<std::pair<int, int>, std::string>;

// A grid of RowCount x ColCount cells that keeps every row count it had.
class TFakeGrid : public TGridTarget {
public:
  TFakeGrid(int rows, int cols) : rows_(rows), cols_(cols) {}
  int RowCount() const override { return rows_; }
  // Every request is logged, even one for the size already set, so an empty history proves that no
  // resize was asked for. Shrinking drops no cells.
  void SetRowCount(int n) override {
    rows_ = n;
    rowHistory.push_back(n);
  }
  int ColCount() const override { return cols_; }
  void SetColCount(int n) override {
    cols_ = n;
    colHistory.push_back(n);
  }
  // Looks up with find, so a cell that was not written reads as an empty string and is not
  // inserted. Indexing the cells map directly, as the sheet tests do, inserts an empty entry, so
  // there the size checks have to come before the lookups.
  std::string At(int r, int c) const {
    auto it = cells.find({r, c});
    return it == cells.end() ? std::string() : it->second;
  }
  TCells cells;
  std::vector<int> rowHistory, colHistory;

protected:
  // The printing code must grow the grid before it writes: an index equal to the count already
  // fails. ASSERT_LT returns from this method only, so the text is dropped and the test runs on.
  // Negative indices pass the check and are stored, which is why tests look at MinRow.
  void SetCell(int row, int col, const std::string &text) override {
    ASSERT_LT(row, rows_);
    ASSERT_LT(col, cols_);
    cells[{row, col}] = text;
  }

private:
  int rows_, cols_;
};

// A worksheet: rows and columns from 1.
class TFakeSheet : public TCellTarget {
public:
  // Takes any index without a bounds check, so tests on a sheet see exactly what was written, even
  // at row 0.
  void PutCell(int row, int col, const std::string &text) override { cells[{row, col}] = text; }
  int FirstIndex() const override { return 1; }
  // Differs from the "Standard:" that the grid, which keeps the inherited label, shows in the same
  // cell.
  std::string StandardLabel() const override { return LoadStr(9706) + ":"; }
  TCells cells;
};

// An empty map gives 1 << 30 here and -1 in MaxRow, so a comparison with a real row fails when
// nothing was written.
int MinRow(const TCells &cells) {
  int r = 1 << 30;
  for (const auto &[k, v] : cells) r = std::min(r, k.first);
  return r;
}
int MaxRow(const TCells &cells) {
  int r = -1;
  for (const auto &[k, v] : cells) r = std::max(r, k.first);
  return r;
}

// The limits are absolute, while the sheet shows deviations from the nominal: 10.05 - 10 gives
// "0.050" and 9.97 - 10 gives "-0.030".
TFeature Bore() {
  TFeature f("Bore", 10.0f, 10.05f, 9.97f, 1);
  f.Decimals = 3;
  f.Note4 = "n4";
  return f;
}

class ResultTables : public ::testing::Test {
protected:
  TAdviceHome advice;
};

}  // namespace

TEST_F(ResultTables, ChartSheetAtTheOriginOfAnEightByEightGrid) {
  TSpcTest t = MakeTest({10.01f, 10.02f, 9.99f, 10.0f, 10.03f, 10.0f, 10.01f, 9.98f, 10.02f, 10.0f},
                        Bore());
  TXRChartData d(&t);
  d.Calc(5, &t);
  TFakeGrid g(8, 8);
  PrintChartSheet(g, &t, &d, 0, 0);
  // The layout takes rows 0 to 6 and columns 0 to 7, so eight of each suffice without a single
  // resize call.
  EXPECT_TRUE(g.rowHistory.empty() && g.colHistory.empty());  // it fits
  EXPECT_EQ(MinRow(g.cells), 0);
  EXPECT_EQ(MaxRow(g.cells), 6);

  // Fixed texts only; the computed numbers are compared below. "PP:" stands in row 5, beside the R
  // limits, because the capability block starts at row 6 and puts that pair one row higher.
  const TCells want = {
      {{0, 0}, LoadStr(9705) + ":"}, {{0, 1}, "Bore"}, {{0, 2}, "n4"}, {{0, 3}, "n4"},
      {{1, 0}, "Standard:"}, {{1, 1}, "10.000"}, {{1, 2}, LoadStr(9707) + ":"}, {{1, 3}, "0.050"},
      {{1, 4}, LoadStr(9708) + ":"}, {{1, 5}, "-0.030"}, {{1, 6}, LoadStr(9709) + ":"}, {{1, 7}, "5"},
      {{2, 0}, LoadStr(9700)}, {{2, 2}, LoadStr(9701)}, {{2, 4}, LoadStr(9702)},
      {{3, 0}, LoadStr(9703)}, {{3, 2}, LoadStr(9704)},
      {{4, 0}, "CL(X)"}, {{4, 2}, "UCL(X)"}, {{4, 4}, "LCL(X)"},
      {{5, 0}, "CL(R)"}, {{5, 2}, "UCL(R)"}, {{5, 4}, "LCL(R)"}, {{5, 6}, "PP:"},
      {{6, 0}, "Ca:"}, {{6, 2}, "Cp:"}, {{6, 4}, "Cpk:"}, {{6, 6}, "PPK:"}};
  for (const auto &[k, v] : want) EXPECT_EQ(g.At(k.first, k.second), v) << k.first << "," << k.second;

  // Numbers: value texts of the feature, indices "%.3lf".
  EXPECT_EQ(g.At(2, 1), FormatTestValue(TTest(d.Maximum, TMyTime()), t.Feature));
  EXPECT_EQ(g.At(2, 1), "10.030");
  EXPECT_EQ(g.At(2, 3), "9.980");
  EXPECT_EQ(g.At(3, 3), FormatTestValue(TTest(static_cast<float>(t.SampleSigma()), TMyTime()), t.Feature));
  EXPECT_EQ(g.At(4, 1), FormatTestValue(TTest(*d.CL.At(0), TMyTime()), t.Feature));
  // Index 0 of the limit lists belongs to the X chart and index 1 to the R chart.
  EXPECT_EQ(g.At(5, 3), FormatTestValue(TTest(*d.UCL.At(1), TMyTime()), t.Feature));
  char pp[32];
  std::snprintf(pp, sizeof pp, "%.3lf", static_cast<double>(CalcPp(d)));
  EXPECT_EQ(g.At(5, 7), pp);
  std::snprintf(pp, sizeof pp, "%.3lf", static_cast<double>(CalcCpk(d)));
  EXPECT_EQ(g.At(6, 5), pp);
}

TEST_F(ResultTables, CapabilityNeverWritesAboveTheFirstRow) {
  TSpcTest t = MakeTest({1, 2, 3, 4, 5, 6}, Bore());
  TXRChartData d(&t);
  d.Calc(3, &t);
  TFakeGrid g(4, 10);
  // The PP pair would belong in row -1 here, so it is left out. Four pairs of label and number
  // remain, Ca, Cp, Cpk and PPK, which makes the 8 cells.
  PrintCapability(&d, g, 0, 0);
  EXPECT_EQ(MinRow(g.cells), 0);
  EXPECT_EQ(g.At(0, 6), "PPK:");
  EXPECT_EQ(g.cells.size(), 8u);

  TFakeSheet s;
  PrintCapability(&d, s, 1, 1);
  EXPECT_EQ(MinRow(s.cells), 1);
  // One row lower there is room for the PP pair in row 1. Column 7 is the start column plus 6,
  // where the call before wrote "PPK:", so this label must replace it.
  PrintCapability(&d, s, 2, 1);
  EXPECT_EQ((s.cells[{1, 7}]), "PP:");

  TFakeSheet none;
  // Row 5 leaves room above, so only the missing chart or test can keep the sheet empty.
  PrintCapability(nullptr, none, 5, 1);
  TXRChartData noTest;
  PrintCapability(&noTest, none, 5, 1);
  EXPECT_TRUE(none.cells.empty());
}

TEST_F(ResultTables, ToleranceHeaderInAWorksheetAndTheAttributeCase) {
  TSpcTest t = MakeTest({1.0f}, Bore());
  TFakeSheet s;
  PrintChartSheet(s, &t, nullptr, 1, 1);  // an attribute chart: no chart data
  // Four cells of the feature row and six of the tolerance row; the pair with the subgroup size is
  // absent without chart data.
  EXPECT_EQ(s.cells.size(), 10u);
  EXPECT_EQ((s.cells[{2, 1}]), LoadStr(9706) + ":");
  EXPECT_EQ((s.cells[{2, 6}]), "-0.030");

  // One sheet collects all four calls, so a stray cell from any of them, even a header, fails the
  // check.
  TFakeSheet rest;
  PrintExpert(nullptr, rest, 10, 1);
  PrintSamples(rest, &t, nullptr, 1, 15, 1);
  PrintChartSheet(rest, nullptr, nullptr, 1, 1);
  PrintLimits(&t, nullptr, rest, 1, 1);
  EXPECT_TRUE(rest.cells.empty());
}

TEST_F(ResultTables, ExpertBlockHoldsTitlesGradesAndAdvice) {
  TSpcTest t = MakeTest(HardBakeFlowWidth(), TFeature("w", 1.5f, 2.0f, 1.0f, 1));
  TXRChartData d(&t);
  d.Calc(5, &t);
  TFakeSheet s;
  PrintExpert(&d, s, 10, 1);
  // Three rows, for Ca, Cp and the combined grade, each with title, grade and advice.
  EXPECT_EQ(s.cells.size(), 9u);
  EXPECT_EQ((s.cells[{10, 1}]), GetCaTitle());
  EXPECT_EQ((s.cells[{10, 2}]), GetCaGrade(d));
  EXPECT_EQ((s.cells[{11, 3}]), GetCpAdvice(d));
  EXPECT_EQ((s.cells[{12, 2}]), GetCombinedGrade(d));
  EXPECT_FALSE((s.cells[{12, 3}]).empty());
}

TEST_F(ResultTables, SampleValuesInSubgroupsWithAShortLastOne) {
  std::vector<float> v;
  for (int i = 1; i <= 12; ++i) v.push_back(static_cast<float>(i));
  TFeature f("v", 6, 12, 0, 1);
  f.Decimals = 1;
  TSpcTest t = MakeTest(v, f);
  // Five values and the number column need six columns, so the grid has to be widened before
  // column 5 is written. Value i lands in row (i - 1) / 5 + 1 and column (i - 1) % 5 + 1: 10 goes
  // to row 2, column 5.
  TFakeGrid g(5, 5);
  PrintSampleValues(&t, g, 0, 0, 5, 1);
  EXPECT_EQ(g.At(0, 0), LoadStr(9711));
  EXPECT_EQ(g.At(0, 5), LoadStr(9710) + "5");
  EXPECT_EQ(g.At(1, 0), "1");
  EXPECT_EQ(g.At(1, 1), "1.0");
  EXPECT_EQ(g.At(2, 5), "10.0");
  EXPECT_EQ(g.At(3, 0), "3");
  EXPECT_EQ(g.At(3, 1), "11.0");
  EXPECT_EQ(g.At(3, 2), "12.0");
  EXPECT_EQ(g.At(3, 3), "");
  EXPECT_EQ(MaxRow(g.cells), 3);
}

TEST_F(ResultTables, FiveThousandSubgroupsOnTwoPages) {
  // 10000 values in subgroups of 2: 5000 subgroups, 5000 means and ranges.
  std::vector<float> v;
  for (int i = 0; i < 10000; ++i) v.push_back(static_cast<float>(i % 7));
  TSpcTest t = MakeTest(v, TFeature("v", 3, 7, 0, 1));
  TXRChartData d(&t);
  d.Calc(2, &t);
  ASSERT_EQ(d.StatList.GetCount(), 5000);

  TFakeGrid page1(10, 10), page2(10, 10), page3(10, 10);
  PrintSamples(page1, &t, &d, 1, 0, 0);
  // Row r of page 2 holds subgroup 4095 + r, so row 905 is subgroup 5000. The lists count from 0,
  // hence At(4095) for its first row.
  PrintSamples(page2, &t, &d, 2, 0, 0);
  PrintSamples(page3, &t, &d, 3, 0, 0);
  EXPECT_EQ(page1.At(1, 0), "1");
  EXPECT_EQ(page1.At(4095, 0), "4095");
  EXPECT_EQ(MaxRow(page1.cells), 4095);
  EXPECT_EQ(page2.At(1, 0), "4096");
  EXPECT_EQ(page2.At(905, 0), "5000");
  EXPECT_EQ(MaxRow(page2.cells), 905);
  // The statistic and spread columns follow the subgroup size: columns 3, 4.
  EXPECT_EQ(page2.At(0, 3), "X" + LoadStr(9702));
  EXPECT_EQ(page2.At(0, 4), "R");
  EXPECT_EQ(page2.At(1, 3), FormatTestValue(TTest(*d.StatList.At(4095), TMyTime()), t.Feature));
  EXPECT_EQ(page2.At(905, 4), FormatTestValue(TTest(*d.SpreadList.At(4999), TMyTime()), t.Feature));
  EXPECT_EQ(MaxRow(page3.cells), 0);  // headers only
}

TEST_F(ResultTables, AllTestsGrowTheGridWhileWriting) {
  std::vector<float> v(300, 1.5f);
  TSpcTests tests(2, 0, 2, 0);
  tests.Add(MakeTest(v, TFeature("first", 1, 2, 0, 1)));
  TFakeGrid g(10, 5);
  PrintTestAll(&tests, g, 1);
  // Growth goes in steps of 200. The header and 300 values need 301 rows: 10 and 210 are too few,
  // 410 is enough.
  EXPECT_EQ(g.rowHistory, (std::vector<int>{210, 410}));
  EXPECT_EQ(g.At(0, 1), "first");
  EXPECT_EQ(g.At(300, 1), "1.500");
  EXPECT_EQ(g.At(300, 0), "300");
  EXPECT_EQ(g.At(1, 0), "1");

  // Two tests in rows: the columns grow for the values, headers along row 0.
  tests.Add(MakeTest({2.0f, 3.0f}, TFeature("second", 1, 2, 0, 1)));
  TFakeGrid h(3, 3);
  PrintTestAllHor(&tests, h, 1);
  EXPECT_EQ(h.At(1, 0), "first");
  EXPECT_EQ(h.At(2, 0), "second");
  EXPECT_EQ(h.At(2, 2), "3.000");
  EXPECT_EQ(h.At(0, 300), "300");
  // The first step again adds 200, to the 3 columns; column 300 needs a further one.
  EXPECT_EQ(h.colHistory.front(), 203);

  // A later page writes the names and numbers only.
  TFakeGrid later(10, 5);
  PrintTestAll(&tests, later, 2);
  EXPECT_EQ(later.At(0, 2), "second");
  EXPECT_EQ(later.At(1, 1), "");
  TFakeGrid none(10, 5);
  PrintTestAll(nullptr, none, 1);
  EXPECT_TRUE(none.cells.empty());
}

TEST_F(ResultTables, ReportHeaderFiveRowsOfNineFields) {
  TMyFile file;
  // The comma keeps both writes in the loop body: each field buffer is filled in place with one
  // letter and its terminator, "a" to "i".
  for (int i = 0; i < 9; ++i) file.GetField(i)[0] = static_cast<char>('a' + i), file.GetField(i)[1] = 0;
  TFakeSheet s;
  // Returns the next free row, 1 + 5, and does so for a null file too, so what follows keeps its
  // place. Field 0 has the first row to itself; the other eight go two to a row, with captions in
  // columns 1 and 5.
  EXPECT_EQ(PrintReportHeader(s, &file, 1, 1), 6);
  EXPECT_EQ(s.cells.size(), 18u);
  EXPECT_EQ((s.cells[{1, 1}]), file.GetCaption(0));
  EXPECT_EQ((s.cells[{1, 2}]), "a");
  EXPECT_EQ((s.cells[{2, 1}]), file.GetCaption(1));
  EXPECT_EQ((s.cells[{2, 5}]), file.GetCaption(2));
  EXPECT_EQ((s.cells[{2, 6}]), "c");
  EXPECT_EQ((s.cells[{5, 2}]), "h");
  EXPECT_EQ((s.cells[{5, 6}]), "i");
  TFakeSheet none;
  EXPECT_EQ(PrintReportHeader(none, nullptr, 1, 1), 6);
  EXPECT_TRUE(none.cells.empty());
}

TEST_F(ResultTables, EqualValuesAndTinyNumbersWriteNoNegativeZero) {
  // Values a hair below the nominal, equal within the decimals shown: Ca and
  // the limits are zero or round to it.
  TFeature f = Bore();
  // The deviation of -0.00001 would print as "-0.000" with three decimals. Equal values also make
  // the ranges zero.
  TSpcTest t = MakeTest(std::vector<float>(10, 9.99999f), f);
  TXRChartData d(&t);
  d.Calc(5, &t);
  TFakeGrid g(8, 8);
  PrintChartSheet(g, &t, &d, 0, 0);
  // rfind from position 0 matches only at the start of the text, so this is a prefix test.
  for (const auto &[k, v] : g.cells) EXPECT_EQ(v.rfind("-0.000", 0), std::string::npos) << k.first << "," << k.second;
  EXPECT_EQ(g.At(5, 5), "0.000");  // LCL(R)
  TFakeSheet s;
  // -0.0001 rounds to zero and must lose its sign, while -0.001 still shows a digit and keeps it.
  PutNumber(s, 1, 1, -0.0001);
  PutNumber(s, 1, 2, -0.001);
  EXPECT_EQ((s.cells[{1, 1}]), "0.000");
  EXPECT_EQ((s.cells[{1, 2}]), "-0.001");
}
