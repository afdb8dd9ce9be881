// The serial line: the system's own layer over one serial port. Received bytes
// go into a 2048-byte ring from which the counter readers take them one by
// one; bytes sent are kept in a 255-byte log; traffic is echoed to the line's
// monitor window. The line borrows its port, it does not own it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/serialport.h"

class TIniFile;
class TCOM;

// The monitor window of a line (the serial monitor dialog implements it).
class TComMonitor {
public:
  virtual ~TComMonitor();
  virtual bool IsVisible() = 0;
  virtual void Show() = 0;
  // One line of the history memo.
  virtual void AddHistory(const std::string &line) = 0;
  virtual void ClearHistory() = 0;
  virtual void RefreshHistory() {}
  // Echo of received bytes and of sent text.
  virtual void AddInput(const char *data, int n) = 0;
  virtual void AddOutput(const std::string &text) = 0;
};
// Makes the monitor of a line on first use (installed by the program).
using TComMonitorFactory = std::function<std::unique_ptr<TComMonitor>(TCOM *line)>;
void SetComMonitorFactory(TComMonitorFactory factory);

class TInputDevice {
public:
  virtual ~TInputDevice();
  // Next received byte, 0 when nothing is waiting.
  virtual unsigned char ReadChar();
  virtual int Reserved();
  // Waits until c is read; false when the wait ends otherwise.
  virtual bool WaitChar(unsigned char c, int timeoutMs);
  // Reads one line ended by CR and parses it with the format (C locale).
  virtual bool ReadScanf(const char *format, ...) __attribute__((format(scanf, 2, 3)));
  virtual bool IsOpen();
  virtual int SetActive(int active);

protected:
  int receiveBusy_ = 0;
  bool scanfRunning_ = false;
};

class TOutputDevice {
public:
  virtual ~TOutputDevice();
  virtual unsigned char WriteChar(unsigned char c);
  virtual int WriteString(const std::string &text, bool wait, int timeoutMs);
  // Formats (C locale, at most 799 characters) and sends with WriteString.
  virtual bool Printf(const char *format, ...) __attribute__((format(printf, 2, 3)));
  virtual bool IsOpen();
  virtual int SetActive(int active);
};

class TIODevice : public TInputDevice, public TOutputDevice {
public:
  bool IsOpen() override;
  int SetActive(int active) override;
  virtual bool Open();
  virtual bool Close();

protected:
  int active_ = 0;
};

class TCOM : public TIODevice {
public:
  static constexpr int kRingSize = 2048;
  static constexpr int kTransferSize = 512;
  static constexpr int kLogSize = 255;

  explicit TCOM(TSerialPort *port = nullptr);
  ~TCOM() override;
  TCOM(const TCOM &) = delete;
  TCOM &operator=(const TCOM &) = delete;

  // Binds a port (nullptr unbinds): the port's receive handler before this
  // one is kept and called after the line has stored the bytes.
  void SetComPort(TSerialPort *port);
  TSerialPort *GetComPort() const { return port_; }
  // 1..8 (COM1..COM8), 0 without a port.
  int GetPortNo() const;

  unsigned char ReadChar() override;
  bool IsOpen() override;
  // Empties ring and log and (re)opens the port. False without a port or
  // when the port cannot be opened (the port's LastError tells why).
  bool Open() override;
  bool Close() override;
  unsigned char WriteChar(unsigned char c) override;
  int WriteString(const std::string &text, bool wait, int timeoutMs) override;
  // Copies up to n unread bytes and a terminating 0 (buffer holds n + 1);
  // with wait, first waits up to 1000 ms for n bytes.
  virtual int ReadBuf(char *buffer, int n, bool wait);
  virtual bool ShowSetup();
  void ShowMonitor();
  TComMonitor *Monitor() const { return monitor_.get(); }
  // The ring (2048 bytes, storage order) and the send log (256 bytes).
  bool SaveInput(const std::string &fileName) const;
  bool SaveOutput(const std::string &fileName) const;
  // Port number 1..8, rate in bits/s, parity index (0 none, 1 even, 2 odd,
  // 3 mark, 4 space), stop bits, flow mode 0..4, data bits.
  bool SetParams(int portNo, int baudRate, int parity, int stopBits, int flowMode, int dataBits);

  // The receive handler.
  void RxChar(TSerialPort *sender, int count);

  // For the monitor and tests.
  int Unread() const { return unread_; }
  int ReadPos() const { return readPos_; }
  int WritePos() const { return writePos_; }
  int LogPos() const { return logPos_; }
  unsigned char RingByte(int i) const { return ring_[i]; }
  unsigned char LogByte(int i) const { return log_[i]; }
  // Lets a test place the ring positions.
  void SetRingPositions(int readPos, int writePos, int unread);

private:
  void ClearBuffers();
  void Log(unsigned char c);
  void StoreReceived(const unsigned char *data, int n);

  TSerialPort *port_ = nullptr;
  const void *prevOwner_ = nullptr;
  TSerialPort::TRxHandler prevHandler_;
  std::unique_ptr<TComMonitor> monitor_;
  unsigned char ring_[kRingSize] = {};
  unsigned char transfer_[kTransferSize] = {};
  int readPos_ = 0;
  int writePos_ = 0;
  int unread_ = 0;
  unsigned char log_[kLogSize + 1] = {};
  int logPos_ = 0;
};

// Set by Ignore on the time-out question: waits return at once until the
// next Open of a line.
extern bool ComNoWait;

// Reads the fourteen port keys of a section into the port (a missing or
// out-of-range value keeps the current one) and reopens it when it was open.
void LoadComPortIni(TSerialPort *port, TIniFile *ini, const std::string &section);
void SaveComPortIni(TSerialPort *port, TIniFile *ini, const std::string &section);
// Waits ms milliseconds on the host clock, pumping events all the while.
void ComDelay(int ms);
