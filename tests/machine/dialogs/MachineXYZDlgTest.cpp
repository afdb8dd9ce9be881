/*
 * Checks the position readout window, whose five labels show X, Y, Z, R and A. Values arrive
 * through PositionSet, either called directly or by way of the component's OnPositionSet signal.
 * The window compares them with those it last showed and redraws only the changed fields, so the
 * tests depend on resetting that memory and on whether the window is visible.
 */
#include <QLabel>

#include "machine/gui/DlgMachineXYZ.h"
#include "tests/machine/dialogs/DialogFixture.h"

namespace {

class MachineXYZDlgTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Forgets the values shown by an earlier test; the window is global, and a leftover equal
    // value would keep a field from being drawn.
    ResetMachineXYZDlgShown();
    if (!MachineXYZDlg) MachineXYZDlg = new TMachineXYZDlg();
    MachineXYZDlg->hide();
    for (QLabel *f : Fields()) f->setText(QStringLiteral("000.000"));
  }
  void TearDown() override {
    MachineXYZDlg->hide();
    DialogTest::TearDown();
  }
  std::vector<QLabel *> Fields() {
    // The order matches the arguments of PositionSet, so Texts() can be compared as x, y, z, r, a.
    TMachineXYZDlg *d = MachineXYZDlg;
    return {d->edtX, d->edtY, d->edtZ, d->edtR, d->edtA};
  }
  std::vector<QString> Texts() {
    std::vector<QString> t;
    for (QLabel *f : Fields()) t.push_back(f->text());
    return t;
  }
  static QString S(const char *s) { return QString::fromLatin1(s); }
};

TEST_F(MachineXYZDlgTest, FormHasItsFiveRows) {
  TMachineXYZDlg *d = MachineXYZDlg;
  EXPECT_EQ(d->windowTitle(), QStringLiteral("MachineXYZDlg"));
  EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(d->size(), QSize(563, 551));
  for (QLabel *f : Fields()) {
    EXPECT_EQ(f->text(), QStringLiteral("000.000"));
    EXPECT_EQ(f->size(), QSize(465, 97));
    EXPECT_TRUE(f->alignment() & Qt::AlignRight);
  }
  d->show();
  EXPECT_TRUE(d->PositionSet(12.5f, -0.25f, 0, 12.502499f, -1.1457628f, "##0.0000"));
  EXPECT_FALSE(SavePicture(d, QStringLiteral("MachineXYZDlg")).isEmpty());
}

// The component's events reach the readout: only changed values are drawn,
// with the component's display format.
TEST_F(MachineXYZDlgTest, ShowsTheComponentsPositionsInItsFormat) {
  // The component is new in each test, so this connection ends with it.
  QObject::connect(m.get(), &TMachineXYZ::OnPositionSet,
                   [](QObject *, float x, float y, float z, float r, float a, const std::string &fmt) {
                     MachineXYZDlg->PositionSet(x, y, z, r, a, fmt);
                   });
  MachineXYZDlg->show();
  m->SetPosition(12.5f, -0.25f, 0);
  // Z keeps its placeholder because 0 equals the remembered start value. R is the length
  // sqrt(12.5² + 0.25²) = 12.5025, and A is the angle in degrees.
  EXPECT_EQ(Texts(), (std::vector<QString>{S("12.5000"), S("-0.2500"), S("000.000"), S("12.5025"), S("-1.1458")}));
  // A field whose value did not change is not drawn again.
  MachineXYZDlg->edtX->setText(S("mark"));
  m->SetPosition(12.5f, 3, 0);
  EXPECT_EQ(MachineXYZDlg->edtX->text(), S("mark"));
  EXPECT_EQ(MachineXYZDlg->edtY->text(), S("3.0000"));
  m->SetDigNo(2);
  // X has to change here, since a new format alone is not shown to redraw a field.
  m->SetPosition(1, 3, 0);
  EXPECT_EQ(MachineXYZDlg->edtX->text(), S("1.00"));
}

TEST_F(MachineXYZDlgTest, HiddenWindowRemembersNothing) {
  EXPECT_FALSE(MachineXYZDlg->PositionSet(1, 2, 3, 4, 5, "##0.0000"));
  MachineXYZDlg->show();
  // The values differ from the last shown (0), so all are drawn now.
  EXPECT_TRUE(MachineXYZDlg->PositionSet(1, 2, 3, 4, 5, "##0.0000"));
  EXPECT_EQ(Texts(), (std::vector<QString>{S("1.0000"), S("2.0000"), S("3.0000"), S("4.0000"), S("5.0000")}));
  MachineXYZDlg->hide();
  // If the hidden call remembered 7, the next call would see no change and X would stay at 1.0000.
  EXPECT_FALSE(MachineXYZDlg->PositionSet(7, 2, 3, 4, 5, "##0.0000"));
  MachineXYZDlg->show();
  MachineXYZDlg->PositionSet(7, 2, 3, 4, 5, "##0.0000");
  EXPECT_EQ(MachineXYZDlg->edtX->text(), S("7.0000"));
}

}  // namespace
