/*
 * Lays out the results of a test as text cells. The blocks compute offsets from the row and column
 * they are given and hand the text to PutCell, so the same code fills a grid or a worksheet.
 * PrintChartSheet and PrintSamples place smaller blocks at fixed offsets, so a block that grows
 * needs those offsets changed too. The sample tables share PageRange, which keeps their columns on
 * the same rows.
 */
#include "spc/ResultTables.h"

#include <algorithm>
#include <cstdio>

#include "elements/MyFile.h"
#include "platform/strtable.h"
#include "spc/Capability.h"
#include "spc/ZeroText.h"

TCellTarget::~TCellTarget() = default;

namespace {

std::string Printf(const char *format, double v) {
  char buffer[64];
  // The format must consume exactly one double; text beyond 63 characters is cut.
  std::snprintf(buffer, sizeof buffer, format, v);
  return WithoutNegativeZero(buffer);
}

std::string IntText(int v) { return std::to_string(v); }

std::string ValueText(double v, const TFeature &feature) {
  // The number is wrapped in a test value with a default time only to reach FormatTestValue, so it
  // gets the decimals and unit of the feature. It is narrowed to float on the way.
  return WithoutNegativeZero(FormatTestValue(TTest(static_cast<float>(v), TMyTime()), feature));
}

float ItemOr0(const TValues &list, int k) {
  // A chart without limits for one of its panels thus prints as 0 instead of reading past the
  // list.
  return k >= 0 && k < list.GetCount() ? list.GetItems()[k] : 0.0f;
}

std::string Label(int id) { return LoadStr(id) + ":"; }

// The entries of one page of a list of count entries: [first, end).
bool PageRange(int count, int page, int &first, int &end) {
  if (page < 1) return false;
  // Computed in 64 bits because a large page number times the page size can exceed an int. For
  // 5000 entries, page 2 gives 4095 to 5000, that is 905 entries, and page 3 starts at 8190 and is
  // refused.
  const long long start = static_cast<long long>(page - 1) * kSamplePageSize;
  if (start >= count) return false;
  first = static_cast<int>(start);
  end = static_cast<int>(std::min<long long>(count, start + kSamplePageSize));
  return true;
}

void PrintListColumn(const TSpcTest *test, const TValues *list, const std::string &head,
                     TCellTarget &target, int row, int col, int page) {
  if (!test || !list) return;
  // The heading comes before the page test, so a page past the end still shows it.
  target.PutCell(row, col, head);
  int first = 0, end = 0;
  if (!PageRange(list->GetCount(), page, first, end)) return;
  for (int k = first; k < end; ++k)
    target.PutCell(row + 1 + (k - first), col, ValueText(list->GetItems()[k], test->Feature));
}

// One layout of PrintTestAll: along (a, b) = (row, col) or exchanged.
template <class Put>
void TestAllLayout(const TSpcTests &tests, int page, Put put, bool byColumn, TGridTarget &grid) {
  // The first argument of put runs along the values and the second along the tests. Index 0 on
  // either axis holds headings, hence the + 1 on both.
  for (int i = 0; i < tests.GetCount(); ++i) {
    const TSpcTest &t = tests.GetItems()[i];
    put(0, i + 1, t.Feature.Name);
    const int m = t.GetCount();
    if (page == 1)
      for (int j = 0; j < m; ++j) put(j + 1, i + 1, WithoutNegativeZero(FormatTestValue(t.ValueAt(t.GetBase() + j), t.Feature)));
    if (i == 0) {
      if (byColumn) {
        // Number m goes to index m because index 0 is the heading, so a count equal to m is
        // already one too small.
        if (grid.RowCount() <= m) grid.SetRowCount(m + 200);
      } else if (grid.ColCount() <= m) {
        grid.SetColCount(m + 200);
      }
      for (int j = 1; j <= m; ++j) put(j, 0, IntText(j));
    }
  }
}

}  // namespace

// ------------------------------------------------------------ cell writers

void TGridTarget::PutCell(int row, int col, const std::string &text) {
  if (row < 0 || col < 0) return;
  // The 200 spare rows save a resize on each following write: row 10 in a grid of 10 rows grows it
  // to 210. Both sizes must be settled before SetCell, which expects a cell inside the grid.
  if (RowCount() <= row) SetRowCount(row + 200);
  if (ColCount() <= col) SetColCount(col + 200);
  SetCell(row, col, text);
}

void PutNumber(TCellTarget &target, int row, int col, double v) {
  target.PutCell(row, col, Printf("%.3lf", v));
}

