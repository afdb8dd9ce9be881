// The SPC result tables of one test: tolerance header, limits,
// capability, chart sheet, expert advice, sample tables, all tests in one
// grid, and the report header. Every block writes through a cell target at
// the row and column it is given (a grid counts from 0, a worksheet from 1);
// missing inputs write nothing.
#pragma once

#include <string>

#include "spc/ChartData.h"
#include "spc/SpcData.h"

class TMyFile;

// Subgroups (or list entries) on one page of the sample tables.
inline constexpr int kSamplePageSize = 4095;

// Where the cells go.
class TCellTarget {
public:
  virtual ~TCellTarget();
  virtual void PutCell(int row, int col, const std::string &text) = 0;
  // The first row and column index of the target (0 a grid, 1 a worksheet).
  virtual int FirstIndex() const = 0;
  // The label of the nominal in the tolerance header.
  virtual std::string StandardLabel() const = 0;
};

// A string grid: a cell beyond the grid first grows it by 200 rows or
// columns past the index.
class TGridTarget : public TCellTarget {
public:
  void PutCell(int row, int col, const std::string &text) override;
  int FirstIndex() const override { return 0; }
  std::string StandardLabel() const override { return "Standard:"; }

  virtual int RowCount() const = 0;
  virtual void SetRowCount(int n) = 0;
  virtual int ColCount() const = 0;
  virtual void SetColCount(int n) = 0;

protected:
  // Writes a cell that lies inside the grid.
  virtual void SetCell(int row, int col, const std::string &text) = 0;
};

// "%.3lf" through the cell writer.
void PutNumber(TCellTarget &target, int row, int col, double v);

void PrintSpecHeader(const TFeature &feature, TCellTarget &target, int row, int col);
void PrintLimits(const TSpcTest *test, TNumberChartData *data, TCellTarget &target, int row,
                 int col);
// Writes row and the row above it; the row above is skipped when it lies
// before the target's first row.
void PrintCapability(TNumberChartData *data, TCellTarget &target, int row, int col);
void PrintChartSheet(TCellTarget &target, const TSpcTest *test, TNumberChartData *data, int row,
                     int col);
void PrintExpert(TNumberChartData *data, TCellTarget &target, int row, int col);
// Values in subgroups of n, the subgroups of one page (from 1).
void PrintSampleValues(const TSpcTest *test, TCellTarget &target, int row, int col, int n,
                       int page);
void PrintSampleStats(const TSpcTest *test, const TNumberChartData *data, TCellTarget &target,
                      int row, int col, int page);
void PrintSampleSpreads(const TSpcTest *test, const TNumberChartData *data, TCellTarget &target,
                        int row, int col, int page);
void PrintSamples(TCellTarget &target, const TSpcTest *test, const TNumberChartData *data, int page,
                  int row, int col);
// All tests from the grid's top-left cell: one column (or one row) each.
void PrintTestAll(const TSpcTests *tests, TGridTarget &grid, int page);
void PrintTestAllHor(const TSpcTests *tests, TGridTarget &grid, int page);
// The nine header fields of a document file; returns row + 5. Without a
// file it writes nothing.
int PrintReportHeader(TCellTarget &target, TMyFile *file, int row, int col);
