// Part-program files (.aut): a file that opens saves the same bytes after one
// save (steps and header as read) and reads back with as many steps; its
// header text is UTF-8. One that does not open names the file and leaves
// the program and header as they were.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/textcodec.h"
#include "workspace/AutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = FuzzFile(data, size, ".aut");
  TAutFile doc;
  doc.Program.Add(TPrgCode(7));
  const std::string before = doc.SaveBytes();
  if (doc.Open(file.c_str()) != 1) {
    FUZZ_CHECK(!doc.LastError.empty());
    FUZZ_CHECK(doc.SaveBytes() == before);
    return 0;
  }
  FUZZ_CHECK(IsValidUtf8(doc.GetText()));
  const std::string saved = doc.SaveBytes();
  FUZZ_CHECK(!saved.empty());
  TAutFile back;
  FUZZ_CHECK(back.Open(FuzzFile(saved, ".aut").c_str()) == 1);
  FUZZ_CHECK(back.Program.GetCount() == doc.Program.GetCount());
  FUZZ_CHECK(back.SaveBytes() == saved);
  return 0;
}
