/*
 * Moves bytes between a serial port and the code that reads counters. The port's receive handler
 * runs RxChar, which stores bytes in a ring; ReadChar takes them out singly, and WaitChar,
 * ReadScanf and ReadBuf build on it. Sent bytes go straight to the port, then into a small log and
 * a visible monitor. A port must be bound with SetComPort before Open, which empties ring and log.
 * The waiting loops pump events, so other code can run inside a read. Port settings are indices,
 * worked out from plain values by SetParams and copied by the ini functions.
 */
#include "machine/Com.h"

#include <cstdarg>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/numtext.h"

// One flag serves every line: Ignore on one line's question also ends WaitChar on the others, and
// Open on any line makes them wait again.
bool ComNoWait = false;

namespace {
TComMonitorFactory g_monitorFactory;
}  // namespace

TComMonitor::~TComMonitor() = default;

void SetComMonitorFactory(TComMonitorFactory factory) { g_monitorFactory = std::move(factory); }

// ---- TInputDevice

TInputDevice::~TInputDevice() = default;
// The base device is closed and has no bytes, so WaitChar and ReadScanf return false until a
// subclass overrides IsOpen and ReadChar.
unsigned char TInputDevice::ReadChar() { return 0; }
int TInputDevice::Reserved() { return 0; }
bool TInputDevice::IsOpen() { return false; }
int TInputDevice::SetActive(int) { return 0; }

// Reads and discards bytes until c turns up; those before it are lost to later readers. The time
// limit runs from the newest byte, not from the call, so a device that keeps sending within the
// limit does not time out. A c of 0 matches the starting value and returns true without reading.
bool TInputDevice::WaitChar(unsigned char c, int timeoutMs) {
  if (!IsOpen()) return false;
  unsigned char last = 0;
  std::uint64_t since = TickMs();
  while (last != c && !ComNoWait) {
    const unsigned char b = ReadChar();
    if (b) {
      last = b;
      since = TickMs();
      if (b == c) break;
      continue;
    }
    // The press is looked for before the waiting events go to the windows.
    if (TakeEscapePress()) {
      if (MessageBox("ESC press ! Read Cancel !", "Cancel", mbYesNo, miQuestion) == mrYes) break;
    }
    ProcessMessages();
    if (TickMs() - since > static_cast<std::uint64_t>(timeoutMs < 0 ? 0 : timeoutMs)) {
      const int a = MessageBox("通訊無回應 !\n終結通訊程式 ?", "錯誤", mbAbortRetryIgnore, miStop);
      if (a == mrIgnore) {
        ComNoWait = true;
        break;
      }
      if (a == mrAbort) {
        if (IsOpen()) SetActive(0);
        break;
      }
      since = TickMs();  // Retry: a fresh wait
      continue;
    }
    SleepMs(1);
  }
  return last == c;
}

// Collects bytes up to CR, then parses them in one go. True means a CR came, not that every field
// was converted. After 10 seconds without a byte, or a confirmed ESC, it gives up and the bytes
// read so far are gone.
bool TInputDevice::ReadScanf(const char *format, ...) {
  if (!IsOpen() || scanfRunning_) return false;
  // ProcessMessages below can start code that calls ReadScanf again on this device; the flag turns
  // that call away, so two readers cannot split one line between them.
  scanfRunning_ = true;
  std::string line;
  bool done = false;
  std::uint64_t since = TickMs();
  for (;;) {
    const unsigned char b = ReadChar();
    if (b == '\r') {
      done = true;
      break;
    }
    if (b) {
      // Bytes past 1023 are still read but dropped, so the rest of an overlong line is not left
      // for the next reader.
      if (line.size() < 1023) line.push_back(static_cast<char>(b));
      since = TickMs();
      continue;
    }
    if (TakeEscapePress() &&
        MessageBox("ESC press ! Read Cancel !", "Cancel", mbYesNo, miQuestion) == mrYes)
      break;
    ProcessMessages();
    if (TickMs() - since > 10000) break;
    SleepMs(1);
  }
  if (done) {
    va_list ap;
    va_start(ap, format);
    VScan(line.c_str(), format, ap);
    va_end(ap);
  }
  scanfRunning_ = false;
  return done;
}

// ---- TOutputDevice

TOutputDevice::~TOutputDevice() = default;
unsigned char TOutputDevice::WriteChar(unsigned char) { return 0; }
int TOutputDevice::WriteString(const std::string &, bool, int) { return 0; }
bool TOutputDevice::IsOpen() { return false; }
int TOutputDevice::SetActive(int) { return 0; }

