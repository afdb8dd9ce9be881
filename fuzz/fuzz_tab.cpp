// Calibration-table files (.tab, .scn): a file that loads saves and loads
// back as the same bytes, and its world window renders.
#include <cstdio>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "video/ImgTab.h"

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
  FUZZ_CHECK(set.SaveFile(again));
  const std::string once = FuzzReadFile(again);
  TImgTabs back;
  FUZZ_CHECK(back.LoadFile(again));
  FUZZ_CHECK(back.GetCount() == set.GetCount());
  FUZZ_CHECK(back.SaveFile(again));
  FUZZ_CHECK(FuzzReadFile(again) == once);
  std::remove(again.c_str());
  return 0;
}
