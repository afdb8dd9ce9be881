// The counter readers of every kind: the first byte chooses the kind (1 ..
// 71), the second how many bytes arrive between two polls, the rest is what
// the counter line (or the card's ports) delivers. The readers take any
// bytes without fault, and what they store as the position and take as
// points is finite.
#include <cmath>

#include "fuzz/CounterDrive.h"
#include "fuzz/FuzzSupport.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"

namespace {

bool Finite(const TPoint3D &p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const int kind = 1 + data[0] % (MAXRS232NO - 1);
  CounterRun(kind, 1 + data[1] % 32, data + 2, size - 2);
  FUZZ_CHECK(Finite(PosBufGetMachinePosition()));
  TPoint3D p;
  while (Points3DBufPop(&p) == 1) FUZZ_CHECK(Finite(p));
  return 0;
}
