/*
 * Builds and runs the SPC page: a tool bar, a chart with analysis and data grids on tabs, and the
 * feature table that selects the test shown. Commands change the data in PrgSpcVcl1 and then
 * refresh; RefreshSpcChart turns the selected row into a test, hands it to the chart and fills the
 * grids from the chart's data. Chart and Tables are sets of function objects between the page and
 * those parts. InstallSpcPage creates the data object, the tree and the page, and ties them to the
 * window and its document through shared pointers to the refresh flag and the demo deviation.
 */
#include "workspace/gui/SpcPage.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "elements/SolidObj.h"
#include "platform/host.h"
#include "platform/strtable.h"
#include "spc/gui/PrgSpcVcl.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/LanguageVcl.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/ObjTree.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

constexpr int kDataCaption = 9782;
constexpr int kAskClearData = 9783;
constexpr int kAskNew = 9784;

// The analysis grid's column widths of the form; a column grows past its
// width when a text in it needs more (the English heads).
const std::vector<int> kAnalysisWidths = {78, 64, 82, 64, 64, 64, 56, 57};

// The class library's info colour (clInfoBk).
void InfoBackground(QWidget *w) {
  // Item views fill their cells with the Base colour, so this tints the cells and not the headers.
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
  w->setPalette(p);
}

// A grid of plain cells (no fixed rows or columns) that the operator reads.
TStringGrid *Grid(QWidget *parent, const char *name, int cols, int rows, std::initializer_list<int> widths) {
  auto *g = new TStringGrid(cols, rows, parent, 0, 0);
  g->setObjectName(QLatin1String(name));
  g->verticalHeader()->setDefaultSectionSize(18);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  InfoBackground(g);
  // Widths are given from the left; columns beyond the list keep the default width, and an empty
  // list changes none.
  int c = 0;
  for (int w : widths) g->setColumnWidth(c++, w);
  return g;
}

// The page and its content may come without a parent: the layout takes the content and addTab
// takes the page, so the tab widget ends up owning both.
QWidget *Page(QTabWidget *pages, const char *name, const QString &caption, QWidget *content) {
  auto *page = new QWidget;
  page->setObjectName(QLatin1String(name));
  auto *lay = new QVBoxLayout(page);
  lay->setContentsMargins(0, 0, 0, 0);
  if (content) lay->addWidget(content, 1);
  pages->addTab(page, caption);
  return page;
}

}  // namespace

QToolButton *TSpcPage::Button(const char *name, const QString &hint, void (TSpcPage::*handler)()) {
  auto *b = new QToolButton(ToolBar2);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  // Without an icon the button shows its name less the first three letters: spdNewSpr reads
  // NewSpr.
  b->setText(QString::fromLatin1(name).mid(3));
  b->setFixedSize(42, 40);
  b->setAutoRaise(true);
  connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
  // A tool bar shows and hides its widgets through the action that addWidget returns. The action
  // is kept in the "place" property, because calling setVisible on the button itself would not
  // last.
  b->setProperty("place", QVariant::fromValue(static_cast<QObject *>(ToolBar2->addWidget(b))));
  return b;
}

