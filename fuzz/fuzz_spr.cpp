// SPC program files (.spr): a file that opens into a program holding codes
// appends to it; a refused one leaves it as it was, and shows one message.
// Opened into an empty program, what was read saves a file that opens again
// and from then on saves the same bytes; every text held is UTF-8.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/SpcFuzz.h"

namespace {
std::string Saved(const TSpcPrg &p) {
  const std::string file = FuzzFile(std::string(), ".again.spr");
  FUZZ_CHECK(p.SaveAs(file) == 1);
  return FuzzReadFile(file);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = FuzzFile(data, size, ".spr");
  TSpcPrg held = SpcSampleProgram();
  const std::string before = SprBytes(held);
  const int r = held.Open(file);
  if (r != slLoaded) {
    FUZZ_CHECK(SprBytes(held) == before);
    return 0;
  }
  FUZZ_CHECK(SpcTextsAreUtf8(held.SpcObj));

  TSpcPrg read;
  FUZZ_CHECK(read.Open(file) == slLoaded);
  FUZZ_CHECK(SpcTextsAreUtf8(read.SpcObj));
  std::string saved = Saved(read), again;
  for (int round = 0; round < 2; ++round) {
    TSpcPrg back;
    FUZZ_CHECK(back.Open(FuzzFile(saved, ".again.spr")) == slLoaded);
    FUZZ_CHECK(back.GetCount() == read.GetCount());
    FUZZ_CHECK(back.CycleLength == read.CycleLength);
    FUZZ_CHECK(back.SpcObj.Tests.GetCount() == read.SpcObj.Tests.GetCount());
    again = Saved(back);
    if (round == 1) FUZZ_CHECK(again == saved);
    saved = again;
  }
  return 0;
}
