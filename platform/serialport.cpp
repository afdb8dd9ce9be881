/*
 * Holds what serial ports share whatever their implementation: the tables and range checks for
 * stored settings, the list of device paths, and the base class's handlers. The path list is one
 * per process and guarded by a lock, and it is handed out only as copies. Implementations report
 * received bytes through NotifyRx, which calls the one installed handler.
 */
#include "platform/serialport.h"

#include <mutex>

// Settings store the position in this table, so reordering it would change the meaning of saved
// files.
const int kSerialBaudRates[kSerialBaudRateCount] = {110,   300,   600,   1200,  2400,
                                                    4800,  9600,  14400, 19200, 38400,
                                                    56000, 57600, 115200};

int SerialBaudIndex(int bitsPerSecond) {
  for (int i = 0; i < kSerialBaudRateCount; ++i)
    if (kSerialBaudRates[i] == bitsPerSecond) return i;
  return -1;
}

int SerialDataBitsOf(int dataBitsIndex) {
  // 0 to 3 give 5 to 8 bits; anything else gives 8.
  return dataBitsIndex >= 0 && dataBitsIndex <= 3 ? 5 + dataBitsIndex : 8;
}

bool SerialSettingsValid(const TSerialSettings &s) {
  return s.Port >= 0 && s.Port < kSerialPortCount && s.BaudRate >= 0 &&
         s.BaudRate < kSerialBaudRateCount && s.ParityBits >= 0 && s.ParityBits <= 4 &&
         s.ParityReplaceChar >= 0 && s.ParityReplaceChar <= 255 && s.DataBits >= 0 &&
         s.DataBits <= 3 && s.StopBits >= 0 && s.StopBits <= 2 && s.ControlDtr >= 0 &&
         s.ControlDtr <= 2 && s.ControlRts >= 0 && s.ControlRts <= 3;
}

namespace {
std::mutex g_pathsLock;

std::vector<std::string> DefaultPaths() {
  return {"/dev/ttyS0",   "/dev/ttyS1",   "/dev/ttyS2",   "/dev/ttyS3",
          "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"};
}

// Call only with g_pathsLock held, since it returns the list itself.
std::vector<std::string> &Paths() {
  static std::vector<std::string> paths = DefaultPaths();
  return paths;
}
}  // namespace

std::string SerialDevicePath(int port) {
  std::lock_guard<std::mutex> g(g_pathsLock);
  const auto &p = Paths();
  // The configured list may be shorter than eight entries, so its size is checked too.
  if (port < 0 || port >= kSerialPortCount || port >= static_cast<int>(p.size())) return "";
  return p[static_cast<size_t>(port)];
}

void SetSerialDevicePaths(const std::vector<std::string> &paths) {
  std::lock_guard<std::mutex> g(g_pathsLock);
  Paths() = paths.empty() ? DefaultPaths() : paths;
  if (Paths().size() > static_cast<size_t>(kSerialPortCount)) Paths().resize(kSerialPortCount);
}

std::vector<std::string> SerialDevicePaths() {
  std::lock_guard<std::mutex> g(g_pathsLock);
  return Paths();
}

TSerialPort::TSerialPort() = default;

TSerialPort::~TSerialPort() {
  // Taken out first, so a listener may remove itself while the loop runs. The derived part is
  // already destroyed, so listeners must not call Close, Read or the other pure virtual methods.
  auto listeners = std::move(removeListeners_);
  for (auto &l : listeners)
    if (l.second) l.second(this);
}

namespace {
TSerialSetupForm g_setupForm;
}  // namespace

void SetSerialSetupForm(TSerialSetupForm form) { g_setupForm = std::move(form); }

bool TSerialPort::ShowSetupForm() { return g_setupForm ? g_setupForm(this) : false; }

void TSerialPort::SetRxHandler(const void *owner, TRxHandler handler) {
  rxOwner_ = owner;
  rxHandler_ = std::move(handler);
}

void TSerialPort::AddRemoveListener(const void *owner, std::function<void(TSerialPort *)> f) {
  // Keeps one listener per owner; a second add replaces the first.
  RemoveRemoveListener(owner);
  removeListeners_.emplace_back(owner, std::move(f));
}

void TSerialPort::RemoveRemoveListener(const void *owner) {
  for (auto it = removeListeners_.begin(); it != removeListeners_.end();)
    it = it->first == owner ? removeListeners_.erase(it) : it + 1;
}

void TSerialPort::NotifyRx(int count) {
  if (count <= 0 || !rxHandler_) return;
  // A copy: the handler may replace itself.
  TRxHandler h = rxHandler_;
  h(this, count);
}
