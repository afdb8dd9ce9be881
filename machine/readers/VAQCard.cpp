// The VAQ120001 three-channel 24-bit counter card at I/O base 0x300 (kinds 47
// move, 67 static) and its pedal, bit 0 of base + 1. Counts are latched with a
// 16-bit write of a channel mask to base + 2 and read as three bytes, low
// first; one count is 0.001 of the axis unit.
#include <cstdint>

#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"
#include "platform/portio.h"

int IOCounterCardBase = kVAQCardBase;
int IOCounterCardCounts[3] = {0, 0, 0};

namespace {

// Shadows of the write-only registers.
std::uint8_t R0 = 0, R3 = 0x80, R4 = 0, R5 = 0x80;
std::uint8_t Ctrl[3] = {0, 0, 0};
int PresetValue = 0;

// Register offsets of each channel.
constexpr int kCountReg[3] = {2, 8, 12};     // low, middle, high follow
constexpr int kControlReg[3] = {8, 12, 16};  // write side
constexpr int kPresetReg[3] = {9, 13, 17};   // low, middle, high follow
constexpr std::uint8_t kMask[3] = {1, 2, 4};

struct TPedal {
  std::uint8_t last = 1;
  int changes = 0;
};
TPedal movePedal, staticPedal;

std::uint16_t Port(int offset) { return static_cast<std::uint16_t>(IOCounterCardBase + offset); }
void W8(int offset, std::uint8_t v) { IOPortWriteUchar(Port(offset), v); }
void W16(int offset, std::uint16_t v) { IOPortWriteUshort(Port(offset), v); }
std::uint8_t R8(int offset) { return IOPortReadUchar(Port(offset)); }

int ReadCount(int ch) {
  const int r = kCountReg[ch];
  std::uint32_t v = R8(r) | (static_cast<std::uint32_t>(R8(r + 1)) << 8) |
                    (static_cast<std::uint32_t>(R8(r + 2)) << 16);
  if (v & 0x800000u) v |= 0xFF000000u;  // sign of bit 23
  return static_cast<int>(v);
}

void WritePreset(int ch, int value) {
  PresetValue = value & 0xFFFFFF;
  const int r = kPresetReg[ch];
  W8(r + 2, static_cast<std::uint8_t>(PresetValue >> 16));
  W8(r + 1, static_cast<std::uint8_t>(PresetValue >> 8));
  W8(r, static_cast<std::uint8_t>(PresetValue));
}

// True at every second change of the pedal bit: a press and its release.
bool PedalCycle(TPedal &p) {
  const std::uint8_t b = R8(1);
  if (((b ^ p.last) & 1) == 0) return false;
  p.last = b;
  if (++p.changes < 2) return false;
  p.changes = 0;
  return true;
}

}  // namespace

void IOCounterCardInit() {
  if (IOCounterCardBase < 0x100 || IOCounterCardBase > 0x3E0) IOCounterCardBase = 0x300;
  IOCounterCardBase &= ~31;
  R0 = 0;
  R3 = 0x80;
  R4 = 0;
  R5 = 0x80;
  for (std::uint8_t &c : Ctrl) c = 0;
  W8(1, 0xB0);
  R0 = 0;
  W8(0, R0);
  (void)R8(0);
  W16(2, 7);
  for (int ch = 0; ch < 3; ++ch) {
    Ctrl[ch] &= 0xC1;  // mode number 0
    W8(kControlReg[ch], Ctrl[ch]);
  }
  for (int ch = 0; ch < 3; ++ch) {
    Ctrl[ch] &= static_cast<std::uint8_t>(~1u);
    W16(2, kMask[ch]);
    const int count = ReadCount(ch);
    W8(kControlReg[ch], Ctrl[ch]);
    WritePreset(ch, count);
    W8(2, static_cast<std::uint8_t>(0x80 | (kMask[ch] << 3)));
  }
  W8(1, 0xA7);
  R5 = 0x80;
  W8(5, R5);
  for (int ch = 0; ch < 3; ++ch) {
    Ctrl[ch] &= static_cast<std::uint8_t>(~0x40u);
    W8(kControlReg[ch], Ctrl[ch]);
  }
  for (int ch = 0; ch < 3; ++ch) {
    Ctrl[ch] &= static_cast<std::uint8_t>(~0x80u);
    W8(kControlReg[ch], Ctrl[ch]);
  }
  R3 = static_cast<std::uint8_t>((R3 | 0x80) & 0xAA);
  W8(3, R3);
  R3 = static_cast<std::uint8_t>((R3 | 0x80) & 0x95);
  W8(3, R3);
  R4 &= 0xF8;
  W16(4, R4);
}

void IOCounterCardReadCounts() {
  W16(2, 7);
  for (int ch = 0; ch < 3; ++ch) IOCounterCardCounts[ch] = ReadCount(ch);
}

void IOCounterCardReset() { W8(1, 0xA7); }

bool VAQCardConnect(int axis) {
  if (axis == 0 && IOPortCheckAccess()) IOCounterCardInit();
  return true;
}

void VAQCardStoreCounts() {
  if (!IOPortCheckAccess()) return;
  IOCounterCardReadCounts();
  for (int axis = 0; axis < 3; ++axis)
    StoreChangedAxis(axis, static_cast<float>(IOCounterCardCounts[axis] * 0.001));
}

void VAQCardReadMove() {
  if (!IOPortCheckAccess()) return;
  VAQCardStoreCounts();
  if (PedalCycle(movePedal)) TakeMachinePointAndNotify();
}

void VAQCardRequestStatic() {
  if (!IOPortCheckAccess()) return;
  VAQCardStoreCounts();
  TakeMachinePointAndNotify();
}

void VAQCardReadStatic() {
  if (!IOPortCheckAccess()) return;
  if (!PedalCycle(staticPedal)) return;
  VAQCardStoreCounts();
  TakeMachinePointAndNotify();
}

void VAQCardReset() {
  if (IOPortCheckAccess()) IOCounterCardReset();
}

void VAQCardResetState() {
  IOCounterCardBase = kVAQCardBase;
  for (int &c : IOCounterCardCounts) c = 0;
  movePedal = TPedal();
  staticPedal = TPedal();
  PresetValue = 0;
}