bool TOutputDevice::Printf(const char *format, ...) {
  if (!IsOpen()) return false;
  va_list ap;
  va_start(ap, format);
  std::string text = VFormat(format, ap);
  va_end(ap);
  if (text.size() > 799) text.resize(799);  // the device's line buffer
  WriteString(text, false, 60000);
  return true;
}

// ---- TIODevice

bool TIODevice::IsOpen() { return active_ != 0; }
int TIODevice::SetActive(int active) {
  const int old = active_;
  active_ = active;
  return old;
}
bool TIODevice::Open() { return false; }
bool TIODevice::Close() { return false; }

// ---- TCOM

TCOM::TCOM(TSerialPort *port) {
  if (port) SetComPort(port);
}

TCOM::~TCOM() {
  if (port_) {
    port_->RemoveRemoveListener(this);
    if (port_->Connected()) port_->Close();
  }
}

void TCOM::SetComPort(TSerialPort *port) {
  if (port_ && port_ != port) port_->RemoveRemoveListener(this);
  if (!port) {
    port_ = nullptr;
    prevOwner_ = nullptr;
    prevHandler_ = nullptr;
    return;
  }
  // Saves the handler found on the port, except this line's own or one already kept. Without the
  // first test, binding the same port twice would make RxChar call itself through prevHandler_.
  if (port->RxOwner() != this && port->RxOwner() != prevOwner_) {
    prevOwner_ = port->RxOwner();
    prevHandler_ = port->RxHandler();
  }
  port->SetRxHandler(this, [this](TSerialPort *s, int n) { RxChar(s, n); });
  // A port that goes away takes itself out of the line.
  port->AddRemoveListener(this, [this](TSerialPort *p) {
    if (port_ == p) SetComPort(nullptr);
  });
  port_ = port;
}

int TCOM::GetPortNo() const { return port_ ? port_->Settings().Port + 1 : 0; }

bool TCOM::IsOpen() { return port_ && port_->Connected(); }

void TCOM::ClearBuffers() {
  readPos_ = writePos_ = unread_ = 0;
  logPos_ = 0;
  for (auto &b : ring_) b = 0;
  for (auto &b : log_) b = 0;
}

void TCOM::SetRingPositions(int readPos, int writePos, int unread) {
  readPos_ = ((readPos % kRingSize) + kRingSize) % kRingSize;
  writePos_ = ((writePos % kRingSize) + kRingSize) % kRingSize;
  unread_ = unread < 0 ? 0 : (unread > kRingSize - 1 ? kRingSize - 1 : unread);
}

// Buffers are emptied before the port opens, so bytes arriving right after it are kept. ComNoWait
// is cleared even when no port is bound.
bool TCOM::Open() {
  ClearBuffers();
  ComNoWait = false;
  if (monitor_) monitor_->ClearHistory();
  if (!port_) return false;
  if (port_->Connected()) port_->Close();
  return port_->Open();
}

bool TCOM::Close() {
  if (!port_) return false;
  port_->Close();
  return true;
}

// Gives nothing while RxChar is storing, since positions and count are then being changed.
unsigned char TCOM::ReadChar() {
  if (unread_ <= 0 || receiveBusy_) return 0;
  const unsigned char c = ring_[readPos_];
  readPos_ = (readPos_ + 1) % kRingSize;
  --unread_;
  return c;
}

void TCOM::StoreReceived(const unsigned char *data, int n) {
  for (int i = 0; i < n; ++i) {
    ring_[writePos_] = data[i];
    writePos_ = (writePos_ + 1) % kRingSize;
  }
  ring_[writePos_] = 0;
  unread_ += n;
  // The ring keeps at most 2047 unread bytes (one slot holds the 0 behind
  // the newest byte): the oldest give way, so an overwritten byte is never
  // handed out as new.
  if (unread_ > kRingSize - 1) {
    // With 2000 unread and 100 new bytes the count is 2100, so drop is 53: readPos_ moves on 53
    // places and 2047 bytes stay.
    const int drop = unread_ - (kRingSize - 1);
    readPos_ = (readPos_ + drop) % kRingSize;
    unread_ = kRingSize - 1;
  }
}

