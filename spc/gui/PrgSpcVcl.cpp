/*
 * Joins the SPC program to the linked element document, to files and to Excel. Codes, features and
 * values live in SpcPrg, and the elements are read through ObjVcl; without that link the
 * collecting calls do nothing. Opening a file, linking a document and editing a code each end by
 * collecting values from the elements, and ExcelOut writes the result as a feature summary
 * followed by the single values.
 */
#include "spc/gui/PrgSpcVcl.h"

#include "elements/MeaFile.h"
#include "elements/SolidObj.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/strtable.h"
#include "spc/SpcFile.h"
#include "spc/gui/SpcTables.h"
#include "workspace/document/SolidObjVcl.h"

namespace {

constexpr int kAskClearData = 9783;
constexpr int kConfirmCaption = 9790;
constexpr int kErrorCaption = 9800;
constexpr int kCannotOpen = 9845;
constexpr int kCannotWrite = 9846;

std::string Fixed(double v, int digits) { return FloatToStrF(v, ffFixed, 10, digits); }

}  // namespace

TPrgSpcVcl::TPrgSpcVcl(QObject *owner) : QObject(owner), SpcPrg("PrgSpcVcl") {}

TPrgSpcVcl::~TPrgSpcVcl() = default;

TMyFile *TPrgSpcVcl::GetReportFile() { return ObjVcl ? ObjVcl->GetFile() : nullptr; }

void TPrgSpcVcl::SetObjVcl(TSolidObjVcl *vcl) {
  ObjVcl = vcl;
  // Rebuild empties the values first, so it is skipped for a document without elements; values
  // loaded from a file then survive the linking.
  if (ObjVcl && SpcPrg.GetCount() > 0 && ObjVcl->GetItemNo() > 0) SpcPrg.Rebuild(*ObjVcl->GetObj());
}

bool TPrgSpcVcl::Open(const std::string &fileName) {
  // TSpcPrg::Open appends to what a program holds. Reading into a new one and assigning it
  // afterwards makes the file replace the program, and a refused file changes nothing.
  TSpcPrg read("PrgSpcVcl");
  const int result = read.Open(fileName);
  if (result != slLoaded) {
    // A file that is not a whole SPC program has had its message already.
    if (result == slCannotOpen) ShowErrorBox(LoadMessage(kCannotOpen, {fileName}), LoadStr(kErrorCaption));
    return false;
  }
  SpcPrg = read;
  // Yes drops the values stored in the file but keeps its codes and features; otherwise the values
  // of the linked document are added after the stored ones.
  if (AskYesNo(LoadStr(kAskClearData), LoadStr(kConfirmCaption))) SpcPrg.ClearData();
  if (ObjVcl)
    for (int i = 0; i < ObjVcl->GetItemNo(); ++i) AddSpcTest(i);
  return true;
}

bool TPrgSpcVcl::SaveAs(const std::string &fileName) {
  if (SpcPrg.SaveAs(fileName)) return true;
  ShowErrorBox(LoadMessage(kCannotWrite, {fileName}), LoadStr(kErrorCaption));
  return false;
}

int TPrgSpcVcl::SaveSpcObj(const std::string &fileName) {
  TSpcFile doc;
  // The data set is only lent: it stays a member of SpcPrg after this local document is gone.
  doc.SetSpcObj(&SpcPrg.SpcObj);
  if (doc.Save(fileName)) return 1;
  ShowErrorBox(LoadMessage(kCannotWrite, {fileName}), LoadStr(kErrorCaption));
  return 0;
}

void TPrgSpcVcl::AddSpcTest(int index) {
  if (!ObjVcl) return;
  TSolidObj *elements = ObjVcl->GetObj();
  // A negative index means the last element: 4 of 5. In an empty list it stays -1, for which
  // nothing is collected.
  if (index < 0) index = elements->GetCount() - 1;
  SpcPrg.AddSpcTest(*elements, index);
}

int TPrgSpcVcl::FindSpcCode(int position, int valueIndex) const {
  for (int i = 0; i < SpcPrg.GetCount(); ++i) {
    const TSpcCode &code = *SpcPrg.At(i);
    if (code.GetHigh() == position && code.GetLow() == valueIndex) return i;
  }
  return kMapArrNotFound;
}

void TPrgSpcVcl::AddSpcCode(int p, int v, TFeature &f) {
  if (!ObjVcl || SpcPrg.CycleLength < 1) return;
  TSolidObj *elements = ObjVcl->GetObj();
  if (p < 0 || p >= elements->GetCount()) return;
  // Codes name a position in the cycle, so with CycleLength 4 element 9 becomes 1, and the value
  // index is checked against element 1 of the first cycle.
  p %= SpcPrg.CycleLength;
  TSolid *e = elements->GetChild(p);
  if (!e || v < 0 || v >= e->GetValueCount()) return;
  const int i = FindSpcCode(p, v);
  // A position and value already coded keeps its index and just gets the new feature, so no value
  // is collected under two codes.
  if (i == kMapArrNotFound)
    SpcPrg.AddSpcCode(TSpcCode(p, v).GetCode(), TSpcTest(f.Name, f));
  else
    SpcPrg.SpcObj.SetFeature(i, f);
  // Elements measured before this change have values for the code too, so all of them are gone
  // through again.
  SpcPrg.Rebuild(*elements);
}

