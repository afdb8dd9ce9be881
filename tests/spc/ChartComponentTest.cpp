// The chart control linked to an SPC data set: kinds, links that are missing
// or go away, the panel rectangles, redraws, a picture of every drawn kind,
// and the Excel output read back by openpyxl.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "elements/MyFile.h"
#include "platform/qt/Automation.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtText.h"
#include "platform/strtable.h"
#include "spc/Advice.h"
#include "spc/Capability.h"
#include "spc/CounterChartData.h"
#include "spc/gui/CounterChartVCL.h"
#include "tests/support/RecorderHost.h"
#include "tests/spc/AdviceHome.h"
#include "tests/support/QtApp.h"

namespace {

QApplication &App() {
  return TestApplication("spc_chart_component_test");
}

std::string ArtefactPath(const std::string &name) {
  const char *dir = std::getenv("ORBISK_ARTIFACTS");
  std::filesystem::path p = dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path();
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return (p / name).string();
}

QJsonObject ReadBack(const std::string &path) {
  QProcess p;
  const QString python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  p.start(python, {QStringLiteral(READ_OFFICE_SCRIPT), QStr(path)});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// An SPC component: a data set of two tests (values, and count rows with
// causes) and a document file for the report header.
class TFakeSpc : public QObject, public TSpcChartSource {
public:
  TFakeSpc() {
    TFeature bore("Bore", 10.0f, 10.05f, 9.95f, 1);
    TSpcTest t("Bore", bore);
    const float values[] = {10.01f, 10.02f, 9.99f, 10.0f,  10.03f, 10.0f,  10.01f, 9.98f,
                            10.02f, 10.0f,  9.97f, 10.04f, 10.01f, 10.0f,  9.99f,  10.02f,
                            10.01f, 9.98f,  10.0f, 10.03f, 10.06f, 10.01f, 9.99f,  10.0f, 10.02f};
    for (float v : values) t.Add(TTest(v, TMyTime()));
    const struct {
      float count, size;
      const char *cause;
    } rows[] = {{4, 50, "scratch"}, {2, 50, "dent"}, {6, 50, "scratch"}, {1, 50, "burr"},
                {3, 50, "dent"},    {9, 50, "scratch"}, {2, 50, "stain"}, {3, 50, "burr"}};
    for (const auto &r : rows) t.AddCount(TCount(r.count, r.size, TMyTime(), r.cause));
    obj.Tests.Add(t);
    obj.Tests.Add(TSpcTest("Second", TFeature("Second", 1, 2, 0, 1)));
    for (int i = 0; i < 9; ++i) {
      char *f = file.GetField(i);
      f[0] = static_cast<char>('A' + i);
      f[1] = '\0';
    }
  }
  TSpcObj *GetSpcObj() override { return withData ? &obj : nullptr; }
  TMyFile *GetReportFile() override { return withFile ? &file : nullptr; }
  TSpcObj obj;
  TMyFile file;
  bool withData = true, withFile = true;
};

class ChartComponent : public ::testing::Test {
protected:
  void SetUp() override {
    SetOfficeFolder(advice.home.file("office"));
    SetOfficeOpenDocuments(false);
    OfficeAvailableHook = nullptr;
    chart.resize(611, 320);
  }
  void TearDown() override {
    TCounterChartVCL::BmpWidthHook = nullptr;
    OfficeFlush();
  }
  // The cells of the one sheet of the one workbook written.
  QJsonObject WrittenSheet() {
    const auto paths = OfficeFlush();
    EXPECT_EQ(paths.size(), 1u);
    if (paths.empty()) return {};
    return ReadBack(paths[0])["sheets"].toArray()[0].toObject();
  }
  QApplication &app = App();
  TAdviceHome advice;
  TRecorderHost host;
  TFakeSpc spc;
  TCounterChartVCL chart;
};

bool HasColour(const QImage &image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

}  // namespace

TEST_F(ChartComponent, ShowsATestOnlyWithALinkAndAnIndexInTheList) {
  chart.SetFig(XRChart);
  chart.SetTestIndex(-1);  // as the main window starts it
  chart.SetPrgSpcVcl(&spc);
  EXPECT_EQ(chart.Test(), nullptr);
  EXPECT_TRUE(chart.Picture().isNull());

  chart.SetTestIndex(0);
  ASSERT_EQ(chart.Test(), &spc.obj.Tests.GetItems()[0]);
  EXPECT_EQ(chart.Picture().size(), QSize(611, 320));
  auto *data = dynamic_cast<TNumberChartData *>(chart.ChartData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Kind, skXR);
  EXPECT_EQ(data->StatList.GetCount(), 5);
  chart.SetSampleNo(4);  // 25 values: six whole subgroups of 4
  EXPECT_EQ(data->SampleNo, 4);
  EXPECT_EQ(data->StatList.GetCount(), 6);
  chart.SetSampleNo(5);
  // The shown test removed from the data set: nothing of it is kept, the
  // chart has no values and no pointer to it.
  spc.obj.Tests.Clear();
  chart.SetSampleNo(4);
  EXPECT_EQ(chart.Test(), nullptr);
  data = dynamic_cast<TNumberChartData *>(chart.ChartData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->StatList.GetCount(), 0);
  EXPECT_EQ(data->Test, nullptr);
  spc.obj.Tests = TFakeSpc().obj.Tests;
  chart.SetSampleNo(5);
  EXPECT_EQ(chart.Test(), &spc.obj.Tests.GetItems()[0]);

  // Outside the list: nothing changes, the picture stays.
  const qint64 shown = chart.Picture().cacheKey();
  chart.SetTestIndex(2);
  EXPECT_EQ(chart.Test(), &spc.obj.Tests.GetItems()[0]);
  EXPECT_EQ(chart.Picture().cacheKey(), shown);
  spc.withData = false;
  chart.SetTestIndex(0);
  EXPECT_EQ(chart.Picture().cacheKey(), shown);
  spc.withData = true;

  // A kind of 12 or more is the p chart.
  chart.SetFig(13);
  EXPECT_EQ(chart.GetFig(), PChart);
  EXPECT_EQ(chart.ChartData()->Kind, skP);
  EXPECT_EQ(dynamic_cast<TCounterChartData *>(chart.ChartData())->Points.GetCount(), 8);

  // A removed component is cleared from the link.
  {
    TFakeSpc gone;
    chart.SetPrgSpcVcl(&gone);
    EXPECT_EQ(chart.GetPrgSpcVcl(), &gone);
  }
  EXPECT_EQ(chart.GetPrgSpcVcl(), nullptr);
  chart.RefreshAll();
}

TEST_F(ChartComponent, PanelRectanglesOfA611By320Control) {
  chart.SetPrgSpcVcl(&spc);
  chart.SetTestIndex(0);
  chart.SetFig(XRChart);
  // The lower panel is drawn last.
  EXPECT_EQ(chart.View().GetScreen().left, 65);
  EXPECT_EQ(chart.View().GetScreen().top, 160);
  EXPECT_EQ(chart.View().GetScreen().right, 541);
  EXPECT_EQ(chart.View().GetScreen().bottom, 290);

  // The upper panel: its frame starts at the bottom left pixel (65, 130).
  TRecordCanvas canvas(611, 320);
  chart.Print(&canvas, TRect{40, 20, 541, 290});
  bool upperFrame = false;
  for (const auto &c : canvas.Of("LineTo"))
    if (c.args[0] == 65 && c.args[1] == 130 && c.args[3] == 130 && c.args[2] > 500) upperFrame = true;
  EXPECT_TRUE(upperFrame);
  EXPECT_EQ(canvas.calls.front().op, "FillRect");
  EXPECT_EQ(canvas.Brush.Color, clWhite);  // the saved colour back

  chart.SetFig(PoLaChart);
  EXPECT_EQ(chart.View().GetScreen().left, 40);
  EXPECT_EQ(chart.View().GetScreen().top, 20);
  EXPECT_EQ(chart.View().GetScreen().right, 571);
  EXPECT_EQ(chart.View().GetScreen().bottom, 290);

  // The histogram and capability kinds show a white area.
  for (int kind : {StraightChart, CapbilityChart}) {
    chart.SetFig(kind);
    TRecordCanvas blank(611, 320);
    blank.Brush.Color = clRed;
    chart.Print(&blank, TRect{40, 20, 541, 290});
    ASSERT_EQ(blank.calls.size(), 1u);
    EXPECT_EQ(blank.calls[0].brush.Color, clWhite);
    EXPECT_EQ(blank.Brush.Color, clRed);
  }
}

TEST_F(ChartComponent, RedrawsOnChangesAndOnANewSizeOnly) {
  chart.SetPrgSpcVcl(&spc);
  chart.SetTestIndex(0);
  chart.SetFig(PoLaChart);
  const qint64 before = chart.Picture().cacheKey();
  chart.PenSize = 4;  // no redraw of its own
  EXPECT_EQ(chart.Picture().cacheKey(), before);
  chart.SetTextMark(true);
  EXPECT_NE(chart.Picture().cacheKey(), before);

  chart.resize(400, 300);
  QImage shot(400, 300, QImage::Format_RGB32);
  chart.render(&shot);
  EXPECT_EQ(chart.Picture().size(), QSize(400, 300));
  const qint64 sized = chart.Picture().cacheKey();
  chart.render(&shot);
  EXPECT_EQ(chart.Picture().cacheKey(), sized);  // the same size: only copied
}

TEST_F(ChartComponent, PicturesOfEveryDrawnKind) {
  chart.SetPrgSpcVcl(&spc);
  chart.SetTestIndex(0);
  const struct {
    ECounterFig kind;
    const char *name;
  } kinds[] = {{PChart, "p"},     {PnChart, "np"},  {CChart, "c"},    {UChart, "u"},
               {PoLaChart, "pareto"}, {XRChart, "x-r"}, {XmRChart, "xm-r"}, {XRmChart, "x-rm"},
               {XSChart, "x-s"},  {XS1Chart, "x-s1"}};
  chart.SetColColor(clBlue);
  chart.SetTextMark(true);
  chart.PenSize = 2;
  for (const auto &k : kinds) {
    chart.SetFig(k.kind);
    const QImage &p = chart.Picture();
    ASSERT_EQ(p.size(), QSize(611, 320)) << k.name;
    EXPECT_TRUE(p.save(QStr(ArtefactPath(std::string("spc_chart_") + k.name + ".png"))));
    EXPECT_TRUE(HasColour(p, qRgb(0, 0, 0))) << k.name;  // frames and texts
    if (k.kind == PoLaChart)
      EXPECT_TRUE(HasColour(p, qRgb(0, 0, 255)));  // the bars
    else if (k.kind < PoLaChart)
      EXPECT_TRUE(HasColour(p, qRgb(0, 128, 0)) || HasColour(p, qRgb(255, 0, 0))) << k.name;
    else
      EXPECT_TRUE(HasColour(p, qRgb(255, 0, 0))) << k.name;  // limit lines
  }
}

TEST_F(ChartComponent, ExcelOutWritesTheTablesWhereTheLayoutPutsThem) {
  chart.SetPrgSpcVcl(&spc);
  chart.SetFig(XRChart);
  chart.SetTestIndex(0);
  TOleVariant app = CreateOleObject("Excel.Application");
  app.OlePropertySet("Visible", true);
  TOleVariant books = app.OlePropertyGet("Workbooks");
  books.OleProcedure("Add", -4167);
  TOleVariant sheet = books.OlePropertyGet("Item", 1).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  chart.ExcelOut(sheet, 0);

  const QJsonObject s = WrittenSheet();
  const QJsonObject c = s["cells"].toObject(), formats = s["formats"].toObject();
  // A cell as the sheet shows it: a number cell in its number format.
  auto cell = [&](int r, int col) {
    const QString at = QString("%1,%2").arg(r).arg(col);
    if (!c[at].isDouble()) return c[at].toString();
    const QString f = formats[at].toString();
    const bool percent = f.endsWith('%');
    const int point = f.indexOf('.');
    const int decimals = point < 0 ? 0 : int(f.size()) - point - 1 - (percent ? 1 : 0);
    return QString::number(c[at].toDouble() * (percent ? 100 : 1), 'f', decimals) + (percent ? "%" : "");
  };
  // What reads as a number is a number cell; the rest stays text.
  for (const char *at : {"8,2", "8,8", "9,2", "22,2", "26,1"}) EXPECT_TRUE(c[at].isDouble()) << at;
  for (const char *at : {"7,2", "12,1", "21,8"}) EXPECT_TRUE(c[at].isString()) << at;
  EXPECT_EQ(s["images"].toInt(), 0);  // width 0: no picture
  // Report header rows 1 to 5, so r = 6.
  EXPECT_EQ(cell(1, 1), QStr(spc.file.GetCaption(0)));
  EXPECT_EQ(cell(1, 2), "A");
  EXPECT_EQ(cell(5, 6), "I");
  // Chart sheet from row 7.
  EXPECT_EQ(cell(7, 1), QStr(LoadStr(9705) + ":"));
  EXPECT_EQ(cell(7, 2), "Bore");
  EXPECT_EQ(cell(8, 1), QStr(LoadStr(9706) + ":"));
  EXPECT_EQ(cell(8, 2), "10.000");
  EXPECT_EQ(cell(8, 8), "5");
  EXPECT_EQ(cell(9, 1), QStr(LoadStr(9700)));
  EXPECT_EQ(cell(9, 2), "10.060");
  EXPECT_EQ(cell(12, 1), "CL(R)");
  EXPECT_EQ(cell(12, 7), "PP:");
  EXPECT_EQ(cell(13, 1), "Ca:");
  // Advice from row 16, samples from row 21.
  EXPECT_EQ(cell(16, 1), QStr(GetCaTitle()));
  EXPECT_FALSE(cell(18, 3).isEmpty());
  EXPECT_EQ(cell(21, 1), QStr(LoadStr(9711)));
  EXPECT_EQ(cell(21, 6), QStr(LoadStr(9710) + "5"));
  EXPECT_EQ(cell(21, 7), QStr("X" + LoadStr(9702)));
  EXPECT_EQ(cell(21, 8), "R");
  EXPECT_EQ(cell(22, 2), "10.010");
  EXPECT_EQ(cell(26, 1), "5");
  EXPECT_TRUE(cell(27, 1).isEmpty());
}

TEST_F(ChartComponent, ExcelOutPastesASquarePictureAndStartsItsOwnExcel) {
  chart.SetPrgSpcVcl(&spc);
  chart.SetFig(PoLaChart);
  chart.SetTestIndex(0);
  TCounterChartVCL::BmpWidthHook = [] { return 300; };
  TOleVariant excel = chart.ExcelOut();
  ASSERT_TRUE(excel.IsObject());
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(300, 300));
  const QJsonObject s = WrittenSheet();
  EXPECT_EQ(s["images"].toInt(), 1);
  // Pareto: the chart sheet has its header only (no variables data).
  const QJsonObject c = s["cells"].toObject();
  EXPECT_EQ(c["7,2"].toString(), "Bore");
  EXPECT_FALSE(c.contains("9,1"));

  // Cancelled: nothing is started or written.
  TCounterChartVCL::BmpWidthHook = [] { return -1; };
  TOleVariant same = chart.ExcelOut();
  EXPECT_EQ(same.Object(), excel.Object());
  EXPECT_TRUE(OfficeFlush().empty());
}

TEST_F(ChartComponent, ExcelOutWithoutATestWritesTheHeaderOnly) {
  struct {
    const char *what;
    bool link, data, file;
    int index;
    int cells;
  } cases[] = {
      {"index before the list", true, true, true, -1, 18},
      {"index past the list", true, true, true, 2, 18},
      {"no data set", true, false, true, 0, 18},
      {"no document", true, true, false, 0, 0},
      {"no link", false, true, true, 0, 0},
  };
  for (const auto &k : cases) {
    TCounterChartVCL c;
    c.resize(200, 200);
    spc.withData = k.data;
    spc.withFile = k.file;
    c.SetFig(XRChart);
    c.SetTestIndex(k.index);
    if (k.link) c.SetPrgSpcVcl(&spc);
    TOleVariant app = CreateOleObject("Excel.Application");
    TOleVariant books = app.OlePropertyGet("Workbooks");
    app.OlePropertySet("Visible", true);
    books.OleProcedure("Add", -4167);
    TOleVariant sheet = books.OlePropertyGet("Item", 1).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
    // A cell that marks the sheet as changed, so that it is saved.
    sheet.OlePropertyGet("Cells").OlePropertySet("_Default", 40, 1, std::string("end"));
    c.ExcelOut(sheet, 0);
    const QJsonObject s = WrittenSheet();
    EXPECT_EQ(s["cells"].toObject().size(), k.cells + 1) << k.what;
  }
}

namespace {

// A picture canvas that keeps every text it writes with the font, alignment
// and reference point it was written with.
class TTextKeepingCanvas : public TQtCanvas {
public:
  struct Text {
    std::string text;
    int x, y, align;
    TCanvasFont font;
  };
  using TQtCanvas::TQtCanvas;
  int TabbedTextOut(int x, int y, const char *text, int count, int tabCount, const int *tabStops,
                    int tabOrigin) override {
    texts.push_back({std::string(text, static_cast<std::size_t>(count)), x, y, TextAlign, Font});
    return TQtCanvas::TabbedTextOut(x, y, text, count, tabCount, tabStops, tabOrigin);
  }
  std::vector<Text> texts;
};

// The pixels a text covers when it is written alone as the chart wrote it,
// on a picture of its own around the reference point (so nothing of it is
// cut off), moved back to the chart's pixels.
QRect DrawnExtent(const TTextKeepingCanvas::Text &t) {
  constexpr int kAroundX = 400, kAroundY = 40;
  QImage alone(2 * kAroundX, 2 * kAroundY, QImage::Format_RGB32);
  alone.fill(Qt::white);
  {
    TQtCanvas c(alone);
    c.Font = t.font;
    c.TextAlign = t.align;
    c.TabbedTextOut(kAroundX, kAroundY, t.text.c_str(), static_cast<int>(t.text.size()), 0, nullptr, 0);
  }
  int left = alone.width(), right = -1, top = alone.height(), bottom = -1;
  for (int y = 0; y < alone.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(alone.constScanLine(y));
    for (int x = 0; x < alone.width(); ++x)
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  if (right < 0) return QRect();
  return QRect(QPoint(left, top), QPoint(right, bottom)).translated(t.x - kAroundX, t.y - kAroundY);
}

// A test of 25 values around base (feature decimals 3) and 8 count rows of
// count pieces out of size.
TSpcTest LabelTest(const char *name, float base, float count, float size) {
  TSpcTest t(name, TFeature(name, base, base + 1.0f, base - 1.0f, 3));
  for (int k = 0; k < 25; ++k) t.Add(TTest(base + 0.05f * static_cast<float>((k * 7) % 5 - 2), TMyTime()));
  for (int k = 0; k < 8; ++k) t.AddCount(TCount(count + static_cast<float>(k % 3), size, TMyTime(), "cause"));
  return t;
}

}  // namespace

TEST_F(ChartComponent, NoLabelLosesACharacter) {
  // Values of 125 and -12.5 with counts of 13, and the widest the margins
  // must hold: five whole digits, negative and positive.
  spc.obj.Tests.Clear();
  spc.obj.Tests.Add(LabelTest("v125", 125.0f, 13, 50));
  spc.obj.Tests.Add(LabelTest("v-12.5", -12.5f, 13, 50));
  spc.obj.Tests.Add(LabelTest("v-99999", -99999.0f, 99990, 200000));
  spc.obj.Tests.Add(LabelTest("v99999", 99999.0f, 99990, 200000));
  chart.SetPrgSpcVcl(&spc);
  const ECounterFig kinds[] = {PChart, PnChart, UChart, CChart, PoLaChart,
                               XRChart, XmRChart, XRmChart, XSChart, XS1Chart};
  for (int index = 0; index < spc.obj.Tests.GetCount(); ++index) {
    chart.SetTestIndex(index);
    for (ECounterFig kind : kinds) {
      chart.SetFig(kind);
      const std::string name = spc.obj.Tests.At(index)->Name + " kind " + std::to_string(kind);
      QImage picture(611, 320, QImage::Format_RGB32);
      picture.fill(Qt::white);
      TTextKeepingCanvas canvas(picture);
      canvas.Font.Size = 8;  // a new bitmap's font, as the control's
      const TRect rect{40, 20, 611 - (kind == PoLaChart ? 40 : 70), 320 - 30};
      chart.Print(&canvas, rect);
      canvas.Flush();
      picture.save(QStr(ArtefactPath("spc_labels_" + spc.obj.Tests.At(index)->Name + "_" + std::to_string(kind) + ".png")));
      ASSERT_FALSE(canvas.texts.empty()) << name;
      int limitLabels = 0;
      for (const auto &t : canvas.texts) {
        const QRect ink = DrawnExtent(t);
        if (ink.isNull()) continue;
        // Whole inside the picture, and on its own side of the reference point.
        EXPECT_TRUE(QRect(0, 0, 611, 320).contains(ink)) << name << ": " << t.text;
        if ((t.align & TA_CENTER) == TA_RIGHT) {
          EXPECT_LE(ink.right(), t.x) << name << ": " << t.text;
        }
        if ((t.align & TA_CENTER) == TA_LEFT) {
          EXPECT_GE(ink.left(), t.x - 1) << name << ": " << t.text;
        }
        if (t.text.rfind("UCL(", 0) == 0 || t.text.rfind("LCL(", 0) == 0) ++limitLabels;
      }
      if (kind != PoLaChart) {
        EXPECT_GE(limitLabels, 2) << name;
      }
    }
  }
}