void TCOM::RxChar(TSerialPort *sender, int count) {
  if (count <= 0 || !port_) return;
  receiveBusy_ = 1;
  std::string echo;
  bool any = false;
  // The transfer buffer takes 512 bytes at a time.
  int left = count;
  // A count of 1200 is read as 512, 512 and 176 bytes; a read that yields nothing ends the loop
  // early.
  while (left > 0) {
    const int want = left < kTransferSize ? left : kTransferSize;
    const int got = port_->Read(reinterpret_cast<char *>(transfer_), want);
    if (got <= 0) break;
    any = true;
    StoreReceived(transfer_, got);
    if (monitor_) echo.append(reinterpret_cast<const char *>(transfer_), static_cast<size_t>(got));
    left -= got;
  }
  receiveBusy_ = 0;
  if (!any) return;
  if (monitor_ && monitor_->IsVisible()) {
    monitor_->AddHistory(echo);
    monitor_->AddInput(echo.data(), static_cast<int>(echo.size()));
    monitor_->RefreshHistory();
  }
  if (prevHandler_) {
    // The copy keeps the function alive if the handler calls SetComPort(nullptr), which clears
    // prevHandler_.
    TSerialPort::TRxHandler h = prevHandler_;
    h(sender, count);
  }
}

// The position wraps at 255 and the slot behind the newest byte is set to 0, so at most 254 sent
// bytes can be read back.
void TCOM::Log(unsigned char c) {
  log_[logPos_] = c;
  logPos_ = (logPos_ + 1) % kLogSize;
  log_[logPos_] = 0;
}

unsigned char TCOM::WriteChar(unsigned char c) {
  if (!port_) return 0;
  const char ch = static_cast<char>(c);
  port_->Write(&ch, 1);
  Log(c);
  if (monitor_ && monitor_->IsVisible()) monitor_->AddHistory(std::string(">") + ch);
  return c;
}

int TCOM::WriteString(const std::string &text, bool wait, int timeoutMs) {
  if (text.empty() || !port_) return 0;
  port_->WriteWait(text.data(), static_cast<int>(text.size()), timeoutMs);
  for (char c : text) Log(static_cast<unsigned char>(c));
  if (monitor_ && monitor_->IsVisible()) {
    monitor_->AddOutput(text);
    monitor_->AddHistory(">" + text);
  }
  // Waiting relies on the device echoing the text: the last character must come back. The returned
  // length is the same whether it does or not.
  if (wait) WaitChar(static_cast<unsigned char>(text.back()), timeoutMs);
  return static_cast<int>(text.size());
}

int TCOM::ReadBuf(char *buffer, int n, bool wait) {
  if (!buffer || n <= 0) return 0;
  if (unread_ == 0 && !wait) {
    buffer[0] = 0;
    return 0;
  }
  if (wait && unread_ < n) WaitPumping(1000, [&] { return unread_ >= n; });
  const int take = unread_ < n ? unread_ : n;
  int k = 0;
  for (; k < take; ++k) buffer[k] = static_cast<char>(ReadChar());
  buffer[k] = 0;
  return k;
}

bool TCOM::ShowSetup() {
  if (port_) port_->ShowSetupForm();
  return true;
}

void TCOM::ShowMonitor() {
  if (!monitor_ && g_monitorFactory) monitor_ = g_monitorFactory(this);
  if (monitor_) monitor_->Show();
}

bool TCOM::SaveInput(const std::string &fileName) const {
  return SafeWriteFile(fileName, std::string(reinterpret_cast<const char *>(ring_), kRingSize));
}

bool TCOM::SaveOutput(const std::string &fileName) const {
  return SafeWriteFile(fileName,
                       std::string(reinterpret_cast<const char *>(log_), kLogSize + 1));
}

bool TCOM::SetParams(int portNo, int baudRate, int parity, int stopBits, int flowMode,
                     int dataBits) {
  if (!port_) return false;
  const bool was = port_->Connected();
  if (was) port_->Close();
  if (portNo < 1 || portNo > kSerialPortCount) return false;
  const int baud = SerialBaudIndex(baudRate);
  if (baud < 0) return false;
  TSerialSettings &s = port_->Settings();
  s.Port = portNo - 1;
  s.BaudRate = baud;
  // Stop bits 1, 2 and any other value become the indices 0, 2 and 1.
  s.StopBits = stopBits == 1 ? 0 : (stopBits == 2 ? 2 : 1);
  static const int kParityBits[5] = {0, 2, 1, 3, 4};
  const int p = parity >= 0 && parity <= 4 ? parity : 0;
  // Even and odd swap places: 1 becomes 2 and 2 becomes 1.
  s.ParityBits = kParityBits[p];
  // Other widths follow the parity: 8 bits without it, 7 bits with it.
  if (dataBits == 7)
    s.DataBits = 2;
  else if (dataBits == 8)
    s.DataBits = 3;
  else
    s.DataBits = p == 0 ? 3 : 2;
  switch (flowMode) {
    case 1: s.ControlDtr = 0; s.ControlRts = 1; break;
    case 2: s.ControlDtr = 1; s.ControlRts = 1; break;
    case 3: s.ControlRts = 2; break;
    case 4:
      s.OutDsrFlow = s.XonXoffIn = s.XonXoffOut = true;
      s.ControlDtr = 1;
      s.ControlRts = 0;
      break;
    default:
      s.OutDsrFlow = s.XonXoffIn = s.XonXoffOut = false;
      s.ControlDtr = 0;
      s.ControlRts = 0;
      break;
  }
  if (was) port_->Open();
  return true;
}

