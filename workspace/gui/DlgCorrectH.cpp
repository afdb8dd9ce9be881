/*
 * Asks for the new value of a measured length and turns the answer into the correction factors fx
 * and fy. AskLengthCorrection tests the measured length, runs one modal dialog that is kept
 * between calls, then passes the typed number to LengthCorrectionFactors. The factors count only
 * when it returns true.
 */
#include "workspace/gui/DlgCorrectH.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <cstdio>

#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/qt/FormKit.h"
#include "platform/qt/QtText.h"
#include "platform/strtable.h"
#include "workspace/MouseInput.h"

// Becomes null when the owner deletes the dialog, so the next call builds a new one instead of
// using a dead pointer.
QPointer<TCorrectSetHDlg> CorrectSetHDlg;

TCorrectSetHDlg::TCorrectSetHDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CorrectSetHDlg"));
  setWindowTitle(QStringLiteral("CorrectSetHDlg"));
  resize(209, 150);
  auto *grid = new QGridLayout(this);
  lblMsg = new QLabel(QStringLiteral("原來長度為"), this);
  lblMsg->setObjectName(QStringLiteral("lblMsg"));
  lblLen = new QLabel(this);
  lblLen->setObjectName(QStringLiteral("lblLen"));
  Label2 = new QLabel(QStringLiteral("新設定為"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  edtNew = new QLineEdit(QStringLiteral("1.0"), this);
  edtNew->setObjectName(QStringLiteral("edtNew"));
  grid->addWidget(lblMsg, 0, 0);
  grid->addWidget(lblLen, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(edtNew, 1, 1);
  auto *buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 2, 0, 1, 2);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool AskLengthCorrection(QWidget *owner, double measured, bool horizontal, double &fx, double &fy) {
  char text[64];
  // Five decimals: 12.3456789 is shown as 12.34568, and OK without an edit gives that as wanted,
  // while measured keeps its full value.
  std::snprintf(text, sizeof text, "%.5f", measured);
  // A trial with length 1.0 tests measured alone; its results go to locals, so fx and fy stay
  // untouched.
  double probe = 0, unused = 0;
  if (!LengthCorrectionFactors(measured, 1.0, horizontal, probe, unused)) {
    // Nothing measured (a release at the press point): nothing to correct.
    ShowMessage(LoadMessage(9803, {text, "-"}));
    return false;
  }
  if (!CorrectSetHDlg) CorrectSetHDlg = new TCorrectSetHDlg(owner);
  // Both texts are refilled on each call, because the kept dialog still holds the previous entry.
  CorrectSetHDlg->lblLen->setText(QString::fromLatin1(text));
  CorrectSetHDlg->edtNew->setText(QString::fromLatin1(text));
  if (CorrectSetHDlg->exec() != QDialog::Accepted) return false;
  double wanted = 0;
  if (!FieldToFloat(CorrectSetHDlg->edtNew->text(), wanted)) return false;  // it showed the error
  if (!LengthCorrectionFactors(measured, wanted, horizontal, fx, fy)) {
    ShowMessage(LoadMessage(9803, {text, StdStr(CorrectSetHDlg->edtNew->text())}));
    return false;
  }
  return true;
}
