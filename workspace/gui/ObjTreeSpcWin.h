// The dialog "SPC特性定義": name, nominal value, limits and decimals of the SPC
// feature of one element value.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class TFeature;

class TObjTreeSpcDlg : public QDialog {
  Q_OBJECT
public:
  explicit TObjTreeSpcDlg(QWidget *owner = nullptr);

  // Fills the fields from the feature.
  void SetFeature(const TFeature &f);
  // Name, nominal, limits and decimals into the feature; its other fields
  // stay. Only after the dialog was accepted do the numbers hold.
  void GetFeature(TFeature &f) const;

  // OK: a number field that is not a number keeps the dialog open with a
  // message and the field focused.
  void accept() override;

  QLineEdit *edtFeature, *edtVal, *edtUp, *edtLow;
  QComboBox *cmbFloatNo;
  QPushButton *BitBtn1, *BitBtn2;
};

extern QPointer<TObjTreeSpcDlg> ObjTreeSpcDlg;
