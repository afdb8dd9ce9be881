/*
 * Builds a modal form with one text box and an OK / Cancel row; the text is not checked here, so
 * the code that runs the dialog must parse it after OK.
 */
#include "workspace/gui/DlgGridUnit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "workspace/document/DocDialogKit.h"

QPointer<TGridUnitDlg> GridUnitDlg;

TGridUnitDlg::TGridUnitDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("GridUnitDlg"));
  setWindowTitle(QStringLiteral("GridUnitDlg"));
  resize(244, 121);
  auto *lay = new QVBoxLayout(this);
  auto *row = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("單位格子大小"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  edtGridUnit = new QLineEdit(QStringLiteral("1.0"), this);
  edtGridUnit->setObjectName(QStringLiteral("edtGridUnit"));
  row->addWidget(Label1);
  row->addWidget(edtGridUnit, 1);
  lay->addLayout(row);
  lay->addLayout(NewOkCancelRow(this, BitBtn1, BitBtn2));
  // The shared row connects only Cancel, so without this line OK would not close the dialog.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}
