// The SPC chart control: shows one chart of one collected test of the linked
// SPC component. It draws the chart into a picture of its own size, prints it
// onto any canvas, and writes the chart's tables and picture into an Excel
// worksheet.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "foundation/G3DMat.h"
#include "platform/canvas.h"
#include "platform/qt/Automation.h"
#include "spc/ChartData.h"

class TMyFile;
class TSpcObj;
class TSpcTest;

// The chart kinds of the control (not the chart-data kind codes).
enum ECounterFig : unsigned char {
  PChart,
  PnChart,
  UChart,
  CChart,
  PoLaChart,
  XRChart,
  XmRChart,
  XRmChart,
  XSChart,
  XS1Chart,
  StraightChart,
  CapbilityChart,
};

// The chart-data kind code (tagSpcKind) of a control kind.
int SpcKindOfFig(ECounterFig kind);

// What the chart reads of the SPC component it is linked to; the SPC
// component implements it beside QObject.
class TSpcChartSource {
public:
  virtual ~TSpcChartSource();
  // The data set whose Tests the chart shows; null when there is none.
  virtual TSpcObj *GetSpcObj() = 0;
  // The file object of the linked element document (its report header);
  // null when no document is linked.
  virtual TMyFile *GetReportFile() = 0;
};

class TCounterChartVCL : public QWidget {
  Q_OBJECT
public:
  explicit TCounterChartVCL(QWidget *owner = nullptr);
  ~TCounterChartVCL() override;

  // ---- properties
  // A kind of 12 or more is taken as PChart.
  virtual void SetFig(int kind);
  ECounterFig GetFig() const { return FigKind; }
  // The linked SPC component (a QObject that is a TSpcChartSource); cleared
  // when it is destroyed.
  void SetPrgSpcVcl(QObject *spc);
  QObject *GetPrgSpcVcl() const { return SpcVcl.data(); }
  virtual void SetTestIndex(int index);
  int GetTestIndex() const { return SpcTestIndex; }
  virtual void SetSampleNo(int n);
  int GetSampleNo() const { return SampleNo; }
  virtual void SetColColor(TColor c);
  TColor GetColColor() const { return ColColor; }
  virtual void SetColStyle(TBrushStyle s);
  TBrushStyle GetColStyle() const { return ColStyle; }
  virtual void SetTextMark(bool on);
  bool GetTextMark() const { return TextMark; }
  // Outline and line width of the Pareto chart; no redraw of its own.
  int PenSize = 0;

  // ---- showing
  // Shows the given test (none is allowed).
  virtual void SetData(TSpcTest *test);
  // Takes test SpcTestIndex of the linked component's data set again,
  // recalculates and redraws; without a link or with an index outside the
  // tests it does nothing, unless the test it shows has left the data set:
  // then it shows no chart.
  void RefreshAll();
  // Redraws the picture at the control's size.
  virtual void ForcePaint();
  // Draws the current chart inside rect of the canvas.
  virtual void Print(TCanvas *canvas, TRect rect);
  const QImage &Picture() const { return picture_; }
  TControlChartData *ChartData() const { return chartData_.get(); }
  TSpcTest *Test() const { return test_; }
  const TG3DMat &View() const { return view_; }

  // ---- Excel
  // The picture width of an Excel output: -1 cancelled, 0 no picture.
  int GetBmpWidth();
  // Tables and picture into the worksheet; returns the worksheet.
  TOleVariant ExcelOut(TOleVariant &sheet, int width);
  // Into the first worksheet of a new workbook of a new Excel; returns Excel.
  TOleVariant ExcelOut();
  TOleVariant Excel, Workbooks, Worksheet, Cells;

  // Tests: answers GetBmpWidth in place of the dialog.
  static std::function<int()> BmpWidthHook;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TSpcChartSource *Source() const;
  // Test SpcTestIndex of the linked data set; null when there is none.
  TSpcTest *LinkedTest() const;
  // Whether the linked component has a data set and the test is not one of
  // its tests (it was cleared or freed).
  bool LeftLinkedData(const TSpcTest *test) const;
  // The chart rectangle of a picture of w x h for the current kind.
  TRect ChartRect(int w, int h) const;

  QPointer<QObject> SpcVcl;
  int SampleNo = 5;
  int SpcTestIndex = 0;
  std::unique_ptr<TControlChartData> chartData_;
  TSpcTest *test_ = nullptr;
  TG3DMat view_;
  ECounterFig FigKind = PChart;
  TBrushStyle ColStyle = bsSolid;
  TColor ColColor = clBlack;
  bool TextMark = false;
  QImage picture_;
};
