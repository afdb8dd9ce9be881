#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "machine/gui/NumDspTool.h"
#include "tests/machine/dialogs/DialogFixture.h"

namespace {

int g_hookCalls = 0;
void CountHook() { ++g_hookCalls; }

class NumDspDlgTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    g_hookCalls = 0;
    ForceInputHook = CountHook;
  }
  void TearDown() override {
    if (NumDspDlg) NumDspDlg->hide();
    DialogTest::TearDown();
  }
  // The dialog bound to the component, shown as KeyInShow shows it.
  TNumDspDlg &Open() {
    if (!NumDspDlg) NumDspDlg = new TNumDspDlg();
    NumDspDlg->SetMachineXYZ(m.get());
    NumDspDlg->show();
    return *NumDspDlg;
  }
  // Replaces a field's text by typing, as the operator does.
  static void Type(QLineEdit *e, const char *text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  static QString S(const char *s) { return QString::fromLatin1(s); }
};

TEST_F(NumDspDlgTest, FormShowsItsControls) {
  m->SetPosition(3, 4, 0);
  TNumDspDlg &d = Open();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("手動輸入"));
  EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(d.spdForceRead->text(), QStringLiteral("輸入"));
  EXPECT_EQ(d.spdForceRead->toolTip(), QStringLiteral("將座標值輸入"));
  EXPECT_EQ(d.edtX->toolTip(), QStringLiteral("直角座標(X軸)"));
  EXPECT_EQ(d.edtR->toolTip(), QStringLiteral("極座標(長度)"));
  EXPECT_EQ(d.edtA->toolTip(), QStringLiteral("極座標(角度)"));
  EXPECT_EQ(d.BitBtn1->text(), QStringLiteral("EXIT"));
  EXPECT_EQ(d.edtR->text(), S("5.000"));
  EXPECT_EQ(d.edtA->text(), S("53.130"));
  EXPECT_FALSE(SavePicture(&d, QStringLiteral("NumDspDlg")).isEmpty());
}

// Opening shows the position with 3 decimals but never writes the rounded
// values (nor the fields' old texts) into the position.
TEST_F(NumDspDlgTest, OpeningLeavesThePositionAsItIs) {
  m->SetPosition(12.3456f, 7.25f, -1.5f);
  TNumDspDlg &d = Open();
  EXPECT_EQ(d.edtX->text(), S("12.346"));
  EXPECT_EQ(d.edtY->text(), S("7.250"));
  EXPECT_EQ(d.edtZ->text(), S("-1.500"));
  const TPoint3D p = PosBufGetPosition();
  EXPECT_FLOAT_EQ(p.x, 12.3456f);
  EXPECT_FLOAT_EQ(p.y, 7.25f);
  EXPECT_FLOAT_EQ(p.z, -1.5f);
  // Typing Y moves Y only: X keeps its unrounded value, Z is not touched.
  Type(d.edtY, "8");
  const TPoint3D q = PosBufGetPosition();
  EXPECT_FLOAT_EQ(q.x, 12.3456f);
  EXPECT_FLOAT_EQ(q.y, 8.0f);
  EXPECT_FLOAT_EQ(q.z, -1.5f);
  // Reopened after the stage moved: the fields follow the new position.
  d.hide();
  m->SetPosition(1, 2, 3);
  Open();
  EXPECT_EQ(d.edtX->text(), S("1.000"));
  EXPECT_EQ(d.edtY->text(), S("2.000"));
}

TEST_F(NumDspDlgTest, RectangularInputRefreshesThePolarFields) {
  m->SetPosition(0, 4, 0);
  TNumDspDlg &d = Open();
  Type(d.edtX, "3");
  EXPECT_FLOAT_EQ(m->GetX(), 3.0f);
  EXPECT_FLOAT_EQ(PosBufGetPosition().x, 3.0f);
  EXPECT_EQ(d.edtR->text(), S("5.000"));
  EXPECT_EQ(d.edtA->text(), S("53.130"));
}

