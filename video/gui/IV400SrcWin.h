// The IV-400 board's channel dialog: each click selects the channel at once.
#pragma once

#include <QDialog>
#include <QPointer>

#include "platform/qt/FormKit.h"

class TVideo;
class QPushButton;

class TIV400SrcDlg : public QDialog {
  Q_OBJECT
public:
  explicit TIV400SrcDlg(QWidget *parent = nullptr);

  TRadioGroup *RadioGroup1;
  QPushButton *BitBtn1;
  // The driver edited (not owned); handlers do nothing without one.
  TVideo *Video = nullptr;

  void RadioGroup1Click();
};

extern QPointer<TIV400SrcDlg> IV400SrcDlg;
