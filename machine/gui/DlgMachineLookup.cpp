/*
 * Edits the table that pairs scale readings with their standard values, held as text in two grids
 * of the same layout. ReadGrids turns the cells into two matrices and WriteGrids does the reverse;
 * every button action goes through one of them or clears the cells. Load and ReadNow only fill the
 * grids, from a file or from the position buffer, and Save writes them to a file. The table in
 * force changes only when Apply passes the matrices to PosBufSetLookupTable.
 */
#include "machine/gui/DlgMachineLookup.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <sstream>

#include "machine/PosBuf.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/strtable.h"

QPointer<TMachineLookupDlg> MachineLookupDlg;

namespace {

const char *kNoTable = "No Lookup Table !";

std::string Text(int id, const char *fallback) {
  std::string t = LoadStr(id);
  return t.empty() ? fallback : t;
}

// Puts the arguments in for %1, %2 and so on, in order, each at its first occurrence. "%1 x %2"
// with "3" and "5" gives "3 x 5". The number advances even when a key is absent, so a translated
// text may leave one out.
std::string Fill(std::string text, std::initializer_list<std::string> args) {
  int n = 1;
  for (const std::string &a : args) {
    const std::string key = "%" + std::to_string(n++);
    const size_t p = text.find(key);
    if (p != std::string::npos) text.replace(p, key.size(), a);
  }
  return text;
}

// Rows and columns of the next matrix of the stream, left where it was.
bool PeekSize(std::istream &in, long long &rows, long long &cols) {
  // Reads the two leading words as text and converts them afterwards, then returns to this
  // position so that the matrix can be read from its start. Callers must check the result before
  // they use rows and cols.
  const std::streampos at = in.tellg();
  std::string r, c;
  int ri = 0, ci = 0;
  const bool ok = (in >> r >> c) && TryStrToInt(r, ri) && TryStrToInt(c, ci);
  // Needed before seekg: if the text ended early the stream is in a failed state, and seekg would
  // then do nothing.
  in.clear();
  in.seekg(at);
  rows = ri;
  cols = ci;
  return ok;
}

}  // namespace

TMachineLookupDlg::TMachineLookupDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("MachineLookupDlg"));
  setWindowTitle(QStringLiteral("儀器補正"));
  resize(760, 380);

  auto *lblRuler = new QLabel(QStringLiteral("光學尺讀數"), this);
  // One more column and row than the largest table, for the headings: 200 by 4 cells.
  grdRuler = new TStringGrid(kCols + 1, kRows + 1, this);
  grdRuler->setObjectName(QStringLiteral("grdRuler"));
  auto *lblNewPos = new QLabel(QStringLiteral("補正後校正值"), this);
  grdNewPos = new TStringGrid(kCols + 1, kRows + 1, this);
  grdNewPos->setObjectName(QStringLiteral("grdNewPos"));
  for (TStringGrid *g : {grdRuler, grdNewPos}) g->setMinimumHeight(130);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  auto button = [&](const char *name, const char *caption) {
    auto *b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter from triggering Load, Save or Clear when such a button has the focus.
    b->setAutoDefault(false);
    return b;
  };
  spdLoad = button("spdLoad", "Load");
  spdSave = button("spdSave", "Save");
  spdApply = button("spdApply", "Apply");
  spdClear = button("spdClear", "Clear");
  spdReadNow = button("spdReadNow", "ReadNow");

  for (TFileDialog *d : {&OpenDialog1, &SaveDialog1}) {
    d->DefaultExt = QStringLiteral("lut");
    d->Filter = QStringLiteral("光學尺補正檔(*.lut)|*.lut");
    d->InitialDir = QDir(QStr(OrbiskHome())).filePath(QStringLiteral("lut"));
  }
  OpenDialog1.MustExist = true;
  SaveDialog1.OverwritePrompt = true;

  auto *buttons = new QVBoxLayout;
  for (QPushButton *b : {BitBtn1, spdLoad, spdSave, spdApply, spdClear, spdReadNow}) buttons->addWidget(b);
  buttons->addStretch();
  auto *grids = new QVBoxLayout;
  grids->addWidget(lblRuler);
  grids->addWidget(grdRuler);
  grids->addWidget(lblNewPos);
  grids->addWidget(grdNewPos);
  auto *all = new QHBoxLayout(this);
  all->addLayout(grids, 1);
  all->addLayout(buttons);

  // OK only closes the dialog. Edits that were not applied before are not installed by it.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(spdLoad, &QPushButton::clicked, this, &TMachineLookupDlg::spdLoadClick);
  connect(spdSave, &QPushButton::clicked, this, &TMachineLookupDlg::spdSaveClick);
  connect(spdApply, &QPushButton::clicked, this, &TMachineLookupDlg::spdApplyClick);
  connect(spdClear, &QPushButton::clicked, this, &TMachineLookupDlg::spdClearClick);
  connect(spdReadNow, &QPushButton::clicked, this, &TMachineLookupDlg::spdReadNowClick);

  FormCreate();
}

