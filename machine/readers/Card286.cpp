// The counter card at I/O port 0x286 (kind 51). Every access is a 16-bit
// write or read of the one port: a written word selects what the next read
// returns (1 X bits 0-15; 2 X bits 16-23 and the status byte; 3 Y bits 0-15;
// 4 Y and Z bits 16-23; 5 Z bits 0-15) or gives a command (6 begin a reading,
// 7 acknowledge a point request, 7 8 9 10 set the card up). Status bits 3, 4
// or 5 ask for a measuring point.
#include <cstdint>

#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "machine/readers/Readers.h"
#include "platform/host.h"
#include "platform/portio.h"

namespace {

std::uint16_t Select(std::uint16_t word) {
  IOPortWriteUshort(kCounterCardPort, word);
  return IOPortReadUshort(kCounterCardPort);
}

// Bits 16-23 sign-extended, plus bits 0-15 unsigned.
int Count(std::uint8_t high, std::uint16_t low) {
  return static_cast<int>(static_cast<std::int8_t>(high)) * 65536 + low;
}

}  // namespace

bool Card286Connect(int axis) {
  if (axis == 0 && IOPortCheckAccess())
    for (std::uint16_t w : {7, 8, 9, 10}) IOPortWriteUshort(kCounterCardPort, w);
  return true;
}

void Card286Read() {
  if (!IOPortCheckAccess()) return;
  IOPortWriteUshort(kCounterCardPort, 6);
  const std::uint16_t w1 = Select(1);
  const std::uint16_t w2 = Select(2);
  const std::uint16_t w3 = Select(3);
  const std::uint16_t w4 = Select(4);
  const std::uint16_t w5 = Select(5);
  const int x = Count(static_cast<std::uint8_t>(w2 & 0xFF), w1);
  const int y = Count(static_cast<std::uint8_t>(w4 & 0xFF), w3);
  const int z = Count(static_cast<std::uint8_t>(w4 >> 8), w5);
  // Every poll, without comparing and without looking at AxisPresent.
  PosBufStoreAxis(0, static_cast<float>(x * 0.001));
  PosBufStoreAxis(1, static_cast<float>(y * 0.001));
  PosBufStoreAxis(2, static_cast<float>(z * 0.001));
  const std::uint8_t status = static_cast<std::uint8_t>(w2 >> 8);
  if (status & 0x38) {
    IOPortWriteUshort(kCounterCardPort, 7);
    TakeMachinePointAndNotify();
    SleepMs(50);
  }
}