TSpcPage::TSpcPage(TPrgSpcVcl *spc, QWidget *parent) : QWidget(parent), PrgSpcVcl1(spc) {
  setObjectName(QStringLiteral("SpcPage"));
  // The page starts with a flag of its own, so the pointer is valid before InstallSpcPage points
  // it at the window's flag.
  IsSpcRefresh = &ownRefresh_;
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  ToolBar2 = new QToolBar(QStringLiteral("ToolBar2"), this);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  spdNewSpr = Button("spdNewSpr", QStringLiteral("清除全部"), &TSpcPage::spdNewSprClick);
  spdOpenSpr = Button("spdOpenSpr", QStringLiteral("開啟spc資料"), &TSpcPage::spdOpenSprClick);
  spdSaveSpr = Button("spdSaveSpr", QStringLiteral("儲存spc資料"), &TSpcPage::spdSaveSprClick);
  spdClearSpr = Button("spdClearSpr", QStringLiteral("刪除SPC資料"), &TSpcPage::spdClearSprClick);
  spdSaveSpc = Button("spdSaveSpc", QStringLiteral("以spc檔案格式儲存"), &TSpcPage::spdSaveSpcClick);
  execlSpc = Button("execlSpc", QStringLiteral("匯出至Excel"), &TSpcPage::execlSpcClick);
  spdSpcDemo = Button("spdSpcDemo", QStringLiteral("動態SPC結果計算展示"), &TSpcPage::spdSpcDemoClick);
  ToolBar2->addSeparator();
  spdXR = Button("spdXR", QStringLiteral("X-R"), &TSpcPage::spdXRClick);
  spdXmR = Button("spdXmR", QStringLiteral("Xm-R"), &TSpcPage::spdXmRClick);
  spdXRm = Button("spdXRm", QStringLiteral("X-Rm"), &TSpcPage::spdXRmClick);
  spdXS = Button("spdXS", QStringLiteral("X-S"), &TSpcPage::spdXSClick);
  const std::pair<QToolButton *, QStyle::StandardPixmap> icons[] = {
      {spdNewSpr, QStyle::SP_FileIcon}, {spdOpenSpr, QStyle::SP_DialogOpenButton},
      {spdSaveSpr, QStyle::SP_DialogSaveButton}, {spdClearSpr, QStyle::SP_TrashIcon},
      {spdSaveSpc, QStyle::SP_DriveFDIcon}, {spdSpcDemo, QStyle::SP_MediaPlay}};
  for (const auto &[b, icon] : icons) b->setIcon(style()->standardIcon(icon));
  if (QFile::exists(QStringLiteral(":/icons/spdExcel.svg"))) execlSpc->setIcon(QIcon(QStringLiteral(":/icons/spdExcel.svg")));
  for (QToolButton *b : {spdNewSpr, spdOpenSpr, spdSaveSpr, spdClearSpr, spdSaveSpc, execlSpc, spdSpcDemo})
    b->setIconSize(QSize(24, 24));
  // The chart kinds have no icon and their hints are short, so the hint replaces the text made
  // from the name.
  for (QToolButton *b : {spdXR, spdXmR, spdXRm, spdXS}) b->setText(b->toolTip());
  // Auto-exclusive buttons work as one group because they share the tool bar as parent; pressing
  // one releases the others.
  for (QToolButton *b : {spdXR, spdXmR, spdXRm, spdXS}) b->setCheckable(true), b->setAutoExclusive(true);
  // Matches the XRChart kind given to the chart below; the two must be changed together.
  spdXR->setChecked(true);
  // Hidden through the stored actions, so the buttons exist and can be shown later by the same
  // way.
  for (QToolButton *b : {spdSaveSpc, spdSpcDemo})
    qobject_cast<QAction *>(b->property("place").value<QObject *>())->setVisible(false);
  spdSpcDemo->setProperty("glyph", 4);
  trkSpcDemo = new QSlider(Qt::Horizontal, ToolBar2);
  trkSpcDemo->setObjectName(QStringLiteral("trkSpcDemo"));
  trkSpcDemo->setToolTip(QStringLiteral("偏差值設定"));
  trkSpcDemo->setRange(0, 20);
  // The value is set before the signal is connected: the handler writes to lblSpcDemo, which is
  // created only further down.
  trkSpcDemo->setValue(4);
  trkSpcDemo->setFixedWidth(100);
  connect(trkSpcDemo, &QSlider::valueChanged, this, [this] { actSpcRandExecute(); });
  lblSpcDemo = new QLabel(QStringLiteral("模擬分析10"), ToolBar2);
  lblSpcDemo->setObjectName(QStringLiteral("lblSpcDemo"));
  for (QWidget *c : std::initializer_list<QWidget *>{trkSpcDemo, lblSpcDemo}) {
    QAction *place = ToolBar2->addWidget(c);
    place->setVisible(false);
    c->setProperty("place", QVariant::fromValue(static_cast<QObject *>(place)));
  }
  lay->addWidget(ToolBar2);

  PageControl3 = new QTabWidget(this);
  PageControl3->setObjectName(QStringLiteral("PageControl3"));
  SpcChart = new TCounterChartVCL;
  SpcChart->setObjectName(QStringLiteral("SpcChart"));
  SpcChart->SetFig(XRChart);
  SpcChart->SetTestIndex(-1);
  SpcChart->SetPrgSpcVcl(PrgSpcVcl1);
  tabSpcChart = Page(PageControl3, "tabSpcChart", QStringLiteral("管制圖"), SpcChart);
  auto *analysis = new QWidget;
  auto *alay = new QVBoxLayout(analysis);
  alay->setContentsMargins(0, 0, 0, 0);
  SpcAnalysis = Grid(analysis, "SpcAnalysis", 8, 8, {});
  SpcAnalysis->FitColumnsToTexts(kAnalysisWidths);
  SpcResult = Grid(analysis, "SpcResult", 3, 3, {80, 37, 418});
  for (TStringGrid *g : {SpcAnalysis, SpcResult}) g->setFrameShape(QFrame::NoFrame);
  alay->addWidget(SpcAnalysis, 3);
  alay->addWidget(SpcResult, 1);
  tabSpcAnalysis = Page(PageControl3, "tabSpcAnalysis", QStringLiteral("圖表分析"), analysis);
  SpcData = Grid(nullptr, "SpcData", 255, 255, {});
  tabSpcData = Page(PageControl3, "tabSpcData", QStringLiteral("圖表數據"), SpcData);
  SpcDataAll = Grid(nullptr, "SpcDataAll", 255, 255, {});
  TabSheet1 = Page(PageControl3, "TabSheet1", QStringLiteral("多項數據(垂直)"), SpcDataAll);
  SpcDataAllHor = Grid(nullptr, "SpcDataAllHor", 255, 255, {});
  tabSpcDataHor = Page(PageControl3, "tabSpcDataHor", QStringLiteral("多項數據(水平)"), SpcDataAllHor);
  lay->addWidget(PageControl3, 3);

  SpcFeatureVcl1 = new TSpcFeatureVcl(this);
  SpcFeatureVcl1->setObjectName(QStringLiteral("SpcFeatureVcl1"));
  SpcFeatureVcl1->SetColCount(8);
  SpcFeatureVcl1->setToolTip(QStringLiteral("點選所要觀看之特性"));
  SpcFeatureVcl1->setFont(QFont(QStringLiteral("細明體")));
  InfoBackground(SpcFeatureVcl1);
  int c = 0;
  for (int w : {32, 124, 64, 67, 64, 48, 64, 65}) SpcFeatureVcl1->setColumnWidth(c++, w);
  connect(SpcFeatureVcl1, &QTableWidget::cellPressed, this, [this] { SpcFeatureVcl1MouseDown(); });
  SpcFeatureVcl1->SetPrgSpcVcl(PrgSpcVcl1);
  lay->addWidget(SpcFeatureVcl1, 1);

  // The page calls the chart through these functions and tests each one before use, so an entry
  // may be replaced or left empty without breaking a refresh.
  Chart.RefreshAll = [this] { SpcChart->RefreshAll(); };
  Chart.SetTestIndex = [this](int i) { SpcChart->SetTestIndex(i); };
  Chart.SetFig = [this](int kind) { SpcChart->SetFig(kind); };
  Chart.GetFig = [this] { return static_cast<int>(SpcChart->GetFig()); };
  // Gives null when the chart's current data is not a TNumberChartData; that null is passed on to
  // the table functions.
  Chart.NumberChartData = [this] { return dynamic_cast<TNumberChartData *>(SpcChart->ChartData()); };
  Chart.GetBmpWidth = [this] { return SpcChart->GetBmpWidth(); };
  Chart.ExcelOut = [this](const TOleVariant &sheet, int width) {
    TOleVariant s = sheet;
    SpcChart->ExcelOut(s, width);
  };
  // Each table function wraps the grid in a TStringGridTarget, the output the printing routines
  // write to, so those routines need not know the grid.
  Tables.ChartSheet = [](TStringGrid &g, const TSpcTest *test, TNumberChartData *data) {
    TStringGridTarget t(g);
    PrintChartSheet(t, test, data, 0, 0);
  };
  Tables.Expert = [](TStringGrid &g, TNumberChartData *data) {
    TStringGridTarget t(g);
    PrintExpert(data, t, 0, 0);
  };
  Tables.Samples = [](TStringGrid &g, const TSpcTest *test, TNumberChartData *data, int page) {
    TStringGridTarget t(g);
    PrintSamples(t, test, data, page, 0, 0);
  };
  Tables.TestAll = [](TStringGrid &g, const TSpcTests *tests, int page) {
    TStringGridTarget t(g);
    PrintTestAll(tests, t, page);
  };
  Tables.TestAllHor = [](TStringGrid &g, const TSpcTests *tests, int page) {
    TStringGridTarget t(g);
    PrintTestAllHor(tests, t, page);
  };

  const QString spr = QStringLiteral("SPC巨集(*.spr)|*.spr"), spcData = QStringLiteral("SPC資料(*.spc)|*.spc");
  // The file dialogs get no parent here, so they are deleted by hand when the page is destroyed.
  SprOpenDlg = new TFileDialog(TFileDialog::fdOpen);
  SprOpenDlg->DefaultExt = QStringLiteral("spr");
  SprOpenDlg->Filter = spr;
  SprOpenDlg->MustExist = true;
  SprSaveDlg = new TFileDialog(TFileDialog::fdSave);
  SprSaveDlg->DefaultExt = QStringLiteral("spr");
  SprSaveDlg->Filter = spr + QLatin1Char('|') + spcData;
  SprSaveDlg->OverwritePrompt = true;
  SpcSaveDlg = new TFileDialog(TFileDialog::fdSave);
  SpcSaveDlg->DefaultExt = QStringLiteral("spc");
  SpcSaveDlg->Filter = spcData;
  SpcSaveDlg->OverwritePrompt = true;
  // The pointers are captured by value: destroyed is sent from the QObject destructor, when the
  // page's own members are already gone and must not be read through this.
  connect(this, &QObject::destroyed, [o = SprOpenDlg, s = SprSaveDlg, d = SpcSaveDlg] {
    delete o;
    delete s;
    delete d;
  });
}

