/*
 * Puts a column-first cell interface on QTableWidget, creating items only when text is first
 * written, so that a missing item reads as empty text.
 */
#include "spc/gui/SpcStringGrid.h"

#include <QHeaderView>

#include "platform/qt/QtText.h"

TSpcStringGrid::TSpcStringGrid(QWidget *parent, int colCount, int rowCount)
    : QTableWidget(rowCount, colCount, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(18);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

QString TSpcStringGrid::Cells(int col, int row) const {
  const QTableWidgetItem *it = item(row, col);
  return it ? it->text() : QString();
}

std::string TSpcStringGrid::CellText(int col, int row) const { return StdStr(Cells(col, row)); }

void TSpcStringGrid::SetCells(int col, int row, const QString &text) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  // An existing item is reused, even to hold empty text. Where there is none, empty text creates
  // nothing, as Cells gives the same answer without an item. setItem passes ownership of the new
  // item to the table.
  if (QTableWidgetItem *it = item(row, col))
    it->setText(text);
  else if (!text.isEmpty())
    setItem(row, col, new QTableWidgetItem(text));
}

void TSpcStringGrid::SetCells(int col, int row, const std::string &text) { SetCells(col, row, QStr(text)); }

void TSpcStringGrid::ClearCells() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem *it = item(r, c)) it->setText(QString());
}
