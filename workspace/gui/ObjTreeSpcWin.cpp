/*
 * Edits one TFeature in a small form: SetFeature puts its values into the fields as text, the
 * operator changes them, and GetFeature reads them back. The OK button goes through accept, which
 * closes the dialog only when the three number fields parse. GetFeature therefore has no error
 * report of its own and just keeps the old value of a field it cannot read.
 */
#include "workspace/gui/ObjTreeSpcWin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/qt/QtText.h"
#include "platform/strtable.h"
#include "spc/SpcData.h"

// Goes back to null by itself when the dialog is destroyed, so test it before use.
QPointer<TObjTreeSpcDlg> ObjTreeSpcDlg;

namespace {
constexpr int kErrorCaption = 9800;
constexpr int kNotANumber = 9847;
}  // namespace

TObjTreeSpcDlg::TObjTreeSpcDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ObjTreeSpcDlg"));
  setWindowTitle(QStringLiteral("SPC特性定義"));
  auto *grid = new QGridLayout(this);
  auto field = [&](const char *name, const QString &caption, int row) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(e, row, 1);
    return e;
  };
  edtFeature = field("edtFeature", QStringLiteral("特性"), 0);
  edtVal = field("edtVal", QStringLiteral("標準值"), 1);
  edtUp = field("edtUp", QStringLiteral("上限"), 2);
  edtLow = field("edtLow", QStringLiteral("下限"), 3);
  cmbFloatNo = new QComboBox(this);
  cmbFloatNo->setObjectName(QStringLiteral("cmbFloatNo"));
  // Each item's text equals its index, so the index is used directly as the number of decimals.
  for (int i = 0; i <= 8; ++i) cmbFloatNo->addItem(QString::number(i));
  grid->addWidget(new QLabel(QStringLiteral("小數位數"), this), 4, 0);
  grid->addWidget(cmbFloatNo, 4, 1);
  auto *buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("確定"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 5, 0, 1, 2);
  connect(BitBtn1, &QPushButton::clicked, this, &TObjTreeSpcDlg::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &TObjTreeSpcDlg::reject);
}

// Decimals outside 0 to 8 leave the combo without a selection, and GetFeature then keeps the
// feature's own count. With Decimals 3 a nominal of 1.5 shows as "1.500"; with -1 the texts are
// formatted with 0 decimals.
void TObjTreeSpcDlg::SetFeature(const TFeature &f) {
  edtFeature->setText(QStr(f.Name));
  const int d = f.Decimals < 0 ? 0 : f.Decimals;
  edtVal->setText(QStr(FloatToStrF(f.Nominal, ffFixed, 10, d)));
  edtUp->setText(QStr(FloatToStrF(f.Upper, ffFixed, 10, d)));
  edtLow->setText(QStr(FloatToStrF(f.Lower, ffFixed, 10, d)));
  cmbFloatNo->setCurrentIndex(f.Decimals >= 0 && f.Decimals < cmbFloatNo->count() ? f.Decimals : -1);
}

void TObjTreeSpcDlg::GetFeature(TFeature &f) const {
  f.Name = StdStr(edtFeature->text());
  double v = 0;
  if (TryStrToFloat(StdStr(edtVal->text()), v)) f.Nominal = static_cast<float>(v);
  if (TryStrToFloat(StdStr(edtUp->text()), v)) f.Upper = static_cast<float>(v);
  if (TryStrToFloat(StdStr(edtLow->text()), v)) f.Lower = static_cast<float>(v);
  if (cmbFloatNo->currentIndex() >= 0) f.Decimals = cmbFloatNo->currentIndex();
}

// Checks nominal, upper and lower in that order and stops at the first bad one, so each press of
// OK gives at most one message. The name is not checked.
void TObjTreeSpcDlg::accept() {
  for (QLineEdit *e : {edtVal, edtUp, edtLow}) {
    double v = 0;
    if (!TryStrToFloat(StdStr(e->text()), v)) {
      ShowErrorBox(LoadMessage(kNotANumber, {StdStr(e->text())}), LoadStr(kErrorCaption));
      e->setFocus();
      e->selectAll();
      return;
    }
  }
  QDialog::accept();
}
