/*
 * Builds a modal dialog with a check box, a width slider and OK and Cancel buttons, and offers the
 * choices through two getters. Each change of the slider runs TrackBar1Change, which brings the
 * number label and SelEnd up to date. The getters read the widgets directly and Cancel does not
 * put old values back, so a caller has to look at the dialog's result before using them.
 */
#include "workspace/gui/ObjTranfWin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

// A QPointer becomes null by itself when the dialog is destroyed, so it does not dangle.
QPointer<TObjTranfDlg> ObjTranfDlg;

TObjTranfDlg::TObjTranfDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("ObjTranfDlg");
  setWindowTitle(QStringLiteral("圖形轉換"));
  setModal(true);
  auto *g = new QGridLayout(this);
  CheckBox1 = new QCheckBox(QStringLiteral("圖形一併轉換"), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  g->addWidget(CheckBox1, 0, 0, 1, 3);

  StaticText1 = new QLabel(QStringLiteral("圖形大小"), this);
  StaticText1->setObjectName("StaticText1");
  txtBmpWidth = new QLabel(QStringLiteral("640"), this);
  txtBmpWidth->setObjectName("txtBmpWidth");
  txtBmpWidth->setStyleSheet("color: red;");
  txtBmpWidth->setMinimumWidth(40);
  txtBmpWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  StaticText3 = new QLabel(QStringLiteral("Pixels"), this);
  StaticText3->setObjectName("StaticText3");
  g->addWidget(StaticText1, 1, 0);
  g->addWidget(txtBmpWidth, 1, 1);
  g->addWidget(StaticText3, 1, 2);

  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName("TrackBar1");
  // The slider clamps its value to this range, which also bounds what BmpWidth returns.
  TrackBar1->setRange(50, 1000);
  TrackBar1->setPageStep(50);
  TrackBar1->setTickInterval(50);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  // Set before the signal is connected, so the slot does not run here: the label's starting text
  // has to be kept equal to this number by hand, and SelEnd keeps its initial value until the
  // first change.
  TrackBar1->setValue(640);
  TrackBar1->setMinimumWidth(300);
  g->addWidget(TrackBar1, 2, 0, 1, 3);
  connect(TrackBar1, &QSlider::valueChanged, this, &TObjTranfDlg::TrackBar1Change);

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
  g->addLayout(buttons, 3, 0, 1, 3);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TObjTranfDlg::IsUseBmp() const { return CheckBox1->isChecked(); }
int TObjTranfDlg::BmpWidth() const { return TrackBar1->value(); }

void TObjTranfDlg::TrackBar1Change() {
  SelEnd = TrackBar1->value();
  txtBmpWidth->setText(QString::number(TrackBar1->value()));
}
