// Report picture options: whether the report gets a picture of the
// measurement, and its width in pixels.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

class TObjTranfDlg : public QDialog {
  Q_OBJECT
public:
  explicit TObjTranfDlg(QWidget *parent = nullptr);

  bool IsUseBmp() const;
  int BmpWidth() const;

  QCheckBox *CheckBox1;
  QSlider *TrackBar1;
  QLabel *StaticText1;  // "圖形大小"
  QLabel *txtBmpWidth;
  QLabel *StaticText3;  // "Pixels"
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  // The track bar's selection (the class library's SelStart / SelEnd).
  int SelStart = 50;
  int SelEnd = 600;

public slots:
  void TrackBar1Change();
};

extern QPointer<TObjTranfDlg> ObjTranfDlg;
