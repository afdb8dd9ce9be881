// The office facades driven as the reports drive them, read back by real
// readers (openpyxl, python-docx) and opened by LibreOffice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>

#include "platform/qt/Automation.h"
#include "platform/qt/QtText.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"

namespace {

// Creates the application on the first call and shares it among the tests, since a process may
// have only one. argc and argv are static because QApplication keeps referring to them for as long
// as it lives.
QApplication &App() {
  static int argc = 1;
  static char name[] = "office_tests";
  static char *argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Debian's python, which has openpyxl and python-docx (./test.sh installs them).
QString Python() {
  const QString debian = QStringLiteral("/usr/bin/python3");
  return QFileInfo::exists(debian) ? debian : QStringLiteral("python3");
}

// Runs the reader script on the document and parses the JSON it prints. A failing reader is
// reported but does not stop the caller: output that is no JSON gives an empty object, which is
// why the tests assert the number of sheets or paragraphs before they index into them.
QJsonObject ReadBack(const std::string &path) {
  QProcess p;
  p.start(Python(), {QStringLiteral(READ_OFFICE_SCRIPT), QStr(path)});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Paste takes its picture from the clipboard, so this has to run right before each Paste.
void PutPictureOnClipboard(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QGuiApplication::clipboard()->setImage(image);
}

// Gives each test its own output folder and a host that records messages. The folder, the opening
// of documents and the availability hook are settings outside the fixture, so SetUp sets them anew
// and a test cannot inherit them from the one before.
class OfficeTest : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    SetOfficeFolder(dir.file("out"));
    SetOfficeOpenDocuments(false);
    OfficeAvailableHook = nullptr;
  }
  TTempDir dir;
  TRecorderHost host;
};

TEST_F(OfficeTest, WorkbookCellsNamesAndPictureReadBack) {
  TOleVariant app = CreateOleObject("Excel.Application");
  ASSERT_TRUE(app.IsObject());
  // Only documents of a visible application are saved; without this the flush below would return
  // no path.
  app.OlePropertySet("Visible", true);
  TOleVariant books = app.OlePropertyGet("Workbooks");
  books.OleProcedure("Add", -4167);
  // Collections count from 1, so this is the first sheet of the first workbook.
  TOleVariant sheet = books.OlePropertyGet("Item", 1).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  sheet.OlePropertySet("Name", "Veltrix");
  TOleVariant cells = sheet.OlePropertyGet("Cells");
  // The arguments are row, column and value; the reader reports the same cell under the key "1,2".
  cells.OlePropertySet("_Default", 1, 2, std::string("公司名稱"));
  cells.OlePropertySet("_Default", 7, 1, 1);
  cells.OlePropertySet("_Default", 7, 3, 12.3456789f);  // a 4-byte float arrives rounded
  EXPECT_EQ(cells.OlePropertyGet("Item", 7, 1).OlePropertyGet("Value").AsInt(), 1);
  PutPictureOnClipboard(40, 30);
  sheet.OleProcedure("Paste");

  // Saves at once instead of waiting for the event loop, and returns the paths of the files it
  // wrote.
  const auto paths = OfficeFlush();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(OfficeDocumentPaths(app), paths);
  EXPECT_EQ(std::filesystem::path(paths[0]).extension(), ".xlsx");
  const QJsonObject got = ReadBack(paths[0]);
  ASSERT_EQ(got["sheets"].toArray().size(), 1);
  const QJsonObject s = got["sheets"].toArray()[0].toObject();
  EXPECT_EQ(s["name"].toString(), QStringLiteral("Veltrix"));
  const QJsonObject c = s["cells"].toObject();
  EXPECT_EQ(c["1,2"].toString(), QStringLiteral("公司名稱"));
  EXPECT_EQ(c["7,1"].toDouble(), 1.0);
  // The float nearest to 12.3456789 is about 12.3456793, and the cell keeps that value; the next
  // check makes sure the digits lost in the float do not come back.
  EXPECT_EQ(c["7,3"].toDouble(), static_cast<double>(12.3456789f));
  EXPECT_NE(c["7,3"].toDouble(), 12.3456789);
  EXPECT_EQ(s["images"].toInt(), 1);

  // Nothing changed: nothing written; a change writes the same file again.
  EXPECT_TRUE(OfficeFlush().empty());
  cells.OlePropertySet("_Default", 2, 2, std::string("日　　期"));
  // The document keeps its path, so a later save replaces the file and does not add a second one.
  EXPECT_EQ(OfficeFlush(), paths);
  EXPECT_EQ(ReadBack(paths[0])["sheets"].toArray()[0].toObject()["cells"].toObject()["2,2"].toString(),
            QStringLiteral("日　　期"));
}

TEST_F(OfficeTest, TextThatReadsAsANumberBecomesANumberCell) {
  TOleVariant app = CreateOleObject("Excel.Application");
  app.OlePropertySet("Visible", true);
  TOleVariant books = app.OlePropertyGet("Workbooks");
  books.OleProcedure("Add", -4167);
  TOleVariant cells = books.OlePropertyGet("Item", 1).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1)
                          .OlePropertyGet("Cells");
  // text written, number (or none) read back, the text the cell shows, its format.
  struct Case { const char *text; bool number; double value; const char *shows; const char *format; };
  // The format repeats the decimals of the text: "125.012" gives "0.000", and " +4.50 " loses its
  // blanks and plus sign but still shows 4.50. A percent sign divides by 100, so "30.00%" is
  // stored as 0.3. "-0.000" becomes a plain zero without its sign. Forms that C's strtod would
  // accept, such as "0x10" and "inf", stay text.
  const Case cases[] = {
      {"125.012", true, 125.012, "125.012", "0.000"}, {"-12.5", true, -12.5, "-12.5", "0.0"},
      {"13", true, 13, "13", "0"}, {" +4.50 ", true, 4.5, "4.50", "0.00"}, {".5", true, 0.5, "0.5", "0.0"},
      {"30.00%", true, 0.3, "30.00%", "0.00%"}, {"1.5E-3", true, 0.0015, "0.0015", ""},
      {"-0.000", true, 0, "0.000", "0.000"},
      {"1.2.3", false, 0, "1.2.3", ""}, {"12a", false, 0, "12a", ""}, {"-", false, 0, "-", ""},
      {"e5", false, 0, "e5", ""}, {"1e", false, 0, "1e", ""}, {"1 2", false, 0, "1 2", ""},
      {"0x10", false, 0, "0x10", ""}, {"inf", false, 0, "inf", ""}, {"%", false, 0, "%", ""},
      {"UCL(125.012)", false, 0, "UCL(125.012)", ""}, {"1點X", false, 0, "1點X", ""}};
  int row = 1;
  for (const Case &c : cases) {
    cells.OlePropertySet("_Default", row, 1, std::string(c.text));
    const TOleVariant cell = cells.OlePropertyGet("Item", row, 1);
    // The left side is true when the cell kept a string, so it has to be the opposite of number.
    EXPECT_EQ(cell.OlePropertyGet("Value").Type() == TOleVariant::vtString, !c.number) << c.text;
    EXPECT_EQ(cell.OlePropertyGet("Text").AsString(), c.shows) << c.text;
    ++row;
  }
  const auto paths = OfficeFlush();
  ASSERT_EQ(paths.size(), 1u);
  const QJsonObject s = ReadBack(paths[0])["sheets"].toArray()[0].toObject();
  const QJsonObject got = s["cells"].toObject(), formats = s["formats"].toObject();
  row = 1;
  for (const Case &c : cases) {
    // Builds the reader's key for column 1, "1,1" for the first case, in the same order in which
    // the rows were written.
    const QString at = QStringLiteral("%1,1").arg(row++);
    if (c.number) {
      ASSERT_TRUE(got[at].isDouble()) << c.text;
      // Leaves room for rounding in the conversion, as in 30 percent turned into 0.3.
      EXPECT_NEAR(got[at].toDouble(), c.value, 1e-12) << c.text;
    } else {
      EXPECT_EQ(got[at].toString(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(formats[at].toString(), QString::fromLatin1(c.format)) << c.text;
  }
}

TEST_F(OfficeTest, WordParagraphsTabsSizesAlignmentAndPicture) {
  TOleVariant app = CreateOleObject("Word.Application");
  app.OlePropertySet("Visible", true);
  app.OlePropertyGet("Documents").OleProcedure("Add");
  TOleVariant paragraphs = app.OlePropertyGet("ActiveDocument").OlePropertyGet("Paragraphs");
  // Appends a paragraph, finds it as the last one through Count, sets its size and text, and
  // returns it so that the caller can set the alignment.
  auto addText = [&](const std::string &text, int size) {
    paragraphs.OleProcedure("Add");
    const int k = paragraphs.OlePropertyGet("Count").AsInt();
    TOleVariant p = paragraphs.OleFunction("Item", k);
    TOleVariant range = p.OlePropertyGet("Range");
    range.OlePropertyGet("Font").OlePropertySet("Size", size);
    range.OlePropertySet("Text", text);
    return p;
  };
  // The characters &, < and > have a meaning in the XML inside a .docx, so they must be escaped on
  // writing to come back unchanged.
  addText("ACME & Sons <Ltd>", 16).OlePropertySet("Alignment", 1);
  // The run of tabs and the full-width spaces lay out the line, so they must not be merged or
  // trimmed.
  addText("日　　期:\t2026/12/27\t\t\t時　　間:\t10:00", 12).OlePropertySet("Alignment", 0);
  paragraphs.OleProcedure("Add");
  TOleVariant pic = paragraphs.OleFunction("Item", paragraphs.OlePropertyGet("Count").AsInt());
  PutPictureOnClipboard(64, 64);
  // This paragraph gets no text, only the picture; it must still count as a paragraph of its own
  // with its own alignment.
  pic.OlePropertyGet("Range").OleProcedure("Paste");
  pic.OlePropertySet("Alignment", 1);
  addText("1  Circle X=1.000", 10);

  const auto paths = OfficeFlush();
  ASSERT_EQ(paths.size(), 1u);
  const QJsonObject got = ReadBack(paths[0]);
  const QJsonArray ps = got["paragraphs"].toArray();
  ASSERT_FALSE(ps.isEmpty());
  ASSERT_EQ(ps.size(), 5);  // the empty paragraph a new document starts with, then four
  // The initial empty paragraph takes index 0, so the first text added is found at index 1.
  EXPECT_EQ(ps[0].toObject()["text"].toString(), QString());
  EXPECT_EQ(ps[1].toObject()["text"].toString(), QStringLiteral("ACME & Sons <Ltd>"));
  EXPECT_EQ(ps[1].toObject()["size"].toDouble(), 16.0);
  EXPECT_EQ(ps[1].toObject()["align"].toInt(), 1);
  EXPECT_EQ(ps[2].toObject()["text"].toString(), QStringLiteral("日　　期:\t2026/12/27\t\t\t時　　間:\t10:00"));
  EXPECT_EQ(ps[2].toObject()["size"].toDouble(), 12.0);
  EXPECT_EQ(ps[2].toObject()["align"].toInt(), 0);
  EXPECT_EQ(ps[3].toObject()["pictures"].toInt(), 1);
  EXPECT_EQ(ps[3].toObject()["align"].toInt(), 1);
  EXPECT_EQ(ps[4].toObject()["size"].toDouble(), 10.0);
  EXPECT_EQ(got["images"].toInt(), 1);
}

TEST_F(OfficeTest, FailedCallsRaiseAndNothingIsWrittenForThem) {
  // An unknown application name raises at once, whereas a known application that is not available
  // gives an empty variant, as the next lines show.
  EXPECT_THROW(CreateOleObject("Foo.Application"), EOleError);
  // Answers no for whatever name it is asked, which plays a machine without Office. It has to be
  // removed again before the objects below are created.
  OfficeAvailableHook = [](const std::string &) { return false; };
  EXPECT_TRUE(CreateOleObject("Excel.Application").IsEmpty());
  OfficeAvailableHook = nullptr;

  TOleVariant empty;
  // A caller that goes on with the empty variant gets the error on its first call.
  EXPECT_THROW(empty.OlePropertyGet("Workbooks"), EOleError);
  TOleVariant app = CreateOleObject("Excel.Application");
  EXPECT_THROW(app.OlePropertyGet("NoSuchMember"), EOleError);
  TOleVariant books = app.OlePropertyGet("Workbooks");
  EXPECT_THROW(books.OlePropertyGet("Item", 2), EOleError);  // only what was added
  books.OleProcedure("Add", -4167);
  TOleVariant sheet = books.OlePropertyGet("Item", 1).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  // Excel does not allow a slash in a sheet name.
  EXPECT_THROW(sheet.OlePropertySet("Name", "a/b"), EOleError);
  // Rows count from 1, so row 0 does not exist.
  EXPECT_THROW(sheet.OlePropertyGet("Cells").OlePropertySet("_Default", 0, 1, 1), EOleError);
  // The clipboard outlives a test, so a picture from an earlier one is cleared first; otherwise
  // Paste would find something to insert.
  QGuiApplication::clipboard()->clear();
  EXPECT_THROW(sheet.OleProcedure("Paste"), EOleError);
  // Not visible: kept in memory, never saved.
  EXPECT_TRUE(OfficeFlush().empty());

  TOleVariant word = CreateOleObject("Word.Application");
  // No document has been added, so there is none that could be active.
  EXPECT_THROW(word.OlePropertyGet("ActiveDocument"), EOleError);
}

TEST_F(OfficeTest, AnUnwritableFolderIsToldAndLeavesNoFile) {
  // A plain file already has the name of the output folder, so the folder cannot be created.
  dir.write("out", "a file where the folder should be");
  TOleVariant app = CreateOleObject("Excel.Application");
  app.OlePropertySet("Visible", true);
  app.OlePropertyGet("Workbooks").OleProcedure("Add", -4167);
  EXPECT_TRUE(OfficeFlush().empty());
  // The failure reaches the user as one message that names the folder, while the flush itself only
  // returns an empty list.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(dir.file("out")), std::string::npos);
}

TEST_F(OfficeTest, SavedAfterTheOutputReturnsToTheEventLoop) {
  TOleVariant app = CreateOleObject("Word.Application");
  app.OlePropertySet("Visible", true);
  app.OlePropertyGet("Documents").OleProcedure("Add");
  // Making the document only schedules the save, so there is no path yet. The save runs with the
  // next processEvents, without a call to OfficeFlush.
  EXPECT_TRUE(OfficeDocumentPaths(app).empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(OfficeDocumentPaths(app).size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(OfficeDocumentPaths(app)[0]));
}

// LibreOffice (named in scripts/deps.sh) opens both kinds of document as the
// reports write them, pictures and Chinese text included, and converts them:
// headless, in a profile of its own, within a time limit.
TEST_F(OfficeTest, LibreOfficeOpensWhatWeWrite) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice is not installed (scripts/deps.sh)";
  TOleVariant excel = CreateOleObject("Excel.Application");
  excel.OlePropertySet("Visible", true);
  TOleVariant books = excel.OlePropertyGet("Workbooks");
  books.OleProcedure("Add", -4167);
  TOleVariant sheet = books.OlePropertyGet("Item", 1).OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  sheet.OlePropertyGet("Cells").OlePropertySet("_Default", 1, 1, std::string("Veltrix 公司名稱"));
  PutPictureOnClipboard(40, 30);
  sheet.OleProcedure("Paste");
  TOleVariant word = CreateOleObject("Word.Application");
  word.OlePropertySet("Visible", true);
  word.OlePropertyGet("Documents").OleProcedure("Add");
  TOleVariant ps = word.OlePropertyGet("ActiveDocument").OlePropertyGet("Paragraphs");
  // Add returns the new paragraph when called as a function, so it needs no lookup through Count
  // here.
  ps.OleFunction("Add").OlePropertyGet("Range").OlePropertySet("Text", std::string("Orbisk 日　　期"));
  ps.OleProcedure("Add");
  PutPictureOnClipboard(64, 64);
  ps.OleFunction("Item", ps.OlePropertyGet("Count").AsInt()).OlePropertyGet("Range").OleProcedure("Paste");
  const auto paths = OfficeFlush();
  ASSERT_EQ(paths.size(), 2u);
  for (const auto &path : paths) {
    const bool isSheet = std::filesystem::path(path).extension() == ".xlsx";
    QProcess p;
    // Joins both output channels so that the failure messages below carry everything LibreOffice
    // printed.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The profile lies in the test's temporary folder, so neither a running LibreOffice nor the
    // user's settings affect the conversion. Both kinds are converted to plain text that is read
    // below as UTF-8.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + QStr(dir.file("lo")), QStringLiteral("--headless"),
                      QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
                      isSheet ? QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76") : QStringLiteral("txt:Text (encoded):UTF8"),
                      QStringLiteral("--outdir"), QStr(dir.file("conv")), QStr(path)});
    if (!p.waitForFinished(120000)) {
      // FAIL leaves the test at once, so the process is ended and waited for first; otherwise p
      // would be destroyed while it still runs.
      p.kill();
      p.waitForFinished(5000);
      FAIL() << "LibreOffice did not finish within 2 minutes: " << path;
    }
    // The exit code means something only after a normal exit, so a crash is checked for first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // The converted file keeps the document's base name and takes the extension of the target
    // format.
    const std::string out =
        dir.file("conv/" + std::filesystem::path(path).stem().string() + (isSheet ? ".csv" : ".txt"));
    ASSERT_TRUE(std::filesystem::exists(out)) << path << "\n" << p.readAll().toStdString();
    QFile f(QStr(out));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Looks only for the text, since a picture has no counterpart in a text file; that the
    // conversion succeeds shows that the picture did not stop LibreOffice from loading the
    // document.
    EXPECT_TRUE(text.contains(isSheet ? QStringLiteral("Veltrix 公司名稱") : QStringLiteral("Orbisk 日　　期")))
        << text.toStdString();
  }
}

}  // namespace
