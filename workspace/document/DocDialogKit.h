// Pieces shared by the small dialogs of the element document: a track bar
// with ticks, the red number beside it, and the OK / Cancel row (Cancel rejects; OK is the caller's).
#pragma once

#include <QSlider>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// A horizontal track bar with the class library's selection: the range
// SelStart .. SelEnd shown as a band along the groove.
class TTrackBar : public QSlider {
  Q_OBJECT
public:
  explicit TTrackBar(QWidget *parent = nullptr) : QSlider(Qt::Horizontal, parent) {}
  void SetSelection(int start, int end);
  int SelStart = 0;
  int SelEnd = 0;

protected:
  void paintEvent(QPaintEvent *e) override;
};

TTrackBar *NewTrackBar(QWidget *parent, const char *name, int min, int max, int tick, int minWidth);
QLabel *NewValueLabel(QWidget *parent, const char *name, int minWidth);
QHBoxLayout *NewOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);
