/*
 * Routes port reads and writes to an installed bus, else to the processor's port instructions once
 * the system has granted the ports, else nowhere. IOPortLoad asks for the ports and remembers the
 * answer until IOPortFree. Each access looks the bus up again through Bus, so installing or
 * removing a bus takes effect at the next access.
 */
#include "platform/portio.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/strtable.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define ORBISK_HAVE_PORT_IO 1
#else
#define ORBISK_HAVE_PORT_IO 0
#endif

TPortBus::~TPortBus() = default;

namespace {

#if ORBISK_HAVE_PORT_IO
// The processor's port instructions, used only after ioperm granted the card
// ports.
class TDirectPortBus final : public TPortBus {
public:
  std::uint8_t ReadUchar(std::uint16_t port) override { return inb(port); }
  std::uint16_t ReadUshort(std::uint16_t port) override { return inw(port); }
  void WriteUchar(std::uint16_t port, std::uint8_t value) override { outb(value, port); }
  void WriteUshort(std::uint16_t port, std::uint16_t value) override { outw(value, port); }
};
TPortBus *Direct() {
  static TDirectPortBus bus;
  return &bus;
}
#endif

// Plain values only (constant initialisation): the reader module asks for the
// ports while the program's statics are still being built.
bool g_loaded = false;
bool g_granted = false;
bool g_reported = false;
bool g_allowed = true;
TPortBus *g_test = nullptr;

// Why the ports were refused; built on first use.
std::string &Reason() {
  static std::string reason;
  return reason;
}

TPortBus *Bus() {
  if (g_test) return g_test;
#if ORBISK_HAVE_PORT_IO
  if (g_granted) return Direct();
#endif
  return nullptr;
}

bool Grant(bool on) {
#if ORBISK_HAVE_PORT_IO
  const int v = on ? 1 : 0;
  // Both ranges are needed: two ports from 0x286 (0x286 and 0x287) and 0x20 from 0x300. If the
  // second request fails, the first is taken back below, so a refusal leaves no partial grant. The
  // error text is stored before that, because another ioperm call may change errno.
  if (ioperm(kCounterCardPort, 2, v) != 0 || ioperm(kVAQCardBase, kVAQCardSpan, v) != 0) {
    Reason() = std::strerror(errno);
    if (on) ioperm(kCounterCardPort, 2, 0);
    return false;
  }
  return true;
#else
  (void)on;
  Reason() = "no I/O ports on this platform";
  return false;
#endif
}

}  // namespace

int IOPortLoad() {
  // The system's answer is remembered, but the installed bus is looked at afresh, so the result
  // can change without a new request.
  if (g_loaded) return g_granted || g_test ? 1 : 0;
  g_loaded = true;
  if (g_allowed) {
    g_granted = Grant(true);
  } else {
    g_granted = false;
    Reason() = "direct port access is turned off";
  }
  return g_granted || g_test ? 1 : 0;
}

void IOPortFree() {
  // Clearing g_loaded as well makes the next IOPortLoad ask again.
  if (g_granted) Grant(false);
  g_granted = false;
  g_loaded = false;
}

bool IOPortAvailable() { return Bus() != nullptr; }

bool IOPortCheckAccess() {
  // With a bus installed the real ports are not asked for at all.
  if (!g_loaded && !g_test) IOPortLoad();
  if (Bus()) return true;
  if (!g_reported) {
    // Set before the box is shown, so later refusals stay silent until IOPortResetReport.
    g_reported = true;
    std::string text = LoadStr(9861);
    if (text.empty())
      text = "No permission to use the I/O ports of the counter and foot-switch cards.";
    if (!Reason().empty()) text += "\n(" + Reason() + ")";
    ShowErrorBox(text, "Hardware Error");
  }
  return false;
}

void IOPortResetReport() { g_reported = false; }

void IOPortSetDirectAllowed(bool allowed) {
  g_allowed = allowed;
  if (!allowed) IOPortFree();
}

TPortBus *SetPortBus(TPortBus *bus) {
  TPortBus *old = g_test;
  g_test = bus;
  return old;
}

void IOPortWriteUchar(std::uint16_t port, std::uint8_t value) {
  if (TPortBus *b = Bus()) b->WriteUchar(port, value);
}

std::uint8_t IOPortReadUchar(std::uint16_t port) {
  TPortBus *b = Bus();
  return b ? b->ReadUchar(port) : 0;
}

void IOPortWriteUshort(std::uint16_t port, std::uint16_t value) {
  if (TPortBus *b = Bus()) b->WriteUshort(port, value);
}

std::uint16_t IOPortReadUshort(std::uint16_t port) {
  TPortBus *b = Bus();
  return b ? b->ReadUshort(port) : 0;
}
