// The Word and Excel reports of a measurement, read back by real readers and
// opened by LibreOffice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "elements/MeaFile.h"
#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"
#include "platform/qt/QtText.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "workspace/document/ObjTranfWin.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

// Builds a small measurement, lets the document write its Word and Excel reports, and checks the
// files by parsing them back and by converting them with LibreOffice. Each report asks about its
// picture in a dialog, so a test queues the answer before it calls WordOut or ExcelOut.
// OfficeFlush then comes before any reading and yields the paths of the written files.
// QApplication may exist only once and keeps references to argc and argv, so these are static and
// the instance is shared by the tests.
void App() {
  static int argc = 1;
  static char name[] = "reports_tests";
  static char *argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Runs the reader script on one report and parses its standard output as a JSON object. The checks
// here are non-fatal: after a failed run without valid JSON the caller gets an empty object, and
// its own checks on missing keys fail next.
QJsonObject ReadBack(const std::string &path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_OFFICE_SCRIPT), QStr(path)});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Answers the report picture dialog when it shows: -1 cancels, 0 no picture,
// else that width.
void AnswerPictureDialog(int width) {
  // A zero timer fires only once an event loop runs, here the one the report enters for its
  // dialog. Queued after the report call, the answer would come too late and the dialog would wait
  // for a user.
  QTimer::singleShot(0, [width] {
    TObjTranfDlg *d = ObjTranfDlg;
    ASSERT_NE(d, nullptr);
    if (width < 0) return d->reject();
    // A width of 0 clears the box and leaves the slider as it was; 200 ticks the box and moves the
    // slider to 200.
    d->CheckBox1->setChecked(width > 0);
    if (width > 0) d->TrackBar1->setValue(width);
    d->accept();
  });
}

// Keeps a copy of what a report wrote where the tests leave their pictures.
void KeepArtifact(const std::string &path, const char *name) {
  // Without the variable nothing is copied. The folder must already exist, since copy_file creates
  // none and throws on failure; a copy from an earlier run is replaced.
  if (const char *dir = std::getenv("ORBISK_ARTIFACTS"))
    std::filesystem::copy_file(path, std::filesystem::path(dir) / name, std::filesystem::copy_options::overwrite_existing);
}

// Members are destroyed in reverse order: the document goes first, while the folder its reports
// lie in and the host still exist.
class Reports : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    SetOfficeFolder(dir.file("office"));
    SetOfficeOpenDocuments(false);
    TMeaFile *f = doc.GetFile();
    f->FormData.SetField(0, "ACME Precision");
    f->FormData.SetField(5, "P-100");
    // InputSolid builds an element from the points waiting in the shared buffer, so each element's
    // points are added right before its call: one for the point, two for the line. The point
    // becomes item 0 and the line item 1, the order the reports are checked in.
    Points3DBuf.Add(TPoint3D(1, 2, 0));
    EXPECT_NE(doc.GetObj()->InputSolid(stPoint, 0), nullptr);
    Points3DBuf.Add(TPoint3D(0, 0, 0));
    Points3DBuf.Add(TPoint3D(30, 40, 0));
    EXPECT_NE(doc.GetObj()->InputSolid(stLine, 0), nullptr);
  }
  TRecorderHost host;
  TTempDir dir;
  TSolidObjVcl doc;
};

