// A serial port as the serial line needs it: open and close a numbered port,
// its settings, non-blocking reads and writes, a blocking string write, and a
// receive event delivered on the main thread. The program uses the Qt adapter
// (platform/qt/SerialPortQt.h); tests use a fake.
//
// Port numbers 0..7 (COM1..COM8) name devices through one fixed list that the
// program may configure; a settings file holds only the number, never a path.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Settings as stored in the settings file (enumeration values).
struct TSerialSettings {
  int Port = 0;           // 0..7 = COM1..COM8
  int BaudRate = 6;       // 0..12 = 110 .. 115200 bits/s (see kSerialBaudRates)
  int ParityBits = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
  bool ParityCheck = false;
  bool ParityReplace = false;     // kept, not applied on Linux
  int ParityReplaceChar = 0;      // kept, not applied on Linux
  int DataBits = 3;       // 0..3 = 5, 6, 7, 8
  int StopBits = 0;       // 0 = 1, 1 = 1.5 (applied as 2 on Linux), 2 = 2
  bool OutCtsFlow = false;
  bool OutDsrFlow = false;        // kept, not applied on Linux
  bool XonXoffOut = false;
  bool XonXoffIn = false;
  int ControlDtr = 0;     // 0 disable, 1 enable, 2 handshake (as enable)
  int ControlRts = 0;     // 0 disable, 1 enable, 2 handshake, 3 toggle (as enable)

  bool operator==(const TSerialSettings &) const = default;
};

inline constexpr int kSerialPortCount = 8;
inline constexpr int kSerialBaudRateCount = 13;
extern const int kSerialBaudRates[kSerialBaudRateCount];
// Enumeration index of a rate in bits/s, -1 when it is not one of the 13.
int SerialBaudIndex(int bitsPerSecond);
// Data bits of a DataBits value (5..8).
int SerialDataBitsOf(int dataBitsIndex);
// True when every value lies in its range.
bool SerialSettingsValid(const TSerialSettings &s);

// Device of a port number: the configured list, by default /dev/ttyS0 ..
// /dev/ttyS3 for COM1..COM4 and /dev/ttyUSB0 .. /dev/ttyUSB3 for COM5..COM8.
// "" for a number outside 0..7.
std::string SerialDevicePath(int port);
// Replaces the list (missing entries name no device); an empty list restores
// the default.
void SetSerialDevicePaths(const std::vector<std::string> &paths);
std::vector<std::string> SerialDevicePaths();

class TSerialPort;
// The settings form of ports that have none of their own (installed by the
// program's GUI): edits the port's settings, true when confirmed.
using TSerialSetupForm = std::function<bool(TSerialPort *port)>;
void SetSerialSetupForm(TSerialSetupForm form);

class TSerialPort {
public:
  using TRxHandler = std::function<void(TSerialPort *sender, int count)>;

  TSerialPort();
  virtual ~TSerialPort();  // tells the removal listeners first
  TSerialPort(const TSerialPort &) = delete;
  TSerialPort &operator=(const TSerialPort &) = delete;

  // Opens the device of Settings().Port with the settings; false when it
  // cannot be opened (the reason in LastError, nothing shown).
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool Connected() const = 0;
  // Non-blocking write of a block; the number of bytes accepted, -1 on error.
  virtual int Write(const char *data, int n) = 0;
  // Writes and waits until the bytes have left (at most timeoutMs).
  virtual bool WriteWait(const char *data, int n, int timeoutMs) = 0;
  // Non-blocking read of up to n bytes: the number read, -1 when the read
  // failed.
  virtual int Read(char *data, int n) = 0;
  // Bytes received and not yet read.
  virtual int BytesWaiting() = 0;
  // The port's own settings form; false when none is available. The base
  // shows the form installed with SetSerialSetupForm.
  virtual bool ShowSetupForm();

  TSerialSettings &Settings() { return settings_; }
  const TSerialSettings &Settings() const { return settings_; }
  std::string DevicePath() const { return SerialDevicePath(settings_.Port); }
  const std::string &LastError() const { return lastError_; }

  // The receive handler and the object that installed it (nullptr for none).
  void SetRxHandler(const void *owner, TRxHandler handler);
  const void *RxOwner() const { return rxOwner_; }
  const TRxHandler &RxHandler() const { return rxHandler_; }

  // Listeners told when the port is being destroyed.
  void AddRemoveListener(const void *owner, std::function<void(TSerialPort *)> f);
  void RemoveRemoveListener(const void *owner);

protected:
  // Called by an implementation when bytes have arrived (main thread).
  void NotifyRx(int count);
  void SetLastError(const std::string &text) { lastError_ = text; }

private:
  TSerialSettings settings_;
  std::string lastError_;
  const void *rxOwner_ = nullptr;
  TRxHandler rxHandler_;
  std::vector<std::pair<const void *, std::function<void(TSerialPort *)>>> removeListeners_;
};
