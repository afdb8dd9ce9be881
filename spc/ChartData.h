// Chart data of the SPC control charts: the plotted subgroup statistics and
// spreads, centre lines, control limits and the sigma estimate of the
// variables charts (X-bar/R, median/R, individuals/moving range, X-bar/s with
// divisor n - 1 and n, histogram, capability), with the control-chart factor
// tables.
#pragma once

#include <memory>
#include <string>

#include "foundation/MapArr.h"
#include "spc/SpcData.h"

// Chart kinds; the chart title is string 9400 + kind.
enum tagSpcKind {
  skXR = 0,
  skXmR = 1,
  skXRm = 2,
  skXS = 3,
  skXS1 = 4,
  skHistogram = 5,
  skCapability = 6,
  skP = 7,
  skPn = 8,
  skC = 9,
  skU = 10,
  skPareto = 11,
  skCauseEffect = 12,
};

// Title of a chart kind ("" for a code outside 0..12).
std::string SpcKindTitle(int kind);

// The control-chart factor tables, indexed by the subgroup size n.
enum tagFactorTable {
  ftA2,        // X-bar chart from ranges
  ftD3,        // R chart, lower
  ftD4,        // R chart, upper
  ftd2,        // sigma = R-bar / d2
  ftA2Median,  // median chart from ranges
  ftE2,        // individuals chart, 3 / d2
  ftA1,        // X-bar chart from population standard deviations
  ftA3,        // X-bar chart from sample standard deviations
  ftB3,        // s chart, lower
  ftB4,        // s chart, upper
  ftc2,        // sigma = s-bar / c2 (divisor n)
  ftc4,        // sigma = s-bar / c4 (divisor n - 1)
  ftCount
};

// Factor of a table at subgroup size n; 0 for n outside the table (0 and 1
// are 0 in every table).
float ControlFactor(int table, int n);
// Largest n of a table: 25, or 20 for the median A2, E2, A3 and c4.
int FactorTableLast(int table);
// Largest subgroup size (or histogram class count) the factors of a chart kind
// cover; 0 for a kind without factors.
int KindSizeLast(int kind);
// True when n lies in 2 .. KindSizeLast(kind).
bool KindSizeValid(int kind, int n);

// value rounded to `decimals` places, halves away from zero; a value of at
// most one step (10^-decimals) is returned unchanged.
double RoundToDecimals(double value, int decimals);

// Makes room for n items in a list, keeping its items and its growth step.
void ReserveItems(TValues &list, int n);

// A tolerance spread over fewer than one standard deviation counts as the
// usual six.
int EffectiveSigmaSpan(int sigmaSpan);

class TControlChartData {
public:
  explicit TControlChartData(int kind);
  virtual ~TControlChartData();
  TControlChartData(const TControlChartData &) = default;
  TControlChartData &operator=(const TControlChartData &) = default;

  virtual void Calc(int sampleNo, TSpcTest *test);
  virtual float GetSigma() { return Sigma; }

  // v rounded to one place more than the feature's decimals.
  float RoundValue(double v) const;

  int Kind;
  int SampleNo = 5;
  TValues CL;   // item 0 statistic chart, item 1 spread chart
  TValues UCL;
  TValues LCL;
  float Maximum = -1e20f;
  float Minimum = 1e20f;
  float Mean = 0.0f;
  float Sum = 0.0f;
  float Sigma = 0.0f;
  TFeature Feature;
  float Factors[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

// Takes the factors of the data's kind and SampleNo, stores the centre lines
// c[0], c[1] and computes both pairs of limits and Sigma. A kind above 6
// keeps its factors. A size outside the kind's tables changes nothing.
void CalcControlLimits(TControlChartData &data, const float c[2]);

// Variables charts; on its own the X-bar/R chart.
class TNumberChartData : public TControlChartData {
public:
  TNumberChartData(TSpcTest *test, int kind);

  void Calc(int sampleNo, TSpcTest *test) override;
  virtual int GetDefaultGroups() { return 20; }
  // Appends one value to the test and extends the chart by a subgroup when
  // the value completes one.
  virtual void AddTest(TTest t);
  // Centre lines and limits from the means of the two lists.
  virtual void UpdateLimits();
  // Largest, smallest, mean and sum of the test's values.
  virtual void CalcSummary();
  // Stores the span and returns the previous one.
  virtual int SetSigmaSpan(int span);
  virtual float GetSigmaAlt() { return Sigma; }
  // Normal density at x with the test's mean and sample deviation.
  virtual float NormalDensity(float x);

  int SigmaSpan = 6;
  float OverallSigma = 0.0f;
  TSpcTest *Test = nullptr;  // borrowed
  TValues StatList;
  TValues SpreadList;

protected:
  // Common start of every Calc: takes the test, empties the lists and checks
  // the size against the factor tables; false to stop.
  bool BeginCalc(int sampleNo, TSpcTest *test);
  int ValueCount() const;
  const TTest *Values() const;
  // Appends the rounded mean and the range of the n values from v.
  void AddMeanAndRange(const TTest *v, int n);
  // Maximum, Minimum, Sum and the rounded Mean over every value.
  void ScanValues();
};

class TXRChartData : public TNumberChartData {
public:
  explicit TXRChartData(TSpcTest *test = nullptr) : TNumberChartData(test, skXR) {}
  int GetDefaultGroups() override { return 25; }
};

class TXmRChartData : public TNumberChartData {
public:
  explicit TXmRChartData(TSpcTest *test = nullptr) : TNumberChartData(test, skXmR) {}
  void Calc(int sampleNo, TSpcTest *test) override;
  int GetDefaultGroups() override { return 25; }
};

class TXRmChartData : public TNumberChartData {
public:
  explicit TXRmChartData(TSpcTest *test = nullptr) : TNumberChartData(test, skXRm) {}
  void Calc(int sampleNo, TSpcTest *test) override;
  int GetDefaultGroups() override { return 25; }
};

// Individuals data under the capability kind.
class TCapbilityChartData : public TXRmChartData {
public:
  explicit TCapbilityChartData(TSpcTest *test = nullptr) : TXRmChartData(test) { Kind = skCapability; }
};

class TXSChartData : public TNumberChartData {
public:
  explicit TXSChartData(TSpcTest *test = nullptr) : TNumberChartData(test, skXS) {}
  void Calc(int sampleNo, TSpcTest *test) override;
  int GetDefaultGroups() override { return 20; }
};

class TXS1ChartData : public TXSChartData {
public:
  explicit TXS1ChartData(TSpcTest *test = nullptr) : TXSChartData(test) { Kind = skXS1; }
};

// Histogram: StatList the k + 1 class bounds, SpreadList the k class counts.
class TStraightChartData : public TNumberChartData {
public:
  explicit TStraightChartData(TSpcTest *test = nullptr) : TNumberChartData(test, skHistogram) {}
  // classes 0: the whole part of the square root of the value count. The
  // class count is held in 2 .. 20, the range of the kind's factors.
  void Calc(int classes, TSpcTest *test) override;
  int GetDefaultGroups() override { return 20; }
};

// The chart data of a kind (0..11); nullptr for the cause-and-effect diagram
// and unknown codes.
std::unique_ptr<TControlChartData> MakeChartData(int kind, TSpcTest *test = nullptr);