void TPrgSpcVcl::PrintTestOne(const TOleVariant &cells, const TSpcTest *test, int r, int c, int) {
  if (!test) return;
  for (int k = 0; k < test->ValueCount(); ++k)
    PutExcelCell(cells, r + 1 + k, c + 1, FormatTestValue(test->ValueAt(k), test->Feature));
}

void TPrgSpcVcl::PrintTestOneHor(const TOleVariant &cells, const TSpcTest *test, int r, int c, int) {
  if (!test) return;
  for (int k = 0; k < test->ValueCount(); ++k)
    PutExcelCell(cells, r + 1, c + 1 + k, FormatTestValue(test->ValueAt(k), test->Feature));
}

void TPrgSpcVcl::PrintTestAll(const TOleVariant &cells, const TSpcTests *tests, int r, int, int extra) {
  if (!tests) return;
  // Leaves one blank row under the summary: with r = 6 and 4 features, the features fill rows 8 to
  // 11 and the names of the tests go into row 13.
  const int t = r + SpcPrg.SpcObj.Features.GetCount() + 3;
  for (int j = 0; j < tests->GetCount(); ++j) {
    const TSpcTest *test = tests->At(j);
    PutExcelCell(cells, t, j + 2, test->Feature.Name);
    // PrintTestOne writes one column right of the one it gets, so j + 1 puts the values under the
    // name in column j + 2.
    PrintTestOne(cells, test, t, j + 1, extra);
    if (j == 0)
      for (int k = 1; k <= test->ValueCount(); ++k) PutExcelCell(cells, t + k, 1, IntToStr(k));
  }
}

void TPrgSpcVcl::PrintTestAllHor(const TOleVariant &cells, const TSpcTests *tests, int r, int, int extra) {
  if (!tests) return;
  const int t = r + SpcPrg.SpcObj.Features.GetCount() + 3;
  for (int j = 0; j < tests->GetCount(); ++j) {
    const TSpcTest *test = tests->At(j);
    PutExcelCell(cells, t + j + 1, 1, test->Feature.Name);
    // PrintTestOneHor writes one row below the one it gets, so t + j puts the values beside the
    // name in row t + j + 1.
    PrintTestOneHor(cells, test, t + j, 1, extra);
    if (j == 0)
      for (int k = 1; k <= test->ValueCount(); ++k) PutExcelCell(cells, t, 1 + k, IntToStr(k));
  }
}

TOleVariant TPrgSpcVcl::ExcelOut(bool horizontal) {
  ExcelApp = CreateOleObject("Excel.Application");
  if (!ExcelApp.IsObject()) return ExcelApp;
  ExcelApp.OlePropertySet("Visible", 1);
  // The sheet of the workbook made here, whatever else the application holds.
  const TOleVariant book = ExcelApp.OlePropertyGet("Workbooks").OleFunction("Add", -4167);
  const TOleVariant cells =
      book.OlePropertyGet("Worksheets").OlePropertyGet("Item", 1).OlePropertyGet("Cells");

  const int R = PrintReportHeaderToExcel(cells, GetReportFile(), 1, 2);
  const int r0 = R + 1;
  // The order must match columns 2 to 12 of the rows written below; column 1 holds the running
  // number and has no head.
  static const int kHeads[] = {9770, 9706, 9771, 9772, 9773, 9700, 9701, 9702, 9704, 9775, 9774};
  for (int k = 0; k < 11; ++k) PutExcelCell(cells, r0 + 1, 2 + k, LoadStr(kHeads[k]));

  const TSpcObj &obj = SpcPrg.SpcObj;
  for (int i = 0; i < obj.Features.GetCount(); ++i) {
    const TFeature &f = *obj.Features.At(i);
    // The feature's own test; a feature without one shows an empty test.
    const int ti = obj.FindTestOfFeature(f);
    // A named object, because the reference below may bind to it and must stay valid for the whole
    // row.
    const TSpcTest none(f.Name, f);
    const TSpcTest &test = ti == kMapArrNotFound ? none : *obj.Tests.At(ti);
    const int row = r0 + 2 + i;
    const int n = test.ValueCount();
    const int failures = n - test.PassCount();
    // The test for 0 avoids a division by zero; 3 failures among 40 values give 7.5, shown as
    // 7.50%.
    const float share = n == 0 ? 0.0f : static_cast<float>(failures) * 100.0f / static_cast<float>(n);
    PutExcelCell(cells, row, 1, IntToStr(i + 1));
    PutExcelCell(cells, row, 2, f.Name);
    PutExcelCell(cells, row, 3, Fixed(f.Nominal, 4));
    PutExcelCell(cells, row, 4, Fixed(f.Upper, 4));
    PutExcelCell(cells, row, 5, Fixed(f.Lower, 4));
    PutExcelCell(cells, row, 6, IntToStr(n));
    PutExcelCell(cells, row, 7, Fixed(test.MaxValue(), 4));
    PutExcelCell(cells, row, 8, Fixed(test.MinValue(), 4));
    PutExcelCell(cells, row, 9, Fixed(test.MeanValue(), 4));
    PutExcelCell(cells, row, 10, Fixed(test.SampleSigma(), 4));
    PutExcelCell(cells, row, 11, IntToStr(failures));
    PutExcelCell(cells, row, 12, Fixed(share, 2) + "%");
  }

  if (horizontal)
    PrintTestAllHor(cells, &obj.Tests, r0, 0, 1);
  else
    PrintTestAll(cells, &obj.Tests, r0, 0, 1);
  return ExcelApp;
}
