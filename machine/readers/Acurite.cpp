// Acurite readout and Korvel box (kinds 5, 10 move, 11 static): the request
// is the single byte "O"; a reply is one line ended by CR in which each value
// stands behind its axis letter, and a 'T' marks a measuring point. An LF is
// no line end: it stays as the first character of the next line, where the
// number conversion skips it. These readers have no time limit per poll.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

TReaderLine moveLine(179, leCR, 0, 600);
TReaderLine staticLine(179, leCR, 0, 600);

struct TAcuriteReply {
  bool usable = false;  // plain text whose axis fields all hold numbers
  bool blank = true;    // nothing but white space
  bool hasAxis = false;
  bool point = false;   // a 'T' was found
  bool onlyT = false;   // nothing but the 'T' and white space
  bool axis[3] = {false, false, false};
  float value[3] = {0, 0, 0};
};

TAcuriteReply ParseReply(std::string_view line, bool lookForT) {
  TAcuriteReply r;
  if (!IsPlainReplyText(line)) return r;
  int other = 0;
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      r.blank = false;
      if (c != 'T') ++other;
    }
  r.onlyT = other == 0 && !r.blank;
  std::string_view fields[4];
  bool found[4];
  SplitLetterFields(line, lookForT ? "XYZT" : "XYZ", fields, found);
  for (int a = 0; a < 3; ++a) {
    if (!found[a]) continue;
    double v;
    if (!TryParseDecimal(fields[a], v)) return r;  // a letter without a number
    r.axis[a] = true;
    r.hasAxis = true;
    r.value[a] = static_cast<float>(v);
  }
  r.point = lookForT && found[3];
  r.usable = true;
  return r;
}

void StoreReply(const TAcuriteReply &r) {
  for (int a = 0; a < 3; ++a)
    if (r.axis[a]) StoreAxisIfChanged(a, r.value[a]);
}

}  // namespace

void AcuriteRequest() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteString("O", false, 60000);
  MarkRequestSent();
}

void AcuriteRead() {
  const int taken = moveLine.Poll(MachineCom, [](std::string_view line) {
    const TAcuriteReply r = ParseReply(line, true);
    // Noise or a field without a number is dropped whole; a line of plain
    // text without axis letters changes nothing.
    if (r.usable) {
      StoreReply(r);
      if (r.point && (r.hasAxis || r.onlyT)) TakeMachinePointAndNotify();
    }
    RequestSent = false;
  });
  if (taken == 0 && RequestDue(moveLine.ReplyLimitMs())) {
    // A reply that did not come in time is lost: what came of it is dropped
    // and the box is asked again.
    if (RequestSent) moveLine.Reset();
    AcuriteRequest();
  }
}

void AcuriteReadStatic() {
  staticLine.Poll(MachineCom, [](std::string_view line) {
    const TAcuriteReply r = ParseReply(line, false);
    // An empty line is a point at the current position; any other line must
    // hold at least one axis value.
    if (!r.usable || (!r.blank && !r.hasAxis)) return;
    StoreReply(r);
    TakeMachinePointAndNotify();
  });
}
