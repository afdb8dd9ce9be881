// The binary matrix form: whatever is read writes back as the same bytes.
#include <cstring>
#include <sstream>
#include <string>

#include "foundation/Matrix.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  std::istringstream in(bytes, std::ios::binary);
  TMatrix m;
  if (!m.ReadBin(in)) {
    // A failed read must leave no half-filled matrix.
    FUZZ_CHECK(m.IsEmpty());
    return 0;
  }
  FUZZ_CHECK(!m.IsEmpty());
  std::ostringstream out(std::ios::binary);
  FUZZ_CHECK(m.WriteBin(out));
  const std::string written = out.str();
  // An 8-byte head, then 8 bytes a value: 2 x 3 gives 56.
  FUZZ_CHECK(written.size() == 8 + 8 * static_cast<std::size_t>(m.GetRows()) * m.GetCols());
  // Only the first written.size() bytes are compared, so input may go on behind the matrix.
  FUZZ_CHECK(bytes.compare(0, written.size(), written) == 0);
  return 0;
}
