/*
 * Turns the measured values of a test into chart points, control limits and a sigma. For the
 * subgroup charts BeginCalc clears the lists and checks the size, Calc fills StatList and
 * SpreadList, and UpdateLimits averages both and passes the means to CalcControlLimits, which
 * applies the factors for the kind and size. The histogram stores class bounds and counts in the
 * same two lists and calls CalcControlLimits itself. In CL, UCL and LCL item 0 belongs to the
 * statistic and item 1 to the spread.
 */
#include "spc/ChartData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/strtable.h"
#include "spc/CounterChartData.h"

namespace {

// Rows are indexed by the subgroup size itself, so the places for 0 and 1 exist but hold 0.
constexpr int kTableSize = 26;  // n = 0 .. 25

// The control-chart constants of normal theory, rounded to the digits the
// published tables print (E2 is 3 / d2 of the table's d2, as the tables
// make it); 0 where a table ends.
const float kFactors[ftCount][kTableSize] = {
    // A2
    {0, 0, 1.88f, 1.023f, 0.729f, 0.577f, 0.483f, 0.419f, 0.373f, 0.337f, 0.308f, 0.285f, 0.266f,
     0.249f, 0.235f, 0.223f, 0.212f, 0.203f, 0.194f, 0.187f, 0.18f, 0.173f, 0.167f, 0.162f, 0.157f,
     0.153f},
    // D3
    {0, 0, 0, 0, 0, 0, 0, 0.076f, 0.136f, 0.184f, 0.223f, 0.256f, 0.283f, 0.307f, 0.328f, 0.347f,
     0.363f, 0.378f, 0.391f, 0.404f, 0.415f, 0.425f, 0.435f, 0.443f, 0.452f, 0.459f},
    // D4
    {0, 0, 3.267f, 2.575f, 2.282f, 2.115f, 2.004f, 1.924f, 1.864f, 1.816f, 1.777f, 1.744f, 1.717f,
     1.693f, 1.672f, 1.653f, 1.637f, 1.622f, 1.609f, 1.596f, 1.585f, 1.575f, 1.565f, 1.557f,
     1.548f, 1.541f},
    // d2
    {0, 0, 1.128f, 1.693f, 2.059f, 2.326f, 2.534f, 2.704f, 2.847f, 2.97f, 3.078f, 3.173f, 3.258f,
     3.336f, 3.407f, 3.472f, 3.532f, 3.588f, 3.64f, 3.689f, 3.735f, 3.778f, 3.819f, 3.858f, 3.895f,
     3.931f},
    // A2 of the median chart
    {0, 0, 1.88f, 1.187f, 0.796f, 0.691f, 0.549f, 0.509f, 0.432f, 0.412f, 0.363f, 0.35f, 0.316f,
     0.307f, 0.281f, 0.276f, 0.255f, 0.251f, 0.235f, 0.231f, 0.218f},
    // E2
    {0, 0, 2.66f, 1.772f, 1.457f, 1.29f, 1.184f, 1.109f, 1.054f, 1.01f, 0.975f, 0.945f, 0.921f,
     0.899f, 0.881f, 0.864f, 0.849f, 0.836f, 0.824f, 0.813f, 0.803f},
    // A1
    {0, 0, 3.76f, 2.394f, 1.88f, 1.596f, 1.41f, 1.277f, 1.175f, 1.094f, 1.028f, 0.973f, 0.925f,
     0.884f, 0.848f, 0.816f, 0.788f, 0.762f, 0.738f, 0.717f, 0.697f, 0.679f, 0.662f, 0.647f,
     0.632f, 0.619f},
    // A3
    {0, 0, 2.659f, 1.954f, 1.628f, 1.427f, 1.287f, 1.182f, 1.099f, 1.032f, 0.975f, 0.927f, 0.886f,
     0.85f, 0.817f, 0.789f, 0.763f, 0.739f, 0.718f, 0.698f, 0.68f},
    // B3
    {0, 0, 0, 0, 0, 0, 0.03f, 0.118f, 0.185f, 0.239f, 0.284f, 0.321f, 0.354f, 0.382f, 0.406f,
     0.428f, 0.448f, 0.466f, 0.482f, 0.497f, 0.51f, 0.523f, 0.534f, 0.545f, 0.555f, 0.565f},
    // B4
    {0, 0, 3.267f, 2.568f, 2.266f, 2.089f, 1.97f, 1.882f, 1.815f, 1.761f, 1.716f, 1.679f, 1.646f,
     1.618f, 1.594f, 1.572f, 1.552f, 1.534f, 1.518f, 1.503f, 1.49f, 1.477f, 1.466f, 1.455f, 1.445f,
     1.435f},
    // c2
    {0, 0, 0.5642f, 0.7236f, 0.7979f, 0.8407f, 0.8686f, 0.8882f, 0.9027f, 0.9139f, 0.9227f, 0.93f,
     0.9359f, 0.941f, 0.9453f, 0.949f, 0.9523f, 0.9551f, 0.9576f, 0.9599f, 0.9619f, 0.9638f,
     0.9655f, 0.967f, 0.9684f, 0.9696f},
    // c4
    {0, 0, 0.798f, 0.886f, 0.921f, 0.94f, 0.952f, 0.959f, 0.965f, 0.969f, 0.973f, 0.975f, 0.978f,
     0.979f, 0.981f, 0.982f, 0.983f, 0.985f, 0.985f, 0.986f, 0.987f},
};

// The tables of F0/F1 (taken negative for F0), F2, F3, F4 of each kind 0..6.
struct TKindTables {
  // Each member is a row number of kFactors.
  int a, lower, upper, divisor;
};
// Indexed by the chart kind, so the rows must stay in the order of the kind constants.
const TKindTables kKindTables[] = {
    {ftA2, ftD3, ftD4, ftd2},        // X-bar/R
    {ftA2Median, ftD3, ftD4, ftd2},  // median/R
    {ftE2, ftD3, ftD4, ftd2},        // individuals
    {ftA3, ftB3, ftB4, ftc4},        // X-bar/s
    {ftA1, ftB3, ftB4, ftc2},        // X-bar/s, divisor n
    {ftA3, ftB3, ftB4, ftc4},        // histogram
    {ftE2, ftD3, ftD4, ftd2},        // capability
};

bool HasFactors(int kind) { return kind >= 0 && kind <= skCapability; }

void SetTwoZeros(TValues &list) {
  list.Clear();
  list.Add(0.0f);
  list.Add(0.0f);
}

// Mean of a float list, summed in double.
double ListMean(const TValues &list) {
  double sum = 0.0;
  const float *p = list.GetItems();
  for (int i = 0; i < list.GetCount(); ++i) sum += p[i];
  // The list must not be empty; UpdateLimits turns empty lists away first.
  return sum / list.GetCount();
}

}  // namespace

