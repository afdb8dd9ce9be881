// "手動設定點大小": the size of one camera pixel in X and Y, shown as the
// picture size in millimetres and inches, dots per inch and millimetres per
// dot, so that whichever is known can be typed. A key released in a box
// rewrites the other forms of the same row; the caller reads edtXRes and
// edtYRes after OK.
#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

class TResSetDlg : public QDialog {
  Q_OBJECT
public:
  explicit TResSetDlg(QWidget *owner = nullptr);

  // Picture size in pixels that the handlers compute with (640 x 480 at
  // first); the caller sets it before showing the dialog.
  int ImgWidth = 640;
  int ImgHeight = 480;

  void edtXResKeyUp();
  void edtYResKeyUp();
  void edtXDpiKeyUp();
  void edtYDpiKeyUp();
  void edtWidthKeyUp();
  void edtHeightKeyUp();
  void edtWidthInchKeyUp();
  void edtHeightInchKeyUp();

  QLineEdit *edtImgWidth, *edtImgHeight;
  QLineEdit *edtWidth, *edtHeight;
  QLineEdit *edtWidthInch, *edtHeightInch;
  QLineEdit *edtXDpi, *edtYDpi;
  QLineEdit *edtXRes, *edtYRes;
  QPushButton *BitBtn1, *BitBtn2;

protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  struct TRow {
    QLineEdit *mm, *inch, *dpi, *res;
    int pixels;
  };
  TRow Row(bool x) const;
  void ResKeyUp(bool x);
  void DpiKeyUp(bool x);
  void SizeKeyUp(bool x);
  void InchKeyUp(bool x);
};

extern QPointer<TResSetDlg> ResSetDlg;

// The dialogs' number text: fixed point, precision 10, 5 decimals.
QString ResText(double v, int digits = 5);
class QHBoxLayout;
// The OK (BitBtn1, default) and Cancel (BitBtn2) buttons of a dialog in a
// row at the right.
QHBoxLayout *OkCancelRow(QDialog *d, QPushButton *&ok, QPushButton *&cancel);