TEST_F(Reports, WordHeaderPictureAndElementLines) {
  AnswerPictureDialog(200);
  TOleVariant app = doc.WordOut(nullptr);
  ASSERT_TRUE(app.IsObject());
  const auto paths = OfficeFlush();
  ASSERT_EQ(paths.size(), 1u);
  KeepArtifact(paths[0], "report.docx");
  const QJsonArray ps = ReadBack(paths[0])["paragraphs"].toArray();
  // The paragraph the document starts with, the company, four header lines,
  // the picture, two elements.
  ASSERT_EQ(ps.size(), 9);
  EXPECT_EQ(ps[0].toObject()["text"].toString(), QString());
  EXPECT_EQ(ps[1].toObject()["text"].toString(), QStringLiteral("ACME Precision"));
  EXPECT_EQ(ps[1].toObject()["size"].toDouble(), 16.0);
  EXPECT_EQ(ps[1].toObject()["align"].toInt(), 1);
  const TMeaFile *f = doc.GetFile();
  // Fields 5 and 6 share one header line. Field 6 is not set in SetUp, so the line ends with the
  // tab after its colon.
  const QString line3 = QStr(const_cast<TMeaFile *>(f)->GetCaption(5)) + QStringLiteral(":\tP-100\t\t\t") +
                        QStr(const_cast<TMeaFile *>(f)->GetCaption(6)) + QStringLiteral(":\t");
  EXPECT_EQ(ps[4].toObject()["text"].toString(), line3);
  EXPECT_EQ(ps[4].toObject()["size"].toDouble(), 12.0);
  EXPECT_EQ(ps[6].toObject()["pictures"].toInt(), 1);
  EXPECT_EQ(ps[6].toObject()["align"].toInt(), 1);
  EXPECT_EQ(ps[7].toObject()["text"].toString(), QStr(doc.GetObj()->GetItemText(0)));
  EXPECT_EQ(ps[7].toObject()["size"].toDouble(), 10.0);
  EXPECT_EQ(ps[8].toObject()["text"].toString(), QStr(doc.GetObj()->GetItemText(1)));
}

// A cancelled dialog must give an empty variant and leave no document behind; otherwise at(0) of
// the second flush could be the wrong file. Without a picture the count drops from 9 to 8 and the
// first element moves from index 7 to 6.
TEST_F(Reports, WordWithoutPictureOrCancelled) {
  AnswerPictureDialog(-1);
  EXPECT_TRUE(doc.WordOut(nullptr).IsEmpty());
  EXPECT_TRUE(OfficeFlush().empty());
  AnswerPictureDialog(0);
  ASSERT_TRUE(doc.WordOut(nullptr).IsObject());
  const QJsonArray ps = ReadBack(OfficeFlush().at(0))["paragraphs"].toArray();
  ASSERT_EQ(ps.size(), 8);  // no picture paragraph: the elements follow the header
  EXPECT_EQ(ps[6].toObject()["text"].toString(), QStr(doc.GetObj()->GetItemText(0)));
}

TEST_F(Reports, ExcelHeaderValueColumnsAndPicture) {
  AnswerPictureDialog(120);
  ASSERT_TRUE(doc.ExcelOut(nullptr).IsObject());
  const std::string path = OfficeFlush().at(0);
  KeepArtifact(path, "report.xlsx");
  const QJsonObject got = ReadBack(path);
  const QJsonObject sheet = got["sheets"].toArray()[0].toObject();
  EXPECT_EQ(sheet["name"].toString(), QStringLiteral("Veltrix"));
  EXPECT_EQ(sheet["images"].toInt(), 1);
  // Cells are keyed "row,column", so "4,3" is row 4, column 3, the value beside the caption in
  // "4,2".
  const QJsonObject c = sheet["cells"].toObject();
  TMeaFile *f = doc.GetFile();
  EXPECT_EQ(c["1,2"].toString(), QStr(f->GetCaption(0)));
  EXPECT_EQ(c["1,3"].toString(), QStringLiteral("ACME Precision"));
  EXPECT_EQ(c["4,2"].toString(), QStr(f->GetCaption(5)));
  EXPECT_EQ(c["4,3"].toString(), QStringLiteral("P-100"));
  EXPECT_EQ(c["4,6"].toString(), QStr(f->GetCaption(6)));
  // Row 6: every value name once; both elements' values under their names.
  const TSolid *point = doc.GetObj()->GetChild(0);
  const TSolid *line = doc.GetObj()->GetChild(1);
  // Maps each lower-cased name in row 6 to its column: key "6,3" loses its first two characters
  // and gives 3. The lookup below lowers its name too, so a difference in case does not matter.
  std::map<QString, int> col;
  for (auto it = c.begin(); it != c.end(); ++it)
    if (it.key().startsWith(QStringLiteral("6,"))) col[it.value().toString().toLower()] = it.key().mid(2).toInt();
  for (const TSolid *e : {point, line}) {
    const int row = e == point ? 7 : 8;
    EXPECT_EQ(c[QString("%1,1").arg(row)].toDouble(), row - 6);
    EXPECT_EQ(c[QString("%1,2").arg(row)].toString(), QStr(e->GetKindName()));
    for (int j = 0; j < e->GetValueCount(); ++j) {
      const QString name = QStr(e->GetValueName(j)).toLower();
      ASSERT_TRUE(col.count(name)) << name.toStdString();
      // The expected value is narrowed to float and widened again, because the comparison is
      // exact: 0.1 kept in single precision reads back as about 0.1000000015.
      EXPECT_EQ(c[QString("%1,%2").arg(row).arg(col[name])].toDouble(), static_cast<double>(static_cast<float>(e->GetValue(j))));
    }
  }
  // A key missing from the object reads as undefined, so this asks that the cell was written at
  // all, even if it holds 0.
  EXPECT_EQ(c["8,3"].isUndefined(), false);
}

