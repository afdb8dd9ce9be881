// The SPC page of the main window: the tool bar (new, open, save, clear,
// Excel, the chart kinds), the feature grid, and the chart and result-grid
// pages; its handlers and the refresh operations the rest of the window
// calls. The chart component and the result tables' grid writers are reached
// through the calls below, set where they are placed.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "platform/qt/Automation.h"
#include "platform/qt/FormKit.h"
#include "spc/SpcData.h"
#include "spc/gui/CounterChartVCL.h"
#include "spc/gui/SpcFeatureVcl.h"
#include "platform/qt/FormKit.h"
#include "spc/gui/SpcTables.h"

class TDataToolDlg;
class TNumberChartData;
class TObjTree;
class TPrgSpcVcl;

// What the page calls of the chart component; SpcChart's unless replaced.
struct TSpcChartCalls {
  std::function<void()> RefreshAll;
  std::function<void(int testIndex)> SetTestIndex;
  std::function<void(int kind)> SetFig;
  std::function<int()> GetFig;
  // The chart data when it shows a variables chart, else null.
  std::function<TNumberChartData *()> NumberChartData;
  // -1 when the operator cancelled, else the picture width.
  std::function<int()> GetBmpWidth;
  std::function<void(const TOleVariant &sheet, int width)> ExcelOut;
};

// The result tables' grid writers, each at row and column 0 of its grid;
// the result tables' blocks unless replaced.
struct TSpcTableCalls {
  std::function<void(TStringGrid &, const TSpcTest *, TNumberChartData *)> ChartSheet;
  std::function<void(TStringGrid &, TNumberChartData *)> Expert;
  std::function<void(TStringGrid &, const TSpcTest *, TNumberChartData *, int page)> Samples;
  std::function<void(TStringGrid &, const TSpcTests *, int page)> TestAll;
  std::function<void(TStringGrid &, const TSpcTests *, int page)> TestAllHor;
};

class TSpcPage : public QWidget {
  Q_OBJECT
public:
  TSpcPage(TPrgSpcVcl *spc, QWidget *parent = nullptr);

  // ---- refresh operations of the window
  void RefreshSpcViews();
  // Shows the test of the feature grid's current row (row 0 or none: the
  // first test) and writes the grids; false when there is no such test.
  bool RefreshSpcChart();
  void AddSpcTestAfterInput();

  // ---- handlers
  void spdNewSprClick();
  void spdClearSprClick();
  void spdOpenSprClick();
  void spdSaveSprClick();
  void spdSaveSpcClick();
  void execlSpcClick();
  void spdSpcDemoClick();
  void spdXRClick() { ChartKindClick(XRChart); }
  void spdXmRClick() { ChartKindClick(XmRChart); }
  void spdXSClick() { ChartKindClick(XSChart); }
  void spdXRmClick();
  void SpcFeatureVcl1MouseDown();
  void ObjTree1DblClick();
  // Change of trkSpcDemo: the controller's random disturbance of the demo.
  void actSpcRandExecute();

  // Links and calls.
  TPrgSpcVcl *PrgSpcVcl1;
  QPointer<TObjTree> ObjTree1;
  TSpcChartCalls Chart;
  TSpcTableCalls Tables;
  // The window's live-refresh switch (IsSpcRefresh) and the controller's
  // demo disturbance (SpcDemoRnd).
  bool *IsSpcRefresh = nullptr;
  int *SpcDemoRnd = nullptr;

  // ---- controls
  QToolBar *ToolBar2;
  QToolButton *spdNewSpr, *spdOpenSpr, *spdSaveSpr, *spdClearSpr, *spdSaveSpc, *execlSpc, *spdSpcDemo;
  QToolButton *spdXR, *spdXmR, *spdXRm, *spdXS;
  // Shown in part-program demo mode only.
  QSlider *trkSpcDemo;
  QLabel *lblSpcDemo;
  TSpcFeatureVcl *SpcFeatureVcl1;
  QTabWidget *PageControl3;
  QWidget *tabSpcChart, *tabSpcAnalysis, *tabSpcData, *TabSheet1, *tabSpcDataHor;
  TCounterChartVCL *SpcChart;
  TStringGrid *SpcAnalysis, *SpcResult, *SpcData, *SpcDataAll, *SpcDataAllHor;
  TFileDialog *SprOpenDlg, *SprSaveDlg, *SpcSaveDlg;

private:
  void ChartKindClick(int kind);
  void EmptyGrids();
  bool Confirm(int text);
  // The test shown for feature row r (-1: none).
  int TestOfRow(int r) const;
  QToolButton *Button(const char *name, const QString &hint, void (TSpcPage::*handler)());
  bool ownRefresh_ = true;
};

// Places the SPC component, the object tree and the SPC page in the main
// window and links them with the document, the controller and the window's
// SPC hooks. Returns the page.
TSpcPage *InstallSpcPage(TDataToolDlg &window);
