/*
 * Draws one chart of one test. A setter changes an option, the chart data are recalculated where
 * the option affects them, ForcePaint draws through Print into a picture kept in memory, and
 * paintEvent copies that picture to the screen. The test is borrowed from the linked component's
 * data set, so it is looked up again by index before a linked chart recalculates. The Excel output
 * runs the same Print on a square bitmap and hands it over through the clipboard.
 */
#include "spc/gui/CounterChartVCL.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "elements/DrawContext.h"
#include "platform/qt/FormKit.h"
#include "platform/qt/QtCanvas.h"
#include "spc/ChartDraw.h"
#include "spc/CounterChartData.h"
#include "spc/SpcData.h"
#include "spc/gui/SpcTables.h"
#include "workspace/document/ObjTranfWin.h"

TSpcChartSource::~TSpcChartSource() = default;

std::function<int()> TCounterChartVCL::BmpWidthHook;

namespace {

constexpr int kFigKindCount = CapbilityChart + 1;
// A new bitmap's canvas font is the class library's 8-point default.
constexpr int kBitmapFontSize = 8;

// Indexed by ECounterFig, so the entries must keep the order of that enum: PoLaChart is 4 and
// picks skPareto. A kind added after CapbilityChart must move kFigKindCount too.
constexpr int kSpcKindOfFig[kFigKindCount] = {skP,  skPn,  skU,  skC,   skPareto,    skXR,
                                              skXmR, skXRm, skXS, skXS1, skHistogram, skCapability};

}  // namespace

int SpcKindOfFig(ECounterFig kind) {
  // The enum is unsigned, so the upper bound is the one test needed.
  return kind < kFigKindCount ? kSpcKindOfFig[kind] : skP;
}

TCounterChartVCL::TCounterChartVCL(QWidget *owner)
    : QWidget(owner), chartData_(MakeChartData(skP)) {}

TCounterChartVCL::~TCounterChartVCL() = default;

// ---------------------------------------------------------------- properties

void TCounterChartVCL::SetFig(int kind) {
  chartData_.reset();
  // Both -1 and 12 end up as PChart; the kind is settled first because the chart data are made
  // from it.
  FigKind = kind >= 0 && kind < kFigKindCount ? static_cast<ECounterFig>(kind) : PChart;
  chartData_ = MakeChartData(SpcKindOfFig(FigKind));
  RefreshAll();
}

void TCounterChartVCL::SetPrgSpcVcl(QObject *spc) {
  // Without this the end of the earlier component would still run the handler below and clear the
  // link to the new one.
  if (SpcVcl) disconnect(SpcVcl, &QObject::destroyed, this, nullptr);
  SpcVcl = spc;
  if (!spc) return;
  // A removed component is cleared from the link.
  connect(spc, &QObject::destroyed, this, [this] {
    SpcVcl = nullptr;
    RefreshAll();
  });
  RefreshAll();
}

void TCounterChartVCL::SetTestIndex(int index) {
  SpcTestIndex = index;
  RefreshAll();
}

void TCounterChartVCL::SetSampleNo(int n) {
  SampleNo = n;
  // A linked chart recalculates only from a test still in the data set; the
  // one it showed may be gone.
  if (SpcVcl) {
    // Kept only to compare its address; the test behind it may already be freed, so it must not be
    // dereferenced.
    TSpcTest *shown = test_;
    test_ = LinkedTest();
    if (!test_ && shown && LeftLinkedData(shown)) chartData_ = MakeChartData(SpcKindOfFig(FigKind));
  }
  // Without a link the test given to SetData is used; with one, just a test found at SpcTestIndex.
  if (chartData_ && (test_ || !SpcVcl)) chartData_->Calc(SampleNo, test_);
  ForcePaint();
}

void TCounterChartVCL::SetColColor(TColor c) {
  ColColor = c;
  ForcePaint();
}

void TCounterChartVCL::SetColStyle(TBrushStyle s) {
  ColStyle = s;
  ForcePaint();
}

