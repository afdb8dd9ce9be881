// The compensation table dialog: per axis the scale readings at calibration
// points and their standard values, typed or filled from the table in force
// or from a compensation file (.lut); Apply installs them, Save writes them.
#pragma once

#include <QDialog>
#include <QPointer>
#include <string>

#include "foundation/Matrix.h"
#include "platform/qt/FormKit.h"

class QPushButton;

class TMachineLookupDlg : public QDialog {
  Q_OBJECT
public:
  explicit TMachineLookupDlg(QWidget *owner = nullptr);

  // Largest table the grids hold.
  static constexpr int kRows = 3;
  static constexpr int kCols = 199;

  void FormCreate();
  void spdClearClick();
  void spdReadNowClick();
  void spdApplyClick();
  void spdSaveClick();
  void spdLoadClick();

  // The two matrices of the grids (shape from grdRuler); false after the
  // conversion error of a cell that holds no number.
  bool ReadGrids(TMatrix &measured, TMatrix &standard);
  // Clears the grids and writes the two matrices (measured's shape).
  void WriteGrids(const TMatrix &measured, const TMatrix &standard);

  // A compensation file: measured then standard matrix in their text form.
  static bool SaveLut(const std::string &fileName, const TMatrix &measured, const TMatrix &standard);
  // Reads and checks a compensation file. False with the message to show
  // (empty for "No Lookup Table !").
  static bool LoadLut(const std::string &fileName, TMatrix &measured, TMatrix &standard,
                      std::string &error);

  TStringGrid *grdRuler;
  TStringGrid *grdNewPos;
  QPushButton *BitBtn1;
  QPushButton *spdLoad;
  QPushButton *spdSave;
  QPushButton *spdApply;
  QPushButton *spdClear;
  QPushButton *spdReadNow;
  TFileDialog OpenDialog1{TFileDialog::fdOpen};
  TFileDialog SaveDialog1{TFileDialog::fdSave};
};

// Created on first use and kept.
extern QPointer<TMachineLookupDlg> MachineLookupDlg;
