// The SPC page: which test the chart and grids show, the live refresh, the
// tool bar's confirmations and files, the chart-kind buttons and the Excel
// command, with the chart component and the table writers recorded.
#include <QDialog>
#include <QFontMetrics>
#include <QTest>

#include "platform/host.h"
#include "platform/numtext.h"
#include "spc/SpcFile.h"
#include "tests/spc/gui/SpcGuiFixture.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/gui/SpcPage.h"

namespace {

// Runs a real page whose chart and table writers are replaced by recorders: shown collects the
// test indexes given to the chart, pages the page numbers given to the samples writer, and fig
// holds the chart kind. The text in chosen answers the file dialogs.
class SpcPageTest : public SpcGuiTest {
protected:
  void SetUp() override {
    SpcGuiTest::SetUp();
    spc->SetObjVcl(doc.get());
    page = std::make_unique<TSpcPage>(spc.get());
    page->Chart.SetTestIndex = [this](int i) { shown.push_back(i); };
    // Both callbacks work on fig, so the page reads back the kind it set last and can tell which
    // kind it is leaving.
    page->Chart.GetFig = [this] { return fig; };
    page->Chart.SetFig = [this](int k) { fig = k; };
    page->Tables.Samples = [this](TStringGrid &g, const TSpcTest *t, TNumberChartData *, int p) {
      // PutCell takes the row first, CellText the column first: the count that TestAll puts at (0,
      // 1) is read back as CellText(1, 0).
      TStringGridTarget(g).PutCell(1, 1, t->Name);
      pages.push_back(p);
    };
    page->Tables.TestAll = [](TStringGrid &g, const TSpcTests *tests, int) {
      TStringGridTarget(g).PutCell(0, 1, IntToStr(tests->GetCount()));
    };
    // An empty chosen stands for a cancelled dialog.
    TFileDialog::ExecuteHook = [this](TFileDialog &d) {
      d.FileName = QString::fromStdString(chosen);
      return !chosen.empty();
    };
  }
  // The hook captures this fixture, so it is cleared before the fixture dies. The page goes before
  // the base class tears down, since it was built on spc.
  void TearDown() override {
    TFileDialog::ExecuteHook = nullptr;
    page.reset();
    SpcGuiTest::TearDown();
  }
  // Two features with codes on x and y of every element.
  void TwoFeatures() {
    // With a cycle of one element the codes for element 0 apply to every element; the second
    // argument of TSpcCode picks x (0) or y (1).
    spc->SpcPrg.CycleLength = 1;
    const TFeature a = Feature("A", 0, 100, 0), b = Feature("B", 100, 200, 0);
    spc->SpcPrg.AddSpcCode(TSpcCode(0, 0).GetCode(), TSpcTest(a.Name, a));
    spc->SpcPrg.AddSpcCode(TSpcCode(0, 1).GetCode(), TSpcTest(b.Name, b));
    // The codes went straight into spc, so the feature grid has to be refreshed by hand.
    page->SpcFeatureVcl1->RefreshAll();
  }
  // Row 0 is the head, so row n stands for test n - 1. Selecting alone shows nothing; a refresh or
  // a click has to follow.
  void SelectFeatureRow(int row) { page->SpcFeatureVcl1->setCurrentCell(row, 1); }

  std::unique_ptr<TSpcPage> page;
  std::vector<int> shown, pages;
  int fig = XRChart;
  std::string chosen;
};

}  // namespace

