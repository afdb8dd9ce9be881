// Measurement files (.mea): a file that opens saves a file that opens with
// the same elements, and from the third save on every value text stays the
// same (the first two may carry elements and their parts into the group's
// unit). One that does not open leaves the document as it was.
#include <string>

#include "elements/MeaFile.h"
#include "fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = FuzzFile(data, size, ".mea");
  TMeaFile doc;
  const std::string empty = doc.SaveBytes();
  if (doc.Open(file.c_str()) != 1) {
    FUZZ_CHECK(!doc.LastError.empty());
    FUZZ_CHECK(doc.SaveBytes() == empty);
    return 0;
  }
  std::string saved = doc.SaveBytes(), texts;
  for (int round = 0; round < 3; ++round) {
    TMeaFile back;
    FUZZ_CHECK(back.Open(FuzzFile(saved, ".again.mea").c_str()) == 1);
    FUZZ_CHECK(back.SolidObj.GetCount() == doc.SolidObj.GetCount());
    if (round == 2) FUZZ_CHECK(ItemTexts(back.SolidObj) == texts);
    texts = ItemTexts(back.SolidObj);
    saved = back.SaveBytes();
  }
  return 0;
}