void TMachineLookupDlg::FormCreate() {
  static const char *kAxes[kRows] = {"X", "Y", "Z"};
  for (TStringGrid *g : {grdRuler, grdNewPos}) {
    for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, 0, QString::number(c));
    // Row 0 and column 0 hold headings, so grid row r belongs to axis r - 1.
    for (int r = 1; r < g->RowCount(); ++r) g->SetCells(0, r, QString::fromLatin1(kAxes[r - 1]));
  }
}

// Starts at row and column 1 to spare the headings. WriteGrids uses it too.
void TMachineLookupDlg::spdClearClick() {
  for (TStringGrid *g : {grdRuler, grdNewPos})
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, r, QString());
}

bool TMachineLookupDlg::ReadGrids(TMatrix &measured, TMatrix &standard) {
  // The shape comes from the reading grid alone: rows are counted down the first column and
  // columns along the first row, each up to the first empty cell. With X and Y filled in column 1
  // and five cells in the X row, the table is 2 x 5. Anything behind a gap is ignored, and an
  // empty first cell gives 0 x 0.
  int rows = 0;
  while (rows < kRows && !grdRuler->Cells(1, rows + 1).isEmpty()) ++rows;
  int cols = 0;
  while (cols + 1 < grdRuler->ColCount() && !grdRuler->Cells(cols + 1, 1).isEmpty()) ++cols;
  TMatrix m(rows, cols), s(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      double v = 0;
      // Grid cells are addressed column first and from 1, matrix elements row first and from 0:
      // m(0, 4) comes from cell (5, 1).
      if (!FieldToFloat(grdRuler->Cells(c + 1, r + 1), v)) return false;
      m(r, c) = v;
      if (!FieldToFloat(grdNewPos->Cells(c + 1, r + 1), v)) return false;
      s(r, c) = v;
    }
  // Assigned only after every cell has converted, so a failure leaves the caller's matrices
  // untouched.
  measured = m;
  standard = s;
  return true;
}

void TMachineLookupDlg::WriteGrids(const TMatrix &measured, const TMatrix &standard) {
  // Left-over cells of a larger table would otherwise be counted by the next ReadGrids.
  spdClearClick();
  // A table larger than the grids is cut to 3 rows and 199 columns.
  const int rows = std::min(measured.GetRows(), kRows);
  const int cols = std::min(measured.GetCols(), kCols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      grdRuler->SetCells(c + 1, r + 1, QStr(FloatToStr(measured(r, c))));
      // The standard matrix may be smaller than the measured one; the cells it does not cover stay
      // empty.
      if (r < standard.GetRows() && c < standard.GetCols())
        grdNewPos->SetCells(c + 1, r + 1, QStr(FloatToStr(standard(r, c))));
    }
}

void TMachineLookupDlg::spdApplyClick() {
  TMatrix measured, standard;
  if (!ReadGrids(measured, standard)) return;
  // Fewer than two columns is treated as a request to clear the table, so a single point asks as
  // well. With two or more columns the table is installed without a question.
  if (measured.GetCols() < 2 && MessageBox("Clear Lookup Table ?", "Warning", mbYesNo, miNone) != mrYes) return;
  PosBufSetLookupTable(measured, standard);
}

