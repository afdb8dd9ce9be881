/*
 * A modal dialog that reads the curve method and smoothing when it is built and writes both back
 * on OK. Cancel closes it without touching them.
 */
#include "workspace/document/BSplineSetupWin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "elements/CurveMethods.h"
#include "platform/qt/QtText.h"
#include "workspace/document/DocDialogKit.h"

QPointer<TBSplineSetupDlg> BSplineSetupDlg;

TBSplineSetupDlg::TBSplineSetupDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("BSplineSetupDlg");
  setWindowTitle(QStringLiteral("曲線參數設定"));
  setModal(true);
  auto *g = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("曲線種類"), this);
  Label1->setObjectName("Label1");
  cmbKind = new QComboBox(this);
  cmbKind->setObjectName("cmbKind");
  // The list ends at a null entry. Its order matters: the row index is used directly as the method
  // number, both when shown and when stored.
  for (int i = 0; CurveMethodNames[i]; ++i) cmbKind->addItem(QStr(CurveMethodNames[i]));
  g->addWidget(Label1, 0, 0, 1, 3);
  g->addWidget(cmbKind, 1, 0, 1, 3);

  Label2 = new QLabel(QStringLiteral("平滑度"), this);
  Label2->setObjectName("Label2");
  txtSmooth = NewValueLabel(this, "txtSmooth", 30);
  Label3 = new QLabel(QStringLiteral("%"), this);
  Label3->setObjectName("Label3");
  g->addWidget(Label2, 2, 0);
  g->addWidget(txtSmooth, 2, 1);
  g->addWidget(Label3, 2, 2);
  trkSmooth = NewTrackBar(this, "trkSmooth", 0, 100, 10, 240);
  g->addWidget(trkSmooth, 3, 0, 1, 3);
  connect(trkSmooth, &QSlider::valueChanged, this, &TBSplineSetupDlg::trkSmoothChange);

  g->addLayout(NewOkCancelRow(this, BitBtn1, BitBtn2), 4, 0, 1, 3);
  connect(BitBtn1, &QPushButton::clicked, this, &TBSplineSetupDlg::BitBtn1Click);

  {
    // Keeps the combo box from signalling a change while the current method is being set.
    const QSignalBlocker block(cmbKind);
    cmbKind->setCurrentIndex(GetCurveMethod());
  }
  trkSmooth->setValue(GetCurveParam());
  // A slider signals only a real change, so a stored parameter of 0, its starting value, would
  // leave the number blank without this call.
  trkSmoothChange();
}

void TBSplineSetupDlg::trkSmoothChange() { txtSmooth->setText(QString::number(trkSmooth->value())); }

void TBSplineSetupDlg::BitBtn1Click() {
  SetCurveMethod(cmbKind->currentIndex());
  // The slider holds values within 0 to 100, so a parameter outside that range is stored as the
  // nearer end.
  SetCurveParam(trkSmooth->value());
  accept();
}
