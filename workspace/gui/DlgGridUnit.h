// "GridUnitDlg": the cell size of a calibration grid, typed before the
// calibration is counted from a grid picture.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class TGridUnitDlg : public QDialog {
  Q_OBJECT
public:
  explicit TGridUnitDlg(QWidget *owner = nullptr);

  QLabel *Label1;
  QLineEdit *edtGridUnit;
  QPushButton *BitBtn1, *BitBtn2;
};

// Made on first use and kept.
extern QPointer<TGridUnitDlg> GridUnitDlg;
