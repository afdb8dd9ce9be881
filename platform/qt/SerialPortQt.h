// The serial port over QSerialPort. The port number picks the device from the
// fixed device list (platform/serialport.h). Linux has no form for 1.5 stop
// bits (applied as 2, which a UART gives as 1.5 with 5 data bits), output
// flow on DSR, RTS toggle, parity check and parity replace: those settings are
// kept as they are and saved, but not applied. Receive events come on the
// thread that owns the object (the main thread).
#pragma once

#include <QObject>
#include <QSerialPort>

#include "platform/serialport.h"

class TSerialPortQt final : public QObject, public TSerialPort {
  Q_OBJECT
public:
  explicit TSerialPortQt(QObject *parent = nullptr);
  ~TSerialPortQt() override;

  bool Open() override;
  void Close() override;
  bool Connected() const override;
  int Write(const char *data, int n) override;
  bool WriteWait(const char *data, int n, int timeoutMs) override;
  int Read(char *data, int n) override;
  int BytesWaiting() override;

  QSerialPort &Port() { return port_; }

signals:
  // The line opened (after its settings were applied).
  void Opened();

private:
  bool Apply();
  void ReadyRead();

  QSerialPort port_;
};