// ------------------------------------------------------------ refreshing

void TSpcPage::RefreshSpcViews() {
  // The feature table is refreshed before the chart, because RefreshSpcChart takes the test from
  // the table's current row.
  SpcFeatureVcl1->RefreshAll();
  if (ObjTree1) ObjTree1->RefreshTree(nullptr);
  if (Chart.RefreshAll) Chart.RefreshAll();
  RefreshSpcChart();
}

// Turns a data row, counted from 0 below the heading, into a test index, or -1 when there is no
// such test. With 5 features and 7 tests, row 2 asks for the test of the third feature, while row
// 6 lies past the features and means test 6. A negative row falls through to -1.
int TSpcPage::TestOfRow(int r) const {
  const TSpcObj &obj = *PrgSpcVcl1->GetSpcObj();
  // The row's feature names its test; rows beyond the features count tests.
  int t = r;
  if (r >= 0 && r < obj.Features.GetCount()) t = obj.FindTestOfFeature(*obj.Features.At(r));
  return t >= 0 && t < obj.Tests.GetCount() ? t : -1;
}

bool TSpcPage::RefreshSpcChart() {
  const TSpcObj &obj = *PrgSpcVcl1->GetSpcObj();
  // Row 0 of the table is the heading, hence the 1 taken off. With no data row selected the first
  // one is shown, provided there is a test at all.
  int r = SpcFeatureVcl1->Row() - 1;
  if (r < 0) {
    if (obj.Tests.GetCount() == 0) return false;
    r = 0;
  }
  const int i = TestOfRow(r);
  // Without a test the chart and grids keep their contents, which is why the clearing commands
  // call EmptyGrids themselves.
  if (i < 0) return false;
  // The test is set before the data is fetched, since NumberChartData returns the data of whatever
  // the chart then holds.
  if (Chart.SetTestIndex) Chart.SetTestIndex(i);
  const TSpcTest *test = obj.Tests.At(i);
  TNumberChartData *data = Chart.NumberChartData ? Chart.NumberChartData() : nullptr;
  if (Tables.ChartSheet) Tables.ChartSheet(*SpcAnalysis, test, data);
  // The columns are fitted after filling, because the new texts may need more than the basic
  // widths.
  SpcAnalysis->FitColumnsToTexts(kAnalysisWidths);
  if (Tables.Expert) Tables.Expert(*SpcResult, data);
  if (Tables.Samples) Tables.Samples(*SpcData, test, data, 1);
  if (Tables.TestAll) Tables.TestAll(*SpcDataAll, &obj.Tests, 1);
  if (Tables.TestAllHor) Tables.TestAllHor(*SpcDataAllHor, &obj.Tests, 1);
  return true;
}

