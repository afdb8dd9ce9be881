// The settings form of a serial port (opened by TCOM::ShowSetup): port,
// speed, data bits, stop bits, parity and flow control. OK writes the
// settings into the port (and reopens it when it is open); Cancel keeps them.
#pragma once

#include <QDialog>
#include <QPointer>

#include "platform/serialport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TComSetupDlg : public QDialog {
  Q_OBJECT
public:
  explicit TComSetupDlg(QWidget *owner = nullptr);

  // The controls show s (values outside their ranges keep the control).
  void SetSettings(const TSerialSettings &s);
  // The settings the controls show.
  TSerialSettings Settings() const;
  // Shows s for the port and runs the form; true with the new settings in s
  // when the user confirmed.
  bool Execute(TSerialSettings &s);

  QComboBox *cmbPort;
  QComboBox *cmbBaudRate;
  QComboBox *cmbDataBits;
  QComboBox *cmbStopBits;
  QComboBox *cmbParity;
  QCheckBox *chkParityCheck;
  QCheckBox *chkParityReplace;
  QSpinBox *spnReplaceChar;
  QCheckBox *chkOutCtsFlow;
  QCheckBox *chkOutDsrFlow;
  QCheckBox *chkXonXoffOut;
  QCheckBox *chkXonXoffIn;
  QComboBox *cmbControlDtr;
  QComboBox *cmbControlRts;
  QLabel *lblNotApplied;
  QPushButton *btnOK;
  QPushButton *btnCancel;

private:
  TSerialSettings shown_;
};

// Created on first use and kept.
extern QPointer<TComSetupDlg> ComSetupDlg;

// Installs the form as the settings form of the serial ports (owned by
// owner when one is given).
void InstallComSetupDlg(QWidget *owner = nullptr);
// The port's settings form: runs it and, when confirmed, stores the settings
// in the port and reopens it when it was open.
bool ShowComSetup(TSerialPort *port);
