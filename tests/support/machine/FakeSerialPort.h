// An in-memory serial port: the test side hands it received bytes and reads
// what the engine wrote; opening can be made to fail.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/serialport.h"

class TFakeSerialPort : public TSerialPort {
public:
  TFakeSerialPort() = default;
  ~TFakeSerialPort() override = default;

  // --- test side
  bool openFails = false;      // Open answers false
  bool readFails = false;      // Read answers -1
  int opens = 0, closes = 0;
  std::string written;         // every byte written
  std::vector<TSerialSettings> openedWith;
  // Called with every write (a responder can answer with Receive).
  std::function<void(const std::string &bytes)> onWrite;

  // Bytes arrive; with deliver the receive event fires for all waiting.
  void Receive(const std::string &bytes, bool deliver = true);
  // Fires the receive event with the given count (or all waiting).
  void Deliver(int count = -1);
  std::string TakeWritten();

  // --- TSerialPort
  bool Open() override;
  void Close() override;
  bool Connected() const override { return connected_; }
  int Write(const char *data, int n) override;
  bool WriteWait(const char *data, int n, int timeoutMs) override;
  int Read(char *data, int n) override;
  int BytesWaiting() override { return static_cast<int>(pending_.size()); }

private:
  bool connected_ = false;
  std::deque<char> pending_;
};