// The test is added and the feature status checked after every input; only the redraw of chart and
// grids depends on the refresh flag.
void TSpcPage::AddSpcTestAfterInput() {
  PrgSpcVcl1->AddSpcTest(-1);
  SpcFeatureVcl1->CheckStatus();
  if (*IsSpcRefresh) RefreshSpcChart();
}

// -------------------------------------------------------------- commands

bool TSpcPage::Confirm(int text) {
  return MessageBox(LoadStr(text), LoadStr(kDataCaption), mbYesNo, miNone) == mrYes;
}

// Needed whenever the tests may be gone: RefreshSpcChart returns early then and would leave the
// old figures standing.
void TSpcPage::EmptyGrids() {
  for (TStringGrid *g : {SpcDataAllHor, SpcDataAll, SpcData, SpcAnalysis, SpcResult}) g->ClearCells();
}

void TSpcPage::spdNewSprClick() {
  if (!Confirm(kAskNew)) return;
  PrgSpcVcl1->New();
  EmptyGrids();
  RefreshSpcViews();
}

void TSpcPage::spdClearSprClick() {
  if (!Confirm(kAskClearData)) return;
  EmptyGrids();
  PrgSpcVcl1->ClearData();
  RefreshSpcViews();
}

void TSpcPage::spdOpenSprClick() {
  if (!SprOpenDlg->Execute(this)) return;
  PrgSpcVcl1->Open(StdStr(SprOpenDlg->FileName));
  RefreshSpcViews();
}

