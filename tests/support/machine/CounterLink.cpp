/*
 * Runs a counter box on the host clock without a thread. A write by the engine passes through the
 * port's onWrite hook to the family's responder, and the reply is queued with an arrival time for
 * each byte. Pump hands the due bytes to the port, so the box's data arrives only when it is
 * called.
 */
#include "tests/support/machine/CounterLink.h"

#include <algorithm>

#include "platform/host.h"

TCounterLink::TCounterLink(TFakeSerialPort &port, const std::string &family, int baud)
    : port_(port), byteMs_(baud > 0 ? 10000.0 / baud : 0.0) {
  auto it = CounterResponders().find(family);
  if (it != CounterResponders().end()) responder_ = it->second;
  port_.onWrite = [this](const std::string &bytes) { OnWrite(bytes); };
  nextStream_ = TickMs();
}

// The hook captures this object, so it must not outlive it.
TCounterLink::~TCounterLink() { port_.onWrite = nullptr; }

void TCounterLink::SetPosition(double x, double y, double z) {
  state_.x = x;
  state_.y = y;
  state_.z = z;
}

void TCounterLink::OnWrite(const std::string &bytes) {
  received_ += bytes;
  rx_ += bytes;
  if (silent_ || !responder_.answer) {
    rx_.clear();
    return;
  }
  const std::string reply = responder_.answer(state_, rx_);
  if (!reply.empty()) {
    ++answers_;
    Send(reply);
  }
}

void TCounterLink::Send(const std::string &bytes) {
  const double now = static_cast<double>(TickMs());
  // A reply starts after the bytes already scheduled, which keeps arrival times in order and lets
  // Pump stop at the first late byte. At 9600 baud each byte adds 10000 / 9600, about 1.04 ms.
  double t = std::max(now + latencyMs, lineFree_);
  for (char c : bytes) {
    t += byteMs_;
    pending_.emplace_back(t, c);
  }
  lineFree_ = t;
}

void TCounterLink::Pump() {
  const std::uint64_t now = TickMs();
  if (responder_.stream && responder_.streamMs > 0 && !silent_ && now >= nextStream_) {
    nextStream_ = now + static_cast<std::uint64_t>(responder_.streamMs);
    Send(responder_.stream(state_));
  }
  std::string arrived;
  while (!pending_.empty() && pending_.front().first <= static_cast<double>(now)) {
    arrived += pending_.front().second;
    pending_.pop_front();
  }
  if (!arrived.empty()) port_.Receive(arrived);
}

void TCounterLink::PressSendKey() {
  if (responder_.sendKey) Send(responder_.sendKey(state_));
}

std::string TCounterLink::TakeReceived() {
  std::string r = received_.substr(taken_);
  taken_ = received_.size();
  return r;
}