std::string SpcKindTitle(int kind) {
  return kind >= 0 && kind <= skCauseEffect ? LoadStr(9400 + kind) : std::string();
}

float ControlFactor(int table, int n) {
  // A 0 result does not prove a bad size: D3 is truly 0 for sizes 2 to 6. KindSizeValid is the
  // test for the size.
  if (table < 0 || table >= ftCount || n < 0 || n > FactorTableLast(table)) return 0.0f;
  return kFactors[table][n];
}

int FactorTableLast(int table) {
  switch (table) {
    case ftA2Median:
    case ftE2:
    case ftA3:
    case ftc4:
      // These rows of kFactors hold values up to n = 20 and zeros after that; extending a row
      // means changing this limit too.
      return 20;
    default:
      return table >= 0 && table < ftCount ? 25 : 0;
  }
}

int KindSizeLast(int kind) {
  if (!HasFactors(kind)) return 0;
  const TKindTables &t = kKindTables[kind];
  // The shortest of the four tables sets the limit. The median chart stops at 20 because its A2
  // row does, although its other three reach 25.
  return std::min({FactorTableLast(t.a), FactorTableLast(t.lower), FactorTableLast(t.upper),
                   FactorTableLast(t.divisor)});
}

// A single value has no spread, hence at least 2. Kinds without factors have a last size of 0 and
// so refuse every n.
bool KindSizeValid(int kind, int n) { return n >= 2 && n <= KindSizeLast(kind); }

