// The video setup dialog: grabber card, driver, connection and the camera's
// own dialogs. Every change acts at once.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TVideoVCL;

class TVideoSetupDlg : public QDialog {
  Q_OBJECT
public:
  explicit TVideoSetupDlg(QWidget *parent = nullptr);

  void SetVideo(TVideoVCL *video);
  TVideoVCL *GetVideo() const { return Video; }

  // The capture devices of the list (name and version of an index); the
  // camera driver's by default.
  static std::function<bool(int, std::string &, std::string &)> DriverDescription;

  QLabel *Label1, *Label2, *Label4;
  QComboBox *cmbCard, *cmbDriver;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn5, *BitBtn4;
  QCheckBox *chkConnected, *chkPreview, *chkScaled, *chkOverlay;
  QLineEdit *edtRate;

public slots:
  void cmbCardChange();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn5Click();
  void chkConnectedClick();
  void chkPreviewClick();
  void chkScaledClick();
  void chkOverlayClick();
  void edtRateChange();

private:
  void UpdateSetupButtons();
  QPointer<TVideoVCL> Video;
};

extern QPointer<TVideoSetupDlg> VideoSetupDlg;
