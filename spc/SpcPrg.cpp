/*
 * Keeps the codes of a measuring cycle beside the data set that collects their values. The values
 * of code i are filed under index i, so a code and its test are appended together, and Rebuild
 * empties the values before it collects them again.
 */
#include "spc/SpcPrg.h"

#include "elements/Solid.h"

TSpcPrg::TSpcPrg(const std::string &name) : TSpcCodes(5, 0, 5, 0), SpcObj(name) {}

void TSpcPrg::New() {
  Clear();
  SpcObj.Clear();
  CycleLength = 0;
}

void TSpcPrg::ClearData() { SpcObj.ClearData(); }

void TSpcPrg::AddSpcCode(int packed, const TSpcTest &test) {
  Add(TSpcCode(packed));
  SpcObj.AddSpcTest(test);
  SpcObj.AttachCode(GetCount() - 1, test.Feature.Name);
}

int TSpcPrg::AddSpcTest(PTSolids &elements, int k) {
  if (CycleLength < 1) return 0;
  if (k < 0 || k >= elements.GetCount()) return 1;
  TSolid *e = *elements.At(k);
  if (!e) return 1;
  // With CycleLength 4, element 9 has position 1, so just the codes whose high part is 1 take
  // values from it.
  const int position = k % CycleLength;
  for (int i = 0; i < GetCount(); ++i) {
    const TSpcCode &code = *At(i);
    if (code.GetHigh() != position) continue;
    const int v = code.GetLow();
    if (v < 0 || v >= e->GetValueCount()) continue;
    SpcObj.AddTest(TTest(static_cast<float>(e->GetValue(v)), TMyTime()), i);
  }
  return 1;
}

int TSpcPrg::Rebuild(PTSolids &elements) {
  SpcObj.ClearData();
  for (int k = 0; k < elements.GetCount(); ++k) AddSpcTest(elements, k);
  return 1;
}
