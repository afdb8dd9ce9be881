// An in-memory I/O bus with models of the cards. Each card model answers the
// ports it owns; a port nobody owns reads 0xFF, as an empty bus does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/portio.h"

class TSimCard {
public:
  virtual ~TSimCard();
  virtual bool Owns(std::uint16_t port) const = 0;
  virtual std::uint8_t ReadUchar(std::uint16_t port) = 0;
  virtual void WriteUchar(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint16_t ReadUshort(std::uint16_t port) { return ReadUchar(port); }
  virtual void WriteUshort(std::uint16_t port, std::uint16_t v) {
    WriteUchar(port, static_cast<std::uint8_t>(v));
  }
};

// The foot-switch card at 0x287: a press is latched until the poll
// acknowledges it (writes 6); bit 0 reads as set while a press is latched or
// the pedal is held down.
class TFootSwitchCardModel : public TSimCard {
public:
  void Press() { latched = true; }
  bool latched = false;
  bool held = false;
  int acknowledged = 0;
  std::uint8_t lastWrite = 0;

  bool Owns(std::uint16_t port) const override { return port == kFootSwitchCardPort; }
  std::uint8_t ReadUchar(std::uint16_t) override;
  void WriteUchar(std::uint16_t, std::uint8_t value) override;
};

// The VAQ120001 three-channel counter card at base 0x300: counters that a
// test sets (counts, signed 24 bits), latched by a 16-bit write of a channel
// mask to base + 2 and read as three bytes each; presets written byte by byte
// and loaded by an 8-bit write of 0x80 | mask << 3 to base + 2; 0xA0 | mask
// to base + 1 zeroes the counters; bit 0 of base + 1 is the pedal.
class TVAQCardModel : public TSimCard {
public:
  int base = kVAQCardBase;
  int counts[3] = {0, 0, 0};
  int latched[3] = {0, 0, 0};
  int preset[3] = {0, 0, 0};
  std::uint8_t control[3] = {0, 0, 0};
  std::uint8_t reg[6] = {0, 0, 0, 0, 0, 0};  // last writes of base + 0 .. 5
  bool pedalDown = false;  // bit 0 of base + 1 reads 1 while up, 0 while down
  int resets = 0;       // commands 0xA0 | mask
  int initCommands = 0; // command 0xB0

  bool Owns(std::uint16_t port) const override { return port >= base && port < base + 20; }
  std::uint8_t ReadUchar(std::uint16_t port) override;
  void WriteUchar(std::uint16_t port, std::uint8_t value) override;
  std::uint16_t ReadUshort(std::uint16_t port) override { return ReadUchar(port); }
  void WriteUshort(std::uint16_t port, std::uint16_t value) override;
};

// The counter card at 0x286: a 16-bit write selects what the next 16-bit read
// returns (1..5) or gives a command (6 begin, 7 acknowledge, 8 9 10 set-up).
class TCard286Model : public TSimCard {
public:
  int x = 0, y = 0, z = 0;  // signed 24-bit counts
  std::uint8_t status = 0;  // bits 3, 4, 5 ask for a point
  bool ackClears = false;   // the acknowledgement clears the point request
  int acknowledged = 0;
  std::vector<std::uint16_t> commands;  // every word written other than 1..5

  bool Owns(std::uint16_t port) const override { return port == kCounterCardPort; }
  std::uint8_t ReadUchar(std::uint16_t port) override {
    return static_cast<std::uint8_t>(ReadUshort(port));
  }
  void WriteUchar(std::uint16_t port, std::uint8_t value) override { WriteUshort(port, value); }
  std::uint16_t ReadUshort(std::uint16_t port) override;
  void WriteUshort(std::uint16_t port, std::uint16_t value) override;

private:
  std::uint16_t select_ = 0;
};

class TSimPortBus : public TPortBus {
public:
  // Installs itself as the bus; the destructor puts the previous one back.
  TSimPortBus();
  ~TSimPortBus() override;

  // Adds a card model (owned) and returns it.
  template <class Card>
  Card *Add() {
    cards_.push_back(std::make_unique<Card>());
    return static_cast<Card *>(cards_.back().get());
  }

  struct Access {
    char op;  // 'r', 'w', 'R', 'W' (capitals: 16 bits)
    std::uint16_t port;
    std::uint16_t value;
  };
  std::vector<Access> log;

  std::uint8_t ReadUchar(std::uint16_t port) override;
  std::uint16_t ReadUshort(std::uint16_t port) override;
  void WriteUchar(std::uint16_t port, std::uint8_t value) override;
  void WriteUshort(std::uint16_t port, std::uint16_t value) override;

private:
  TSimCard *Find(std::uint16_t port);
  std::vector<std::unique_ptr<TSimCard>> cards_;
  TPortBus *previous_ = nullptr;
};