TEST_F(NumDspDlgTest, PolarInputMovesXAndY) {
  m->SetPosition(1, 1, 2);
  TNumDspDlg &d = Open();
  Type(d.edtR, "10");
  Type(d.edtA, "90");
  EXPECT_NEAR(m->GetX(), 0.0f, 0.0006);
  EXPECT_FLOAT_EQ(m->GetY(), 10.0f);
  EXPECT_FLOAT_EQ(m->GetZ(), 2.0f);
  EXPECT_EQ(d.edtY->text(), S("10.000"));
  EXPECT_FLOAT_EQ(PosBufGetPosition().y, 10.0f);
}

TEST_F(NumDspDlgTest, InputButtonQueuesTheTypedPoint) {
  TNumDspDlg &d = Open();
  int events = 0;
  QObject::connect(m.get(), &TMachineXYZ::OnPositionSet,
                   [&](QObject *, float, float, float, float, float, const std::string &) { ++events; });
  Type(d.edtX, "1");
  Type(d.edtY, "2");
  Type(d.edtZ, "3");
  Click(d.spdForceRead);
  ASSERT_EQ(Points3DBufCount(), 1);
  TPoint3D p;
  ASSERT_EQ(Points3DBufPop(&p), 1);
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, 3);
  EXPECT_EQ(g_hookCalls, 1);
  EXPECT_EQ(events, 1);
}

TEST_F(NumDspDlgTest, TypingNoNumberShowsTheConversionErrorAndKeepsThePosition) {
  m->SetPosition(1, 2, 3);
  TNumDspDlg &d = Open();
  Type(d.edtX, "-");  // on its way to a number: nothing yet
  EXPECT_EQ(host.Notices(), 0);
  QTest::keyClicks(d.edtX, "4");
  EXPECT_FLOAT_EQ(m->GetX(), -4.0f);
  Type(d.edtY, "abc");
  ASSERT_GE(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes.front().text, "'a' is not a valid floating point value");
  EXPECT_EQ(host.boxes.front().icon, miStop);
  EXPECT_FLOAT_EQ(m->GetY(), 2.0f);
  // An empty field stops the input button.
  Type(d.edtZ, "");
  Click(d.spdForceRead);
  EXPECT_EQ(Points3DBufCount(), 0);
}

// A polar field holding no number is not overwritten when X, Y or Z change:
// the conversion error shows and the refresh stops there.
TEST_F(NumDspDlgTest, BadPolarTextShowsTheConversionErrorWhenXChanges) {
  m->SetPosition(0, 4, 0);
  TNumDspDlg &d = Open();
  d.edtR->setText(S("r?"));
  host.ClearRecord();
  Type(d.edtX, "3");
  EXPECT_FLOAT_EQ(m->GetX(), 3.0f);  // set before the refresh
  ASSERT_GE(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes.front().text, "'r?' is not a valid floating point value");
  EXPECT_EQ(d.edtR->text(), S("r?"));
  EXPECT_EQ(d.edtA->text(), S("90.000"));  // not reached

  d.edtR->setText(S("5.000"));
  d.edtA->setText(QString());
  host.ClearRecord();
  Type(d.edtX, "0");
  ASSERT_GE(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes.front().text, "'' is not a valid floating point value");
  EXPECT_EQ(d.edtR->text(), S("4.000"));
  EXPECT_EQ(d.edtA->text(), QString());
}

// KeyInShow: modal, the counter input off while it is open and on again.
TEST_F(NumDspDlgTest, KeyInShowRunsTheDialogModally) {
  m->SetEnabled(true);
  bool off = false;
  OnModal([&](QWidget *w) {
    auto *d = qobject_cast<TNumDspDlg *>(w);
    ASSERT_NE(d, nullptr);
    off = !m->Enabled();
    Type(d->edtX, "5");
    Click(d->BitBtn1);
  });
  EXPECT_EQ(m->KeyInShow(), QDialog::Accepted);
  EXPECT_TRUE(off);
  EXPECT_TRUE(m->Enabled());
  EXPECT_FLOAT_EQ(PosBufGetPosition().x, 5.0f);
}

}  // namespace
