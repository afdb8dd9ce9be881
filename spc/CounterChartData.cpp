/*
 * Turns the count rows of a test into the data of an attribute chart. Calc empties the lists and
 * then runs the CalcLimits of the concrete chart. For p, np, c and u this adds one centre value
 * and, per row, one point and one pair of limits, so index i means the same row in Points, LCL and
 * UCL. Those four append without clearing, which is why they rely on Calc. The Pareto form instead
 * fills Points and Causes side by side and sorts them together.
 */
#include "spc/CounterChartData.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace {

// A row with a sample size of at most this has no ratio: it is left out of
// the mean ratio, plotted on the centre line and given limits equal to it.
constexpr float kNoSample = 1e-10f;

bool HasSample(const TCount &row) { return row.SampleSize > kNoSample; }

// 3 * sqrt(x); 0 for a negative (or not a number) x.
double ThreeRoot(double x) { return x > 0.0 ? 3.0 * std::sqrt(x) : 0.0; }

struct TRows {
  const TCount *row;
  int count;
};

TRows RowsOf(TSpcTest *test) { return {test->Counts.GetItems(), test->Counts.GetCount()}; }

// Room for a point and a pair of limits per row.
void ReserveRows(TCounterChartData &d, int rows) {
  ReserveItems(d.Points, rows);
  ReserveItems(d.LCL, rows);
  ReserveItems(d.UCL, rows);
}

// Mean of the ratios of the rows with a sample; 0 without one.
double MeanRatio(const TRows &r) {
  double sum = 0.0;
  int n = 0;
  for (int i = 0; i < r.count; ++i)
    if (HasSample(r.row[i])) {
      // Rows weigh the same whatever their sample size: 1 of 10 and 30 of 100 give (0.1 + 0.3) / 2
      // = 0.2.
      sum += r.row[i].Ratio;
      ++n;
    }
  return n ? sum / n : 0.0;
}

double MeanCount(const TRows &r) {
  double sum = 0.0;
  for (int i = 0; i < r.count; ++i) sum += r.row[i].Count;
  return r.count ? sum / r.count : 0.0;
}

}  // namespace

TCounterChartData::TCounterChartData(TSpcTest *test, int kind)
    : TControlChartData(kind), Test(test), Points(5, 0, 5, 0), Causes(2, 0, 2, 0) {}

void TCounterChartData::Calc(int, TSpcTest *test) {
  if (test) Test = test;
  // Without a test it returns before the lists are cleared, so earlier results stay.
  if (!Test) return;
  CL.Clear();
  Points.Clear();
  LCL.Clear();
  UCL.Clear();
  CalcLimits();
}

void TCounterChartData::AddCount(const TCount &row) {
  if (!Test) {
    std::perror("Tests=0 ChartData error");
    return;
  }
  Test->AddCount(row);
}

void TCounterChartData::AddLimits(float centre, double d) {
  LCL.Add(static_cast<float>(centre - d));
  UCL.Add(static_cast<float>(centre + d));
}

void TPChartData::CalcLimits() {
  const TRows r = RowsOf(Test);
  ReserveRows(*this, r.count);
  const float p = static_cast<float>(MeanRatio(r));
  CL.Add(p);
  for (int i = 0; i < r.count; ++i) {
    const TCount &row = r.row[i];
    const bool sample = HasSample(row);
    Points.Add(sample ? row.Ratio : p);
    // With p = 0.1 and a sample of 100, d is 3 * sqrt(0.1 * 0.9 / 100) = 0.09, so the limits are
    // 0.01 and 0.19. They widen for smaller samples.
    AddLimits(p, sample ? ThreeRoot(static_cast<double>(p) * (1.0 - p) / row.SampleSize) : 0.0);
  }
}

void TPnChartData::CalcLimits() {
  const TRows r = RowsOf(Test);
  ReserveRows(*this, r.count);
  const double p = static_cast<float>(MeanRatio(r));
  const float np = static_cast<float>(MeanCount(r));
  CL.Add(np);
  // One distance serves the whole chart: p = 0.1 and np = 10 give 3 * sqrt(9) = 9, limits 1 and
  // 19.
  const double d = ThreeRoot((1.0 - p) * np);
  for (int i = 0; i < r.count; ++i) {
    Points.Add(r.row[i].Count);
    AddLimits(np, HasSample(r.row[i]) ? d : 0.0);
  }
}

void TCChartData::CalcLimits() {
  const TRows r = RowsOf(Test);
  ReserveRows(*this, r.count);
  const float c = static_cast<float>(MeanCount(r));
  CL.Add(c);
  const double d = ThreeRoot(c);
  for (int i = 0; i < r.count; ++i) {
    Points.Add(r.row[i].Count);
    AddLimits(c, d);
  }
}

void TUChartData::CalcLimits() {
  const TRows r = RowsOf(Test);
  ReserveRows(*this, r.count);
  double counts = 0.0, sizes = 0.0;
  for (int i = 0; i < r.count; ++i) {
    counts += r.row[i].Count;
    sizes += r.row[i].SampleSize;
  }
  // Pooled over the rows, unlike the p chart's mean of ratios: 1 of 10 and 30 of 100 give 31 /
  // 110, about 0.28.
  const float u = sizes > kNoSample ? static_cast<float>(counts / sizes) : 0.0f;
  CL.Add(u);
  for (int i = 0; i < r.count; ++i) {
    const TCount &row = r.row[i];
    const bool sample = HasSample(row);
    Points.Add(sample ? row.Ratio : u);
    AddLimits(u, sample ? ThreeRoot(static_cast<double>(u) / row.SampleSize) : 0.0);
  }
}

void TPoLaChartData::CalcLimits() {
  Points.Clear();
  CL.Clear();
  Causes.Clear();
  const TRows r = RowsOf(Test);
  std::unordered_map<std::string, int> index;  // cause text -> its entry
  for (int i = 0; i < r.count; ++i) {
    // The stored index is the position the new entry is about to take in both Causes and Points,
    // so the two must grow together. It holds only until the sort below moves the entries.
    auto [at, added] = index.try_emplace(r.row[i].Name, Causes.GetCount());
    if (!added) {
      *Points.At(at->second) += r.row[i].Count;
    } else {
      Causes.Add(r.row[i].Name);
      Points.Add(r.row[i].Count);
    }
  }
  // Exchange sort into descending counts.
  const int n = Points.GetCount();
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (*Points.At(i) < *Points.At(j)) {
        // Count and cause move as a pair to stay matched. Counts 2, 5, 3 become 5, 2, 3 and then
        // 5, 3, 2; equal counts may lose their input order.
        std::swap(*Points.At(i), *Points.At(j));
        std::swap(*Causes.At(i), *Causes.At(j));
      }
}
