/*
 * Builds a modal dialog that asks whether a picture is wanted and how wide it is to be. The slider
 * holds the width; the label and the slider's selection only display it and are renewed by the
 * change handler. A caller runs the dialog and, once it is accepted, reads the two getters, which
 * take their answers straight from the widgets.
 */
#include "workspace/document/ObjTranfWin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "workspace/document/DocDialogKit.h"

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
  txtBmpWidth = NewValueLabel(this, "txtBmpWidth", 40);
  txtBmpWidth->setText(QStringLiteral("640"));
  StaticText3 = new QLabel(QStringLiteral("Pixels"), this);
  StaticText3->setObjectName("StaticText3");
  g->addWidget(StaticText1, 1, 0);
  g->addWidget(txtBmpWidth, 1, 1);
  g->addWidget(StaticText3, 1, 2);

  TrackBar1 = NewTrackBar(this, "TrackBar1", 50, 1000, 50, 300);
  TrackBar1->setPageStep(50);
  TrackBar1->setValue(640);
  TrackBar1->SetSelection(50, 600);
  g->addWidget(TrackBar1, 2, 0, 1, 3);
  // Connected after setValue, so building the dialog does not run the handler: the label's 640 is
  // set by hand above, and the selection keeps its end at 600 until the slider first moves.
  connect(TrackBar1, &QSlider::valueChanged, this, &TObjTranfDlg::TrackBar1Change);

  g->addLayout(NewOkCancelRow(this, BitBtn1, BitBtn2), 3, 0, 1, 3);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

bool TObjTranfDlg::IsUseBmp() const { return CheckBox1->isChecked(); }
int TObjTranfDlg::BmpWidth() const { return TrackBar1->value(); }

void TObjTranfDlg::TrackBar1Change() {
  TrackBar1->SetSelection(TrackBar1->SelStart, TrackBar1->value());
  txtBmpWidth->setText(QString::number(TrackBar1->value()));
}
