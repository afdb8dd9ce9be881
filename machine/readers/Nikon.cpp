// Nikon SC112, SC113, SC212 and SC213 counters. Commands "QXY\r\n",
// "SXY\r\n", "QXYZ\r\n", "SXYZ\r\n" (query: answered at once; send: answered
// when the counter's key is pressed). A reply is one line ended by CR or LF:
// the values separated by commas, or each behind its axis letter. Move
// readers keep a query going; static readers keep a send command waiting, and
// each answer is a measuring point.
#include <string>
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"
#include "platform/host.h"

namespace {

constexpr int kProbeMs = 500;
constexpr size_t kProbeBuffer = 250;

TReaderLine commaMoveLine(75, leCRorLF);
TReaderLine commaStaticLine(75, leCRorLF);
TReaderLine comma3MoveLine(75, leCRorLF);
TReaderLine comma3StaticLine(75, leCRorLF);
TReaderLine letterMoveLine(75, leCRorLF);
TReaderLine letterStaticLine(75, leCRorLF);

bool AnyXY() { return AxisPresent[0] || AxisPresent[1]; }
bool AnyXYZ() { return AxisPresent[0] || AxisPresent[1] || AxisPresent[2]; }

void Send(const char *command) {
  MachineCom.WriteString(command, false, 60000);
  MarkRequestSent();
}

// The probe of the query kinds: any line end within 500 ms of the start
// (both pauses included) says that the counter answers.
bool Probe(const char *command) {
  if (!MachineCom.GetComPort()) return false;
  const std::uint64_t start = TickMs();
  SleepMs(200);
  FlushLine(MachineCom);
  MachineCom.WriteString(command, false, 60000);
  SleepMs(200);
  bool answered = false;
  std::string collected;
  while (TickMs() - start < kProbeMs) {
    const unsigned char c = MachineCom.ReadChar();
    if (!c) {
      ProcessMessages();
      SleepMs(1);
      continue;
    }
    if (c == '\r' || c == '\n') {
      answered = true;
      break;
    }
    if (collected.size() < kProbeBuffer) collected += static_cast<char>(c);
  }
  FlushLine(MachineCom);
  RequestSent = false;
  return answered;
}

bool ConnectSend(int axis, const char *command) {
  if (!MachineCom.GetComPort()) return false;
  if (axis != 0) return true;
  SleepMs(100);
  FlushLine(MachineCom);
  Send(command);
  return true;
}

// A comma line: x,y or x,y,z. False (nothing stored) when the line is not
// one: noise, no comma, or a value that is no number.
bool HandleComma(std::string_view line, bool threeAxes) {
  if (!IsPlainReplyText(line)) return false;
  const size_t c1 = line.find(',');
  if (c1 == std::string_view::npos) return false;
  size_t c2 = std::string_view::npos;
  if (threeAxes) c2 = line.find(',', c1 + 1);
  const std::string_view texts[3] = {
      line.substr(0, c1),
      c2 == std::string_view::npos ? line.substr(c1 + 1) : line.substr(c1 + 1, c2 - c1 - 1),
      c2 == std::string_view::npos ? std::string_view() : line.substr(c2 + 1)};
  const int count = c2 == std::string_view::npos ? 2 : 3;
  float value[3] = {0, 0, 0};
  for (int a = 0; a < count; ++a) {
    double v;
    if (!TryParseDecimal(texts[a], v)) return false;
    value[a] = static_cast<float>(v);
  }
  for (int a = 0; a < count; ++a) StoreAxisIfChanged(a, value[a]);
  return true;
}

void ReadComma(TReaderLine &line, bool threeAxes, bool isStatic, void (*idle)()) {
  const int taken = line.Poll(MachineCom, [=](std::string_view l) {
    if (!HandleComma(l, threeAxes)) return;  // RequestSent stays as it was
    if (isStatic) TakeMachinePointAndNotify();
    RequestSent = false;
  });
  if (isStatic) {
    if (taken == 0 && !RequestSent) idle();
  } else {
    RequestWhenIdle(line, taken, idle);
  }
}

// A letter line: fields behind 'X' and 'Y'.
void ReadLetter(TReaderLine &line, bool isStatic) {
  const int taken = line.Poll(MachineCom, [=](std::string_view l) {
    if (!IsPlainReplyText(l)) return;
    std::string_view fields[2];
    bool found[2];
    SplitLetterFields(l, "XY", fields, found);
    float value[2] = {0, 0};
    for (int a = 0; a < 2; ++a) {
      if (!found[a]) continue;
      double v;
      if (!TryParseNumberField(fields[a], v)) return;  // a field without a number: dropped
      value[a] = static_cast<float>(v);
    }
    if (found[0]) {
      StoreAxisIfChanged(0, value[0]);
      if (!isStatic) RequestSent = false;
    }
    if (found[1]) {
      StoreAxisIfChanged(1, value[1]);
      if (isStatic) TakeMachinePointAndNotify();
      RequestSent = false;
    }
  });
  if (isStatic) {
    if (taken == 0 && !RequestSent) NikonSendXY();
  } else {
    RequestWhenIdle(line, taken, NikonQueryXY);
  }
}

}  // namespace

void NikonQueryXY() {
  if (AnyXY()) Send("QXY\r\n");
}
void NikonSendXY() {
  if (AnyXY()) Send("SXY\r\n");
}
void NikonQueryXYZ() {
  if (AnyXYZ()) Send("QXYZ\r\n");
}
void NikonSendXYZ() {
  if (AnyXYZ()) Send("SXYZ\r\n");
}

bool NikonConnectQuery(int axis) {
  if (!MachineCom.GetComPort()) return false;
  return axis != 0 || Probe("QXY\r\n");
}
bool NikonConnectQuery3(int axis) {
  if (!MachineCom.GetComPort()) return false;
  return axis != 0 || Probe("QXYZ\r\n");
}
bool NikonConnectSend(int axis) { return ConnectSend(axis, "SXY\r\n"); }
bool NikonConnectSend3(int axis) { return ConnectSend(axis, "SXYZ\r\n"); }

void NikonReadCommaMove() { ReadComma(commaMoveLine, false, false, NikonQueryXY); }
void NikonReadCommaStatic() { ReadComma(commaStaticLine, false, true, NikonSendXY); }
void NikonReadComma3Move() { ReadComma(comma3MoveLine, true, false, NikonQueryXYZ); }
void NikonReadComma3Static() { ReadComma(comma3StaticLine, true, true, NikonSendXYZ); }
void NikonReadLetterMove() { ReadLetter(letterMoveLine, false); }
void NikonReadLetterStatic() { ReadLetter(letterStaticLine, true); }
