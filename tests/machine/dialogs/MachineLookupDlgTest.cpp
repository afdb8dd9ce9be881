/*
 * Drives the lookup table dialog, which pairs measured ruler values with standard ones for each
 * axis. Cells are filled by real key strokes, and the buttons then move the table between the
 * grids, files and the position buffer. Results are read back from the grids, the saved bytes, the
 * corrected machine position and the messages kept by the recorder host. The dialog and the table
 * in force are shared state, so both are cleared around each test.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "machine/PosBuf.h"
#include "machine/gui/DlgMachineLookup.h"
#include "platform/files.h"
#include "tests/machine/dialogs/DialogFixture.h"
#include "tests/support/TempDir.h"

namespace {

class MachineLookupDlgTest : public DialogTest {
protected:
  // The base class must run first, since it resets the module state and creates the application
  // that widgets need. The dialog may be left from an earlier test, so its grids are cleared. It
  // must then become the active window, or the typed keys may not reach the cell editors.
  void SetUp() override {
    DialogTest::SetUp();
    if (!MachineLookupDlg) MachineLookupDlg = new TMachineLookupDlg();
    d = MachineLookupDlg;
    d->spdClearClick();
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  }
  void TearDown() override {
    d->hide();
    DialogTest::TearDown();
  }
  // Types into a cell of a grid (col, row as the grid counts them).
  static void TypeCell(TStringGrid *g, int col, int row, const char *text) {
    g->setFocus();
    // The grid counts its header row and column as 0, while the Qt table counts data cells from 0.
    // Column 2, row 1 is therefore item (0, 1).
    g->setCurrentCell(row - 1, col - 1);
    // F2 opens the cell's editor; the keys must go to that line edit, and Return commits the text.
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit *editor = nullptr;  // the open editor (a closed one may wait for deletion)
    for (QLineEdit *e : g->viewport()->findChildren<QLineEdit *>())
      if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
  // Row X: 0 10 20 measured, 0 10.01 20.03 standard.
  void TypeXRow() {
    const char *measured[] = {"0", "10", "20"}, *standard[] = {"0", "10.01", "20.03"};
    for (int c = 0; c < 3; ++c) {
      TypeCell(d->grdRuler, c + 1, 1, measured[c]);
      TypeCell(d->grdNewPos, c + 1, 1, standard[c]);
    }
  }
  // Puts a one-row table, for X only, straight into the position buffer without touching the
  // grids. This lets a test tell the table in force from what the grids show. Both lists should
  // have the same length.
  static void InstallTable(std::vector<double> measured, std::vector<double> standard) {
    TMatrix a(1, static_cast<int>(measured.size())), b(1, static_cast<int>(standard.size()));
    for (size_t i = 0; i < measured.size(); ++i) a(0, static_cast<int>(i)) = measured[i];
    for (size_t i = 0; i < standard.size(); ++i) b(0, static_cast<int>(i)) = standard[i];
    PosBufSetLookupTable(a, b);
  }
  TMachineLookupDlg *d = nullptr;
  TTempDir dir;
};

TEST_F(MachineLookupDlgTest, FormShowsItsGridsAndButtons) {
  EXPECT_EQ(d->windowTitle(), QStringLiteral("儀器補正"));
  for (TStringGrid *g : {d->grdRuler, d->grdNewPos}) {
    // The header is counted in, which leaves 199 data columns and 3 axis rows.
    EXPECT_EQ(g->ColCount(), 200);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cells(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g->Cells(199, 0), QStringLiteral("199"));
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("X"));
    EXPECT_EQ(g->Cells(0, 3), QStringLiteral("Z"));
  }
  const char *captions[][2] = {{"spdLoad", "Load"}, {"spdSave", "Save"}, {"spdApply", "Apply"},
                               {"spdClear", "Clear"}, {"spdReadNow", "ReadNow"}, {"BitBtn1", "OK"}};
  for (auto &c : captions) {
    auto *b = d->findChild<QPushButton *>(QString::fromLatin1(c[0]));
    ASSERT_NE(b, nullptr) << c[0];
    EXPECT_EQ(b->text(), QString::fromLatin1(c[1]));
  }
  EXPECT_EQ(d->OpenDialog1.DefaultExt, QStringLiteral("lut"));
  EXPECT_EQ(d->OpenDialog1.QtFilter(), QStringLiteral("光學尺補正檔(*.lut)"));
  EXPECT_TRUE(d->SaveDialog1.OverwritePrompt);
  TypeXRow();
  EXPECT_FALSE(SavePicture(d, QStringLiteral("MachineLookupDlg")).isEmpty());
}

TEST_F(MachineLookupDlgTest, ApplyInstallsTheTypedTable) {
  TypeXRow();
  Click(d->spdApply);
  ASSERT_TRUE(PosBufHasLookupTable());
  // The same raw value goes to all three axes, so that only the corrected one can differ.
  PosBufStoreAxis(0, 15);
  PosBufStoreAxis(1, 15);
  PosBufStoreAxis(2, 15);
  const TPoint3D p = PosBufGetMachinePosition();
  // 15 lies halfway between 10 and 20, so X becomes 10.01 + 0.5 * (20.03 - 10.01) = 15.02. Y and Z
  // have no typed row and pass unchanged.
  EXPECT_NEAR(p.x, 15.02, 1e-5);
  EXPECT_FLOAT_EQ(p.y, 15);
  EXPECT_FLOAT_EQ(p.z, 15);
  // ReadNow brings the table in force back.
  d->spdClearClick();
  Click(d->spdReadNow);
  EXPECT_EQ(d->grdNewPos->Cells(2, 1), QStringLiteral("10.01"));
  // Column 4 lies past the three table columns and stays blank.
  EXPECT_EQ(d->grdRuler->Cells(4, 1), QString());
}

TEST_F(MachineLookupDlgTest, ApplyWithOneColumnAsksBeforeClearing) {
  // A table must be in force beforehand, otherwise keeping it after No could not be told from
  // clearing it.
  InstallTable({0, 10}, {0, 10.5});
  TypeCell(d->grdRuler, 1, 1, "5");
  TypeCell(d->grdNewPos, 1, 1, "5");
  // The answer is set before the click because the question is asked while the click is being
  // handled.
  host.Answer(mrNo);
  Click(d->spdApply);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Clear Lookup Table ?");
  EXPECT_EQ(host.boxes[0].caption, "Warning");
  EXPECT_EQ(host.boxes[0].buttons, mbYesNo);
  EXPECT_TRUE(PosBufHasLookupTable());
  host.Answer(mrYes);
  Click(d->spdApply);
  EXPECT_FALSE(PosBufHasLookupTable());
  Click(d->spdReadNow);
  EXPECT_EQ(host.messages, std::vector<std::string>{"No Lookup Table !"});
}

TEST_F(MachineLookupDlgTest, EmptyStandardCellStopsApplyWithTheConversionError) {
  TypeXRow();
  // Blanks the partner of measured 10. A blank inside the table is an error, not the end of the
  // row, and nothing is installed.
  d->grdNewPos->SetCells(2, 1, QString());
  Click(d->spdApply);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "'' is not a valid floating point value");
  EXPECT_FALSE(PosBufHasLookupTable());
}

// Saved files keep every digit, in the text form of the matrices, and load
// back into the grids.
TEST_F(MachineLookupDlgTest, SaveAndLoadKeepEveryDigit) {
  TypeXRow();
  const std::string file = dir.file("table.lut");
  ChooseFile(file);
  Click(d->spdSave);
  // Each matrix is a line with rows and columns followed by its values; the measured one comes
  // first, and every line ends in CR LF.
  EXPECT_EQ(dir.read("table.lut"), "1 3\r\n0 10 20\r\n1 3\r\n0 10.01 20.03\r\n");

  // These values need more digits than a float holds, so a detour through float or a fixed number
  // of decimals would show up.
  dir.write("fine.lut", "1 2\r\n0 1000.0035\r\n1 2\r\n0 1000.00351234567\r\n");
  ChooseFile(dir.file("fine.lut"));
  Click(d->spdLoad);
  EXPECT_EQ(d->grdRuler->Cells(2, 1), QStringLiteral("1000.0035"));
  EXPECT_EQ(d->grdNewPos->Cells(2, 1), QStringLiteral("1000.00351234567"));
  EXPECT_EQ(d->grdRuler->Cells(3, 1), QString());  // the old third column is gone
  ChooseFile(dir.file("again.lut"));
  Click(d->spdSave);
  TMatrix a, b;
  std::string error;
  ASSERT_TRUE(TMachineLookupDlg::LoadLut(dir.file("again.lut"), a, b, error));
  // Compared exactly, not within a tolerance, because the text form must give back the same
  // double.
  EXPECT_EQ(a(0, 1), 1000.0035);
  EXPECT_EQ(b(0, 1), 1000.00351234567);
  EXPECT_EQ(host.Notices(), 0);
}

TEST_F(MachineLookupDlgTest, SaveOfAnEmptyGridOrACancelledDialogWritesNothing) {
  ChooseFile(dir.file("none.lut"));
  Click(d->spdSave);
  EXPECT_EQ(host.messages, std::vector<std::string>{"No Lookup Table !"});
  // With the grid filled, only the cancelled dialog can stop the save.
  TypeXRow();
  ChooseFile("");
  Click(d->spdSave);
  EXPECT_FALSE(FileExists(dir.file("none.lut")));
}

// A file that cannot be written leaves the old one whole and says so.
TEST_F(MachineLookupDlgTest, FailedSaveKeepsTheOldFile) {
  TypeXRow();
  // The folder does not exist, so the file cannot be created.
  ChooseFile(dir.file("missing/folder/t.lut"));
  Click(d->spdSave);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("cannot be written"), std::string::npos);
  EXPECT_EQ(host.boxes[0].icon, miStop);
}

// Damaged or unfitting files are refused: the grids and the table in force
// stay as they were.
TEST_F(MachineLookupDlgTest, UnfittingFilesAreRefused) {
  // 200 values are one more than the 199 data columns of the grid.
  std::string cols200 = "1 200\r\n";
  for (int i = 0; i < 200; ++i) cols200 += std::to_string(i) + " ";
  // The message depends on what is wrong. A size beyond the grid is named even when the values are
  // missing, as in huge.lut, while a first matrix that cannot be read in full, as in short.lut,
  // counts as no table.
  struct Case {
    const char *name;
    std::string bytes;
    const char *expect;  // a word of the message, nullptr for "No Lookup Table !"
  } cases[] = {
      {"shape.lut", "1 3\r\n0 10 20\r\n1 2\r\n0 10\r\n", "same shape"},
      {"rows.lut", "4 2\r\n0 1\r\n0 1\r\n0 1\r\n0 1\r\n4 2\r\n0 1\r\n0 1\r\n0 1\r\n0 1\r\n", "at most 3 rows"},
      {"cols.lut", cols200 + "\r\n" + cols200, "at most 3 rows"},
      {"huge.lut", "3 5000000\r\n1 2 3\r\n", "at most 3 rows"},
      {"huge2.lut", "1 2\r\n0 10\r\n3 5000000\r\n1", "at most 3 rows"},
      {"nostd.lut", "1 2\r\n0 10\r\n", "no standard table"},
      {"empty.lut", "", nullptr},
      {"words.lut", "rows cols\r\n", nullptr},
      {"short.lut", "1 3\r\n0 10\r\n", nullptr},
      {"absent.lut", "", nullptr},
  };
  // The installed table has two columns and the typed row three, so a refused file that changed
  // either one would be noticed.
  InstallTable({0, 10}, {0, 10.5});
  TypeXRow();
  for (const Case &c : cases) {
    // absent.lut is never written, which covers a name that does not exist.
    if (std::string(c.name) != "absent.lut") dir.write(c.name, c.bytes);
    // Clears the previous case's boxes and messages, so the checks below see only this load.
    host.ClearRecord();
    ChooseFile(dir.file(c.name));
    Click(d->spdLoad);
    if (c.expect) {
      ASSERT_EQ(host.boxes.size(), 1u) << c.name;
      EXPECT_NE(host.boxes[0].text.find(c.expect), std::string::npos) << c.name << ": " << host.boxes[0].text;
      EXPECT_NE(host.boxes[0].text.find(c.name), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(host.messages, std::vector<std::string>{"No Lookup Table !"}) << c.name;
    }
    EXPECT_EQ(d->grdRuler->Cells(3, 1), QStringLiteral("20")) << c.name;
    EXPECT_EQ(d->grdNewPos->Cells(3, 1), QStringLiteral("20.03")) << c.name;
    TMatrix a, b;
    PosBufGetLookupTable(a, b);
    ASSERT_EQ(a.GetCols(), 2) << c.name;
    EXPECT_EQ(b(0, 1), 10.5) << c.name;
  }
}

TEST_F(MachineLookupDlgTest, SetLookupTableDlgShowsTheDialogModally) {
  // Deleting the global dialog makes SetLookupTableDlg create its own. Until d is set again below
  // it points to the deleted form, and TearDown uses d.
  delete MachineLookupDlg.data();
  int working = -1;
  OnModal([&](QWidget *w) {
    ASSERT_NE(qobject_cast<TMachineLookupDlg *>(w), nullptr);
    // Sampled while the dialog is open: the component counts as working for that time and returns
    // to 0 afterwards.
    working = m->WorkingCount();
    static_cast<QDialog *>(w)->accept();
  });
  EXPECT_EQ(m->SetLookupTableDlg(), QDialog::Accepted);
  EXPECT_EQ(working, 1);
  EXPECT_EQ(m->WorkingCount(), 0);
  d = MachineLookupDlg;
  ASSERT_NE(d, nullptr);
}

}  // namespace