// ------------------------------------------------------------------ blocks

void PrintSpecHeader(const TFeature &f, TCellTarget &target, int row, int col) {
  target.PutCell(row, col, Label(9705));
  target.PutCell(row, col + 1, f.Name);
  target.PutCell(row, col + 2, f.Note4);
  target.PutCell(row, col + 3, f.Note4);
  target.PutCell(row + 1, col, target.StandardLabel());
  target.PutCell(row + 1, col + 1, ValueText(f.Nominal, f));
  target.PutCell(row + 1, col + 2, Label(9707));
  // The feature holds absolute limits, the table shows deviations from the nominal: nominal 10,
  // upper 10.5 and lower 9.8 print as 0.5 and -0.2.
  target.PutCell(row + 1, col + 3, ValueText(static_cast<double>(f.Upper) - f.Nominal, f));
  target.PutCell(row + 1, col + 4, Label(9708));
  target.PutCell(row + 1, col + 5, ValueText(static_cast<double>(f.Lower) - f.Nominal, f));
}

void PrintLimits(const TSpcTest *test, TNumberChartData *data, TCellTarget &target, int row,
                 int col) {
  // The test attached to data is needed as well, since the sample sigma below is read from it,
  // while the number format comes from the test argument.
  if (!test || !data || !data->Test) return;
  const TFeature &f = test->Feature;
  auto put = [&](int r, int c, double v) { target.PutCell(r, c, ValueText(v, f)); };
  target.PutCell(row, col, LoadStr(9700));
  put(row, col + 1, data->Maximum);
  target.PutCell(row, col + 2, LoadStr(9701));
  put(row, col + 3, data->Minimum);
  target.PutCell(row, col + 4, LoadStr(9702));
  put(row, col + 5, data->Mean);
  target.PutCell(row + 1, col, LoadStr(9703));
  put(row + 1, col + 1, data->GetSigma());
  target.PutCell(row + 1, col + 2, LoadStr(9704));
  put(row + 1, col + 3, data->Test->SampleSigma());
  const char *names[2][3] = {{"CL(X)", "UCL(X)", "LCL(X)"}, {"CL(R)", "UCL(R)", "LCL(R)"}};
  // Entry 0 of the limit lists belongs to the X row and entry 1 to the R row. The whole block
  // takes 4 rows and 6 columns, which PrintChartSheet counts on.
  for (int k = 0; k < 2; ++k) {
    const int r = row + 2 + k;
    target.PutCell(r, col, names[k][0]);
    put(r, col + 1, ItemOr0(data->CL, k));
    target.PutCell(r, col + 2, names[k][1]);
    put(r, col + 3, ItemOr0(data->UCL, k));
    target.PutCell(r, col + 4, names[k][2]);
    put(r, col + 5, ItemOr0(data->LCL, k));
  }
}

void PrintCapability(TNumberChartData *data, TCellTarget &target, int row, int col) {
  if (!data || !data->Test) return;
  // On a worksheet, whose first index is 1, a block at row 1 has no row above and loses only the
  // PP pair.
  if (row - 1 >= target.FirstIndex()) {
    target.PutCell(row - 1, col + 6, "PP:");
    PutNumber(target, row - 1, col + 7, CalcPp(*data));
  }
  target.PutCell(row, col, "Ca:");
  PutNumber(target, row, col + 1, CalcCa(*data));
  target.PutCell(row, col + 2, "Cp:");
  PutNumber(target, row, col + 3, CalcCp(*data));
  target.PutCell(row, col + 4, "Cpk:");
  PutNumber(target, row, col + 5, CalcCpk(*data));
  target.PutCell(row, col + 6, "PPK:");
  PutNumber(target, row, col + 7, CalcPpk(*data));
}

void PrintChartSheet(TCellTarget &target, const TSpcTest *test, TNumberChartData *data, int row,
                     int col) {
  if (!test) return;
  PrintSpecHeader(test->Feature, target, row, col);
  if (!data) return;
  // Columns 6 and 7 are free here, as the tolerance header ends at column 5.
  target.PutCell(row + 1, col + 6, Label(9709));
  target.PutCell(row + 1, col + 7, IntText(data->SampleNo));
  PrintLimits(test, data, target, row + 2, col);
  // The limits fill row + 2 to row + 5. The capability block also writes one row up, into row + 5,
  // but at columns 6 and 7, just right of the limits.
  PrintCapability(data, target, row + 6, col);
}

