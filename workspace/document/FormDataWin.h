// Report header: the nine header fields of the measurement file. OK takes
// every edit; the close box takes none.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class TFormData;

class TFmtDataDlg : public QDialog {
  Q_OBJECT
public:
  explicit TFmtDataDlg(QWidget *parent = nullptr);

  // Keeps the header (not owned) and shows its fields; an empty date shows
  // today as "20yy-mm-dd", an empty time the time now as "hh:mm:ss".
  void SetFormData(TFormData *data);
  TFormData *GetFormData() const { return data_; }

  // In the order of the header fields: company, date, time, instrument,
  // inspector, part number, part name, unit, confirmed by.
  QLineEdit *edtCompany, *edtDay, *edtTime, *edtDevice, *edtUser, *edtPartNo, *edtPartName, *edtUnit,
      *edtConfirm;
  QLabel *Label[9];
  QPushButton *BitBtnID1;

public slots:
  // Copies every edit into its field (cut to the field at a character
  // boundary), then closes with OK.
  void BitBtnID1Click();

private:
  QLineEdit *Edit(int field) const;
  TFormData *data_ = nullptr;
};

extern QPointer<TFmtDataDlg> FmtDataDlg;
