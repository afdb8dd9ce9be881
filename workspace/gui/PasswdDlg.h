// The setup-password lock: the password dialog with its change sequence
// (old password, new password twice) and the gate the setup commands pass.
#pragma once

#include <QDialog>
#include <QPointer>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TDlgPasswd : public QDialog {
  Q_OBJECT
public:
  explicit TDlgPasswd(QWidget *parent = nullptr);

  QLabel *StaticText1;
  QLineEdit *edtPasswd;
  QPushButton *btnOK;
  QPushButton *BitBtn2;
  QPushButton *btnChangePasswd;
  // Says, at the first showing that finds it, that the stored password is
  // damaged and the default applies; hidden otherwise.
  QLabel *lblNotice;

  // The settings file of the store (the home folder's ORBISK.INI unless set)
  // and the installation's default password.
  std::string StoreFile;
  std::string DefaultPassword;
  // What the store yields: a digest, or the plain value of an older file.
  std::string Passwd;

public slots:
  void FormShow();
  void edtPasswdChange();
  void btnOKClick();
  void btnChangePasswdClick();

protected:
  void showEvent(QShowEvent *e) override;

private:
  std::string damageSaid_;  // the damaged value the notice was shown for
};

class TDlgOldPasswd : public QDialog {
  Q_OBJECT
public:
  explicit TDlgOldPasswd(QWidget *parent = nullptr);

  QLabel *StaticText1;
  QLineEdit *edtOldPasswd;
  QPushButton *btnOK;
  QPushButton *BitBtn2;
  std::string OldPasswd;  // the expected old password

public slots:
  void edtOldPasswdChange();

protected:
  void showEvent(QShowEvent *e) override;
};

class TDlgNewPasswd : public QDialog {
  Q_OBJECT
public:
  explicit TDlgNewPasswd(QWidget *parent = nullptr);

  QLabel *txtNewPasswd;
  QLineEdit *edtNewPasswd;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;

protected:
  void showEvent(QShowEvent *e) override;
};

extern QPointer<TDlgPasswd> DlgPasswd;
extern QPointer<TDlgOldPasswd> DlgOldPasswd;
extern QPointer<TDlgNewPasswd> DlgNewPasswd;

// Makes the three dialogs (once) with the main window as parent.
void CreatePasswordDialogs(QWidget *parent);
// The installation's default setup password: [Desktop] Password of the
// shipped settings.
std::string ShippedDefaultPassword();
// The lock of a setup command: true at once when the home folder's settings
// switch it off, else when the password dialog ends with OK.
bool SetupPasswordGate();
