// The company name file (company.txt in the home folder): the name is one
// line of UTF-8 from at most 80 bytes of the file, whatever the file holds.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/textcodec.h"
#include "spc/SpcFile.h"

namespace {
// A home folder of this process's own, beside its scratch files.
std::string Home() {
  static const std::string dir = [] {
    std::string d = FuzzFile(std::string(), ".home");
    std::remove(d.c_str());
    ::mkdir(d.c_str(), 0700);
    setenv("ORBISK_HOME", d.c_str(), 1);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = Home() + "/company.txt";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  const std::string name = GetCompany();
  std::remove(file.c_str());
  FUZZ_CHECK(IsValidUtf8(name));
  FUZZ_CHECK(name.size() <= 3 * 80);  // a CP950 byte gives at most three
  FUZZ_CHECK(name.find('\n') == std::string::npos && name.find('\r') == std::string::npos);
  FUZZ_CHECK(GetCompany().empty());
  return 0;
}
