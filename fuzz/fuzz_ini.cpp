// INI files: every key read, given a new value under its section and key
// name as they were read, reads that value back from the file. (A key whose
// name begins with '[' or ';' cannot be written: its line reads as a section
// or a comment.)
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/inifile.h"

namespace {

struct TEntry {
  std::string section, key, value;
};

std::vector<TEntry> ReadAll(const TIniFile &ini) {
  std::vector<TEntry> all;
  for (const std::string &s : ini.ReadSections())
    for (const std::string &k : ini.ReadSection(s))
      if (k.empty() || (k[0] != '[' && k[0] != ';')) all.push_back({s, k, ini.ReadString(s, k, "")});
  return all;
}

std::string AsWritten(const std::string &v) { return v + "x"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = FuzzFile(data, size, ".ini");
  std::vector<TEntry> before;
  {
    TIniFile ini(file);
    before = ReadAll(ini);
    if (before.size() > 200) before.resize(200);
    ini.BeginUpdate();
    for (const TEntry &e : before) ini.WriteString(e.section, e.key, e.value + "x");
    FUZZ_CHECK(ini.EndUpdate());
  }
  TIniFile again(file);
  for (const TEntry &e : before) {
    FUZZ_CHECK(again.ValueExists(e.section, e.key));
    FUZZ_CHECK(again.ReadString(e.section, e.key, "") == AsWritten(e.value));
  }
  if (!before.empty()) {
    const std::string section = before.front().section;
    FUZZ_CHECK(again.EraseSection(section));
    FUZZ_CHECK(!again.SectionExists(section));
  }
  return 0;
}
