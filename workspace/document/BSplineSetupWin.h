// Curve settings: the curve method of the curve elements and its smoothing.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

class TBSplineSetupDlg : public QDialog {
  Q_OBJECT
public:
  // Fills the method list and shows the current method and parameter; the
  // controls are not refilled later.
  explicit TBSplineSetupDlg(QWidget *parent = nullptr);

  QLabel *Label1;  // "曲線種類"
  QComboBox *cmbKind;
  QLabel *Label2;  // "平滑度"
  QSlider *trkSmooth;
  QLabel *txtSmooth;
  QLabel *Label3;  // "%"
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;

public slots:
  void trkSmoothChange();
  // Takes the method and the parameter shown.
  void BitBtn1Click();
};

extern QPointer<TBSplineSetupDlg> BSplineSetupDlg;
