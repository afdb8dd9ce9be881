// The compensation file (.lut): a file that loads saves and loads back as
// the same two tables.
#include <cstdio>
#include <string>

#include "foundation/Matrix.h"
#include "fuzz/FuzzSupport.h"
#include "machine/gui/DlgMachineLookup.h"

namespace {

// The shape is compared first, so an index valid in a is valid in b too. Values compare with ==:
// 0.0 equals -0.0, and a NaN makes the tables differ.
bool Same(const TMatrix &a, const TMatrix &b) {
  if (a.GetRows() != b.GetRows() || a.GetCols() != b.GetCols()) return false;
  for (int r = 0; r < a.GetRows(); ++r)
    for (int c = 0; c < a.GetCols(); ++c)
      if (!(a[r][c] == b[r][c])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string file = FuzzFile(data, size, ".lut");
  TMatrix measured, standard;
  std::string error;
  // A refused file ends the run here; the checks below hold only for input that loaded.
  if (!TMachineLookupDlg::LoadLut(file, measured, standard, error)) return 0;
  FUZZ_CHECK(error.empty());
  FUZZ_CHECK(measured.GetRows() >= 1 && measured.GetRows() <= TMachineLookupDlg::kRows);
  FUZZ_CHECK(measured.GetCols() >= 1 && measured.GetCols() <= TMachineLookupDlg::kCols);
  // The second name is built from the first, so saving leaves the input file alone.
  const std::string again = file + ".again.lut";
  FUZZ_CHECK(TMachineLookupDlg::SaveLut(again, measured, standard));
  TMatrix m2, s2;
  FUZZ_CHECK(TMachineLookupDlg::LoadLut(again, m2, s2, error));
  // Both tables are already in m2 and s2.
  std::remove(again.c_str());
  FUZZ_CHECK(Same(measured, m2) && Same(standard, s2));
  return 0;
}
