// The text matrix form: whatever is read writes and reads back as the same
// values, bit for bit.
#include <cstring>
#include <sstream>
#include <string>

#include "foundation/Matrix.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  // A file may hold more than one matrix (the compensation file holds two).
  for (int k = 0; k < 3; ++k) {
    TMatrix m;
    if (!(in >> m)) {
      FUZZ_CHECK(m.IsEmpty());
      return 0;
    }
    std::stringstream again;
    again << m;
    TMatrix back;
    FUZZ_CHECK(static_cast<bool>(again >> back));
    FUZZ_CHECK(back.GetRows() == m.GetRows() && back.GetCols() == m.GetCols());
    for (int r = 0; r < m.GetRows(); ++r)
      for (int c = 0; c < m.GetCols(); ++c) FUZZ_CHECK(SameBits(back[r][c], m[r][c]));
  }
  return 0;
}
