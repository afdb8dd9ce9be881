// Report picture options: whether the report gets a picture of the
// measurement, and its width in pixels.
#pragma once

#include <QDialog>
#include <QPointer>

#include "workspace/document/DocDialogKit.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TObjTranfDlg : public QDialog {
  Q_OBJECT
public:
  explicit TObjTranfDlg(QWidget *parent = nullptr);

  bool IsUseBmp() const;
  int BmpWidth() const;

  QCheckBox *CheckBox1;
  TTrackBar *TrackBar1;  // its selection shown from 50 to 600 at first
  QLabel *StaticText1;  // "圖形大小"
  QLabel *txtBmpWidth;
  QLabel *StaticText3;  // "Pixels"
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;

public slots:
  // The end of the selection follows the position, which txtBmpWidth shows.
  void TrackBar1Change();
};

extern QPointer<TObjTranfDlg> ObjTranfDlg;
