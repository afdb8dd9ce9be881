// The SPC result tables written into a string grid or into the cells of an
// Excel worksheet: the two cell targets and the cell writers and blocks under
// their grid and Excel names.
#pragma once

#include <string>

#include "platform/qt/Automation.h"
#include "spc/ResultTables.h"

class QObject;
class TStringGrid;

// A string grid, its fixed title cells among its cells.
class TStringGridTarget : public TGridTarget {
public:
  explicit TStringGridTarget(TStringGrid &grid) : grid_(grid) {}
  int RowCount() const override;
  void SetRowCount(int n) override;
  int ColCount() const override;
  void SetColCount(int n) override;

protected:
  void SetCell(int row, int col, const std::string &text) override;

private:
  TStringGrid &grid_;
};

// The "Cells" of a worksheet: "_Default" (row, column) = text, both from 1.
// A failed call raises EOleError.
class TExcelCellsTarget : public TCellTarget {
public:
  explicit TExcelCellsTarget(const TOleVariant &cells) : cells_(cells) {}
  void PutCell(int row, int col, const std::string &text) override;
  int FirstIndex() const override { return 1; }
  std::string StandardLabel() const override;

private:
  TOleVariant cells_;
};

// Cell writers. A grid grows by 200 rows or columns past a cell beyond it; a
// component that is no string grid gets nothing.
void PutGridCell(TStringGrid *grid, int row, int col, const std::string &text);
void PutGridCell(QObject *grid, int row, int col, const std::string &text);
void PutExcelCell(const TOleVariant &cells, int row, int col, const std::string &text);
void PutGridNumber(TStringGrid *grid, int row, int col, double v);
void PutExcelNumber(const TOleVariant &cells, int row, int col, double v);

// The blocks (ResultTables.h) on a grid; a null grid gets nothing.
void PrintSpecHeaderToGrid(const TFeature &feature, TStringGrid *grid, int row, int col);
void PrintLimitsToGrid(const TSpcTest *test, TNumberChartData *data, TStringGrid *grid, int row, int col);
void PrintCapabilityToGrid(TNumberChartData *data, TStringGrid *grid, int row, int col);
void PrintChartSheetToGrid(TStringGrid *grid, const TSpcTest *test, TNumberChartData *data, int row, int col);
void PrintExpertToGrid(TNumberChartData *data, TStringGrid *grid, int row, int col);
void PrintSampleValuesToGrid(const TSpcTest *test, TStringGrid *grid, int row, int col, int n, int page);
void PrintSampleStatsToGrid(const TSpcTest *test, const TNumberChartData *data, TStringGrid *grid, int row,
                            int col, int page);
void PrintSampleSpreadsToGrid(const TSpcTest *test, const TNumberChartData *data, TStringGrid *grid, int row,
                              int col, int page);
void PrintSamplesToGrid(TStringGrid *grid, const TSpcTest *test, const TNumberChartData *data, int page,
                        int row, int col);
void PrintTestAllToGrid(const TSpcTests *tests, TStringGrid *grid, int page);
void PrintTestAllHorToGrid(const TSpcTests *tests, TStringGrid *grid, int page);

// The blocks in the cells of a worksheet.
void PrintSpecHeaderToExcel(const TFeature &feature, const TOleVariant &cells, int row, int col);
void PrintLimitsToExcel(const TSpcTest *test, TNumberChartData *data, const TOleVariant &cells, int row, int col);
void PrintCapabilityToExcel(TNumberChartData *data, const TOleVariant &cells, int row, int col);
void PrintChartSheetToExcel(const TOleVariant &cells, const TSpcTest *test, TNumberChartData *data, int row,
                            int col);
void PrintExpertToExcel(TNumberChartData *data, const TOleVariant &cells, int row, int col);
void PrintSampleValuesToExcel(const TSpcTest *test, const TOleVariant &cells, int row, int col, int n, int page);
void PrintSampleStatsToExcel(const TSpcTest *test, const TNumberChartData *data, const TOleVariant &cells,
                             int row, int col, int page);
void PrintSampleSpreadsToExcel(const TSpcTest *test, const TNumberChartData *data, const TOleVariant &cells,
                               int row, int col, int page);
void PrintSamplesToExcel(const TOleVariant &cells, const TSpcTest *test, const TNumberChartData *data, int page,
                         int row, int col);
// Returns the first row after the header.
int PrintReportHeaderToExcel(const TOleVariant &cells, TMyFile *file, int row, int col);
