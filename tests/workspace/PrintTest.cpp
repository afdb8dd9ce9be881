// The printed report: the layout and page count of the worked example, the
// lines of each page, the order of pages over copies, and the whole command
// printed to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <cctype>
#include <cmath>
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

// Page p with every element on one line, whatever its width.
void PrintOneLineEach(TRecordCanvas &canvas, const TPrintLayout &l, TMeaFile &file, int page) {
  const auto lines = PrintLines([](const std::string &) { return 0; }, l, file.SolidObj);
  PrintPage(canvas, l, file, file.SolidObj, lines, page);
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
    PrintOneLineEach(canvas, l, file, p.page);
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

// A header value that would run into the right margin continues below it.
TEST(PrintLayout, LongHeaderValuesContinueOnTheLineBelow) {
  TRecorderHost host;
  TMeaFile file;
  const std::string name = "Inspector Maximilian Sternberg";  // 29 characters, the field's most
  file.FormData.SetField(8, name);
  TRecordCanvas canvas(500, 600);
  const TPrintLayout l = Example();
  PrintPage(canvas, l, file, file.SolidObj, 0);
  std::string joined;
  int y = -1;
  for (const auto &c : canvas.Of("TextOut"))
    if (c.args[0] == 37 * l.h && c.args[1] >= 9 * l.h && c.args[1] < 12 * l.h) {
      EXPECT_LE(c.args[0] + canvas.TextWidth(c.text), l.PageWidth - 2 * l.h) << c.text;
      EXPECT_GT(c.args[1], y);
      y = c.args[1];
      joined += c.text;
    }
  EXPECT_EQ(joined, file.FormData.GetField(8));
  EXPECT_GT(y, 9 * l.h);  // on the free lines below its row, above the elements
  EXPECT_LT(y, TPrintLayout::kHeaderLines * l.h);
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
}

// Circles of radius r around (cx, cy), each from eight points.
void AddCircles(TSolidObj &doc, int n, float cx, float cy, float r) {
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < 8; ++i) {
      const double a = i * 3.14159265358979 / 4;
      Points3DBuf.Add(TPoint3D(cx + k + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)), 0));
    }
    ASSERT_NE(doc.InputSolid(stLeastCircle, 0), nullptr);
  }
}

// Pictures of every height: the pages print each element line once, in
// order, none twice and none left out, also where the picture takes all of
// page 0 or more than a later page holds.
TEST(PrintLayout, EveryLineIsPrintedOnceWhateverThePictureTakes) {
  TRecorderHost host;
  TMeaFile file;
  AddPoints(file.SolidObj, 130);
  for (int overviewHeight : {185, 400, 520, 1000, 5000}) {
    TPrintLayout l = MakePrintLayout(10, 500, 600, 400, overviewHeight);
    for (int extra : {0, 3, 20}) {
      l.P += extra;  // a picture that needs more lines than a page holds
      const int pages = PrintPageCount(l, 130);
      std::vector<int> printed;
      for (int p = 0; p < pages; ++p) {
        TRecordCanvas canvas(500, 600);
        PrintOneLineEach(canvas, l, file, p);
        for (int n : ElementLines(canvas)) printed.push_back(n);
      }
      std::vector<int> all(130);
      for (int i = 0; i < 130; ++i) all[static_cast<std::size_t>(i)] = i + 1;
      EXPECT_EQ(printed, all) << "overview height " << overviewHeight << ", P " << l.P;
    }
  }
}