double RoundToDecimals(double value, int decimals) {
  double step = 1.0;
  // Past about 330 places the step is no longer a double.
  for (int i = 0; i < decimals && step > 0.0; ++i) step *= 0.1;
  // A value no larger than one step is returned unrounded instead of falling to 0: with 3 decimals
  // 0.0004 stays 0.0004, while 1.23456 becomes 1.235.
  if (!(step > 0.0) || std::fabs(value) <= step) return value;
  const double q = std::round(value / step);
  const double r = step * q;
  // A large value over a tiny step can overflow to infinity; the unrounded value is the better
  // answer then.
  return std::isfinite(r) ? r : value;
}

void ReserveItems(TValues &list, int n) {
  if (list.GetSize() >= n) return;
  // The items are copied out before ReInitArr and added back after it, with base and step
  // unchanged. A list that already has the room is left alone, so this never shrinks one.
  const std::vector<float> keep(list.GetItems(), list.GetItems() + list.GetCount());
  list.ReInitArr(n, list.GetBase(), list.GetStep(), 0);
  for (float v : keep) list.Add(v);
}

// Gives the span to calculate with and leaves the chart data as it is, unlike CalcCp, which stores
// the 6.
int EffectiveSigmaSpan(int sigmaSpan) { return sigmaSpan < 1 ? 6 : sigmaSpan; }

TControlChartData::TControlChartData(int kind)
    : Kind(kind), CL(2, 0, 2, 0), UCL(2, 0, 2, 0), LCL(2, 0, 2, 0) {
  // Items 0 and 1 exist from the start, so a reader of the centre or the limits finds 0 before the
  // first calculation.
  SetTwoZeros(CL);
  SetTwoZeros(UCL);
  SetTwoZeros(LCL);
}

TControlChartData::~TControlChartData() = default;

void TControlChartData::Calc(int, TSpcTest *) {}

float TControlChartData::RoundValue(double v) const {
  // Results keep one decimal more than the feature: 2 decimals round to 3. The cap keeps the
  // addition from overflowing, and at 1000 places RoundToDecimals returns the value unrounded.
  const int d = Feature.Decimals < 1000 ? Feature.Decimals + 1 : 1000;
  return static_cast<float>(RoundToDecimals(v, d));
}

// c holds the mean of the statistic and the mean spread. For X-bar/R with n = 5, c = {10, 0.2}
// gives limits 10 -+ 0.577 * 0.2 = 9.885 and 10.115 for the mean, 0 and 0.423 for the range, and a
// sigma of 0.2 / 2.326 = 0.086 before rounding.
void CalcControlLimits(TControlChartData &data, const float c[2]) {
  // Kinds without factor tables skip this block and work with whatever data.Factors already holds.
  if (HasFactors(data.Kind)) {
    const int n = data.SampleNo;
    // Leaves the earlier limits, factors and sigma in place.
    if (!KindSizeValid(data.Kind, n)) return;
    const TKindTables &t = kKindTables[data.Kind];
    // Stored negative, so that both limits of the statistic are formed by the same addition.
    data.Factors[0] = -ControlFactor(t.a, n);
    data.Factors[1] = ControlFactor(t.a, n);
    data.Factors[2] = ControlFactor(t.lower, n);
    data.Factors[3] = ControlFactor(t.upper, n);
    data.Factors[4] = ControlFactor(t.divisor, n);
  }
  // The lists of a variables chart always hold these two items.
  for (TValues *list : {&data.CL, &data.UCL, &data.LCL})
    while (list->GetCount() < 2) list->Add(0.0f);
  const float *f = data.Factors;
  *data.CL.At(0) = c[0];
  *data.CL.At(1) = c[1];
  *data.LCL.At(0) = c[0] + f[0] * c[1];
  *data.UCL.At(0) = c[0] + f[1] * c[1];
  *data.LCL.At(1) = f[2] * c[1];
  *data.UCL.At(1) = f[3] * c[1];
  // A divisor of 0 gives sigma 0, which the capability functions answer with an index of 0.
  data.Sigma = f[4] != 0.0f ? data.RoundValue(static_cast<double>(c[1]) / f[4]) : 0.0f;
}

TNumberChartData::TNumberChartData(TSpcTest *test, int kind)
    : TControlChartData(kind), Test(test), StatList(5, 0, 5, 0), SpreadList(5, 0, 5, 0) {
  if (test) Feature = test->Feature;
}

