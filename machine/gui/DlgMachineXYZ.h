// The large position readout: X, Y, Z, R and A in very large digits,
// readable from a distance at the machine. A window that stays on top; the
// main window hands it every position the reader component reports.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

class QLabel;

class TMachineXYZDlg : public QWidget {
  Q_OBJECT
public:
  explicit TMachineXYZDlg(QWidget *owner = nullptr);

  // Draws the values that differ from those last shown, formatted with the
  // display format Fmt; false (and nothing remembered) while hidden.
  bool PositionSet(float x, float y, float z, float r, float a, const std::string &Fmt);

  QLabel *edtX;
  QLabel *edtY;
  QLabel *edtZ;
  QLabel *edtR;
  QLabel *edtA;

protected:
  void showEvent(QShowEvent *e) override;

private:
  bool centred_ = false;
};

// The values last shown by any readout (X, Y, Z, R, A), 0 at start.
void ResetMachineXYZDlgShown();

// Created by the main window at start (and again on demand).
extern QPointer<TMachineXYZDlg> MachineXYZDlg;
