/*
 * Builds a modal dialog with six channel entries and passes each click straight on to the bound
 * driver.
 */
#include "video/gui/IV400SrcWin.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "video/Video.h"

// Becomes null by itself when the dialog is destroyed, so a test for null tells whether to create
// one.
QPointer<TIV400SrcDlg> IV400SrcDlg;

TIV400SrcDlg::TIV400SrcDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("IV400SrcDlg");
  setWindowTitle(QStringLiteral("頻道設定"));
  setModal(true);
  RadioGroup1 = new TRadioGroup(QStringLiteral("Channel"),
                                {QStringLiteral("Red         0"), QStringLiteral("Green      1"),
                                 QStringLiteral("Blue        2"), QStringLiteral("SVideo     3"),
                                 QStringLiteral("Current     4"), QStringLiteral("SVideo2   5")});
  RadioGroup1->setObjectName("RadioGroup1");
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK");
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  auto *l = new QVBoxLayout(this);
  l->addWidget(RadioGroup1);
  l->addWidget(BitBtn1, 0, Qt::AlignRight);
  connect(RadioGroup1, &TRadioGroup::Click, this, &TIV400SrcDlg::RadioGroup1Click);
  // OK only closes the dialog; the channel was already applied by the click.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// The entry's index is the channel number, so the entries must stay in order from 0. A negative
// index means no entry is chosen.
void TIV400SrcDlg::RadioGroup1Click() {
  if (Video && RadioGroup1->ItemIndex() >= 0) Video->SetChannel(RadioGroup1->ItemIndex());
}