// The top view keeps one scale for x and y, centred in its frame: a circle
// prints round in a wide frame.
TEST(PrintLayout, TheTopViewDrawsCirclesRoundAndCentred) {
  TRecorderHost host;
  TMeaFile file;
  AddCircles(file.SolidObj, 1, 10, 20, 5);
  const TPrintLayout l = Example();  // frame 400 x 185
  ASSERT_NE(l.W, l.H);
  TRecordCanvas canvas(500, 600);
  PrintPage(canvas, l, file, file.SolidObj, 0);
  // The circle is the longest run of lines drawn without a move.
  std::vector<std::vector<int>> run, longest;
  for (const auto &c : canvas.calls) {
    if (c.op == "MoveTo") run.assign(1, c.args);
    else if (c.op == "LineTo") run.push_back(c.args);
    else continue;
    if (run.size() > longest.size()) longest = run;
  }
  ASSERT_GT(longest.size(), 100u);
  int x0 = 1 << 30, x1 = -x0, y0 = x0, y1 = -x0;
  for (const auto &pt : longest) {
    x0 = std::min(x0, pt[0]), x1 = std::max(x1, pt[0]);
    y0 = std::min(y0, pt[1]), y1 = std::max(y1, pt[1]);
  }
  ASSERT_GT(x1 - x0, 20);
  EXPECT_NEAR(x1 - x0, y1 - y0, 2);
  const int left = 2 * l.h, top = 13 * l.h;
  EXPECT_NEAR((x0 + x1) / 2.0, left + l.W / 2.0, 2);
  EXPECT_NEAR((y0 + y1) / 2.0, top + l.H / 2.0, 2);
}

// An element line wider than the page continues on the next line, indented,
// within the right margin; the pieces hold the whole text, and the pages are
// counted by the lines.
TEST(PrintLayout, LongLinesContinueWithinTheMarginAndAreCounted) {
  TRecorderHost host;
  TMeaFile file;
  AddCircles(file.SolidObj, 3, 10, 20, 5);
  const TPrintLayout l = Example();
  TRecordCanvas canvas(500, 600);
  const std::vector<std::string> lines = PrintLines(canvas, l, file.SolidObj);
  ASSERT_GT(lines.size(), 3u) << "a circle's line fits the page: make the page narrower";
  PrintPage(canvas, l, file, file.SolidObj, 0);
  std::string joined;
  int pieces = 0;
  for (const auto &c : canvas.Of("TextOut")) {
    if (c.args[1] < (TPrintLayout::kHeaderLines + l.P) * l.h) continue;  // header and picture
    EXPECT_LE(c.args[0] + canvas.TextWidth(c.text), l.PageWidth - 2 * l.h) << c.text;
    EXPECT_EQ(c.args[0], std::isdigit(static_cast<unsigned char>(c.text[0])) && c.text.find("  ") != std::string::npos
                             ? 2 * l.h
                             : 4 * l.h)
        << c.text;
    joined += (joined.empty() ? "" : " ") + c.text;
    ++pieces;
  }
  EXPECT_EQ(pieces, static_cast<int>(lines.size()));
  std::string whole;
  for (int i = 0; i < 3; ++i) whole += (i ? " " : "") + file.SolidObj.GetItemText(i);
  auto squeeze = [](std::string t) {
    std::string out;
    for (char ch : t)
      if (ch != ' ') out += ch;
    return out;
  };
  EXPECT_EQ(squeeze(joined), squeeze(whole));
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
  AddCircles(file.SolidObj, 2, 10, 20, 5);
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
  // The Chinese captions can be searched and copied: the font is embedded
  // with its character map.
  EXPECT_NE(page1.find("公司名稱"), std::string::npos) << page1;
  EXPECT_NE(page1.find("工件編號"), std::string::npos);
  EXPECT_NE(page1.find("日"), std::string::npos);  // not the look-alike radical of the same glyph
  EXPECT_NE(page1.find("期"), std::string::npos);
  // The text as laid out on the pages, blanks of any width read as one.
  std::string all;
  for (char ch : RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStr(dir.file("report.pdf")), QStringLiteral("-")}))
    if (ch != ' ' || all.empty() || all.back() != ' ') all += ch;
  EXPECT_NE(all.find("150 點"), std::string::npos);
  // The circles' lines are printed whole: the last values of the line, past
  // the page's width, continue on the next line.
  EXPECT_NE(all.find("152 圓"), std::string::npos);
  for (int i : {150, 151}) {
    const std::string text = file.SolidObj.GetItemText(i);
    const std::string last = text.substr(text.find_last_of(' ') + 1);
    EXPECT_NE(all.find(last), std::string::npos) << text;
  }

  const char *artifacts = std::getenv("ORBISK_ARTIFACTS");
  const std::string out = (std::filesystem::path(artifacts ? artifacts : ".") / "print_page1").string();
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                   QStr(dir.file("report.pdf")), QStr(out)});
}

}  // namespace
