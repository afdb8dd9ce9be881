// The numeric position entry: the operator types a position, rectangular
// (X, Y, Z) or polar in the X-Y plane (R, A in degrees); it goes at once into
// the reader component and the position buffer, and "輸入" takes it as a
// measuring point as a foot-switch press would.
#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QToolButton;
class QPushButton;
class TMachineXYZ;

class TNumDspDlg : public QDialog {
  Q_OBJECT
public:
  explicit TNumDspDlg(QWidget *owner = nullptr);

  // Binds the component (used only when it is a TMachineXYZ) and shows its
  // position.
  void SetMachineXYZ(QObject *component);
  // Shows the component's X, Y, Z (3 decimals) and R, A; these writes of the
  // dialog's own do not run the change handler, so showing the dialog never
  // moves the position. False when no TMachineXYZ is bound.
  bool SetPosText();

  // Handlers: a change of edtX, edtY or edtZ; a key released in edtR or
  // edtA; the input button.
  void edtYChange(QObject *Sender);
  void edtRKeyUp(QObject *Sender);
  void spdForceReadClick();

  QToolButton *spdForceRead;
  QLineEdit *edtX;
  QLineEdit *edtY;
  QLineEdit *edtZ;
  QLineEdit *edtR;
  QLineEdit *edtA;
  QPushButton *BitBtn1;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TMachineXYZ *Machine() const;
  void ShowText(QLineEdit *field, double v);

  QPointer<QObject> component_;
  bool polarUpdate_ = false;
};

// Created on first use and kept.
extern QPointer<TNumDspDlg> NumDspDlg;
