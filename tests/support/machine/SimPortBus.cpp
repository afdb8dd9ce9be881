#include "tests/support/machine/SimPortBus.h"

TSimCard::~TSimCard() = default;

std::uint8_t TFootSwitchCardModel::ReadUchar(std::uint16_t) {
  return (latched || held) ? 1 : 0;
}

void TFootSwitchCardModel::WriteUchar(std::uint16_t, std::uint8_t value) {
  lastWrite = value;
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
