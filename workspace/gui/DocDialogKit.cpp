/*
 * Factories for dialog widgets: each widget gets the given parent, which then owns and deletes it,
 * while placing it in a layout is left to the caller.
 */
#include "workspace/gui/DocDialogKit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

QSlider *NewTrackBar(QWidget *parent, const char *name, int min, int max, int tick, int minWidth) {
  auto *t = new QSlider(Qt::Horizontal, parent);
  t->setObjectName(name);
  t->setRange(min, max);
  t->setTickInterval(tick);
  t->setTickPosition(QSlider::TicksBelow);
  t->setMinimumWidth(minWidth);
  return t;
}

QLabel *NewValueLabel(QWidget *parent, const char *name, int minWidth) {
  auto *l = new QLabel(parent);
  l->setObjectName(name);
  l->setStyleSheet("color: red;");
  l->setMinimumWidth(minWidth);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// The buttons come back through the two references and belong to the dialog; the returned row has
// no parent until the caller adds it to a layout.
QHBoxLayout *NewOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel) {
  QStyle *style = dialog->style();
  ok = new QPushButton(style->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), dialog);
  ok->setObjectName("BitBtn1");
  // Enter in a text box of the dialog then presses OK.
  ok->setDefault(true);
  cancel = new QPushButton(style->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), dialog);
  cancel->setObjectName("BitBtn2");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto *row = new QHBoxLayout;
  // The stretch comes first so that it pushes both buttons to the right edge.
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}