void TCounterChartVCL::SetTextMark(bool on) {
  TextMark = on;
  ForcePaint();
}

// ------------------------------------------------------------------ showing

void TCounterChartVCL::SetData(TSpcTest *test) {
  if (chartData_ && test) chartData_->Calc(SampleNo, test);
  test_ = test;
  ForcePaint();
}

TSpcChartSource *TCounterChartVCL::Source() const {
  // A cross cast: the link is held as a QObject, while the chart interface is a separate base of
  // the same object. It gives null without a link or for an object that lacks the interface.
  return dynamic_cast<TSpcChartSource *>(SpcVcl.data());
}

TSpcTest *TCounterChartVCL::LinkedTest() const {
  TSpcChartSource *source = Source();
  TSpcObj *obj = source ? source->GetSpcObj() : nullptr;
  if (!obj || SpcTestIndex < 0 || SpcTestIndex >= obj->Tests.GetCount()) return nullptr;
  return &obj->Tests.GetItems()[SpcTestIndex];
}

// Compares addresses and never reads the test, so a pointer to a freed test may be passed. With no
// data set to search the answer is false.
bool TCounterChartVCL::LeftLinkedData(const TSpcTest *test) const {
  TSpcChartSource *source = Source();
  TSpcObj *obj = source ? source->GetSpcObj() : nullptr;
  if (!obj) return false;
  for (int k = 0; k < obj->Tests.GetCount(); ++k)
    if (&obj->Tests.GetItems()[k] == test) return false;
  return true;
}

void TCounterChartVCL::RefreshAll() {
  TSpcTest *test = LinkedTest();
  if (!test) {
    // A test taken from the data set that is no longer there (the data were
    // cleared): nothing of it is kept or drawn.
    if (test_ && LeftLinkedData(test_)) {
      test_ = nullptr;
      chartData_ = MakeChartData(SpcKindOfFig(FigKind));
      ForcePaint();
    }
    return;
  }
  test_ = test;
  if (chartData_) chartData_->Calc(SampleNo, test_);
  ForcePaint();
}

TRect TCounterChartVCL::ChartRect(int w, int h) const {
  // A picture of 400 x 300 gives 40, 20, 330, 270, and for the Pareto chart a right edge of 360.
  return TRect{40, 20, w - (FigKind == PoLaChart ? 40 : 70), h - 30};
}