int TNumberChartData::ValueCount() const { return Test ? Test->GetCount() : 0; }

// Needs a test, which it does not check; ValueCount does, and returns 0 without one.
const TTest *TNumberChartData::Values() const { return Test->GetItems(); }

bool TNumberChartData::BeginCalc(int sampleNo, TSpcTest *test) {
  // Passing no test keeps the present one.
  if (test) Test = test;
  // The lists are emptied before the size check, so a refused size leaves a chart without points
  // but with its former limits.
  StatList.Clear();
  SpreadList.Clear();
  // A size outside the factor tables is refused: nothing else changes.
  if (!KindSizeValid(Kind, sampleNo)) return false;
  SampleNo = sampleNo;
  return Test != nullptr;
}

void TNumberChartData::Calc(int sampleNo, TSpcTest *test) {
  if (!BeginCalc(sampleNo, test)) return;
  const int count = ValueCount();
  if (count < 1) return;
  const int n = SampleNo;
  const TTest *v = Values();
  ReserveItems(StatList, count / n);
  ReserveItems(SpreadList, count / n);
  // An incomplete last subgroup gives no point: 23 values with n = 5 make 4 points, and the last 3
  // values wait outside.
  for (int g = 0; g + n <= count; g += n) AddMeanAndRange(v + g, n);
  UpdateLimits();
  CalcSummary();
}

void TNumberChartData::AddTest(TTest t) {
  if (!Test) return;
  Test->Add(t);
  const int count = Test->GetCount();
  // The summary follows every single value, while points and limits change only when a subgroup is
  // full.
  Maximum = std::max(Maximum, t.Value);
  Minimum = std::min(Minimum, t.Value);
  Sum += t.Value;
  Mean = RoundValue(static_cast<double>(Sum) / count);
  const int n = SampleNo;
  // With n = 5 the tenth value completes the second subgroup, and the point is made from values 6
  // to 10. Other values end here.
  if (!KindSizeValid(Kind, n) || count % n != 0) return;
  // Room grows by doubling, so a long run of values stays linear.
  for (TValues *list : {&StatList, &SpreadList})
    if (list->GetCount() == list->GetSize()) ReserveItems(*list, 2 * list->GetSize() + 5);
  AddMeanAndRange(Values() + count - n, n);
  UpdateLimits();
}

void TNumberChartData::UpdateLimits() {
  // Without points there is no mean to form, so the former limits stay.
  if (StatList.GetCount() == 0 || SpreadList.GetCount() == 0) return;
  // The means are rounded first, so the limits derive from the rounded figures.
  const float c[2] = {RoundValue(ListMean(StatList)), RoundValue(ListMean(SpreadList))};
  CalcControlLimits(*this, c);
  // The spread of the test as a whole, used by NormalDensity; Sigma comes from the mean spread
  // within the subgroups.
  if (Test) OverallSigma = static_cast<float>(Test->SampleSigma());
}

void TNumberChartData::CalcSummary() {
  if (!Test) return;
  Maximum = Test->MaxValue();
  Minimum = Test->MinValue();
  Mean = static_cast<float>(Test->MeanValue());
  Sum = static_cast<float>(Test->SumValue());
}

void TNumberChartData::AddMeanAndRange(const TTest *v, int n) {
  double sum = 0.0;
  // Reads v[0] at once, so n must be at least 1.
  float hi = v[0].Value, lo = v[0].Value;
  for (int k = 0; k < n; ++k) {
    sum += v[k].Value;
    hi = std::max(hi, v[k].Value);
    lo = std::min(lo, v[k].Value);
  }
  StatList.Add(RoundValue(sum / n));
  SpreadList.Add(hi - lo);
}

void TNumberChartData::ScanValues() {
  const TTest *v = Values();
  const int count = ValueCount();
  // Start values beyond any expected reading, so the first value replaces both. They would remain
  // with no values, but the callers return before that.
  float hi = -1e20f, lo = 1e20f;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    hi = std::max(hi, v[i].Value);
    lo = std::min(lo, v[i].Value);
    sum += v[i].Value;
  }
  Maximum = hi;
  Minimum = lo;
  Sum = static_cast<float>(sum);
  Mean = count ? RoundValue(sum / count) : 0.0f;
}

