// Port I/O of the counter and foot-switch cards on the I/O bus: 8-bit and
// 16-bit reads and writes of I/O ports. On Linux the process asks for the
// ports with ioperm and uses inb/outb/inw/outw; without that right (not root,
// no CAP_SYS_RAWIO, not x86) nothing touches the ports: writes are dropped,
// reads give 0, and IOPortCheckAccess reports it once. Tests install an
// in-memory bus with models of the cards.
#pragma once

#include <cstdint>

// A bus of I/O ports.
class TPortBus {
public:
  virtual ~TPortBus();
  virtual std::uint8_t ReadUchar(std::uint16_t port) = 0;
  virtual std::uint16_t ReadUshort(std::uint16_t port) = 0;
  virtual void WriteUchar(std::uint16_t port, std::uint8_t value) = 0;
  virtual void WriteUshort(std::uint16_t port, std::uint16_t value) = 0;
};

// The ports of the cards: counter card 0x286, foot-switch card 0x287,
// three-channel counter card 0x300 .. 0x31F.
inline constexpr std::uint16_t kCounterCardPort = 0x286;
inline constexpr std::uint16_t kFootSwitchCardPort = 0x287;
inline constexpr std::uint16_t kVAQCardBase = 0x300;
inline constexpr int kVAQCardSpan = 0x20;

// Asks for the card ports once; 1 when the ports can be used (or a bus is
// installed), 0 when not. Shows nothing.
int IOPortLoad();
// Gives the ports back; later accesses ask again.
void IOPortFree();
// True when port accesses reach a bus. The first time it answers false after
// IOPortLoad it shows one error box; later calls stay silent.
bool IOPortCheckAccess();
// Whether accesses reach a bus, without any message.
bool IOPortAvailable();

void IOPortWriteUchar(std::uint16_t port, std::uint8_t value);
std::uint8_t IOPortReadUchar(std::uint16_t port);
void IOPortWriteUshort(std::uint16_t port, std::uint16_t value);
std::uint16_t IOPortReadUshort(std::uint16_t port);

// Installs a bus in place of the real ports (nullptr: back to the real ports
// as IOPortLoad found them). Not owned. Returns the previous one.
TPortBus *SetPortBus(TPortBus *bus);
// Lets the "no permission" error show again (tests).
void IOPortResetReport();
// Whether IOPortLoad may ask for the real ports (default true). Turning it
// off gives back what was granted; tests use it to see the card kinds
// without permission even when they run as root.
void IOPortSetDirectAllowed(bool allowed);