// The chosen name's suffix decides what is written: "a.SPC" or "a.spc" saves the SPC data, any
// other suffix the macro.
void TSpcPage::spdSaveSprClick() {
  if (!SprSaveDlg->Execute(this)) return;
  const QString name = SprSaveDlg->FileName;
  if (QFileInfo(name).suffix().compare(QStringLiteral("spc"), Qt::CaseInsensitive) == 0)
    PrgSpcVcl1->SaveSpcObj(StdStr(name));
  else
    PrgSpcVcl1->SaveAs(StdStr(name));
}

void TSpcPage::spdSaveSpcClick() {
  if (SpcSaveDlg->Execute(this)) PrgSpcVcl1->SaveSpcObj(StdStr(SpcSaveDlg->FileName));
}

// Exports the open tab to Excel. Pages are told apart by their widget, not their position, so tabs
// can be reordered. OLE errors are shown as a message and do not leave the click handler.
void TSpcPage::execlSpcClick() {
  try {
    const bool chart = PageControl3->currentWidget() == tabSpcChart;
    int width = 0;
    if (chart) {
      // The width is asked for before Excel is involved, so a negative answer ends the command
      // without leaving a workbook behind.
      width = Chart.GetBmpWidth ? Chart.GetBmpWidth() : 0;
      if (width < 0) return;
    }
    // The argument is true only for the horizontal data tab. The tables go out whichever tab is
    // open; the chart follows only from the chart tab.
    const TOleVariant excel = PrgSpcVcl1->ExcelOut(PageControl3->currentWidget() == tabSpcDataHor);
    if (!chart || !excel.IsObject() || !Chart.ExcelOut) return;
    // The chart goes into the workbook made for it here.
    const TOleVariant book = excel.OlePropertyGet("Workbooks").OleFunction("Add", -4167);
    // Excel counts worksheets from 1, so this is the first sheet of the new workbook.
    Chart.ExcelOut(book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 1), width);
  } catch (const EOleError &e) {
    ShowApplicationError(e.what());
  }
}

void TSpcPage::spdSpcDemoClick() {
  *IsSpcRefresh = !*IsSpcRefresh;
  spdSpcDemo->setProperty("glyph", *IsSpcRefresh ? 4 : 5);
  // Switching the refresh on redraws at once, to catch up with tests added while it was off.
  if (*IsSpcRefresh) RefreshSpcChart();
}

// Leaving the X-Rm chart empties the sample grid first, so none of its cells can remain beside the
// table of the new kind. The chart kind is asked before SetFig changes it.
void TSpcPage::ChartKindClick(int kind) {
  if (Chart.GetFig && Chart.GetFig() == XRmChart)
    for (int r = 0; r < SpcData->RowCount(); ++r)
      for (int c = 0; c < SpcData->ColCount(); ++c) SpcData->SetCells(c, r, QString());
  if (Chart.SetFig) Chart.SetFig(kind);
  RefreshSpcChart();
}

// Entering X-Rm skips the clearing that ChartKindClick does when X-Rm is left.
void TSpcPage::spdXRmClick() {
  if (Chart.SetFig) Chart.SetFig(XRmChart);
  RefreshSpcChart();
}

