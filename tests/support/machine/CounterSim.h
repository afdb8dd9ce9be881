// A counter box on a pseudo-terminal: the simulator holds the master side and
// answers as the box of a counter family would; the real serial code opens
// the slave side (SlavePath) like any serial device. Families are rows of a
// responder table, so each protocol adds one entry.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// One pseudo-terminal pair in raw mode.
class TPty {
public:
  TPty();
  ~TPty();
  TPty(const TPty &) = delete;
  TPty &operator=(const TPty &) = delete;
  bool Ok() const { return master_ >= 0; }
  const std::string &SlavePath() const { return slavePath_; }
  int Master() const { return master_; }
  void Write(const std::string &bytes);
  // Bytes that arrived within timeoutMs ("" when none).
  std::string Read(int timeoutMs);

private:
  int master_ = -1;
  int slave_ = -1;  // kept open so the master never sees a hang-up
  std::string slavePath_;
};

// What the simulated box shows.
struct TCounterState {
  double x = 0, y = 0, z = 0;
  bool isStatic = false;  // static box: the send key sends a plain reading
};

struct TCounterResponder {
  // Answers what the box received; consumes from rx what it handled.
  std::function<std::string(const TCounterState &, std::string &rx)> answer;
  // What the box sends on its own send key.
  std::function<std::string(const TCounterState &)> sendKey;
};

// The responders by family name: "acurite" (Acurite readout, Korvel box).
std::map<std::string, TCounterResponder> &CounterResponders();

class TCounterSim {
public:
  explicit TCounterSim(const std::string &family, bool isStatic = false);
  ~TCounterSim();
  TCounterSim(const TCounterSim &) = delete;
  TCounterSim &operator=(const TCounterSim &) = delete;

  bool Ok() const { return pty_.Ok() && responder_.answer != nullptr; }
  const std::string &SlavePath() const { return pty_.SlavePath(); }

  // "Types" a position into the box.
  void SetPosition(double x, double y, double z);
  void PressSendKey();
  void SendRaw(const std::string &bytes);
  // While silent the box answers nothing (replies are lost).
  void SetSilent(bool silent) { silent_ = silent; }
  std::string Received();
  int Answers() const { return answers_.load(); }

private:
  void Run();

  TPty pty_;
  TCounterResponder responder_;
  TCounterState state_;
  std::mutex lock_;
  std::string received_;
  std::string rx_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<int> answers_{0};
  std::thread thread_;
};

// A serial foot switch: a press is one carriage return.
class TFootSwitchSim {
public:
  bool Ok() const { return pty_.Ok(); }
  const std::string &SlavePath() const { return pty_.SlavePath(); }
  void Press() { pty_.Write("\r"); }
  void SendRaw(const std::string &bytes) { pty_.Write(bytes); }

private:
  TPty pty_;
};