void TCounterChartVCL::ForcePaint() {
  if (width() <= 0 || height() <= 0) {
    picture_ = QImage();
    return;
  }
  QImage bitmap(width(), height(), QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  {
    // The inner block ends the canvas before the bitmap it draws on is copied into picture_.
    TQtCanvas canvas(bitmap);
    canvas.Font.Size = kBitmapFontSize;
    Print(&canvas, ChartRect(width(), height()));
  }
  picture_ = bitmap;
  update();
}

void TCounterChartVCL::paintEvent(QPaintEvent *) {
  // A resize is noticed here, at the next paint. ForcePaint asks for one more paint through
  // update(), but by then the sizes agree and it is not called again.
  if (picture_.size() != size()) ForcePaint();
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void TCounterChartVCL::Print(TCanvas *canvas, TRect rect) {
  if (!canvas) return;
  // The canvas belongs to the caller, so its brush colour is put back at the end.
  const TColor saved = canvas->Brush.Color;
  canvas->Brush.Color = clWhite;
  canvas->FillRect(rect);
  TDrawContext dc(canvas, &view_);
  switch (FigKind) {
    case PChart:
    case PnChart:
    case UChart:
    case CChart:
      view_.SetScreen(rect.Left, rect.Top, rect.Right, rect.Bottom);
      DrawAttributeChart(dc, view_, dynamic_cast<TCounterChartData *>(chartData_.get()));
      break;
    case PoLaChart:
      view_.SetScreen(rect.Left, rect.Top, rect.Right, rect.Bottom);
      DrawParetoChart(dc, view_, dynamic_cast<TCounterChartData *>(chartData_.get()), ColColor, ColStyle,
                      TextMark, PenSize);
      break;
    case XRChart:
    case XmRChart:
    case XRmChart:
    case XSChart:
    case XS1Chart: {
      auto *data = dynamic_cast<TNumberChartData *>(chartData_.get());
      // Two panels, one above the other with 30 units between them: for a rectangle 40, 20, 330,
      // 270 the upper one runs from 20 to 120 and the lower one from 150 to 270, both starting at
      // 65.
      view_.SetScreen(rect.Left + 25, rect.Top, rect.Right, rect.Bottom / 2 - 15);
      DrawVariablesPanel(dc, view_, data, true);
      view_.SetScreen(rect.Left + 25, rect.Bottom / 2 + 15, rect.Right, rect.Bottom);
      DrawVariablesPanel(dc, view_, data, false);
      break;
    }
    case StraightChart:
    case CapbilityChart:
      break;
  }
  canvas->Brush.Color = saved;
}

// -------------------------------------------------------------------- Excel

int TCounterChartVCL::GetBmpWidth() {
  if (BmpWidthHook) return BmpWidthHook();
  if (!ObjTranfDlg) ObjTranfDlg = new TObjTranfDlg(OwnerWidget(this));
  if (ObjTranfDlg->exec() != QDialog::Accepted) return -1;
  return ObjTranfDlg->IsUseBmp() ? ObjTranfDlg->BmpWidth() : 0;
}

TOleVariant TCounterChartVCL::ExcelOut(TOleVariant &sheet, int width) {
  // A negative width means the user cancelled, so the sheet is left untouched; 0 writes the tables
  // without a picture.
  if (width < 0) return sheet;
  Cells = sheet.OlePropertyGet("Cells");

  // Without a link, a document file, a data set or a test at the index there
  // is no test: the report header only.
  TSpcChartSource *source = Source();
  TMyFile *file = source ? source->GetReportFile() : nullptr;
  TSpcTest *test = file ? LinkedTest() : nullptr;
  TNumberChartData *data = nullptr;
  if (test && chartData_) {
    // The tables describe the test they are written for.
    chartData_->Calc(SampleNo, test);
    test_ = test;
    data = dynamic_cast<TNumberChartData *>(chartData_.get());
  }
  const int r = PrintReportHeaderToExcel(Cells, file, 1, 1);
  if (test) {
    // The blocks stand at fixed distances below the header: with r = 6 they start from rows 7, 16
    // and 21. A block that grows must push down those under it.
    PrintChartSheetToExcel(Cells, test, data, r + 1, 1);
    PrintExpertToExcel(data, Cells, r + 10, 1);
    PrintSamplesToExcel(Cells, test, data, 1, r + 15, 1);
  }

  if (width > 0) {
    QImage bitmap(width, width, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
      TQtCanvas canvas(bitmap);
      canvas.Font.Size = kBitmapFontSize;
      Print(&canvas, ChartRect(width, width));
    }
    // Paste takes what the clipboard holds, so the image must be set first; it replaces whatever
    // the user had copied.
    QGuiApplication::clipboard()->setImage(bitmap);
    sheet.OleProcedure("Paste");
  }
  return sheet;
}

TOleVariant TCounterChartVCL::ExcelOut() {
  // Asked before Excel is started, so that cancelling opens no application.
  const int width = GetBmpWidth();
  if (width < 0) return Excel;
  Excel = CreateOleObject("Excel.Application");
  if (Excel.IsEmpty()) return Excel;
  Excel.OlePropertySet("Visible", true);
  Workbooks = Excel.OlePropertyGet("Workbooks");
  Workbooks.OleProcedure("Add", -4167);
  Worksheet = Workbooks.OlePropertyGet("Item", 1).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  ExcelOut(Worksheet, width);
  return Excel;
}