void PrintExpert(TNumberChartData *data, TCellTarget &target, int row, int col) {
  if (!data) return;
  const std::string cells[3][3] = {
      {GetCaTitle(), GetCaGrade(*data), GetCaAdvice(*data)},
      {GetCpTitle(), GetCpGrade(*data), GetCpAdvice(*data)},
      {GetCombinedTitle(), GetCombinedGrade(*data), GetCombinedAdvice(*data)}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) target.PutCell(row + r, col + c, cells[r][c]);
}

void PrintSampleValues(const TSpcTest *test, TCellTarget &target, int row, int col, int n,
                       int page) {
  if (!test) return;
  target.PutCell(row, col, LoadStr(9711));
  for (int i = 1; i <= n; ++i) target.PutCell(row, col + i, LoadStr(9710) + IntText(i));
  // Must come before the division by n; the heading is already written by then.
  if (n < 1) return;
  const int m = test->GetCount();
  // Rounds up so that an incomplete last subgroup counts: 11 values in fours give 2 + 1 = 3
  // groups.
  const int groups = m / n + (m % n ? 1 : 0);
  int first = 0, end = 0;
  if (!PageRange(groups, page, first, end)) return;
  for (int g = first; g < end; ++g) {
    const int r = row + 1 + (g - first);
    // Numbering runs on across pages: the first subgroup of page 2 is 4096, though it stands
    // directly below the heading.
    target.PutCell(r, col, IntText(g + 1));
    // The second condition ends an incomplete last subgroup early and leaves its remaining cells
    // unwritten.
    for (int k = 0; k < n && g * n + k < m; ++k)
      target.PutCell(r, col + 1 + k,
                     WithoutNegativeZero(FormatTestValue(test->ValueAt(test->GetBase() + g * n + k), test->Feature)));
  }
}

void PrintSampleStats(const TSpcTest *test, const TNumberChartData *data, TCellTarget &target,
                      int row, int col, int page) {
  if (!data) return;
  PrintListColumn(test, &data->StatList, "X" + LoadStr(9702), target, row, col, page);
}

void PrintSampleSpreads(const TSpcTest *test, const TNumberChartData *data, TCellTarget &target,
                        int row, int col, int page) {
  if (!data) return;
  PrintListColumn(test, &data->SpreadList, "R", target, row, col, page);
}

void PrintSamples(TCellTarget &target, const TSpcTest *test, const TNumberChartData *data, int page,
                  int row, int col) {
  if (!data) return;
  const int n = data->SampleNo;
  PrintSampleValues(test, target, row, col, n, page);
  // The number column and n value columns come first, so with n = 5 and col = 0 the statistics go
  // to column 6 and the spreads to column 7.
  PrintSampleStats(test, data, target, row, col + n + 1, page);
  PrintSampleSpreads(test, data, target, row, col + n + 2, page);
}

void PrintTestAll(const TSpcTests *tests, TGridTarget &grid, int page) {
  if (!tests) return;
  if (grid.RowCount() <= tests->GetCount()) grid.SetRowCount(grid.RowCount() + 200);
  TestAllLayout(
      *tests, page, [&](int a, int b, const std::string &s) { grid.PutCell(a, b, s); }, true,
      grid);
}

void PrintTestAllHor(const TSpcTests *tests, TGridTarget &grid, int page) {
  if (!tests) return;
  // Exchanging a and b in the writer turns the table on its side; the false flag must go with it,
  // so that columns are grown instead of rows.
  TestAllLayout(
      *tests, page, [&](int a, int b, const std::string &s) { grid.PutCell(b, a, s); }, false,
      grid);
}

int PrintReportHeader(TCellTarget &target, TMyFile *file, int row, int col) {
  // The same result as with a file, so a caller's next block keeps its place.
  if (!file) return row + 5;
  auto field = [&](int i) {
    const char *s = i < file->GetFieldCount() ? file->GetField(i) : nullptr;
    return std::string(s ? s : "");
  };
  target.PutCell(row, col, file->GetCaption(0));
  target.PutCell(row, col + 1, field(0));
  for (int j = 1; j <= 4; ++j) {
    // Field 0 has the first row alone; the other eight go in pairs, odd ones left and even ones
    // right. Row j = 3 holds fields 5 and 6.
    target.PutCell(row + j, col, file->GetCaption(2 * j - 1));
    target.PutCell(row + j, col + 1, field(2 * j - 1));
    target.PutCell(row + j, col + 4, file->GetCaption(2 * j));
    target.PutCell(row + j, col + 5, field(2 * j));
  }
  return row + 5;
}
