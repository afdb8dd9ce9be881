// Mitutoyo MUX-10 multiplexer (kinds 1: channels 1 2 3, 2: channels 1 2,
// 3: channels 3 4). One channel per request: "n\r" is answered with one
// CR-ended line "nA<value>" (the channel's value), "nB<value>" (the value in
// the B form: on the last channel of a cycle also a measuring point),
// "nD..." (ignored) or "9<code>" (an error). The connect probe asks each
// channel once and listens for 800 ms.
#include <string>
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"
#include "platform/host.h"

namespace {

constexpr int kProbeMs = 800;
constexpr size_t kProbeBuffer = 70;

TReaderLine line123(75, leCR);
TReaderLine line12(75, leCR);
TReaderLine line34(75, leCR);

int turn123 = 0;
int turn12 = 0;
int turn34 = 0;

void SendChannel(int channel) {
  MachineCom.WriteString(std::to_string(channel) + "\r", false, 60000);
  MarkRequestSent();
}

bool Probe(int channel) {
  if (!MachineCom.GetComPort()) return false;
  FlushLine(MachineCom);
  MachineCom.WriteString(std::to_string(channel) + "\r", false, 60000);
  const std::uint64_t start = TickMs();
  bool lineEnd = false;
  std::string reply;
  // Always the full time: a later line is part of the answer too.
  while (TickMs() - start < kProbeMs) {
    const unsigned char c = MachineCom.ReadChar();
    if (!c) {
      ProcessMessages();
      SleepMs(1);
      continue;
    }
    if (c == '\r') lineEnd = true;
    else if (reply.size() < kProbeBuffer) reply += static_cast<char>(c);
  }
  int ch = 0;
  double v = 0;
  const bool ok = lineEnd && IsPlainReplyText(reply) && MuxParseReply(reply, ch, v) == 1 &&
                  ch == channel;
  FlushLine(MachineCom);
  RequestSent = false;
  return ok;
}

// base: the channel of axis 0; lastAxis: the highest axis of the kind.
void HandleLine(std::string_view line, int base, int lastAxis) {
  RequestSent = false;
  if (!IsPlainReplyText(line)) return;
  int channel = 0;
  double v = 0;
  const int form = MuxParseReply(line, channel, v);
  if (form == 0) return;
  const int axis = channel - base;
  if (axis < 0 || axis > lastAxis) return;
  StoreAxisIfChanged(axis, static_cast<float>(v));
  if (form == 2 && (axis + 1 > 2 || !AxisPresent[axis + 1])) TakeMachinePointAndNotify();
}

void Read(TReaderLine &line, int base, int lastAxis, void (*request)()) {
  const int taken = line.Poll(MachineCom, [=](std::string_view l) { HandleLine(l, base, lastAxis); });
  RequestWhenIdle(line, taken, request);
}

// One turn of a two-channel kind; Z never belongs to it.
void RequestTwo(int &turn, int first) {
  const int t = turn % 2;
  if (AxisPresent[t]) SendChannel(first + t);
  AxisPresent[2] = false;
  turn = (turn + 1) % 2;
}

}  // namespace

int MuxParseReply(std::string_view text, int &channel, double &value) {
  long n = 0;
  if (!text.empty() && text[0] == '9') {
    channel = TryParseInteger(text.substr(1), n) ? static_cast<int>(n) : 0;
    return 0;
  }
  for (const char form : {'A', 'B'}) {
    const size_t p = text.find(form);
    if (p == std::string_view::npos) continue;
    double v = 0;
    // Channel and value must both be numbers, else the reply is unusable.
    if (!TryParseInteger(text.substr(0, p), n) || !TryParseDecimal(text.substr(p + 1), v)) return 0;
    channel = static_cast<int>(n);
    value = v;
    return form == 'A' ? 1 : 2;
  }
  return 0;
}

bool MuxConnect123(int axis) { return axis >= 0 && axis <= 2 && Probe(axis + 1); }
bool MuxConnect12(int axis) { return axis >= 0 && axis <= 1 && Probe(axis + 1); }
bool MuxConnect34(int axis) { return axis >= 0 && axis <= 1 && Probe(axis + 3); }

void MuxRequest123() {
  const int t = turn123 % 3;
  if (AxisPresent[t]) SendChannel(t + 1);
  turn123 = (turn123 + 1) % 3;
}

void MuxRequest12() { RequestTwo(turn12, 1); }
void MuxRequest34() { RequestTwo(turn34, 3); }

void MuxRead123() { Read(line123, 1, 2, MuxRequest123); }
void MuxRead12() { Read(line12, 1, 1, MuxRequest12); }
void MuxRead34() { Read(line34, 3, 1, MuxRequest34); }

void MuxResetState() {
  turn123 = turn12 = turn34 = 0;
}
