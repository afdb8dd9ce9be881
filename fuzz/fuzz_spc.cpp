// SPC data files (.spc): a file that is read appends its data set to the
// document's; a refused one leaves the data as it was. What was read saves a
// file that reads again and from then on saves the same bytes; every text
// held is UTF-8.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/SpcFuzz.h"
#include "platform/textcodec.h"

namespace {
std::string Written(TSpcFile &doc) {
  TSpcOut out;
  doc.Write(out);
  return out.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = FuzzFile(data, size, ".spc");
  TSpcPrg sample = SpcSampleProgram();
  TSpcFile held;
  held.SetSpcObj(&sample.SpcObj);
  const std::string before = Written(held);
  if (held.Read(file) != slLoaded) {
    FUZZ_CHECK(held.GetFlag() == 0);
    FUZZ_CHECK(Written(held) == before);
    return 0;
  }
  FUZZ_CHECK(SpcTextsAreUtf8(sample.SpcObj));

  TSpcFile read(file);
  FUZZ_CHECK(read.GetFlag() == 1);
  FUZZ_CHECK(SpcTextsAreUtf8(*read.GetSpcObj()));
  FUZZ_CHECK(IsValidUtf8(read.DocName) && IsValidUtf8(read.Creator.UserName));
  std::string saved = Written(read);
  for (int round = 0; round < 2; ++round) {
    TSpcFile back(FuzzFile(saved, ".again.spc"));
    FUZZ_CHECK(back.GetFlag() == 1);
    FUZZ_CHECK(back.GetSpcObj()->Tests.GetCount() == read.GetSpcObj()->Tests.GetCount());
    const std::string again = Written(back);
    if (round == 1) FUZZ_CHECK(again == saved);
    saved = again;
  }
  return 0;
}
