#include "spc/SpcPrg.h"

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
