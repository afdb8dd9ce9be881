// Korvel box read with a fixed assignment of its three counters to the
// machine axes (kinds 29 XY, 30 YZ, 31 XZ). The box speaks the Acurite line
// protocol: request "O", one CR-ended line with each counter's value behind
// its letter, a 'T' marking a measuring point.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

// Machine axis of the box's X, Y and Z counter.
constexpr int kMapXY[3] = {0, 1, 2};
constexpr int kMapYZ[3] = {2, 0, 1};
constexpr int kMapXZ[3] = {0, 2, 1};

TReaderLine xyLine(79, leCR);
TReaderLine yzLine(79, leCR);
TReaderLine xzLine(79, leCR);

// Only the T and white space.
bool OnlyT(std::string_view line) {
  bool t = false;
  for (char c : line) {
    if (c == 'T') t = true;
    else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return t;
}

void HandleLine(std::string_view line, const int map[3]) {
  // Every line end answers the request, whatever the line held.
  RequestSent = false;
  if (!IsPlainReplyText(line)) return;
  std::string_view fields[4];
  bool found[4];
  SplitLetterFields(line, "XYZT", fields, found);
  float value[3] = {0, 0, 0};
  bool any = false;
  for (int c = 0; c < 3; ++c) {
    if (!found[c]) continue;
    double v;
    if (!TryParseDecimal(fields[c], v)) return;  // a letter without a number: dropped
    value[c] = static_cast<float>(v);
    any = true;
  }
  for (int c = 0; c < 3; ++c)
    if (found[c]) StoreAxisIfChanged(map[c], value[c]);
  if (found[3] && (any || OnlyT(line))) TakeMachinePointAndNotify();
}

void Read(TReaderLine &line, const int map[3]) {
  const int taken = line.Poll(MachineCom, [map](std::string_view l) { HandleLine(l, map); });
  RequestWhenIdle(line, taken, KorvelBoxRequest);
}

}  // namespace

void KorvelBoxRequest() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteString("O", false, 60000);
  MarkRequestSent();
}

void KorvelXYRead() { Read(xyLine, kMapXY); }
void KorvelYZRead() { Read(yzLine, kMapYZ); }
void KorvelXZRead() { Read(xzLine, kMapXZ); }