// ---- settings

namespace {
// A StopBits value of 7 lies outside 0..2, so the current value stays.
int ReadRanged(TIniFile *ini, const std::string &sec, const char *key, int cur, int lo, int hi) {
  const int v = ini->ReadInteger(sec, key, cur);
  return v >= lo && v <= hi ? v : cur;
}
}  // namespace

void LoadComPortIni(TSerialPort *port, TIniFile *ini, const std::string &section) {
  if (!port || !ini) return;
  const bool was = port->Connected();
  if (was) port->Close();
  TSerialSettings &s = port->Settings();
  s.Port = ReadRanged(ini, section, "Port", s.Port, 0, kSerialPortCount - 1);
  // Speed is an index into the baud-rate list, not a rate in bits/s; Port counts from 0.
  s.BaudRate = ReadRanged(ini, section, "Speed", s.BaudRate, 0, kSerialBaudRateCount - 1);
  s.ParityBits = ReadRanged(ini, section, "ParityBit", s.ParityBits, 0, 4);
  s.ParityCheck = ini->ReadBool(section, "ParityCheck", s.ParityCheck);
  s.ParityReplace = ini->ReadBool(section, "ParityReplace", s.ParityReplace);
  s.ParityReplaceChar =
      ReadRanged(ini, section, "ParityReplaceChar", s.ParityReplaceChar, 0, 255);
  s.DataBits = ReadRanged(ini, section, "DataBits", s.DataBits, 0, 3);
  s.StopBits = ReadRanged(ini, section, "StopBits", s.StopBits, 0, 2);
  s.OutDsrFlow = ini->ReadBool(section, "OutDsrFlow", s.OutDsrFlow);
  s.OutCtsFlow = ini->ReadBool(section, "OutCtsFlow", s.OutCtsFlow);
  s.XonXoffIn = ini->ReadBool(section, "XonXoffIn", s.XonXoffIn);
  s.XonXoffOut = ini->ReadBool(section, "XonXoffOut", s.XonXoffOut);
  s.ControlRts = ReadRanged(ini, section, "ControlRts", s.ControlRts, 0, 3);
  s.ControlDtr = ReadRanged(ini, section, "ControlDtr", s.ControlDtr, 0, 2);
  if (was) port->Open();
}

// Keys and number forms must stay those LoadComPortIni reads, or a saved section will not load
// back.
void SaveComPortIni(TSerialPort *port, TIniFile *ini, const std::string &section) {
  if (!port || !ini) return;
  const TSerialSettings &s = port->Settings();
  ini->BeginUpdate();
  ini->WriteInteger(section, "Port", s.Port);
  ini->WriteInteger(section, "Speed", s.BaudRate);
  ini->WriteInteger(section, "ParityBit", s.ParityBits);
  ini->WriteBool(section, "ParityCheck", s.ParityCheck);
  ini->WriteBool(section, "ParityReplace", s.ParityReplace);
  ini->WriteInteger(section, "ParityReplaceChar", s.ParityReplaceChar);
  ini->WriteInteger(section, "DataBits", s.DataBits);
  ini->WriteInteger(section, "StopBits", s.StopBits);
  ini->WriteBool(section, "OutDsrFlow", s.OutDsrFlow);
  ini->WriteBool(section, "OutCtsFlow", s.OutCtsFlow);
  ini->WriteBool(section, "XonXoffIn", s.XonXoffIn);
  ini->WriteBool(section, "XonXoffOut", s.XonXoffOut);
  ini->WriteInteger(section, "ControlRts", s.ControlRts);
  ini->WriteInteger(section, "ControlDtr", s.ControlDtr);
  ini->EndUpdate();
}

void ComDelay(int ms) {
  // The condition is never true, so the wait runs its full time; event handlers can run meanwhile.
  WaitPumping(ms, [] { return false; });
}
