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

// What the simulated box shows, and the little protocol state a box keeps.
// x, y, z are the box's own first three channels or axes (the kind decides
// which machine axes they drive).
struct TCounterState {
  double x = 0, y = 0, z = 0;
  bool isStatic = false;  // static box: the send key sends a plain reading
  double w = 0;           // a fourth channel (MUX-10 channel 4)
  int axes = 3;           // axes the box shows (2 or 3)
  bool inch = false;      // the box counts in inch
  bool oneLine = false;   // a reading in one line, not one line per axis
  // Binary frames: length of one count per channel, channels without value.
  double resolution[3] = {0.001, 0.001, 0.001};
  unsigned offChannels = 0;
  // MUX-10: channels that answer (bit 0 = channel 1); replies still to be
  // given in the B form after the send key.
  unsigned channelsOn = 0xF;
  int bReplies = 0;
  // Nikon: a send command waiting for the key.
  std::string pendingSend;
};

struct TCounterResponder {
  // Answers what the box received; consumes from rx what it handled.
  std::function<std::string(TCounterState &, std::string &rx)> answer;
  // What the box sends on its own send key.
  std::function<std::string(TCounterState &)> sendKey;
  // What the box sends on its own every streamMs (none when unset).
  std::function<std::string(TCounterState &)> stream;
  int streamMs = 0;
};

// The responders by family name: "acurite" (Acurite readout, Korvel box)
// and the families of AddCounterFamilies.
std::map<std::string, TCounterResponder> &CounterResponders();
// "korvel", "mux10", "mitutoyo", "qd3000", "nikon", "nikon-letter",
// "microvu", "microvu-xmit", "microtecnica", "deltronic", "mpc5", "topcon",
// "acprecision", "fiber", "qc2000", "qc2000nikon", "qcii", "qc2000new",
// "rv7000", "heidenhain", "olympus", "fagor", "easson".
void AddCounterFamilies(std::map<std::string, TCounterResponder> &table);
// The 17-byte QD 3000 frame of a box state.
std::string QD3000Frame(const TCounterState &s);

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
  // Changes the box's state under its lock.
  void Configure(const std::function<void(TCounterState &)> &change);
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
