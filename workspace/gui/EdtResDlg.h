// "顯示範圍": the world window of an image view typed by hand. The caller
// fills it (SetResolution, SetWorld), shows it modally and reads the window
// back after OK (GetWorld); the dialog applies nothing itself.
#pragma once

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TedtResDlg : public QDialog {
  Q_OBJECT
public:
  explicit TedtResDlg(QWidget *owner = nullptr);

  void SetResolution(float r);
  void SetWorld(float x0, float y0, float x1, float y1);
  // The four window boxes as numbers; false (the error shown, the values as
  // they were) when one is not a number.
  bool GetWorld(float &x0, float &y0, float &x1, float &y1);
  float GetResolution() const { return Resolution; }

  // The hidden resolution pair: each box shows the other's reciprocal.
  void edtResChange();
  void edtDpiChange();

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  QLineEdit *edtRes, *edtDpi;
  QPushButton *BitBtn1, *BitBtn2;
  QGroupBox *GroupBox1;
  QLineEdit *edtLeft, *edtRight, *edtTop, *edtBottom;

private:
  float Resolution = 0.05f;
};

extern QPointer<TedtResDlg> edtResDlg;
