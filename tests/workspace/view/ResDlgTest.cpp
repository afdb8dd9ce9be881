// The resolution dialogs as the operator types into them: each box's key
// release rewrites the other forms of its own row only, within the
// tolerances, and ignores what is no number.
#include <QLineEdit>
#include <QTest>
#include <map>
#include <string>

#include "tests/workspace/view/ViewFixture.h"
#include "workspace/gui/EdtResDlg.h"
#include "workspace/gui/ResSetDlg.h"

namespace {

class ResDlgTest : public ViewTest {
protected:
  // Every box "1" (the pixel boxes 640 x 480), then the given texts.
  void Fill(const std::map<std::string, QString> &texts) {
    for (QLineEdit *e : dlg.findChildren<QLineEdit *>()) e->setText(QStringLiteral("1"));
    dlg.edtImgWidth->setText(QStringLiteral("640"));
    dlg.edtImgHeight->setText(QStringLiteral("480"));
    for (const auto &[name, text] : texts) Box(name)->setText(text);
  }
  QLineEdit *Box(const std::string &name) {
    auto *e = dlg.findChild<QLineEdit *>(QString::fromStdString(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
  }
  // The operator's last key in a box: its release runs the handler.
  void Type(const std::string &name, const QString &text) {
    QLineEdit *e = Box(name);
    e->setText(text);
    QTest::keyClick(e, Qt::Key_End);
  }
  std::map<std::string, QString> Texts() {
    std::map<std::string, QString> t;
    for (QLineEdit *e : dlg.findChildren<QLineEdit *>()) t[e->objectName().toStdString()] = e->text();
    return t;
  }

  TResSetDlg dlg;
};

TEST_F(ResDlgTest, EachBoxRewritesTheOtherFormsOfItsRow) {
  const struct {
    const char *box;
    QString typed;
    std::map<std::string, QString> before, changed;
  } rows[] = {
      {"edtXRes", "0.254", {}, {{"edtXDpi", "100.00000"}, {"edtWidth", "162.56000"}}},
      {"edtXDpi", "200", {}, {{"edtXRes", "0.12700"}, {"edtWidth", "81.28000"}}},
      {"edtWidth", "162.56", {},
       {{"edtXDpi", "100.00000"}, {"edtXRes", "0.25400"}, {"edtWidthInch", "6.40000"}}},
      {"edtWidthInch", "6.4", {},
       {{"edtXDpi", "100.00000"}, {"edtXRes", "0.25400"}, {"edtWidth", "162.56000"}}},
      {"edtYRes", "0.254", {}, {{"edtYDpi", "100.00000"}, {"edtHeight", "121.92000"}}},
      {"edtHeightInch", "4.8", {},
       {{"edtYDpi", "100.00000"}, {"edtYRes", "0.25400"}, {"edtHeight", "121.92000"}}},
      // Within the DPI tolerance: neither the DPI box nor the mm box moves.
      {"edtXRes", "0.2535", {{"edtXDpi", "100.00000"}}, {}},
      // The size box: a DPI already right stays, the others follow.
      {"edtWidth", "162.56", {{"edtXDpi", "100.4"}}, {{"edtXRes", "0.25400"}, {"edtWidthInch", "6.40000"}}},
      // Nothing for an empty box, a zero DPI, a tiny size or text that is no number.
      {"edtXRes", "", {}, {}},
      {"edtXDpi", "0", {}, {}},
      {"edtWidth", "0.00001", {}, {}},
      {"edtXRes", "0.25x", {}, {}},
      {"edtYDpi", "abc", {}, {}},
  };
  for (const auto &r : rows) {
    Fill(r.before);
    Type(r.box, r.typed);
    std::map<std::string, QString> expected;
    for (QLineEdit *e : dlg.findChildren<QLineEdit *>()) expected[e->objectName().toStdString()] = "1";
    expected["edtImgWidth"] = "640";
    expected["edtImgHeight"] = "480";
    for (const auto &[n, t] : r.before) expected[n] = t;
    expected[r.box] = r.typed;
    for (const auto &[n, t] : r.changed) expected[n] = t;
    EXPECT_EQ(Texts(), expected) << r.box << " " << r.typed.toStdString();
  }
}

TEST_F(ResDlgTest, HandlersComputeWithThePictureSizeNotThePixelBoxes) {
  Fill({});
  dlg.ImgWidth = 1024;
  dlg.edtImgWidth->setText(QStringLiteral("7"));
  Type("edtXRes", "0.02");
  EXPECT_EQ(dlg.edtWidth->text(), QStringLiteral("20.48000"));
  EXPECT_EQ(dlg.edtXDpi->text(), QStringLiteral("1270.00000"));
  // A key in the read-only pixel box runs the size handler of its row.
  Fill({{"edtWidth", "102.4"}});
  QTest::keyClick(dlg.edtImgWidth, Qt::Key_End);
  EXPECT_EQ(dlg.edtXRes->text(), QStringLiteral("0.10000"));
  SavePicture(&dlg, QStringLiteral("ResSetDlg"));
}

TEST_F(ResDlgTest, WorldDialogReadsBackWhatItShowsAndKeepsItsHiddenPair) {
  TedtResDlg d;
  d.SetWorld(-1.3333334f, -1, 1.3333334f, 1);
  EXPECT_EQ(d.edtLeft->text(), QStringLiteral("-1.33333"));
  EXPECT_EQ(d.edtTop->text(), QStringLiteral("-1.00000"));
  EXPECT_EQ(d.edtRight->text(), QStringLiteral("1.33333"));
  EXPECT_EQ(d.edtBottom->text(), QStringLiteral("1.00000"));
  float x0, y0, x1, y1;
  d.edtTop->setText(QStringLiteral(" 2.5 "));
  ASSERT_TRUE(d.GetWorld(x0, y0, x1, y1));
  EXPECT_FLOAT_EQ(x0, -1.33333f);
  EXPECT_FLOAT_EQ(y0, 2.5f);
  EXPECT_FLOAT_EQ(x1, 1.33333f);
  EXPECT_FLOAT_EQ(y1, 1.0f);
  // A box that is no number: the conversion error, nothing read.
  d.edtRight->setText(QStringLiteral("x"));
  x1 = 7;
  EXPECT_FALSE(d.GetWorld(x0, y0, x1, y1));
  EXPECT_EQ(x1, 7);
  EXPECT_FALSE(host.boxes.empty());

  d.SetResolution(0.05f);
  EXPECT_EQ(d.edtDpi->text(), QStringLiteral("20.0"));
  d.edtDpi->setText(QStringLiteral("200"));
  EXPECT_EQ(d.edtRes->text(), QStringLiteral("0.00500"));
  EXPECT_EQ(d.edtDpi->text(), QStringLiteral("200.0"));  // the pair has settled
  EXPECT_FLOAT_EQ(d.GetResolution(), 0.005f);
  d.edtRes->setText(QStringLiteral("junk"));
  EXPECT_EQ(d.edtDpi->text(), QStringLiteral("200.0"));
  SavePicture(&d, QStringLiteral("edtResDlg"));
}

}  // namespace
