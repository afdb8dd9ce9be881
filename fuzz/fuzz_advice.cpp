// Capability advice tables: every table text reads, its texts are UTF-8 and
// every lookup answers a row's texts or none; the table saves a file that
// reads back with as many rows and from then on saves the same bytes.
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/textcodec.h"
#include "spc/Advice.h"

namespace {
std::string Saved(TValTab &tab) {
  const std::string file = FuzzFile(std::string(), ".again.txt");
  FUZZ_CHECK(tab.Save(file.c_str()));
  return FuzzReadFile(file);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  TValTab tab("unused.txt");
  FUZZ_CHECK(tab.LoadText(std::string(reinterpret_cast<const char *>(data), size)));
  FUZZ_CHECK(IsValidUtf8(tab.Title));
  for (int i = 0; i < tab.GetCount(); ++i) {
    const TValMsg &row = *tab.At(i);
    FUZZ_CHECK(!row.Grade.empty() && IsValidUtf8(row.Grade) && IsValidUtf8(row.Advice));
    for (float v : {row.Range.lo, row.Range.hi, 0.5f * (row.Range.lo + row.Range.hi)}) {
      const TIDMsg m = tab.Lookup(v);
      FUZZ_CHECK(std::isnan(v) || !(row.Range.lo <= v && v <= row.Range.hi) || !m.Grade.empty());
    }
  }
  std::string saved = Saved(tab);
  for (int round = 0; round < 2; ++round) {
    TValTab back("unused.txt");
    FUZZ_CHECK(back.LoadText(saved));
    FUZZ_CHECK(back.GetCount() == tab.GetCount());
    const std::string again = Saved(back);
    if (round == 1) FUZZ_CHECK(again == saved);
    saved = again;
  }
  return 0;
}
