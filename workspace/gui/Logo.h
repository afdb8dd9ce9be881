// The splash shown while the main window is built: a borderless picture in
// the middle of the screen for one and a half seconds, with a sound and up to
// three texts.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <string>

class QLabel;

class THeadDlg : public QDialog {
  Q_OBJECT
public:
  explicit THeadDlg(QWidget *parent = nullptr);

  QLabel *Image1;
  QLabel *txtVer;
  QLabel *txtProductID;
  QLabel *txtDescript;
  std::string PictureFile;  // the picture file name
  std::string SoundFile;    // the sound file name
  bool SoundPlayed = false;

public slots:
  void FormShow();
  void FormDeactivate();

protected:
  void showEvent(QShowEvent *e) override;
  void changeEvent(QEvent *e) override;
};

extern QPointer<THeadDlg> HeadDlg;

class TLogo : public QObject {
  Q_OBJECT
public:
  explicit TLogo(QObject *owner = nullptr);

  bool Enabled = false;
  std::string FileName;  // picture file in the home folder, used when Picture is empty
  std::string WavName;   // sound file in the home folder
  std::string VerMsg, ProductID, Description;
  bool VerShow = false;
  int VerLeft = 100, VerTop = 100;
  int ProductIDLeft = 0, ProductIDTop = 0, DescriptionLeft = 0, DescriptionTop = 0;
  QFont VerFont, ProductIDFont, DescriptionFont;

  const QImage &Picture() const { return picture_; }
  // A copy of the picture; null empties it.
  void SetPicture(const QImage *picture);

  // After loading: shows the splash when Enabled.
  void Loaded();
  // Builds, shows and destroys the splash; input to other windows is ignored
  // while it shows.
  virtual void Show();

  int DurationMs = 1500;
  // Tests: called while the splash shows, after it was painted.
  std::function<void(THeadDlg *)> OnShowing;

private:
  QImage picture_;
};

// Copies a shipped default (desktop.bmp, Head.wav) into the home folder when
// it is not there yet; returns the file's path there.
std::string ShippedHomeFile(const std::string &name);
