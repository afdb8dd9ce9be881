// The result tables on a real string grid and in worksheet cells: growth by
// 200 with the title cells of new rows, components that are no grid, the
// all-tests layout and the cell writers of a worksheet.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include "platform/qt/FormKit.h"
#include "platform/strtable.h"
#include "spc/gui/SpcTables.h"
#include "tests/spc/ChartDataFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/QtApp.h"

namespace {

QApplication &App() {
  return TestApplication("spc_tables_qt_test");
}

class SpcTablesQt : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    SetLanguage(lgChinese);
    SetOfficeFolder(dir.file("office"));
    SetOfficeOpenDocuments(false);
  }
  TTempDir dir;
};

}  // namespace

TEST_F(SpcTablesQt, GridGrowsPastTheCellWithTitleCells) {
  TStringGrid grid(5, 5);
  PutGridCell(&grid, 7, 2, "a");
  EXPECT_EQ(grid.RowCount(), 207);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.Cells(2, 7), "a");
  PutGridCell(&grid, 150, 0, "title of a new row");
  EXPECT_EQ(grid.Cells(0, 150), "title of a new row");
  PutGridCell(&grid, 0, 9, "title of a new column");
  EXPECT_EQ(grid.ColCount(), 209);
  EXPECT_EQ(grid.Cells(9, 0), "title of a new column");
  PutGridNumber(&grid, 1, 1, 2.0 / 3.0);
  EXPECT_EQ(grid.Cells(1, 1), "0.667");

  // As a component: a grid gets the cell, anything else nothing.
  QObject *asComponent = &grid;
  PutGridCell(asComponent, 2, 1, "b");
  EXPECT_EQ(grid.Cells(1, 2), "b");
  QLabel label;
  PutGridCell(static_cast<QObject *>(&label), 2, 1, "c");
  PutGridCell(static_cast<TStringGrid *>(nullptr), 2, 1, "c");
  EXPECT_TRUE(label.text().isEmpty());
}

TEST_F(SpcTablesQt, OneGridWithOrWithoutFixedCellsHoldsEveryCell) {
  struct Kind { int fixedCols, fixedRows; };
  for (const Kind k : {Kind{1, 1}, Kind{0, 0}, Kind{1, 0}, Kind{0, 1}}) {
    TStringGrid grid(4, 3, nullptr, k.fixedCols, k.fixedRows);
    const std::string kind = std::to_string(k.fixedCols) + "/" + std::to_string(k.fixedRows);
    EXPECT_EQ(grid.ColCount(), 4) << kind;
    EXPECT_EQ(grid.RowCount(), 3) << kind;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) grid.SetCells(c, r, std::to_string(c) + "," + std::to_string(r));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.CellText(c, r), std::to_string(c) + "," + std::to_string(r)) << kind;
    // Outside: nothing read, nothing written.
    grid.SetCells(4, 0, "x");
    grid.SetCells(0, -1, "x");
    EXPECT_EQ(grid.Cells(4, 0), "");
    EXPECT_EQ(grid.ColCount(), 4);
    // Growing keeps every cell, the corner among them; new cells are empty.
    PutGridCell(&grid, 5, 6, "grown");
    EXPECT_EQ(grid.RowCount(), 205) << kind;
    EXPECT_EQ(grid.ColCount(), 206) << kind;
    EXPECT_EQ(grid.CellText(0, 0), "0,0") << kind;
    EXPECT_EQ(grid.CellText(3, 2), "3,2") << kind;
    EXPECT_EQ(grid.CellText(6, 5), "grown");
    EXPECT_EQ(grid.CellText(0, 204), "");
    EXPECT_EQ(grid.CellText(205, 0), "");
    grid.ClearCells();
    EXPECT_EQ(grid.CellText(0, 0), "") << kind;
    EXPECT_EQ(grid.CellText(6, 5), "");
    EXPECT_EQ(grid.RowCount(), 205);
  }
}

TEST_F(SpcTablesQt, TheCornerTitleIsSeen) {
  // Fixed row and column: the corner title is painted where the headers meet.
  TStringGrid grid(4, 3);
  grid.resize(300, 120);
  grid.SetCells(1, 0, "X");
  grid.show();
  QApplication::processEvents();
  auto *corner = grid.findChild<QAbstractButton *>();
  ASSERT_NE(corner, nullptr);
  ASSERT_TRUE(corner->isVisible());
  const QImage empty = corner->grab().toImage();
  grid.SetCells(0, 0, "Axis");
  QApplication::processEvents();
  const QImage titled = corner->grab().toImage();
  // The title column widened for it, and the title's dark strokes in it.
  EXPECT_GT(titled.width(), grid.fontMetrics().horizontalAdvance("Axis"));
  auto dark = [](const QImage &image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
  };
  EXPECT_GT(dark(titled), dark(empty) + 10);
}

TEST_F(SpcTablesQt, AllTestsInColumnsOnAGridOfTenRows) {
  TSpcTests tests(2, 0, 2, 0);
  tests.Add(MakeTest(std::vector<float>(300, 0.25f), TFeature("Bore", 1, 2, 0, 1)));
  TStringGrid grid(5, 10);
  PrintTestAllToGrid(&tests, &grid, 1);
  EXPECT_EQ(grid.RowCount(), 410);
  EXPECT_EQ(grid.Cells(1, 0), "Bore");
  EXPECT_EQ(grid.Cells(1, 300), "0.250");
  EXPECT_EQ(grid.Cells(0, 300), "300");

  TStringGrid header(8, 8);
  PrintSpecHeaderToGrid(tests.GetItems()[0].Feature, &header, 1, 1);
  EXPECT_EQ(header.Cells(1, 2), "Standard:");
  EXPECT_EQ(header.Cells(1, 1), QStr(LoadStr(9705) + ":"));
}

TEST_F(SpcTablesQt, WorksheetCellsThroughDefault) {
  TOleVariant app = CreateOleObject("Excel.Application");
  TOleVariant books = app.OlePropertyGet("Workbooks");
  books.OleProcedure("Add", -4167);
  TOleVariant cells = books.OlePropertyGet("Item", 1)
                          .OlePropertyGet("Worksheets")
                          .OlePropertyGet("Item", 1)
                          .OlePropertyGet("Cells");
  PutExcelCell(cells, 3, 2, "管制項目");
  PutExcelNumber(cells, 4, 2, 1.23456);
  EXPECT_EQ(cells.OlePropertyGet("Item", 3, 2).OlePropertyGet("Value").AsString(), "管制項目");
  EXPECT_EQ(cells.OlePropertyGet("Item", 4, 2).OlePropertyGet("Text").AsString(), "1.235");
  // The capability block at the first row leaves out the row above.
  TSpcTest t = MakeTest({1, 2, 3, 4}, TFeature("f", 2, 4, 0, 1));
  TXRChartData d(&t);
  d.Calc(2, &t);
  EXPECT_NO_THROW(PrintCapabilityToExcel(&d, cells, 1, 1));
  EXPECT_EQ(cells.OlePropertyGet("Item", 1, 1).OlePropertyGet("Value").AsString(), "Ca:");
  EXPECT_THROW(PutExcelCell(cells, 0, 1, "x"), EOleError);  // a worksheet starts at row 1
}