// A press on the heading, or on a row without a test, is ignored here; RefreshSpcChart alone would
// fall back to the first row.
void TSpcPage::SpcFeatureVcl1MouseDown() {
  const int i = TestOfRow(SpcFeatureVcl1->Row() - 1);
  if (SpcFeatureVcl1->Row() - 1 < 0 || i < 0) return;
  if (Chart.SetTestIndex) Chart.SetTestIndex(i);
  RefreshSpcChart();
}

// The tree changes the SPC code of its node first; the views are then rebuilt from the changed
// data, and the status is checked on the refreshed table.
void TSpcPage::ObjTree1DblClick() {
  if (!ObjTree1) return;
  ObjTree1->SetSpcCode();
  RefreshSpcViews();
  SpcFeatureVcl1->CheckStatus();
}

void TSpcPage::actSpcRandExecute() {
  // Null until InstallSpcPage links it to the document's value, which a demo replay passes to
  // DemoClick for each recorded point.
  if (SpcDemoRnd) *SpcDemoRnd = trkSpcDemo->value();
  // The form's caption in the language it is read in, then the value.
  QString caption = QStringLiteral("亂數干擾");
  if (GetLanguage() == lgEnglish) {
    // An empty translation keeps the Chinese caption. At value 7 the label reads 亂數干擾7, or the
    // English text, a space and 7.
    const QString en = TranslateText(caption, true);
    if (!en.isEmpty()) caption = en + QLatin1Char(' ');
  }
  lblSpcDemo->setText(caption + QString::number(trkSpcDemo->value()));
}

// ------------------------------------------------------------ the window

TSpcPage *InstallSpcPage(TDataToolDlg &w) {
  // The data object comes first, because the tree, the document and the page are all given it
  // below. The window is its parent and deletes it.
  w.PrgSpcVcl1 = new TPrgSpcVcl(&w);
  w.PrgSpcVcl1->setObjectName(QStringLiteral("PrgSpcVcl1"));
  w.PrgSpcVcl1->SetObjVcl(w.SolidObjVcl1);

  // The object tree below the result tools.
  auto *tree = new TObjTree(w.tabResult);
  w.ObjTree1 = tree;
  tree->SpcImageIndex = 24;
  // The tree's image list: a blank glyph at 0 keeps the value texts in line,
  // the SPC mark at SpcImageIndex.
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  // One more than the index: with SpcImageIndex 24 the list has 25 entries, 0 to 24, and those
  // between the blank and the mark stay empty icons.
  tree->Images.assign(static_cast<std::size_t>(tree->SpcImageIndex) + 1, QIcon());
  tree->Images[0] = QIcon(blank);
  tree->Images[static_cast<std::size_t>(tree->SpcImageIndex)] = QIcon(QStringLiteral(":/icons/spcMark.svg"));
  // Only a box layout takes a stretch factor; with another kind of layout the tree is left as a
  // plain child of the tab.
  if (auto *lay = qobject_cast<QBoxLayout *>(w.tabResult->layout())) lay->addWidget(tree, 1);
  tree->SetObjVcl(w.SolidObjVcl1);
  tree->SetSpcVcl(w.PrgSpcVcl1);
  TMapImgDocVCL *doc = w.Doc;
  doc->SetObjTree(tree);
  doc->SetPrgSpcVcl(w.PrgSpcVcl1);
  // The controller appends, selects and rebuilds the nodes itself.
  tree->OnChange = [&w](QTreeWidgetItem *node) { w.TreeView1Change(node); };

  // The page takes the place of the SPC placeholder.
  auto *page = new TSpcPage(w.PrgSpcVcl1, w.tabSpc);
  page->ObjTree1 = tree;
  // The page now shares the window's flag, so a change by the demo button or by the window is seen
  // by both.
  page->IsSpcRefresh = &w.IsSpcRefresh;
  page->SpcDemoRnd = &doc->SpcDemoRnd;
  // Only direct children are deleted. The page already sits in this tab, and its own label lies
  // deeper, inside the tool bar, so it survives.
  for (QLabel *l : w.tabSpc->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) delete l;
  w.tabSpc->layout()->addWidget(page);
  // With the page as context object, the connection ends when the page is deleted.
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, page, [page] { page->ObjTree1DblClick(); });
  // The hook holds a bare pointer to the page and must not be called after the page is gone. The
  // element passed in is not used.
  w.AddSpcTestAfterInput = [page](TSolid *) { page->AddSpcTestAfterInput(); };
  return page;
}
