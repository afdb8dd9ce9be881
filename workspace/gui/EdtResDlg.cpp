/*
 * Edits a world window as text: SetWorld writes the four edges into their boxes and GetWorld
 * parses them back, so the boxes are the only store of the window. A hidden pair of boxes holds
 * the resolution and its reciprocal; their change slots update each other and the Resolution
 * field, also when the text is set by code.
 */
#include "workspace/gui/EdtResDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/numtext.h"
#include "platform/qt/FormKit.h"
#include "workspace/gui/ResSetDlg.h"

QPointer<TedtResDlg> edtResDlg;

TedtResDlg::TedtResDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("edtResDlg"));
  setWindowTitle(QStringLiteral("顯示範圍"));
  resize(269, 126);
  auto named = [](auto *w, const char *name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  Label1 = named(new QLabel(QStringLiteral("每點解析大小"), this), "Label1");
  Label2 = named(new QLabel(QStringLiteral("單位長度點數"), this), "Label2");
  edtRes = named(new QLineEdit(QStringLiteral("0.05"), this), "edtRes");
  edtRes->setToolTip(QStringLiteral("解析度(每點大小)"));
  edtDpi = named(new QLineEdit(QStringLiteral("100"), this), "edtDpi");
  edtDpi->setToolTip(QStringLiteral("解析度(每單位幾點)"));
  // The casts give the list one element type, since labels and edits are mixed in it.
  for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                     static_cast<QWidget *>(edtRes), static_cast<QWidget *>(edtDpi)})
    w->hide();
  // Connected after the starting texts are in place, so construction runs neither slot and
  // Resolution keeps its initial 0.05.
  connect(edtRes, &QLineEdit::textChanged, this, &TedtResDlg::edtResChange);
  connect(edtDpi, &QLineEdit::textChanged, this, &TedtResDlg::edtDpiChange);

  GroupBox1 = named(new QGroupBox(this), "GroupBox1");
  auto *grid = new QGridLayout(GroupBox1);
  Label3 = named(new QLabel(QStringLiteral("X0"), GroupBox1), "Label3");
  Label4 = named(new QLabel(QStringLiteral("X1"), GroupBox1), "Label4");
  Label5 = named(new QLabel(QStringLiteral("Y0"), GroupBox1), "Label5");
  Label6 = named(new QLabel(QStringLiteral("Y1"), GroupBox1), "Label6");
  edtLeft = named(new QLineEdit(QStringLiteral("0"), GroupBox1), "edtLeft");
  edtRight = named(new QLineEdit(QStringLiteral("10"), GroupBox1), "edtRight");
  edtTop = named(new QLineEdit(QStringLiteral("0"), GroupBox1), "edtTop");
  edtBottom = named(new QLineEdit(QStringLiteral("10"), GroupBox1), "edtBottom");
  for (QLineEdit *e : {edtLeft, edtRight, edtTop, edtBottom})
    e->setStyleSheet(QStringLiteral("background:#ffffe1;color:black"));
  grid->addWidget(Label3, 0, 0);
  grid->addWidget(edtLeft, 0, 1);
  grid->addWidget(Label4, 0, 2);
  grid->addWidget(edtRight, 0, 3);
  grid->addWidget(Label5, 1, 0);
  grid->addWidget(edtTop, 1, 1);
  grid->addWidget(Label6, 1, 2);
  grid->addWidget(edtBottom, 1, 3);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(GroupBox1);
  lay->addLayout(OkCancelRow(this, BitBtn1, BitBtn2));
}

// Changing the text runs edtResChange, which sets Resolution again from the formatted text and
// fills the other box; for 0.05 that is 1 / 0.05 = 20.
void TedtResDlg::SetResolution(float r) {
  Resolution = r;
  edtRes->setText(ResText(r));
}

void TedtResDlg::SetWorld(float x0, float y0, float x1, float y1) {
  edtLeft->setText(ResText(x0));
  edtTop->setText(ResText(y0));
  edtRight->setText(ResText(x1));
  edtBottom->setText(ResText(y1));
}

bool TedtResDlg::GetWorld(float &x0, float &y0, float &x1, float &y1) {
  // All four boxes are parsed into v before the first output is written, so a bad last box cannot
  // leave a half-changed window. The boxes stand in the order of the parameters; whether x0 is
  // below x1 is not checked.
  double v[4];
  QLineEdit *boxes[4] = {edtLeft, edtTop, edtRight, edtBottom};
  for (int i = 0; i < 4; ++i)
    if (!FieldToFloat(boxes[i]->text(), v[i])) return false;
  x0 = static_cast<float>(v[0]);
  y0 = static_cast<float>(v[1]);
  x1 = static_cast<float>(v[2]);
  y1 = static_cast<float>(v[3]);
  return true;
}

// Text that is no number is left alone: neither box is rewritten from it.
void TedtResDlg::edtResChange() {
  double r = 0;
  // The lower limit also rejects zero and negative values, so the division below gives at most
  // 100000.
  if (edtRes->text().isEmpty() || !TryStrToFloat(StdStr(edtRes->text()), r) || r < 1e-5) return;
  Resolution = static_cast<float>(r);
  const QString dpi = ResText(1.0 / r, 1);
  // Writing the other box runs its slot, which may write back here; the comparison ends this
  // exchange once the formatted texts agree.
  if (edtDpi->text() != dpi) edtDpi->setText(dpi);
}

void TedtResDlg::edtDpiChange() {
  double d = 0;
  // Values up to 1 are ignored. A resolution of 2 puts 0.5 into this box, and the slot then
  // returns here and leaves Resolution at 2.
  if (edtDpi->text().isEmpty() || !TryStrToFloat(StdStr(edtDpi->text()), d) || d <= 1.0) return;
  Resolution = static_cast<float>(1.0 / d);
  const QString res = ResText(Resolution);
  if (edtRes->text() != res) edtRes->setText(res);
}
