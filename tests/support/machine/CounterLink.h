// A simulated counter box wired to a fake serial port on the host's clock (a
// recorder host's fake clock in tests): what the engine writes reaches the
// box at once; the box's answer leaves after a short latency and arrives byte
// by byte at the line's bit rate, each byte delivered to the port when the
// host clock has passed its time and Pump runs (hook Pump into the recorder
// host's onPump so that waits inside the engine receive too).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "tests/support/machine/CounterSim.h"
#include "tests/support/machine/FakeSerialPort.h"

class TCounterLink {
public:
  // baud 0: everything arrives at once after the latency.
  TCounterLink(TFakeSerialPort &port, const std::string &family, int baud = 9600);
  ~TCounterLink();
  TCounterLink(const TCounterLink &) = delete;
  TCounterLink &operator=(const TCounterLink &) = delete;

  bool Ok() const { return responder_.answer != nullptr; }
  TCounterState &State() { return state_; }
  void SetPosition(double x, double y, double z);

  // Delivers what has arrived by now (and the box's own stream).
  void Pump();
  void PressSendKey();
  // The box sends bytes now (they arrive at the bit rate).
  void Send(const std::string &bytes);
  // While silent the box answers nothing.
  void SetSilent(bool silent) { silent_ = silent; }
  // Everything the box received, and the part since the last call.
  const std::string &Received() const { return received_; }
  std::string TakeReceived();
  int Answers() const { return answers_; }
  // Bytes on their way.
  bool Busy() const { return !pending_.empty(); }

  int latencyMs = 2;

private:
  void OnWrite(const std::string &bytes);

  TFakeSerialPort &port_;
  TCounterResponder responder_;
  TCounterState state_;
  double byteMs_;
  std::deque<std::pair<double, char>> pending_;
  double lineFree_ = 0;  // when the last scheduled byte is through
  std::string rx_;
  std::string received_;
  size_t taken_ = 0;
  bool silent_ = false;
  int answers_ = 0;
  std::uint64_t nextStream_ = 0;
};