TEST_F(SpcPageTest, RefreshSpcChartShowsOnlyATestThatIsThere) {
  EXPECT_FALSE(page->RefreshSpcChart());  // no test
  EXPECT_TRUE(shown.empty());
  TwoFeatures();
  // No row, or the head row: the first test.
  EXPECT_TRUE(page->RefreshSpcChart());
  SelectFeatureRow(0);
  EXPECT_TRUE(page->RefreshSpcChart());
  SelectFeatureRow(2);
  EXPECT_TRUE(page->RefreshSpcChart());
  // No selection and the head row both give index 0, and row 2 gives index 1.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(page->SpcData->CellText(1, 1), "B");
  EXPECT_EQ(page->SpcDataAll->CellText(1, 0), "2");
  EXPECT_EQ(pages, (std::vector<int>{1, 1, 1}));
  // A row beyond the tests (a feature without a test) shows nothing.
  spc->GetSpcObj()->Features.Add(Feature("C", 0, 1, 0));
  page->SpcFeatureVcl1->RefreshAll();
  // Row 3 would be test 2, but only tests 0 and 1 exist, so the refresh returns false and the
  // chart is not called.
  SelectFeatureRow(3);
  EXPECT_FALSE(page->RefreshSpcChart());
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(SpcPageTest, NewElementsCountAlwaysAndRefreshTheChartWhileLive) {
  TwoFeatures();
  AddPoints({5});
  page->AddSpcTestAfterInput();
  EXPECT_EQ(page->SpcFeatureVcl1->CellText(5, 1), "1");
  // The page starts live, so the first input already reaches the chart.
  EXPECT_EQ(shown.size(), 1u);
  page->spdSpcDemoClick();  // live refresh off
  EXPECT_EQ(page->spdSpcDemo->property("glyph").toInt(), 5);
  AddPoints({6});
  page->AddSpcTestAfterInput();
  // With the live refresh off the feature grid still goes from 1 to 2, while the chart keeps its
  // single call.
  EXPECT_EQ(page->SpcFeatureVcl1->CellText(5, 2), "2");
  EXPECT_EQ(shown.size(), 1u);
  page->spdSpcDemoClick();  // on again: refreshes at once
  EXPECT_EQ(page->spdSpcDemo->property("glyph").toInt(), 4);
  // Switching on adds a call without any new element.
  EXPECT_EQ(shown.size(), 2u);

  // The demo's disturbance follows its track bar.
  int rnd = 10;
  // The page writes through this pointer, so rnd has to live as long as the track bar is moved.
  page->SpcDemoRnd = &rnd;
  page->trkSpcDemo->setValue(7);
  EXPECT_EQ(rnd, 7);
  EXPECT_EQ(page->lblSpcDemo->text(), QStringLiteral("亂數干擾7"));
}

TEST_F(SpcPageTest, NewAndClearAskFirstAndKeepTheGridSizes) {
  TwoFeatures();
  AddPoints({5, 6});
  spc->SpcPrg.Rebuild(*doc->GetObj());
  // This cell is a marker: it survives a refused question and vanishes once the samples are
  // emptied.
  TStringGridTarget(*page->SpcData).PutCell(3, 3, "x");
  const int rows = page->SpcData->RowCount();

  host.Answer(mrNo);
  page->spdClearSprClick();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "清除所有統計資料(保留巨集)?");
  EXPECT_EQ(host.boxes[0].caption, "資料");
  EXPECT_EQ(host.boxes[0].buttons, mbYesNo);
  EXPECT_EQ(host.boxes[0].icon, miNone);
  EXPECT_EQ(spc->GetSpcObj()->Tests.At(0)->ValueCount(), 2);
  EXPECT_EQ(page->SpcData->CellText(3, 3), "x");

  host.Answer(mrYes);
  // Clearing drops the two values of the test and the cell texts, but keeps both codes and the
  // number of rows.
  page->spdClearSprClick();
  EXPECT_EQ(spc->GetSpcObj()->Tests.At(0)->ValueCount(), 0);
  EXPECT_EQ(spc->SpcPrg.GetCount(), 2);
  EXPECT_EQ(page->SpcData->CellText(3, 3), "");
  EXPECT_EQ(page->SpcData->RowCount(), rows);

  host.Answer(mrYes);
  // New drops the codes as well, which leaves the feature grid with its head row only.
  page->spdNewSprClick();
  EXPECT_EQ(host.boxes.back().text, "清除所有統計巨集與資料?");
  EXPECT_EQ(spc->SpcPrg.GetCount(), 0);
  EXPECT_EQ(page->SpcFeatureVcl1->RowCount(), 1);
}

