// Coefficient files of the correction polynomials: the input up to its
// first NUL is the file of r, the rest the file of z (the same file when
// there is no NUL). A pair that loads maps points; one that does not leaves
// the table unfitted.
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "video/FunTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  const void *nul = std::memchr(data, 0, size);
  const std::size_t sizeR = nul ? static_cast<const std::uint8_t *>(nul) - data : size;
  const std::string fileR = FuzzFile(data, sizeR, ".r.fun");
  const std::string fileZ =
      nul ? FuzzFile(data + sizeR + 1, size - sizeR - 1, ".z.fun") : fileR;
  TFunTable table;
  if (!table.LoadFile(fileR.c_str(), fileZ.c_str())) {
    FUZZ_CHECK(!table.IsValid());
    return 0;
  }
  FUZZ_CHECK(table.IsValid());
  for (const TMatrix *c : {&table.GetCoefR(), &table.GetCoefZ()})
    FUZZ_CHECK(c->GetRows() >= 1 && c->GetRows() <= kBasisCount && c->GetCols() == 1);
  float r = 0, z = 0;
  for (float x : {-1e6f, -1.0f, 0.0f, 0.5f, 1e6f})
    for (float y : {-1e6f, 0.0f, 3.0f}) FUZZ_CHECK(table.Map(x, y, r, z));
  return 0;
}
