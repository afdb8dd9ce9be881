// Chart data of the attribute charts: the p, np, c and u charts (one point and
// one pair of limits per count row) and the Pareto table (total count per
// cause, largest first).
#pragma once

#include <string>

#include "foundation/MapArr.h"
#include "spc/ChartData.h"
#include "spc/SpcData.h"

// A list of texts.
using TIDs = TMapArr<std::string>;

class TCounterChartData : public TControlChartData {
public:
  TCounterChartData(TSpcTest *test, int kind);

  // Recalculates from the count rows of the test (a non-null test replaces
  // the one attached); the size is not used.
  void Calc(int sampleNo, TSpcTest *test) override;
  virtual int GetDefaultGroups() { return 10; }
  // Appends a row to the test; recalculates nothing.
  virtual void AddCount(const TCount &row);
  virtual void CalcLimits() = 0;

  TSpcTest *Test = nullptr;  // borrowed
  TValues Points;
  TIDs Causes;

protected:
  // Adds the limits centre -/+ d of one row.
  void AddLimits(float centre, double d);
};

class TPChartData : public TCounterChartData {
public:
  explicit TPChartData(TSpcTest *test = nullptr) : TCounterChartData(test, skP) {}
  void CalcLimits() override;
};

class TPnChartData : public TCounterChartData {
public:
  explicit TPnChartData(TSpcTest *test = nullptr) : TCounterChartData(test, skPn) {}
  void CalcLimits() override;
};

class TCChartData : public TCounterChartData {
public:
  explicit TCChartData(TSpcTest *test = nullptr) : TCounterChartData(test, skC) {}
  void CalcLimits() override;
};

class TUChartData : public TCounterChartData {
public:
  explicit TUChartData(TSpcTest *test = nullptr) : TCounterChartData(test, skU) {}
  void CalcLimits() override;
};

class TPoLaChartData : public TCounterChartData {
public:
  explicit TPoLaChartData(TSpcTest *test = nullptr) : TCounterChartData(test, skPareto) {}
  void CalcLimits() override;
};