TEST_F(SpcPageTest, SavingByExtensionAndOpening) {
  TwoFeatures();
  // Only the last extension counts, in either case: .spc saves the data, anything else the
  // program. So e.spc.spr and a name without extension are programs.
  struct { const char *name; bool data; } cases[] = {
      {"a.spc", true}, {"b.SPC", true}, {"c.spr", false}, {"d", false}, {"e.spc.spr", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    chosen = dir.file(c.name);
    page->spdSaveSprClick();
    const std::string bytes = dir.read(c.name);
    // Both begin with the signature; the data file has the name line ",0"
    // after the creator and the stamps, the program its title.
    EXPECT_EQ(bytes.rfind(kSpcSignature, 0), 0u);
    // Comparing with c.data checks both ways: the mark has to be there in one kind of file and
    // absent from the other.
    EXPECT_EQ(bytes.find("\r\n,0\r\n") != std::string::npos, c.data);
    EXPECT_EQ(bytes.find(kSprTitle) != std::string::npos, !c.data);
  }
  chosen.clear();  // a cancelled dialog does nothing
  page->spdSaveSprClick();
  page->spdOpenSprClick();
  EXPECT_EQ(host.boxes.size(), 0u);

  host.Answer(mrNo);
  spc->New();
  chosen = dir.file("c.spr");
  page->spdOpenSprClick();
  // The program file alone brings back both codes, and the grid gets its head and two feature
  // rows.
  EXPECT_EQ(spc->SpcPrg.GetCount(), 2);
  EXPECT_EQ(page->SpcFeatureVcl1->RowCount(), 3);
}

TEST_F(SpcPageTest, ChartKindButtonsEmptyTheSamplesOnlyWhenLeavingXRm) {
  TwoFeatures();
  // The recorded writers never touch this cell, so it disappears only if the page empties the
  // grid.
  TStringGridTarget(*page->SpcData).PutCell(4, 4, "old");
  page->spdXSClick();  // from XR: the samples stay
  EXPECT_EQ(fig, XSChart);
  EXPECT_EQ(page->SpcData->CellText(4, 4), "old");
  page->spdXRmClick();
  EXPECT_EQ(fig, XRmChart);
  EXPECT_EQ(page->SpcData->CellText(4, 4), "old");
  page->spdXRClick();  // from XRm: emptied before the new tables
  EXPECT_EQ(fig, XRChart);
  EXPECT_EQ(page->SpcData->CellText(4, 4), "");
  // The name is there again after the emptying, so the grid was emptied first and filled
  // afterwards.
  EXPECT_EQ(page->SpcData->CellText(1, 1), "A");
  page->spdXmRClick();
  EXPECT_EQ(fig, XmRChart);
}

TEST_F(SpcPageTest, FeatureGridClickShowsTheRowsTestAndTheHeadChangesNothing) {
  TwoFeatures();
  SelectFeatureRow(0);
  page->SpcFeatureVcl1MouseDown();
  // Unlike RefreshSpcChart, which falls back to the first test, a click on the head leaves the
  // chart alone.
  EXPECT_TRUE(shown.empty());
  SelectFeatureRow(2);
  page->SpcFeatureVcl1MouseDown();
  // One click sets the index twice, both times to the test of row 2.
  EXPECT_EQ(shown, (std::vector<int>{1, 1}));
}

TEST_F(SpcPageTest, ExcelPutsTheChartIntoTheWorkbookItMade) {
  TwoFeatures();
  AddPoints({5, 6});
  spc->SpcPrg.Rebuild(*doc->GetObj());
  TOleVariant sheet;
  // No callback gives -2, so a width that is still -2 later shows that ExcelOut was not called.
  int width = -2;
  page->Chart.GetBmpWidth = [] { return 300; };
  page->Chart.ExcelOut = [&](const TOleVariant &s, int w) {
    sheet = s;
    width = w;
    // The text marks the sheet that was handed over, so the test can find which workbook received
    // the chart.
    s.OlePropertyGet("Cells").OlePropertySet("_Default", 1, 1, std::string("chart"));
  };
  page->PageControl3->setCurrentWidget(page->tabSpcChart);
  page->execlSpcClick();
  ASSERT_TRUE(spc->ExcelApp.IsObject());
  const TOleVariant books = spc->ExcelApp.OlePropertyGet("Workbooks");
  ASSERT_EQ(books.OlePropertyGet("Count").AsInt(), 2);
  // Reads the top left cell of a workbook's first sheet; Item counts from 1.
  auto a1 = [&](int book) {
    return books.OlePropertyGet("Item", book).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1)
        .OlePropertyGet("Cells").OlePropertyGet("Item", 1, 1).OlePropertyGet("Value").AsString();
  };
  EXPECT_EQ(a1(2), "chart");
  EXPECT_EQ(width, 300);

  // A cancelled picture question ends the command before Excel.
  spc->ExcelApp = TOleVariant();
  page->Chart.GetBmpWidth = [] { return -1; };
  page->execlSpcClick();
  EXPECT_TRUE(spc->ExcelApp.IsEmpty());

  // The horizontal grid page: the turned table and no chart.
  width = -2;
  page->PageControl3->setCurrentWidget(page->tabSpcDataHor);
  page->execlSpcClick();
  ASSERT_TRUE(spc->ExcelApp.IsObject());
  EXPECT_EQ(spc->ExcelApp.OlePropertyGet("Workbooks").OlePropertyGet("Count").AsInt(), 1);
  EXPECT_EQ(width, -2);
  const TOleVariant cells = spc->ExcelApp.OlePropertyGet("Workbooks").OlePropertyGet("Item", 1)
      .OlePropertyGet("Worksheets").OlePropertyGet("Item", 1).OlePropertyGet("Cells");
  // r0 = 7, t = 12: test A in row 13.
  EXPECT_EQ(cells.OlePropertyGet("Item", 13, 1).OlePropertyGet("Value").AsString(), "A");

  // Excel that cannot be started: nothing written, no chart step, no error.
  OfficeAvailableHook = [](const std::string &) { return false; };
  page->PageControl3->setCurrentWidget(page->tabSpcChart);
  // A width of 0 is not a cancel, unlike -1, so the command gets as far as Excel and fails there.
  page->Chart.GetBmpWidth = [] { return 0; };
  width = -2;
  page->execlSpcClick();
  EXPECT_EQ(width, -2);
  EXPECT_EQ(host.boxes.size(), 0u);
}