int TNumberChartData::SetSigmaSpan(int span) {
  // Returns the former span so that a caller can put it back. Nothing is recalculated here; the
  // new span counts from the next index or histogram calculation.
  const int old = SigmaSpan;
  SigmaSpan = span;
  return old;
}

float TNumberChartData::NormalDensity(float x) {
  // Too small a spread to divide by: the curve is taken as 0.
  if (std::fabs(OverallSigma) < 1e-5f) return 0.0f;
  const double z = (static_cast<double>(x) - Mean) / OverallSigma;
  const double e = -z * z / 2.0;
  const double ex = std::fabs(e) < 1e-5 ? 1.0 : std::exp(e);
  // The peak at x = Mean with a spread of 0.5 is 1 / (2.5066 * 0.5), about 0.798.
  return static_cast<float>(ex / (std::sqrt(2.0 * M_PI) * OverallSigma));
}

void TXmRChartData::Calc(int sampleNo, TSpcTest *test) {
  if (!BeginCalc(sampleNo, test)) return;
  const int count = ValueCount();
  const int n = SampleNo;
  // Asks for more than one subgroup's worth of values, where TNumberChartData::Calc accepts
  // exactly n.
  if (count <= n) return;
  const TTest *v = Values();
  ReserveItems(StatList, count / n);
  ReserveItems(SpreadList, count / n);
  std::vector<float> group(static_cast<std::size_t>(n));
  for (int g = 0; g + n <= count; g += n) {
    for (int k = 0; k < n; ++k) group[k] = v[g + k].Value;
    // Sorting gives the median from the middle and the range from the two ends. The sorted values
    // 1, 2, 4, 9 give median 3 and range 8. With an odd n the median is a measured value and is
    // not rounded.
    std::sort(group.begin(), group.end());
    const float median =
        n % 2 ? group[n / 2]
              : RoundValue((static_cast<double>(group[n / 2 - 1]) + group[n / 2]) / 2.0);
    StatList.Add(median);
    SpreadList.Add(group[n - 1] - group[0]);
  }
  UpdateLimits();
  CalcSummary();
}

void TXRmChartData::Calc(int sampleNo, TSpcTest *test) {
  if (!BeginCalc(sampleNo, test)) return;
  const int count = ValueCount();
  const int n = SampleNo;
  if (count <= n) return;
  const TTest *v = Values();
  ReserveItems(StatList, count);
  ReserveItems(SpreadList, count - n + 1);
  // Each single value is a point here, while the spread is the range of n neighbouring values. Ten
  // values with n = 2 give 10 points and 9 ranges, so the two lists differ in length.
  for (int i = 0; i < count; ++i) StatList.Add(v[i].Value);
  for (int i = 0; i + n <= count; ++i) {
    double hi = v[i].Value, lo = v[i].Value;
    for (int k = i + 1; k < i + n; ++k) {
      hi = std::max(hi, static_cast<double>(v[k].Value));
      lo = std::min(lo, static_cast<double>(v[k].Value));
    }
    SpreadList.Add(static_cast<float>(hi - lo));
  }
  UpdateLimits();
  CalcSummary();
}

void TXSChartData::Calc(int sampleNo, TSpcTest *test) {
  if (!BeginCalc(sampleNo, test)) return;
  const int count = ValueCount();
  const int n = SampleNo;
  if (count <= n) return;
  const TTest *v = Values();
  // Sets maximum, minimum, sum and mean, so CalcSummary is not called at the end.
  ScanValues();
  // Must fit the divisor column of kKindTables: c2 goes with n, c4 with n - 1. For the values 1,
  // 2, 3 the deviation is 0.816 with n and 1 with n - 1.
  const int divisor = Kind == skXS1 ? n : n - 1;
  ReserveItems(StatList, count / n);
  ReserveItems(SpreadList, count / n);
  for (int g = 0; g + n <= count; g += n) {
    double s = 0.0;
    for (int k = g; k < g + n; ++k) s += v[k].Value;
    const double m = s / n;
    StatList.Add(RoundValue(m));
    // A subgroup of equal values adds a mean but no deviation, so SpreadList may be shorter than
    // StatList and its items need not line up with the subgroups. If none has spread, UpdateLimits
    // keeps the old limits.
    double ss = 0.0;
    for (int k = g; k < g + n; ++k) ss += (v[k].Value - m) * (v[k].Value - m);
    // A subgroup without spread adds no standard deviation.
    if (ss > 1e-10) SpreadList.Add(RoundValue(std::sqrt(ss / divisor)));
  }
  UpdateLimits();
}

