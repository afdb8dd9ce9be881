// The Picolo boards' input dialog: channel, video standard and colour format,
// each applied to the driver at once.
#pragma once

#include <QDialog>
#include <QPointer>

#include "platform/qt/FormKit.h"

class TVideo;
class QPushButton;

class TPicoloDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPicoloDlg(QWidget *parent = nullptr);

  // Binds the driver and shows its channel, standard and colour format.
  void SetVideo(TVideo *video);

  TRadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3;
  QPushButton *BitBtn1;
  TVideo *Video = nullptr;

  void RadioGroup1Click();
  void RadioGroup2Click();
  void RadioGroup3Click();
};

extern QPointer<TPicoloDlg> PicoloDlg;

// Installs both board dialogs as the drivers' dialog hook (once).
void InstallBoardDialogs();
// Runs a board dialog modally for a driver: creates it on first use without
// an owner, binds it and returns its modal result.
int ShowBoardDialogQt(TVideo &driver, int dialog);
// Tests: instead of exec(), the dialog is handed here and the result taken
// from it.
extern int (*BoardDialogExecHook)(QDialog &dialog);