TEST_F(SpcPageTest, DoubleClickOnTheTreeDefinesAFeatureAndRefreshes) {
  AddPoints({1, 2});
  auto tree = std::make_unique<TObjTree>();
  // Connected before the selection below, so that the tree's own NodeChange hears of the chosen
  // node.
  tree->OnChange = [&tree](QTreeWidgetItem *n) { tree->NodeChange(n); };
  tree->SetObjVcl(doc.get());
  tree->SetSpcVcl(spc.get());
  page->ObjTree1 = tree.get();
  tree->setCurrentItem(tree->topLevelItem(1)->child(0));
  host.Answer(mrYes);
  // The answer and the dialog handler are set up before the double click, because that call does
  // not return while a modal dialog is open.
  OnModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
  page->ObjTree1DblClick();
  EXPECT_EQ(spc->SpcPrg.GetCount(), 1);
  EXPECT_EQ(page->SpcFeatureVcl1->RowCount(), 2);
  EXPECT_EQ(page->SpcFeatureVcl1->CellText(5, 1), "1");
  EXPECT_EQ(TObjTree::ImageIndex(tree->topLevelItem(1)->child(0)), 24);
  EXPECT_EQ(shown, std::vector<int>{0});

  page->resize(620, 520);
  EXPECT_FALSE(SavePicture(page.get(), QStringLiteral("SpcPage")).isEmpty());
}

TEST_F(SpcPageTest, AnalysisColumnsAreWideEnoughForTheirTexts) {
  // Lowest width of each column, indexed by c below, so a column added to the grid needs an entry
  // here.
  const int form[] = {78, 64, 82, 64, 64, 64, 56, 57};
  for (tagLanguage language : {lgEnglish, lgChinese}) {
    SetLanguage(language);
    TwoFeatures();
    AddPoints({5, 6, 7, 5, 6, 7});
    spc->SpcPrg.Rebuild(*doc->GetObj());
    ASSERT_TRUE(page->RefreshSpcChart());
    const TStringGrid &g = *page->SpcAnalysis;
    const QFontMetrics fm(g.font());
    int texts = 0;
    for (int c = 0; c < g.ColCount(); ++c) {
      EXPECT_GE(g.columnWidth(c), form[c]) << c;  // never narrower than the form
      for (int r = 0; r < g.RowCount(); ++r) {
        const QString text = g.Cells(c, r);
        if (text.isEmpty()) continue;
        ++texts;
        EXPECT_LT(fm.horizontalAdvance(text), g.columnWidth(c)) << language << ": " << StdStr(text);
      }
    }
    // Guards against passing on an empty grid: with eight columns, more than 8 texts means that
    // more than one row is filled.
    EXPECT_GT(texts, 8);
  }
  // The language is a global setting, and other tests here compare Chinese texts.
  SetLanguage(lgChinese);
}
