/*
 * Builds the modal dialog for the curve method and its smoothing percentage. The constructor loads
 * both widgets from the global curve settings, moving the slider renews the number beside it, and
 * only the OK handler writes the settings back. Cancel therefore leaves them as they were.
 */
#include "workspace/gui/BSplineSetupWin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include "elements/CurveMethods.h"
#include "platform/qt/QtText.h"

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
  // The name table ends with a null pointer. Items are added in table order, so a combo index is
  // also the method number that GetCurveMethod and SetCurveMethod use.
  for (int i = 0; CurveMethodNames[i]; ++i) cmbKind->addItem(QStr(CurveMethodNames[i]));
  g->addWidget(Label1, 0, 0, 1, 3);
  g->addWidget(cmbKind, 1, 0, 1, 3);

  Label2 = new QLabel(QStringLiteral("平滑度"), this);
  Label2->setObjectName("Label2");
  txtSmooth = new QLabel(this);
  txtSmooth->setObjectName("txtSmooth");
  txtSmooth->setStyleSheet("color: red;");
  txtSmooth->setMinimumWidth(30);
  txtSmooth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label3 = new QLabel(QStringLiteral("%"), this);
  Label3->setObjectName("Label3");
  g->addWidget(Label2, 2, 0);
  g->addWidget(txtSmooth, 2, 1);
  g->addWidget(Label3, 2, 2);
  trkSmooth = new QSlider(Qt::Horizontal, this);
  trkSmooth->setObjectName("trkSmooth");
  // Set before the value is loaded, because the slider clamps to its range: a stored 120 would
  // show as 100.
  trkSmooth->setRange(0, 100);
  trkSmooth->setTickInterval(10);
  trkSmooth->setTickPosition(QSlider::TicksBelow);
  trkSmooth->setMinimumWidth(240);
  g->addWidget(trkSmooth, 3, 0, 1, 3);
  connect(trkSmooth, &QSlider::valueChanged, this, &TBSplineSetupDlg::trkSmoothChange);

  auto *buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"),
                            this);
  BitBtn2->setObjectName("BitBtn2");
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  g->addLayout(buttons, 4, 0, 1, 3);
  connect(BitBtn1, &QPushButton::clicked, this, &TBSplineSetupDlg::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  {
    const QSignalBlocker block(cmbKind);
    cmbKind->setCurrentIndex(GetCurveMethod());
  }
  trkSmooth->setValue(GetCurveParam());
  // Called by hand because the slider emits valueChanged only on a real change: it starts at 0, so
  // a stored 0 would leave the label empty.
  trkSmoothChange();
}

void TBSplineSetupDlg::trkSmoothChange() { txtSmooth->setText(QString::number(trkSmooth->value())); }

void TBSplineSetupDlg::BitBtn1Click() {
  // Both settings are stored before accept ends the dialog, so a caller waiting in exec finds them
  // in place when it returns.
  SetCurveMethod(cmbKind->currentIndex());
  SetCurveParam(trkSmooth->value());
  accept();
}
