// Small pieces every form uses: text conversion between engine strings and
// Qt, the number texts of edit fields with the class library's conversion
// error, a file dialog that tests can answer, a string grid with a fixed
// title row and column, and where a form is placed. See docs/forms.md.
#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class QObject;

#include "platform/qt/QtText.h"

// The class library's message for a text that is no number.
std::string NotAFloatMessage(const std::string &text);

// The class library's text-to-float conversion of a field: blanks around the
// number allowed, C locale. On a text that is no number the application's
// error display shows "'text' is not a valid floating point value" and the
// result is false.
bool FieldToFloat(const QString &text, double &value);
void ShowApplicationError(const std::string &text);

// The widget that owns the forms of a component (its owner when that is a
// widget), or none.
QWidget *OwnerWidget(QObject *component);
// Centres a top-level form on the screen it is on.
void CenterOnScreen(QWidget *form);

// A file-open or file-save dialog with the class library's properties.
// Execute shows a Qt file dialog; when ExecuteHook is set (tests), the hook
// answers instead and may set FileName.
class TFileDialog {
public:
  enum TKind { fdOpen, fdSave };
  explicit TFileDialog(TKind kind) : Kind(kind) {}

  TKind Kind;
  QString DefaultExt;    // without the dot: "lut"
  QString Filter;        // "text|pattern|text|pattern", as the class library writes it
  QString InitialDir;
  QString FileName;
  QString Title;
  bool MustExist = false;        // open: path and file must exist
  bool OverwritePrompt = false;  // save: ask before replacing

  bool Execute(QWidget *parent);
  // The folder the dialog opens in: InitialDir when it is a folder (or
  // empty: the current one), else the documents folder.
  QString StartFolder() const;
  // The Qt form of Filter: "text;;text" (each text names its patterns).
  QString QtFilter() const;

  static std::function<bool(TFileDialog &)> ExecuteHook;
};

// A text grid as the class library has it: ColCount x RowCount cells, of
// which the first FixedRows rows and FixedCols columns (none or one each) are
// fixed title cells that stay in view as the grid's headers. Cells (col, row)
// addresses every cell, the corner (0, 0) among them; a cell outside the grid
// reads "" and is not written.
class TStringGrid : public QTableWidget {
public:
  TStringGrid(int colCount, int rowCount, QWidget *parent = nullptr, int fixedCols = 1, int fixedRows = 1);
  int ColCount() const { return columnCount() + fixedCols_; }
  int RowCount() const { return rowCount() + fixedRows_; }
  // The fixed cells stay; new cells are empty.
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  QString Cells(int col, int row) const;
  std::string CellText(int col, int row) const;
  void SetCells(int col, int row, const QString &text);
  void SetCells(int col, int row, const std::string &text);
  void SetCells(int col, int row, const char *text) { SetCells(col, row, std::string(text ? text : "")); }
  // Every cell empty, the fixed ones too; the size stays.
  void ClearCells();
  // The current row as the grid counts rows (-1 without one).
  int Row() const { return currentRow() < 0 ? -1 : currentRow() + fixedRows_; }
  // Each column at least its width of least (the columns beyond it as they
  // are) and wide enough for the widest text in it.
  void FitColumnsToTexts(const std::vector<int> &least);

private:
  void AddHeaderItems();
  int fixedCols_, fixedRows_;
  QString corner_;
};

// A radio group as the class library has it: a captioned box of items, one
// ItemIndex (-1 for none). Click is raised whenever ItemIndex changes, by the
// user or by the program.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
public:
  TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);
  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton *Button(int index) const;
  int Count() const;
  // Where further controls of the group go (below the items).
  QVBoxLayout *Layout() const { return layout_; }

signals:
  void Click();

private:
  QButtonGroup *group_;
  QVBoxLayout *layout_;
};
