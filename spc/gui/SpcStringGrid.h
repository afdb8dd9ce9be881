// A string grid as the class library has it, without fixed rows or columns:
// ColCount x RowCount plain text cells, Cells(col, row) from 0. The SPC page's
// grids and the feature grid are made of it.
#pragma once

#include <QString>
#include <QTableWidget>
#include <string>

#include "spc/ResultTables.h"

class TSpcStringGrid : public QTableWidget {
public:
  explicit TSpcStringGrid(QWidget *parent = nullptr, int colCount = 5, int rowCount = 5);

  int RowCount() const { return rowCount(); }
  void SetRowCount(int n) { setRowCount(n < 0 ? 0 : n); }
  int ColCount() const { return columnCount(); }
  void SetColCount(int n) { setColumnCount(n < 0 ? 0 : n); }
  // "" outside the grid.
  QString Cells(int col, int row) const;
  std::string CellText(int col, int row) const;
  // A cell outside the grid is not written.
  void SetCells(int col, int row, const QString &text);
  void SetCells(int col, int row, const std::string &text);
  // Every cell empty; the size stays.
  void ClearCells();
  // The current row (-1 without one), as the grid's Row.
  int Row() const { return currentRow(); }
};

// The result tables' cell target over such a grid (a cell beyond the grid
// first grows it by 200 rows or columns past the index).
class TSpcGridTarget : public TGridTarget {
public:
  explicit TSpcGridTarget(TSpcStringGrid &grid) : grid_(grid) {}
  int RowCount() const override { return grid_.RowCount(); }
  void SetRowCount(int n) override { grid_.SetRowCount(n); }
  int ColCount() const override { return grid_.ColCount(); }
  void SetColCount(int n) override { grid_.SetColCount(n); }

protected:
  void SetCell(int row, int col, const std::string &text) override { grid_.SetCells(col, row, text); }

private:
  TSpcStringGrid &grid_;
};
