/*
 * Puts simulated cards in place of the program's port bus. The constructor installs the object and
 * the destructor restores the previous bus, so nested ones must end in reverse order. Each access
 * is logged and goes to the first card that owns the port; an unowned port reads as all ones. The
 * card models turn register writes into counter, latch and acknowledge state that later reads
 * return.
 */
#include "tests/support/machine/SimPortBus.h"

TSimCard::~TSimCard() = default;

std::uint8_t TFootSwitchCardModel::ReadUchar(std::uint16_t) {
  return (latched || held) ? 1 : 0;
}

void TFootSwitchCardModel::WriteUchar(std::uint16_t, std::uint8_t value) {
  lastWrite = value;
  // Only the value 6 clears the latch. A switch still held keeps reading as 1 afterwards.
  if (value == 6) {
    latched = false;
    ++acknowledged;
  }
}

TSimPortBus::TSimPortBus() { previous_ = SetPortBus(this); }

TSimPortBus::~TSimPortBus() { SetPortBus(previous_); }

TSimCard *TSimPortBus::Find(std::uint16_t port) {
  for (auto &c : cards_)
    if (c->Owns(port)) return c.get();
  return nullptr;
}

std::uint8_t TSimPortBus::ReadUchar(std::uint16_t port) {
  TSimCard *c = Find(port);
  const std::uint8_t v = c ? c->ReadUchar(port) : 0xFF;
  log.push_back({'r', port, v});
  return v;
}

std::uint16_t TSimPortBus::ReadUshort(std::uint16_t port) {
  TSimCard *c = Find(port);
  const std::uint16_t v = c ? c->ReadUshort(port) : 0xFFFF;
  log.push_back({'R', port, v});
  return v;
}

void TSimPortBus::WriteUchar(std::uint16_t port, std::uint8_t value) {
  log.push_back({'w', port, value});
  if (TSimCard *c = Find(port)) c->WriteUchar(port, value);
}

void TSimPortBus::WriteUshort(std::uint16_t port, std::uint16_t value) {
  log.push_back({'W', port, value});
  if (TSimCard *c = Find(port)) c->WriteUshort(port, value);
}

namespace {
std::uint8_t CountByte(int count, int i) {
  // The unsigned cast gives negative counts their two's complement bytes: -2 reads as FE, FF, FF,
  // lowest first.
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
}
int SignExtend24(int v) {
  v &= 0xFFFFFF;
  // Bit 23 is the sign of a 24-bit count, so 0xFFFFFE becomes -2.
  return (v & 0x800000) ? v - 0x1000000 : v;
}
}  // namespace

std::uint8_t TVAQCardModel::ReadUchar(std::uint16_t port) {
  const int off = port - base;
  switch (off) {
    case 1: return pedalDown ? 0 : 1;
    // The bytes come from the latched copy, so three separate reads belong to one count even if
    // counts changes in between.
    case 2: case 3: case 4: return CountByte(latched[0], off - 2);
    case 8: case 9: case 10: return CountByte(latched[1], off - 8);
    case 12: case 13: case 14: return CountByte(latched[2], off - 12);
    default: return 0;
  }
}

void TVAQCardModel::WriteUchar(std::uint16_t port, std::uint8_t value) {
  const int off = port - base;
  if (off >= 0 && off <= 5) reg[off] = value;
  if (off == 1) {
    if (value == 0xB0) ++initCommands;
    // The low three bits choose the counters to zero: 0xA5 clears counts 0 and 2.
    if ((value & 0xF8) == 0xA0) {
      ++resets;
      for (int k = 0; k < 3; ++k)
        if (value & (1 << k)) counts[k] = 0;
    }
  } else if (off == 2) {
    // Loads the preset into the counters of the mask.
    if (value & 0x80)
      for (int k = 0; k < 3; ++k)
        if (value & (8 << k)) counts[k] = SignExtend24(preset[k]);
  } else if (off == 8 || off == 12 || off == 16) {
    control[(off - 8) / 4] = value;
  } else if ((off >= 9 && off <= 11) || (off >= 13 && off <= 15) || (off >= 17 && off <= 19)) {
    // Each counter has four offsets, the first being its control byte, so i runs from 0 to 2.
    // Offset 14 gives k = 1 and i = 1, the middle byte of preset[1], and the other bytes are kept.
    const int k = (off - 9) / 4;
    const int i = (off - 9) % 4;
    preset[k] = (preset[k] & ~(0xFF << (8 * i))) | (value << (8 * i));
  }
}

void TVAQCardModel::WriteUshort(std::uint16_t port, std::uint16_t value) {
  // The width of the access matters at this offset: an 8-bit write loads presets instead. At other
  // offsets only the low byte is used.
  if (port - base == 2) {
    // A 16-bit write of a mask latches the counters.
    for (int k = 0; k < 3; ++k)
      if (value & (1 << k)) latched[k] = counts[k];
    return;
  }
  WriteUchar(port, static_cast<std::uint8_t>(value));
}

std::uint16_t TCard286Model::ReadUshort(std::uint16_t) {
  const auto low = [](int v) { return static_cast<std::uint16_t>(v & 0xFFFF); };
  const auto high = [](int v) { return static_cast<std::uint16_t>((v >> 16) & 0xFF); };
  switch (select_) {
    case 1: return low(x);
    // The upper half carries the status beside bits 16 to 23 of x. For x = 0x012345, select 1
    // gives 0x2345 and select 2 has 0x01 in its low byte.
    case 2: return static_cast<std::uint16_t>(high(x) | (status << 8));
    case 3: return low(y);
    case 4: return static_cast<std::uint16_t>(high(y) | (high(z) << 8));
    case 5: return low(z);
    default: return 0;
  }
}

void TCard286Model::WriteUshort(std::uint16_t, std::uint16_t value) {
  // Values 1 to 5 only choose what the next reads return, and the choice lasts until another such
  // write. They are not recorded as commands.
  if (value >= 1 && value <= 5) {
    select_ = value;
    return;
  }
  commands.push_back(value);
  if (value == 7) {
    ++acknowledged;
    // The mask clears bits 3 to 5 and keeps the rest, so 0x39 becomes 0x01.
    if (ackClears) status &= static_cast<std::uint8_t>(~0x38);
  }
}
