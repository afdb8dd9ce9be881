// The length-correction dialog of the measuring view: shows the length that
// a drag along a known edge measured and takes the length it really has; the
// calibration is then scaled by their ratio.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class TCorrectSetHDlg : public QDialog {
  Q_OBJECT
public:
  explicit TCorrectSetHDlg(QWidget *owner = nullptr);

  QLabel *lblMsg;
  QLabel *lblLen;
  QLabel *Label2;
  QLineEdit *edtNew;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
};

extern QPointer<TCorrectSetHDlg> CorrectSetHDlg;

// Shows the measured length (and proposes it) in the dialog, made on first
// use with owner as parent; on OK the scale factors of the calibration for
// the new length (horizontal: along X). False when cancelled, when the text
// is no number (the conversion error is shown) or when the lengths allow no
// correction (said so); the factors are then untouched.
bool AskLengthCorrection(QWidget *owner, double measured, bool horizontal, double &fx, double &fy);
