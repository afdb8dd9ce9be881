/*
 * Writes the SPC result tables to a string grid or an Excel worksheet through one shared set of
 * layout functions. OnGrid and OnExcel wrap the destination in a short-lived target and run a
 * lambda that hands this target to the layout function. The target turns row, column and text into
 * the destination's own call. The lambdas capture by reference, which holds because they run
 * before the helper returns.
 */
#include "spc/gui/SpcTables.h"

#include "platform/qt/FormKit.h"
#include "platform/strtable.h"

// ----------------------------------------------------------------- targets

int TStringGridTarget::RowCount() const { return grid_.RowCount(); }
int TStringGridTarget::ColCount() const { return grid_.ColCount(); }

void TStringGridTarget::SetRowCount(int n) { grid_.SetRowCount(n); }
void TStringGridTarget::SetColCount(int n) { grid_.SetColCount(n); }

// The target names the row first and the grid the column first, so the arguments change places:
// row 2, column 5 becomes SetCells(5, 2, text).
void TStringGridTarget::SetCell(int row, int col, const std::string &text) {
  grid_.SetCells(col, row, text);
}

// Both indexes pass through unchanged, so callers must already count from FirstIndex. Every cell
// is an automation call of its own.
void TExcelCellsTarget::PutCell(int row, int col, const std::string &text) {
  cells_.OlePropertySet("_Default", row, col, text);
}

// The feature grid heads its nominal column with the same string table entry, so a change of that
// text shows in both places.
std::string TExcelCellsTarget::StandardLabel() const { return LoadStr(9706) + ":"; }

// ------------------------------------------------------------ cell writers

namespace {

// Block is a template parameter so that lambdas taking TGridTarget and lambdas taking its base
// TCellTarget both fit. The target refers to the grid and must not outlive this call.
template <class Block>
void OnGrid(TStringGrid *grid, Block block) {
  if (!grid) return;
  TStringGridTarget target(*grid);
  block(target);
}

// There is no test for empty cells here. An EOleError from the block passes on to the caller, and
// cells written before it keep their text.
template <class Block>
void OnExcel(const TOleVariant &cells, Block block) {
  TExcelCellsTarget target(cells);
  block(target);
}

}  // namespace

void PutGridCell(TStringGrid *grid, int row, int col, const std::string &text) {
  OnGrid(grid, [&](TGridTarget &t) { t.PutCell(row, col, text); });
}

// The cast gives null for a null pointer or another kind of object, and OnGrid then does nothing.
// Its result type also selects the TStringGrid overload, so this function does not call itself.
void PutGridCell(QObject *grid, int row, int col, const std::string &text) {
  PutGridCell(dynamic_cast<TStringGrid *>(grid), row, col, text);
}

void PutExcelCell(const TOleVariant &cells, int row, int col, const std::string &text) {
  OnExcel(cells, [&](TCellTarget &t) { t.PutCell(row, col, text); });
}

// The number's text is left to PutNumber, which PutExcelNumber calls too, so a change there
// reaches both destinations.
void PutGridNumber(TStringGrid *grid, int row, int col, double v) {
  OnGrid(grid, [&](TGridTarget &t) { PutNumber(t, row, col, v); });
}

void PutExcelNumber(const TOleVariant &cells, int row, int col, double v) {
  OnExcel(cells, [&](TCellTarget &t) { PutNumber(t, row, col, v); });
}

// ------------------------------------------------------------------ blocks

