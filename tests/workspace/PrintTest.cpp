// The printed report: the layout and page count of the worked example, the
// lines of each page, the order of pages over copies, and the whole command
// printed to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "machine/PointsBuf.h"
#include "platform/canvas.h"
#include "platform/qt/QtText.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "workspace/PrintLayout.h"
#include "workspace/gui/PrintReport.h"

namespace {

void AddPoints(TSolidObj &doc, int n) {
  for (int i = 0; i < n; ++i) {
    Points3DBuf.Add(TPoint3D(static_cast<float>(i), static_cast<float>(i % 7), 0));
    ASSERT_NE(doc.InputSolid(stPoint, 0), nullptr);
  }
}

// Element numbers of the element lines a page printed.
std::vector<int> ElementLines(const TRecordCanvas &c) {
  std::vector<int> out;
  for (const auto &call : c.Of("TextOut"))
    if (!call.text.empty() && call.text[0] >= '1' && call.text[0] <= '9' && call.text.find("  ") != std::string::npos)
      out.push_back(std::atoi(call.text.c_str()));
  return out;
}

// L2 = 60, L1 = 58, P = 20: h 10 on a page 500 x 600, overview 400 x 185.
TPrintLayout Example() { return MakePrintLayout(10, 500, 600, 400, 185); }

TEST(PrintLayout, TheWorkedExample) {
  const TPrintLayout l = Example();
  EXPECT_EQ(l.L2, 60);
  EXPECT_EQ(l.L1, 58);
  EXPECT_EQ(l.P, 20);
  EXPECT_EQ(l.W, 400);
  EXPECT_EQ(PrintPageCount(l, 100), 3);  // (100 + 20) / 46 + 1 = 3.6
  EXPECT_EQ(PrintPageCount(l, 0), 1);
  EXPECT_EQ(PrintPageCount(l, 72), 3);   // 92 = 2 x 46: the last page holds the header only

  TRecorderHost host;
  TMeaFile file;
  AddPoints(file.SolidObj, 100);
  struct {
    int page, first, last;
  } pages[] = {{0, 1, 28}, {1, 29, 76}, {2, 77, 100}};
  for (const auto &p : pages) {
    TRecordCanvas canvas(500, 600);
    PrintPage(canvas, l, file, file.SolidObj, p.page);
    const std::vector<int> lines = ElementLines(canvas);
    ASSERT_FALSE(lines.empty()) << "page " << p.page;
    EXPECT_EQ(lines.front(), p.first);
    EXPECT_EQ(lines.back(), p.last);
    EXPECT_EQ(static_cast<int>(lines.size()), p.last - p.first + 1);
    EXPECT_EQ(canvas.Count("Rectangle") > 0, p.page == 0);  // the frame on page 0 only
  }
}

TEST(PrintLayout, HeaderPlacesAndEmptyDocument) {
  TRecorderHost host;
  TMeaFile file;
  file.FormData.SetField(0, "ACME");
  TRecordCanvas canvas(500, 600);
  PrintPage(canvas, Example(), file, file.SolidObj, 0);
  const auto texts = canvas.Of("TextOut");
  ASSERT_GE(texts.size(), 18u);  // nine captions and nine fields, no element line
  EXPECT_EQ(texts[0].args, (std::vector<int>{20, 10}));   // caption 0 at (2h, h)
  EXPECT_EQ(texts[1].args, (std::vector<int>{120, 10}));  // its text at (12h, h)
  EXPECT_EQ(texts[1].text, "ACME");
  EXPECT_EQ(texts[4].args, (std::vector<int>{270, 30}));  // field 2's caption at (27h, 3h)
  EXPECT_EQ(texts[17].args, (std::vector<int>{370, 90})); // field 8's text at (37h, 9h)
  EXPECT_TRUE(ElementLines(canvas).empty());
  EXPECT_EQ(canvas.Count("Rectangle"), 1);
}

TEST(PrintLayout, CopiesCollationAndPageRange) {
  EXPECT_EQ(PrintPageOrder(1, 2, 2, false), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(PrintPageOrder(1, 2, 2, true), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(PrintPageOrder(2, 3, 1, true), (std::vector<int>{1, 2}));
}

TEST(PrintLayout, ShortPagesTallPicturesAndFirstLines) {
  // A page that cannot hold the header and a line: no pages, no division by zero.
  EXPECT_EQ(PrintPageCount(MakePrintLayout(10, 500, 130, 400, 185), 5), 0);
  EXPECT_EQ(PrintPageCount(MakePrintLayout(0, 500, 600, 400, 185), 5), 0);
  // A picture taller than the page is scaled to end above the page's last line.
  const TPrintLayout tall = MakePrintLayout(10, 500, 600, 100, 1000);
  EXPECT_LE(13 * tall.h + tall.H, 600 - tall.h);
  EXPECT_EQ(tall.W * 1000 / 100, tall.H);
  // Whole lines only: 605 / 10 gives 60 lines, the 61st would be clipped.
  EXPECT_EQ(MakePrintLayout(10, 500, 605, 400, 185).L2, 60);
  TPrintLayout big = Example();
  big.P = 100;
  EXPECT_EQ(PrintFirstItem(big, 1), 0);
}

// One application for the whole run, never destroyed: the print system keeps
// state that must outlive it.
void App() {
  static int argc = 1;
  static char name[] = "print_tests";
  static char *argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

std::string RunTool(const QString &program, const QStringList &args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

TEST(PrintCommand, PrintsTheChosenPagesToPdf) {
  App();
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no poppler-utils";
  TRecorderHost host;
  TTempDir dir;
  TMeaFile file;
  file.FormData.SetField(0, "ACME Precision");
  AddPoints(file.SolidObj, 150);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QStr(dir.file("report.pdf")));

  PrintDialogHook = [](QPrintDialog &, QPrinter &) { return false; };
  EXPECT_FALSE(PrintMeasurement(nullptr, printer, file, file.SolidObj, 640, 480));
  EXPECT_FALSE(std::filesystem::exists(dir.file("report.pdf")));

  int maxPage = 0;
  PrintDialogHook = [&](QPrintDialog &d, QPrinter &) {
    maxPage = d.maxPage();
    return true;
  };
  ASSERT_TRUE(PrintMeasurement(nullptr, printer, file, file.SolidObj, 640, 480));
  PrintDialogHook = nullptr;
  EXPECT_GE(maxPage, 2);
  const std::string info = RunTool(QStringLiteral("pdfinfo"), {QStr(dir.file("report.pdf"))});
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(std::atoi(info.c_str() + at + 6), maxPage) << info;
  EXPECT_NE(info.find("Veltrix 2000"), std::string::npos);
  const std::string page1 = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                              QStringLiteral("1"), QStr(dir.file("report.pdf")), QStringLiteral("-")});
  EXPECT_NE(page1.find("ACME Precision"), std::string::npos);
  EXPECT_NE(page1.find("\n1 "), std::string::npos);  // the first element's line
  const std::string all = RunTool(QStringLiteral("pdftotext"), {QStr(dir.file("report.pdf")), QStringLiteral("-")});
  EXPECT_NE(all.find("\n150 "), std::string::npos);  // the last element is printed

  const char *artifacts = std::getenv("ORBISK_ARTIFACTS");
  const std::string out = (std::filesystem::path(artifacts ? artifacts : ".") / "print_page1").string();
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                   QStr(dir.file("report.pdf")), QStr(out)});
}

}  // namespace
