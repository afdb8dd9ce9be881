// The three dialogs of the element document component, driven as the
// operator does; each saves its picture.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>

#include "elements/CurveMethods.h"
#include "tests/workspace/doc/DocFixture.h"
#include "workspace/document/BSplineSetupWin.h"
#include "workspace/document/DocDialogKit.h"
#include "workspace/document/FormDataWin.h"
#include "workspace/document/ObjTranfWin.h"

namespace {
class DocDialogsTest : public SolidObjVclTest {
protected:
  void SetUp() override {
    SolidObjVclTest::SetUp();
    // Each test sees the dialogs created on their first use.
    delete BSplineSetupDlg;
    // Deleting a null pointer does nothing, so this also works when no test has opened the dialog
    // yet.
    delete FmtDataDlg;
    delete ObjTranfDlg;
  }
  void TearDown() override {
    // Method and parameter are global settings, not part of the component, so they are set back to
    // fixed values for the tests that follow.
    SetCurveMethod(4);
    SetCurveParam(10);
    SolidObjVclTest::TearDown();
  }
};
}  // namespace

TEST_F(DocDialogsTest, CurveSettingsAreTakenOnOkAndKeptBetweenShowings) {
  SetCurveMethod(2);
  SetCurveParam(30);
  // The handler has to be in place before SetupBSpline(), which does not return until the dialog
  // is closed; the lambda runs while it is open.
  OnModal([](QWidget *w) {
    auto *d = qobject_cast<TBSplineSetupDlg *>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("曲線參數設定"));
    ASSERT_EQ(d->cmbKind->count(), 6);
    EXPECT_EQ(d->cmbKind->itemText(1), QStringLiteral("三次雲行曲線"));
    EXPECT_EQ(d->cmbKind->currentIndex(), 2);
    EXPECT_EQ(d->trkSmooth->value(), 30);
    EXPECT_EQ(d->txtSmooth->text(), "30");
    d->cmbKind->setCurrentIndex(4);
    QTest::keyClick(d->trkSmooth, Qt::Key_PageUp);  // one page of 10
    EXPECT_EQ(d->txtSmooth->text(), "40");
    SavePicture(d, "BSplineSetupDlg");
    Click(d->BitBtn1);
  });
  EXPECT_EQ(vcl->SetupBSpline(), QDialog::Accepted);
  EXPECT_EQ(GetCurveMethod(), 4);
  EXPECT_EQ(GetCurveParam(), 40);

  // Not refilled: the controls show what the operator left; Cancel takes nothing.
  SetCurveMethod(0);
  SetCurveParam(70);
  OnModal([](QWidget *w) {
    auto *d = qobject_cast<TBSplineSetupDlg *>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cmbKind->currentIndex(), 4);
    EXPECT_EQ(d->trkSmooth->value(), 40);
    Click(d->BitBtn2);
  });
  EXPECT_EQ(vcl->SetupBSpline(), QDialog::Rejected);
  EXPECT_EQ(GetCurveMethod(), 0);
  EXPECT_EQ(GetCurveParam(), 70);
}

TEST_F(DocDialogsTest, HeaderDialogShowsTodayAndTheCloseBoxTakesNothing) {
  TFormData &h = *vcl->GetFormData();
  h.SetField(0, "Acme");
  h.SetField(1, "");
  h.SetField(2, "");
  // A copy, while h refers to the component's own data: anything the dialog took would show as a
  // difference between the two.
  const TFormData before = h;
  OnModal([](QWidget *w) {
    auto *d = qobject_cast<TFmtDataDlg *>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("抬頭資料"));
    EXPECT_EQ(d->edtCompany->text(), "Acme");
    EXPECT_EQ(d->edtDay->text(), QStringLiteral("20") + QDate::currentDate().toString("yy-MM-dd"));
    // Just the form of the time is checked, since the seconds move on while the test runs.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(d->edtTime->text()).hasMatch());
    // An edit that is then abandoned; without it an untouched form would pass even if closing
    // stored the fields.
    QTest::keyClicks(d->edtCompany, " Ltd");
    d->close();
  });
  EXPECT_EQ(vcl->ShowHeadDataDlg(), QDialog::Rejected);
  for (int i = 0; i < TFormData::kFieldCount; ++i)
    EXPECT_STREQ(h.Field(i), before.Field(i)) << i;
}

TEST_F(DocDialogsTest, HeaderDialogOkTakesEveryEditCutToItsField) {
  TFormData &h = *vcl->GetFormData();
  h.SetField(3, "VMM-1");
  QString longCompany;
  for (int i = 0; i < 30; ++i) longCompany += QStringLiteral("測");  // 90 bytes in UTF-8
  OnModal([&](QWidget *w) {
    auto *d = qobject_cast<TFmtDataDlg *>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edtDevice->text(), "VMM-1");
    d->edtCompany->setText(longCompany);
    // An emptied field has to be stored as empty and not leave the old VMM-1 in place.
    d->edtDevice->clear();
    QTest::keyClicks(d->edtPartNo, "P-7");
    d->edtUser->setText(QString(40, QLatin1Char('u')));
    SavePicture(d, "FmtDataDlg");
    Click(d->BitBtnID1);
  });
  EXPECT_EQ(vcl->ShowHeadDataDlg(), QDialog::Accepted);
  // 79 bytes room: 26 whole characters, never a broken one.
  EXPECT_EQ(std::string(h.Company), StdStr(longCompany.left(26)));
  EXPECT_STREQ(h.Instrument, "");
  EXPECT_STREQ(h.PartNo, "P-7");
  // This field has less room: of the 40 letters typed, 29 are kept.
  EXPECT_EQ(std::string(h.Inspector), std::string(29, 'u'));
  EXPECT_EQ(h.Date[TFormData::kFieldSize - 1], '\0');
}

TEST_F(DocDialogsTest, PictureOptionsGiveWidthNoneOrCancel) {
  struct Case {
    bool check;
    int pageUps;
    bool ok;
    int expected;
  };
  // Unchecked gives 0 whatever the bar shows; Cancel gives -1.
  const Case cases[] = {{true, 0, true, 640}, {true, 1, true, 690}, {false, 2, true, 0}, {true, 0, false, -1}};
  for (const Case &c : cases) {
    OnModal([&](QWidget *w) {
      auto *d = qobject_cast<TObjTranfDlg *>(w);
      ASSERT_NE(d, nullptr);
      // A click toggles the box, so it is clicked just when its state differs from the one wanted;
      // the dialog may still hold the previous case's state.
      if (d->CheckBox1->isChecked() != c.check) Click(d->CheckBox1);
      for (int i = 0; i < c.pageUps; ++i) QTest::keyClick(d->TrackBar1, Qt::Key_PageUp);
      EXPECT_EQ(d->txtBmpWidth->text(), QString::number(d->TrackBar1->value()));
      EXPECT_EQ(d->TrackBar1->SelEnd, d->TrackBar1->value() == 640 ? 600 : d->TrackBar1->value());
      // One case expects 640, so the picture is saved once.
      if (c.expected == 640) SavePicture(d, "ObjTranfDlg");
      Click(c.ok ? d->BitBtn1 : d->BitBtn2);
    });
    EXPECT_EQ(vcl->GetBmpWidth(), c.expected) << c.check << c.pageUps << c.ok;
  }
  // The dialog object outlives its showing, so its title can still be read here.
  EXPECT_EQ(ObjTranfDlg->windowTitle(), QStringLiteral("圖形轉換"));
}
