/*
 * Plays a counter box on a pseudo-terminal from a thread of its own. Run reads the master side,
 * passes the bytes to the family's responder under lock_ and writes the reply after releasing it.
 * Position changes and key presses from the test take the same lock, since they share state_ with
 * that thread. The responder table is built on first use, and each simulator copies its family's
 * row.
 */
#include "tests/support/machine/CounterSim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

TPty::TPty() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  slavePath_ = name;
  termios t{};
  if (tcgetattr(slave_, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
  }
  // Read drains the terminal until read returns nothing; on a blocking descriptor that last call
  // would hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TPty::~TPty() {
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void TPty::Write(const std::string &bytes) {
  size_t off = 0;
  int tries = 0;
  // Failed tries are counted over the whole call and cost about 1 ms each. After 1000 of them the
  // remaining bytes are dropped, so a full terminal that nobody reads can't block forever.
  while (off < bytes.size() && master_ >= 0 && tries < 1000) {
    const ssize_t n = write(master_, bytes.data() + off, bytes.size() - off);
    if (n > 0) {
      off += static_cast<size_t>(n);
    } else {
      ++tries;
      usleep(1000);
    }
  }
}

std::string TPty::Read(int timeoutMs) {
  std::string out;
  if (master_ < 0) return out;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return out;
  char buf[512];
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

namespace {

std::string AcuriteLine(const TCounterState &s, bool point) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "X %.4f Y %.4f Z %.4f%s\r", s.x, s.y, s.z, point ? " T" : "");
  return buf;
}

}  // namespace

std::map<std::string, TCounterResponder> &CounterResponders() {
  static std::map<std::string, TCounterResponder> table = {
      {"acurite",
       {[](const TCounterState &s, std::string &rx) {
          // Every "O" is answered with one reading.
          std::string out;
          for (char c : rx)
            if (c == 'O') out += AcuriteLine(s, false);
          rx.clear();
          return out;
        },
        [](const TCounterState &s) { return AcuriteLine(s, !s.isStatic); }, nullptr, 0}},
  };
  // The static makes this run once, after the table holds "acurite", which AddCounterFamilies
  // copies.
  static const bool added = (AddCounterFamilies(table), true);
  (void)added;
  return table;
}

TCounterSim::TCounterSim(const std::string &family, bool isStatic) {
  auto it = CounterResponders().find(family);
  if (it != CounterResponders().end()) responder_ = it->second;
  state_.isStatic = isStatic;
  // The thread starts last because Run uses responder_ and state_ at once. An unknown family or a
  // failed terminal gets no thread.
  if (Ok()) thread_ = std::thread([this] { Run(); });
}

TCounterSim::~TCounterSim() {
  // Run tests stop_ once per round. The join has to finish before the members the thread uses are
  // destroyed.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TCounterSim::SetPosition(double x, double y, double z) {
  std::lock_guard<std::mutex> g(lock_);
  state_.x = x;
  state_.y = y;
  state_.z = z;
}

void TCounterSim::Configure(const std::function<void(TCounterState &)> &change) {
  std::lock_guard<std::mutex> g(lock_);
  change(state_);
}

void TCounterSim::PressSendKey() {
  std::string line;
  {
    std::lock_guard<std::mutex> g(lock_);
    line = responder_.sendKey ? responder_.sendKey(state_) : "";
  }
  pty_.Write(line);
}

void TCounterSim::SendRaw(const std::string &bytes) { pty_.Write(bytes); }

std::string TCounterSim::Received() {
  std::lock_guard<std::mutex> g(lock_);
  return received_;
}

void TCounterSim::Run() {
  auto nextStream = std::chrono::steady_clock::now();
  while (!stop_) {
    // The short wait also bounds how late an idle round notices a due stream frame or the stop
    // flag.
    const std::string got = pty_.Read(10);
    if (responder_.stream && responder_.streamMs > 0 && !silent_ &&
        std::chrono::steady_clock::now() >= nextStream) {
      nextStream = std::chrono::steady_clock::now() + std::chrono::milliseconds(responder_.streamMs);
      std::string out;
      {
        std::lock_guard<std::mutex> g(lock_);
        out = responder_.stream(state_);
      }
      pty_.Write(out);
    }
    if (got.empty()) continue;
    std::string reply;
    {
      std::lock_guard<std::mutex> g(lock_);
      received_ += got;
      rx_ += got;
      if (!silent_) {
        reply = responder_.answer(state_, rx_);
      } else {
        // Bytes that came in during silence stay in received_ but are not answered later.
        rx_.clear();
      }
    }
    if (!reply.empty()) {
      ++answers_;
      pty_.Write(reply);
    }
  }
}