bool TMachineLookupDlg::SaveLut(const std::string &fileName, const TMatrix &measured, const TMatrix &standard) {
  // The order, measured before standard, is the one LoadLut reads. The returned stream state
  // reports a failed write to SafeWriteFile.
  return SafeWriteFile(fileName, [&](std::ostream &out) {
    out << measured << standard;
    return static_cast<bool>(out);
  });
}

void TMachineLookupDlg::spdSaveClick() {
  TMatrix measured, standard;
  if (!ReadGrids(measured, standard)) return;
  // Refused before a file name is asked for; LoadLut would not accept an empty table either.
  if (measured.GetRows() == 0 || measured.GetCols() == 0) {
    ShowMessage(kNoTable);
    return;
  }
  if (!SaveDialog1.Execute(this)) return;
  const std::string name = StdStr(SaveDialog1.FileName);
  if (!SaveLut(name, measured, standard))
    ShowErrorBox(Fill(Text(9872, "The file %1 cannot be written. The old file is unchanged."), {name}),
                 "Error");
}

bool TMachineLookupDlg::LoadLut(const std::string &fileName, TMatrix &measured, TMatrix &standard,
                                std::string &error) {
  // An empty error together with false means that no table was found; the later checks fill in a
  // specific message. The output matrices are set only on success.
  error.clear();
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) return false;
  std::istringstream in(bytes);
  long long rows = 0, cols = 0;
  if (!PeekSize(in, rows, cols) || rows <= 0 || cols <= 0) return false;
  auto tooLarge = [&](long long r, long long c) {
    error = Fill(Text(9871, "The compensation file %1 holds a table of %2 rows and %3 columns; the grid takes "
                            "at most 3 rows and 199 columns. The file is not loaded."),
                 {fileName, std::to_string(r), std::to_string(c)});
    return false;
  };
  // Checked on the announced size, before the matrix itself is read. A file that starts with 3 and
  // 200 is refused here, as 200 exceeds 199.
  if (rows > kRows || cols > kCols) return tooLarge(rows, cols);
  TMatrix m, s;
  if (!(in >> m) || m.GetRows() == 0) return false;
  long long sRows = 0, sCols = 0;
  // Looks at what follows the first matrix, so the stream must stand exactly behind it.
  const bool hasStd = PeekSize(in, sRows, sCols) && sRows > 0 && sCols > 0;
  // Tested ahead of the missing-table case, so an oversized second table gets the message about
  // its size.
  if (hasStd && (sRows > kRows || sCols > kCols)) return tooLarge(sRows, sCols);
  if (!hasStd || !(in >> s)) {
    error = Fill(Text(9873, "The compensation file %1 holds no standard table after the measured one. The "
                            "file is not loaded."),
                 {fileName});
    return false;
  }
  // Readings and standard values are paired by row and column, so 2 x 5 against 2 x 4 is refused.
  if (s.GetRows() != m.GetRows() || s.GetCols() != m.GetCols()) {
    error = Fill(Text(9870, "The compensation file %1 holds a measured table of %2 x %3 and a standard table of "
                            "%4 x %5; the two must have the same shape. The file is not loaded."),
                 {fileName, std::to_string(m.GetRows()), std::to_string(m.GetCols()),
                  std::to_string(s.GetRows()), std::to_string(s.GetCols())});
    return false;
  }
  measured = m;
  standard = s;
  return true;
}

void TMachineLookupDlg::spdLoadClick() {
  if (!OpenDialog1.Execute(this)) return;
  TMatrix measured, standard;
  std::string error;
  if (!LoadLut(StdStr(OpenDialog1.FileName), measured, standard, error)) {
    if (error.empty())
      ShowMessage(kNoTable);
    else
      ShowErrorBox(error, "Error");
    return;
  }
  WriteGrids(measured, standard);
}

void TMachineLookupDlg::spdReadNowClick() {
  TMatrix measured, standard;
  // Takes the table from the position buffer, so edits in the grids are overwritten unless that
  // table is empty.
  PosBufGetLookupTable(measured, standard);
  if (measured.GetRows() == 0 || measured.GetCols() == 0) {
    ShowMessage(kNoTable);
    return;
  }
  WriteGrids(measured, standard);
}
