// Pieces shared by the small dialogs of the element document: a track bar
// with ticks, the red number beside it, and the OK / Cancel row (Cancel rejects; OK is the caller's).
#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

QSlider *NewTrackBar(QWidget *parent, const char *name, int min, int max, int tick, int minWidth);
QLabel *NewValueLabel(QWidget *parent, const char *name, int minWidth);
QHBoxLayout *NewOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);
