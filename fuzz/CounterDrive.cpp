/*
 * Feeds a byte string to the machine module's counter reader, through a fake serial line or, for
 * card kinds, through a port bus. CounterRun has CounterStart reset the module, then repeats a
 * step of moving the host's clock on 50 ms and polling until the bytes are used up. Port, bus and
 * host are shared by all runs, so each run depends on that reset.
 */
#include "fuzz/CounterDrive.h"

#include <algorithm>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "platform/portio.h"
#include "tests/machine/MachineReset.h"

namespace {

// A bus whose every port reads the next input byte (0xFF after the last).
class TInputBus : public TPortBus {
public:
  const std::uint8_t *at = nullptr, *end = nullptr;
  std::uint8_t ReadUchar(std::uint16_t) override { return at < end ? *at++ : 0xFF; }
  // Low byte first: 0x34, 0x12 read as 0x1234. A lone last byte 0x34 gives 0xFF34.
  std::uint16_t ReadUshort(std::uint16_t p) override {
    const std::uint8_t lo = ReadUchar(p);
    return static_cast<std::uint16_t>(lo | ReadUchar(p) << 8);
  }
  void WriteUchar(std::uint16_t, std::uint8_t) override {}
  void WriteUshort(std::uint16_t, std::uint16_t) override {}
};

TInputBus &Bus() {
  static TInputBus bus;
  return bus;
}

}  // namespace

TFakeSerialPort &CounterPort() {
  static TFakeSerialPort *port = [] {
    auto *p = new TFakeSerialPort;
    MachineCom.SetComPort(p);
    return p;
  }();
  return *port;
}

bool IsCardKind(int kind) { return kind == VAQ12001 || kind == VAQ12001STA || kind == COUNTERCARD; }

void CounterStart(int kind) {
  TFakeSerialPort &port = CounterPort();
  MachineResetState();
  ResetPositionAndQueue();
  // Open empties the line's ring; the port keeps nothing of the last run.
  MachineCom.Close();
  for (char b[256]; port.BytesWaiting() > 0;) port.Read(b, sizeof b);
  port.TakeWritten();
  if (!MachineCom.Open()) FuzzFault("the fake counter line does not open");
  MachineSetKind(kind, false);
  for (bool &a : AxisPresent) a = true;
}

void CounterRun(int kind, std::size_t chunk, const std::uint8_t *bytes, std::size_t n) {
  TQuietHost &host = FuzzHost();
  CounterStart(kind);
  if (IsCardKind(kind)) {
    TInputBus &bus = Bus();
    bus.at = bytes;
    bus.end = bytes + n;
    TPortBus *before = SetPortBus(&bus);
    // The limit of 4096 polls ends the run for a reader that takes nothing from the ports.
    for (int poll = 0; bus.at < bus.end && poll < 4096; ++poll) {
      host.Advance(50);
      MachinePoll();
      if (poll % 5 == 4) MachineTrigger();
    }
    // The bus points into the caller's bytes, so it must not stay installed after the run.
    SetPortBus(before);
    return;
  }
  TFakeSerialPort &port = CounterPort();
  // chunk must be at least 1, or at never moves. With n = 10 and chunk = 4 the deliveries are 4, 4
  // and 2 bytes.
  for (std::size_t at = 0, poll = 0; at < n; at += chunk, ++poll) {
    port.Receive(std::string(reinterpret_cast<const char *>(bytes) + at, std::min(chunk, n - at)));
    host.Advance(50);
    MachinePoll();
    if (poll % 5 == 4) MachineTrigger();
  }
  for (int k = 0; k < 3; ++k) {
    host.Advance(700);
    MachinePoll();
  }
}
