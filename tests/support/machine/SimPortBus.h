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