TEST_F(Reports, ExcelOfAnEmptyDocumentHoldsTheHeaderOnly) {
  // Drops the two elements from SetUp, so neither the name row 6 nor element rows from 7 on may
  // appear.
  doc.Flush();
  AnswerPictureDialog(0);
  ASSERT_TRUE(doc.ExcelOut(nullptr).IsObject());
  const QJsonObject c = ReadBack(OfficeFlush().at(0))["sheets"].toArray()[0].toObject()["cells"].toObject();
  for (auto it = c.begin(); it != c.end(); ++it) EXPECT_LE(it.key().section(',', 0, 0).toInt(), 5) << it.key().toStdString();
  // The path now comes from the Excel object's own document list, without a second flush.
  EXPECT_EQ(ReadBack(OfficeDocumentPaths(doc.ExcelApp).at(0))["sheets"].toArray()[0].toObject()["images"].toInt(), 0);
}

// LibreOffice (named in scripts/deps.sh) opens the Word and Excel reports as
// written, picture and Chinese captions included: headless, in a profile of
// its own, within a time limit; the text it reads holds the company and the
// first element.
TEST_F(Reports, LibreOfficeOpensBothReports) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice is not installed (scripts/deps.sh)";
  AnswerPictureDialog(200);
  ASSERT_TRUE(doc.WordOut(nullptr).IsObject());
  // Each queued answer serves one dialog, so the second report needs its own.
  AnswerPictureDialog(120);
  ASSERT_TRUE(doc.ExcelOut(nullptr).IsObject());
  OfficeFlush();
  std::vector<std::string> paths = OfficeDocumentPaths(doc.WordApp);
  for (const auto &x : OfficeDocumentPaths(doc.ExcelApp)) paths.push_back(x);
  ASSERT_EQ(paths.size(), 2u);
  for (const auto &path : paths) {
    const bool sheet = std::filesystem::path(path).extension() == ".xlsx";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A profile inside the test's folder keeps this run apart from a LibreOffice already open
    // under the user's profile. The two conversions share it, one after the other.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + QStr(dir.file("lo")), QStringLiteral("--headless"),
                      QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
                      sheet ? QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76") : QStringLiteral("txt:Text (encoded):UTF8"),
                      QStringLiteral("--outdir"), QStr(dir.file("conv")), QStr(path)});
    if (!p.waitForFinished(120000)) {
      p.kill();
      // Waits for the killed process to end, so that the QProcess is not destroyed while it still
      // runs.
      p.waitForFinished(5000);
      FAIL() << "LibreOffice did not finish within 2 minutes: " << path;
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // The converter keeps the report's base name and changes the extension: a.xlsx becomes
    // conv/a.csv.
    QFile f(QStr(dir.file("conv/" + std::filesystem::path(path).stem().string() + (sheet ? ".csv" : ".txt"))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ACME Precision"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStr(doc.GetFile()->GetCaption(5)))) << text.toStdString();
  }
}

}  // namespace
