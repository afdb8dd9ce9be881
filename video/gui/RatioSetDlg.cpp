/*
 * Lets ten ratios be edited and hands each valid one to Videoproc::SetCircleRatio while it is
 * typed. Text that is no number is not passed on, so the last valid ratio stays; the message waits
 * until the edit is left and does not interrupt typing.
 */
#include "video/gui/RatioSetDlg.h"
#include "platform/qt/FormKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/host.h"
#include "platform/numtext.h"
#include "video/Videoproc.h"

QPointer<TRatioSetDlg> RatioSetDlg;

namespace {
const char *const kTexts[10] = {"1.00  ", "0.90  ", "0.8   ", "0.7   ", "0.6   ",
                                "0.5   ", "0.4   ", "0.3   ", "0.2   ", "0.1   "};
}

TRatioSetDlg::TRatioSetDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("RatioSetDlg");
  setWindowTitle("Ratio Setup");
  setModal(true);
  auto *g = new QGridLayout(this);
  for (int i = 0; i < 10; ++i) {
    Label[i] = new QLabel(QString::number(i));
    Label[i]->setObjectName(QString("Label%1").arg(i + 1));
    MaskEdit[i] = new QLineEdit;
    MaskEdit[i]->setObjectName(QString("MaskEdit%1").arg(i + 1));
    MaskEdit[i]->setInputMask("#.####; ");
    MaskEdit[i]->setMaxLength(6);
    // Set before the signals are connected, so these starting texts are not sent to Videoproc.
    MaskEdit[i]->setText(kTexts[i]);
    g->addWidget(Label[i], i, 0);
    g->addWidget(MaskEdit[i], i, 1);
    // Counted from 1 like the object names: n = 3 means MaskEdit[2] and circle ratio 2.
    const int n = i + 1;
    connect(MaskEdit[i], &QLineEdit::textChanged, this, [this, n] { MaskEditChange(n); });
    connect(MaskEdit[i], &QLineEdit::editingFinished, this, [this, n] { EditDone(n); });
  }
  BitBtn1 = new QPushButton("OK");
  BitBtn1->setObjectName("BitBtn1");
  g->addWidget(BitBtn1, 10, 1);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TRatioSetDlg::MaskEditChange(int n) {
  if (n < 1 || n > 10) return;
  double v;
  bad_[n - 1] = !TryStrToFloat(StdStr(MaskEdit[n - 1]->text().trimmed()), v);
  if (!bad_[n - 1]) Videoproc::SetCircleRatio(n - 1, v);
}

void TRatioSetDlg::EditDone(int n) {
  if (!bad_[n - 1]) return;
  // Cleared before the message, which can take the focus and finish the edit again; a second call
  // then returns at once.
  bad_[n - 1] = false;
  ShowMessage(NotAFloatMessage(StdStr(MaskEdit[n - 1]->text())));
}
