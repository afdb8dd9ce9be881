/*
 * Drives a QSerialPort from the stored settings. Opening looks up the device path, opens it, then
 * applies the settings; if either step fails, the port ends up closed with the reason in
 * LastError. Incoming bytes stay in Qt's buffer, and the ready signal only passes their number to
 * the receive handler, which fetches them with Read.
 */
#include "platform/qt/SerialPortQt.h"
#include "platform/qt/QtText.h"

TSerialPortQt::TSerialPortQt(QObject *parent) : QObject(parent) {
  // Caps Qt's own buffer at 1024 bytes, so a handler has to keep reading for more to come in.
  port_.setReadBufferSize(1024);
  connect(&port_, &QSerialPort::readyRead, this, &TSerialPortQt::ReadyRead);
}

TSerialPortQt::~TSerialPortQt() {
  if (port_.isOpen()) port_.close();
}

bool TSerialPortQt::Apply() {
  const TSerialSettings &s = Settings();
  static const QSerialPort::Parity kParity[5] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                 QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                 QSerialPort::SpaceParity};
  // An index outside the table falls back to entry 6, 9600 bits/s.
  const int baud = kSerialBaudRates[s.BaudRate >= 0 && s.BaudRate < kSerialBaudRateCount
                                        ? s.BaudRate
                                        : 6];
  bool ok = port_.setBaudRate(baud);
  // The setter stands before "&& ok" so that it runs even when an earlier one failed.
  ok = port_.setParity(kParity[s.ParityBits >= 0 && s.ParityBits <= 4 ? s.ParityBits : 0]) && ok;
  ok = port_.setDataBits(static_cast<QSerialPort::DataBits>(SerialDataBitsOf(s.DataBits))) && ok;
  ok = port_.setStopBits(s.StopBits == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop) && ok;
  QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
  // CTS flow wins over XON/XOFF, and XON/XOFF in either direction turns it on for both.
  if (s.OutCtsFlow)
    flow = QSerialPort::HardwareControl;
  else if (s.XonXoffIn || s.XonXoffOut)
    flow = QSerialPort::SoftwareControl;
  ok = port_.setFlowControl(flow) && ok;
  // Control lines: a pseudo-terminal has none, so their failure is not one.
  port_.setDataTerminalReady(s.ControlDtr != 0);
  // Under hardware flow control the driver owns RTS, so it is not set by hand.
  if (flow != QSerialPort::HardwareControl) port_.setRequestToSend(s.ControlRts != 0);
  return ok;
}

bool TSerialPortQt::Open() {
  if (port_.isOpen()) port_.close();
  const std::string path = DevicePath();
  if (path.empty()) {
    SetLastError("no device for this port number");
    return false;
  }
  port_.setPortName(QStr(path));
  if (!port_.open(QIODevice::ReadWrite)) {
    SetLastError(StdStr(port_.errorString()));
    port_.clearError();
    return false;
  }
  if (!Apply()) {
    // The text must be read before clearError, which resets it.
    SetLastError(StdStr(port_.errorString()));
    port_.clearError();
    port_.close();
    return false;
  }
  SetLastError("");
  emit Opened();
  return true;
}

void TSerialPortQt::Close() {
  if (port_.isOpen()) port_.close();
}

bool TSerialPortQt::Connected() const { return port_.isOpen(); }

int TSerialPortQt::Write(const char *data, int n) {
  if (!port_.isOpen()) return -1;
  return static_cast<int>(port_.write(data, n));
}

bool TSerialPortQt::WriteWait(const char *data, int n, int timeoutMs) {
  if (!port_.isOpen()) return false;
  if (port_.write(data, n) != n) return false;
  return port_.waitForBytesWritten(timeoutMs);
}

int TSerialPortQt::Read(char *data, int n) {
  if (!port_.isOpen()) return -1;
  return static_cast<int>(port_.read(data, n));
}

int TSerialPortQt::BytesWaiting() {
  return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

// The count is everything unread, so bytes a handler leaves behind are counted again next time.
void TSerialPortQt::ReadyRead() { NotifyRx(static_cast<int>(port_.bytesAvailable())); }
