/*
 * Builds the controls that the document dialogs share, so that they look alike and carry the
 * object names given here or by the caller. The widgets are children of the dialog or parent
 * passed in, which deletes them; the caller places them in its layout and connects what it needs.
 */
#include "workspace/document/DocDialogKit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QStyle>

void TTrackBar::SetSelection(int start, int end) {
  SelStart = start;
  SelEnd = end;
  // The band is drawn only in paintEvent, so a new range needs a repaint; writing SelStart or
  // SelEnd directly does not ask for one.
  update();
}

void TTrackBar::paintEvent(QPaintEvent *e) {
  QSlider::paintEvent(e);
  // An empty or reversed range, including the initial 0 to 0, shows no band.
  if (SelEnd <= SelStart) return;
  // The selection as a band just below the groove, over the tick row.
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
  // The handle's centre travels the groove less one handle width. With a groove of 200, a handle
  // of 10 and a range of 0 to 100, value 50 lies at 5 + 95 = 100 from the left.
  const int span = groove.width() - handle.width();
  auto x = [&](int v) {
    return groove.left() + handle.width() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span);
  };
  QPainter p(this);
  p.fillRect(QRect(QPoint(x(SelStart), groove.bottom() + 1), QPoint(x(SelEnd), groove.bottom() + 3)),
             QColor(0, 0, 160));
}

TTrackBar *NewTrackBar(QWidget *parent, const char *name, int min, int max, int tick, int minWidth) {
  auto *t = new TTrackBar(parent);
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

QHBoxLayout *NewOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel) {
  QStyle *style = dialog->style();
  ok = new QPushButton(style->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), dialog);
  ok->setObjectName("BitBtn1");
  ok->setDefault(true);
  cancel = new QPushButton(style->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), dialog);
  cancel->setObjectName("BitBtn2");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // The row has no parent yet; the caller must add it to a layout, which then owns it.
  auto *row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}