void TStraightChartData::Calc(int classes, TSpcTest *test) {
  // Does not go through BeginCalc, since the number given is a count of classes and may be 0,
  // meaning choose one.
  if (test) Test = test;
  StatList.Clear();
  SpreadList.Clear();
  if (!Test) return;
  Feature = Test->Feature;
  OverallSigma = static_cast<float>(Test->SampleSigma());
  const int count = ValueCount();
  if (classes < 0 || classes >= count || count <= 2) return;
  // 100 values get 10 classes.
  int k = classes ? classes : static_cast<int>(std::sqrt(static_cast<double>(count)));
  // The number of classes also selects the factors, so a requested number is held to the table
  // range as well: 30 becomes 20.
  k = std::clamp(k, 2, KindSizeLast(skHistogram));
  SampleNo = k;

  const TTest *v = Values();
  ScanValues();
  const float hi = Maximum, lo = Minimum;
  const double w = static_cast<double>(hi) - lo;
  // Equal values cannot be split into classes; the lists stay empty and the former limits remain.
  if (w <= 1e-15) return;

  // The class width is rounded to a multiple of 0.000001, so k classes may cover slightly more or
  // less than the range; excess is that difference and can be negative.
  const double cw = 1e-6 * std::floor(w / k / 1e-6 + 0.5);
  const double excess = k * cw + lo - hi;
  const double b0 = cw / 2 >= excess ? lo - 0.5e-6 : lo - excess / 2 - 0.5e-6;
  std::vector<float> bound(static_cast<std::size_t>(k) + 1);
  for (int i = 0; i <= k; ++i) bound[i] = static_cast<float>(b0 + i * cw);
  // For values from 0 to 1 in 3 classes the width is 0.333333 and the last bound 0.9999985.
  // Raising it to 1 gives the largest value a class; otherwise the loop below would not count it.
  if (bound[k] < hi) bound[k] = hi;
  std::vector<int> counts(static_cast<std::size_t>(k), 0);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < k; ++j)
      if (bound[j + 1] >= v[i].Value) {
        // The upper bound belongs to the class, so a value on a bound is counted in the lower one,
        // and the break keeps it from being counted twice.
        ++counts[j];
        break;
      }
  // StatList gets one item more than SpreadList: k + 1 bounds for k counts.
  for (float b : bound) StatList.Add(b);
  for (int c : counts) SpreadList.Add(static_cast<float>(c));

  const double width = static_cast<double>(Feature.Upper) - Feature.Lower;
  // The limits are centred on the nominal value, not on the mean. The factor c4 put in here is
  // divided out again by CalcControlLimits, so Sigma becomes width / span: a tolerance of 0.6 with
  // span 6 gives 0.1.
  const float c[2] = {Feature.Nominal, static_cast<float>(width / EffectiveSigmaSpan(SigmaSpan) *
                                                          ControlFactor(ftc4, k))};
  CalcControlLimits(*this, c);
}

std::unique_ptr<TControlChartData> MakeChartData(int kind, TSpcTest *test) {
  switch (kind) {
    case skXR: return std::make_unique<TXRChartData>(test);
    case skXmR: return std::make_unique<TXmRChartData>(test);
    case skXRm: return std::make_unique<TXRmChartData>(test);
    case skXS: return std::make_unique<TXSChartData>(test);
    case skXS1: return std::make_unique<TXS1ChartData>(test);
    case skHistogram: return std::make_unique<TStraightChartData>(test);
    case skCapability: return std::make_unique<TCapbilityChartData>(test);
    case skP: return std::make_unique<TPChartData>(test);
    case skPn: return std::make_unique<TPnChartData>(test);
    case skC: return std::make_unique<TCChartData>(test);
    case skU: return std::make_unique<TUChartData>(test);
    case skPareto: return std::make_unique<TPoLaChartData>(test);
    // Kinds without chart data, such as skCauseEffect, end here, so the caller has to check for a
    // null pointer. A new kind needs its own case above.
    default: return nullptr;
  }
}
