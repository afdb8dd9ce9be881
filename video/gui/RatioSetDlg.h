// The ten circle ratios of the overlay, each applied as soon as it is typed.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class TRatioSetDlg : public QDialog {
  Q_OBJECT
public:
  explicit TRatioSetDlg(QWidget *parent = nullptr);

  QLabel *Label[10];
  QLineEdit *MaskEdit[10];  // MaskEdit1 .. MaskEdit10
  QPushButton *BitBtn1;

public slots:
  void MaskEditChange(int n);  // n 1 .. 10

private:
  void EditDone(int n);
  bool bad_[10] = {};
};

extern QPointer<TRatioSetDlg> RatioSetDlg;