void PrintSpecHeaderToGrid(const TFeature &feature, TStringGrid *grid, int row, int col) {
  OnGrid(grid, [&](TCellTarget &t) { PrintSpecHeader(feature, t, row, col); });
}
void PrintLimitsToGrid(const TSpcTest *test, TNumberChartData *data, TStringGrid *grid, int row, int col) {
  OnGrid(grid, [&](TCellTarget &t) { PrintLimits(test, data, t, row, col); });
}
void PrintCapabilityToGrid(TNumberChartData *data, TStringGrid *grid, int row, int col) {
  OnGrid(grid, [&](TCellTarget &t) { PrintCapability(data, t, row, col); });
}
// Here the destination comes first, while PrintLimitsToGrid takes it after the data. Check the
// order when adding a call.
void PrintChartSheetToGrid(TStringGrid *grid, const TSpcTest *test, TNumberChartData *data, int row, int col) {
  OnGrid(grid, [&](TCellTarget &t) { PrintChartSheet(t, test, data, row, col); });
}
void PrintExpertToGrid(TNumberChartData *data, TStringGrid *grid, int row, int col) {
  OnGrid(grid, [&](TCellTarget &t) { PrintExpert(data, t, row, col); });
}
void PrintSampleValuesToGrid(const TSpcTest *test, TStringGrid *grid, int row, int col, int n, int page) {
  OnGrid(grid, [&](TCellTarget &t) { PrintSampleValues(test, t, row, col, n, page); });
}
void PrintSampleStatsToGrid(const TSpcTest *test, const TNumberChartData *data, TStringGrid *grid, int row,
                            int col, int page) {
  OnGrid(grid, [&](TCellTarget &t) { PrintSampleStats(test, data, t, row, col, page); });
}
void PrintSampleSpreadsToGrid(const TSpcTest *test, const TNumberChartData *data, TStringGrid *grid, int row,
                              int col, int page) {
  OnGrid(grid, [&](TCellTarget &t) { PrintSampleSpreads(test, data, t, row, col, page); });
}
void PrintSamplesToGrid(TStringGrid *grid, const TSpcTest *test, const TNumberChartData *data, int page,
                        int row, int col) {
  OnGrid(grid, [&](TCellTarget &t) { PrintSamples(t, test, data, page, row, col); });
}
// The lambda needs a TGridTarget, whose size can be read and set; an Excel target is only a
// TCellTarget and would not compile here. No start cell is passed, so the layout function decides
// the position.
void PrintTestAllToGrid(const TSpcTests *tests, TStringGrid *grid, int page) {
  OnGrid(grid, [&](TGridTarget &t) { PrintTestAll(tests, t, page); });
}
void PrintTestAllHorToGrid(const TSpcTests *tests, TStringGrid *grid, int page) {
  OnGrid(grid, [&](TGridTarget &t) { PrintTestAllHor(tests, t, page); });
}

void PrintSpecHeaderToExcel(const TFeature &feature, const TOleVariant &cells, int row, int col) {
  OnExcel(cells, [&](TCellTarget &t) { PrintSpecHeader(feature, t, row, col); });
}
void PrintLimitsToExcel(const TSpcTest *test, TNumberChartData *data, const TOleVariant &cells, int row, int col) {
  OnExcel(cells, [&](TCellTarget &t) { PrintLimits(test, data, t, row, col); });
}
void PrintCapabilityToExcel(TNumberChartData *data, const TOleVariant &cells, int row, int col) {
  OnExcel(cells, [&](TCellTarget &t) { PrintCapability(data, t, row, col); });
}
void PrintChartSheetToExcel(const TOleVariant &cells, const TSpcTest *test, TNumberChartData *data, int row,
                            int col) {
  OnExcel(cells, [&](TCellTarget &t) { PrintChartSheet(t, test, data, row, col); });
}
void PrintExpertToExcel(TNumberChartData *data, const TOleVariant &cells, int row, int col) {
  OnExcel(cells, [&](TCellTarget &t) { PrintExpert(data, t, row, col); });
}
void PrintSampleValuesToExcel(const TSpcTest *test, const TOleVariant &cells, int row, int col, int n, int page) {
  OnExcel(cells, [&](TCellTarget &t) { PrintSampleValues(test, t, row, col, n, page); });
}
void PrintSampleStatsToExcel(const TSpcTest *test, const TNumberChartData *data, const TOleVariant &cells,
                             int row, int col, int page) {
  OnExcel(cells, [&](TCellTarget &t) { PrintSampleStats(test, data, t, row, col, page); });
}
void PrintSampleSpreadsToExcel(const TSpcTest *test, const TNumberChartData *data, const TOleVariant &cells,
                               int row, int col, int page) {
  OnExcel(cells, [&](TCellTarget &t) { PrintSampleSpreads(test, data, t, row, col, page); });
}
void PrintSamplesToExcel(const TOleVariant &cells, const TSpcTest *test, const TNumberChartData *data, int page,
                         int row, int col) {
  OnExcel(cells, [&](TCellTarget &t) { PrintSamples(t, test, data, page, row, col); });
}
// The target is made directly because OnExcel drops the result of its block, and the caller needs
// the row returned here to place what follows below the header.
int PrintReportHeaderToExcel(const TOleVariant &cells, TMyFile *file, int row, int col) {
  TExcelCellsTarget target(cells);
  return PrintReportHeader(target, file, row, col);
}
