// Calibration-table files (.tab, .scn): a file that loads saves and loads
// back as the same bytes, and its world window renders.
#include <cstdio>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/files.h"
#include "video/ImgTab.h"

namespace {

std::string Saved(TImgTabs &set, const std::string &file) {
  FUZZ_CHECK(set.SaveFile(file));
  std::string bytes;
  FUZZ_CHECK(ReadFileBytes(file, bytes));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = FuzzFile(data, size, ".tab");
  TImgTabs set;
  if (!set.LoadFile(file)) {
    FUZZ_CHECK(!set.GetLastError().empty());
    FUZZ_CHECK(set.GetCount() == 0);
    return 0;
  }
  const mTRect range = set.GetRange();
  mTRect window = range;
  set.RenderRect(window, 16, 16, true, nullptr);

  const std::string again = file + ".again.scn";
  const std::string once = Saved(set, again);
  TImgTabs back;
  FUZZ_CHECK(back.LoadFile(again));
  FUZZ_CHECK(back.GetCount() == set.GetCount());
  FUZZ_CHECK(Saved(back, again) == once);
  std::remove(again.c_str());
  return 0;
}
