// The cursor sensing dialog: sensing threshold, length and count, the check
// points, the overlay pen, pattern, circles, angle and focus assist. Every
// change acts at once; OK hides it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "platform/canvas.h"

class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class TRatioSetDlg;
class TVideoVCL;

class TSensityDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSensityDlg(QWidget *parent = nullptr);

  void SetVideo(TVideoVCL *video);
  TVideoVCL *GetVideo() const { return Video; }

  // Asks for the pen colour; false when the user cancels. The colour dialog
  // by default.
  std::function<bool(TColor &)> ChooseColor;

  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
  QLabel *Label6, *lblSensityGray, *Label5, *lblLineWidth, *Label7, *lblSensityLen, *Label8,
      *lblSensityNo, *Label3, *Label1, *Label2, *Label4;
  QSlider *trkSensity, *trkWidth, *trkSensityLen, *trkSensityNo;
  QCheckBox *CheckBox[8];  // CheckBox1 .. CheckBox8
  QComboBox *cmbPattern, *cmbnCir, *cmbFocus;
  QToolButton *spdColor;
  QPushButton *Button1, *BitBtn1;
  QLineEdit *edtAngle;
  QColorDialog *ColorDialog1;

public slots:
  void trkSensityChange();
  void trkWidthChange();
  void trkSensityNoChange();
  void CheckBox1Click();
  void spdColorClick();
  void cmbPatternChange();
  void cmbnCirChange();
  void edtAngleChange();
  void cmbFocusChange();
  void Button1Click();
  void BitBtn1Click();

private:
  void AngleEditDone();
  QPointer<TVideoVCL> Video;
  bool angleBad_ = false;
};

extern QPointer<TSensityDlg> SensityDlg;
