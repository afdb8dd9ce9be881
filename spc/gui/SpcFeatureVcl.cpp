/*
 * Shows each feature of the linked SPC data as one grid row below the head. RefreshAll sizes the
 * grid and writes columns 0 to 4 from the specification, then calls CheckStatus for the result
 * columns 5 to 7. CheckStatus can also run alone after values were collected, since it neither
 * resizes the grid nor touches the other columns. Both read the data afresh on every call.
 */
#include "spc/gui/SpcFeatureVcl.h"

#include <algorithm>
#include <cstdio>

#include <QHeaderView>

#include "platform/numtext.h"
#include "platform/strtable.h"
#include "spc/gui/PrgSpcVcl.h"

// No fixed rows or columns: the head is row 0 of the cells.
TSpcFeatureVcl::TSpcFeatureVcl(QWidget *owner) : TStringGrid(5, 5, owner, 0, 0) {
  verticalHeader()->setDefaultSectionSize(18);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TSpcFeatureVcl::SetPrgSpcVcl(TPrgSpcVcl *vcl) {
  SpcVcl = vcl;
  if (SpcVcl) RefreshAll();
}

void TSpcFeatureVcl::RefreshAll() {
  if (!SpcVcl) return;
  const TSpcObj &obj = *SpcVcl->GetSpcObj();
  const int F = obj.Features.GetCount();
  SetRowCount(F + 1);
  if (ColCount() < 8) SetColCount(8);
  static const int kHeads[] = {9770, 9706, 9771, 9772, 9773, 9775, 9774};
  for (int c = 1; c <= 7; ++c) SetCells(c, 0, LoadStr(kHeads[c - 1]));
  for (int i = 0; i < F; ++i) {
    const TFeature &f = *obj.Features.At(i);
    char fmt[16];
    // The doubled percent sign leaves one in the result, so Decimals 3 gives "%.3f". Limiting the
    // number to 0..20 keeps the text within fmt.
    std::snprintf(fmt, sizeof fmt, "%%.%df", f.Decimals < 0 ? 0 : f.Decimals > 20 ? 20 : f.Decimals);
    SetCells(0, i + 1, IntToStr(i + 1));
    SetCells(1, i + 1, f.Name);
    SetCells(2, i + 1, Format(fmt, static_cast<double>(f.Nominal)));
    SetCells(3, i + 1, Format(fmt, static_cast<double>(f.Upper)));
    SetCells(4, i + 1, Format(fmt, static_cast<double>(f.Lower)));
  }
  CheckStatus();
}

void TSpcFeatureVcl::CheckStatus() {
  if (!SpcVcl) return;
  const TSpcObj &obj = *SpcVcl->GetSpcObj();
  // Only the rows the grid has: features added since the last RefreshAll
  // get theirs with the next one.
  const int rows = std::min(obj.Features.GetCount(), RowCount() - 1);
  for (int i = 0; i < rows; ++i) {
    const int ti = obj.FindTestOfFeature(*obj.Features.At(i));
    const TSpcTest *test = ti == kMapArrNotFound ? nullptr : obj.Tests.At(ti);
    const int n = test ? test->ValueCount() : 0;
    const int failures = test ? n - test->PassCount() : 0;
    // Without values the division is skipped; 3 failures among 8 values give 37.5.
    const float share = n == 0 ? 0.0f : static_cast<float>(failures) * 100.0f / static_cast<float>(n);
    SetCells(5, i + 1, IntToStr(n));
    SetCells(6, i + 1, IntToStr(failures));
    SetCells(7, i + 1, FloatToStrF(share, ffFixed, 10, 2) + "%");
  }
}
