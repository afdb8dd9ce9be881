// The position input setup dialog: counter kind, decimals of the position
// display, axis directions and foot switch, and the settings forms of the
// two serial lines. Every control acts at once; there is only an OK button.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TMachineXYZ;
class TRadioGroup;

class TPosSetupDlg : public QDialog {
  Q_OBJECT
public:
  explicit TPosSetupDlg(QWidget *owner = nullptr);

  // Binds the component and shows its state (the controls' change and click
  // handlers run as the states change).
  void SetMachineXYZ(TMachineXYZ *component);
  TMachineXYZ *MachineXYZ() const { return machineXYZ_; }

  // The kind list's selected entry, -1 after the user typed into its text.
  int ComboBox1ItemIndex() const;

  // Handlers.
  void FormCreate();
  void ComboBox1Change();
  void trkDigNoChange();
  void chkXClick();
  void radFootSwitchClick();
  void Button1Click();
  void spdFSSetupClick();

  QComboBox *ComboBox1;
  QPushButton *BitBtn1;
  QPushButton *Button1;
  QSlider *trkDigNo;
  QLabel *lblDigNo;
  QCheckBox *chkX;
  QCheckBox *chkY;
  QCheckBox *chkZ;
  TRadioGroup *radFootSwitch;
  QPushButton *spdFSSetup;

private:
  TMachineXYZ *machineXYZ_ = nullptr;
  bool comboEdited_ = false;
};

// Created on first use and kept.
extern QPointer<TPosSetupDlg> PosSetupDlg;
