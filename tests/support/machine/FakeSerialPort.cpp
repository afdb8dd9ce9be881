/*
 * Replaces the serial device by two buffers: Receive queues bytes for the engine's Read, and Write
 * collects what the engine sent and passes it to onWrite. Counters and saved settings let a test
 * check how the port was used.
 */
#include "tests/support/machine/FakeSerialPort.h"

void TFakeSerialPort::Receive(const std::string &bytes, bool deliver) {
  for (char c : bytes) pending_.push_back(c);
  if (deliver) Deliver();
}

void TFakeSerialPort::Deliver(int count) {
  // This only announces bytes; they stay queued until Read takes them, and the count is not
  // checked against the queue.
  NotifyRx(count < 0 ? static_cast<int>(pending_.size()) : count);
}

std::string TFakeSerialPort::TakeWritten() {
  std::string w;
  w.swap(written);
  return w;
}

bool TFakeSerialPort::Open() {
  ++opens;
  if (openFails) {
    SetLastError("No such file or directory");
    return false;
  }
  connected_ = true;
  openedWith.push_back(Settings());
  return true;
}

void TFakeSerialPort::Close() {
  if (connected_) ++closes;
  connected_ = false;
}

int TFakeSerialPort::Write(const char *data, int n) {
  if (!connected_) return -1;
  const std::string s(data, static_cast<size_t>(n));
  written += s;
  if (onWrite) onWrite(s);
  return n;
}

bool TFakeSerialPort::WriteWait(const char *data, int n, int) { return Write(data, n) == n; }

int TFakeSerialPort::Read(char *data, int n) {
  if (readFails) return -1;
  int k = 0;
  while (k < n && !pending_.empty()) {
    data[k++] = pending_.front();
    pending_.pop_front();
  }
  return k;
}
