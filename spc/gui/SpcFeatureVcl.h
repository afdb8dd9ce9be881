// The feature grid: one row per feature of the SPC data with its nominal
// value and limits, and how many values were collected, how many failed and
// the failure share. Row 0 is the head.
#pragma once

#include <QPointer>

#include "spc/gui/PrgSpcVcl.h"
#include "platform/qt/FormKit.h"

class TSpcFeatureVcl : public TStringGrid {
public:
  explicit TSpcFeatureVcl(QWidget *owner = nullptr);

  // Property SpcVcl (not owned; cleared when it is destroyed). Setting a
  // link refreshes the grid.
  TPrgSpcVcl *GetPrgSpcVcl() const { return SpcVcl; }
  void SetPrgSpcVcl(TPrgSpcVcl *vcl);
  // Rebuilds the grid: the head and a row per feature. Nothing without a link.
  void RefreshAll();
  // Rewrites the counts, failures and failure share of every feature row
  // from the feature's own test. Nothing without a link.
  void CheckStatus();

private:
  QPointer<TPrgSpcVcl> SpcVcl;
};
