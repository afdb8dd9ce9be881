// Micro Vu Q16 readout (24 PRINT static, 40 XMIT static, 41 PRINT move),
// asked with 'q'. Lines end with CR; an LF begins the next line. A PRINT line
// holds fields X=, Y=, Z=; an XMIT record is a line with an at sign, one more
// line, then one line each for X, Y and Z holding only the number.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

int MicroVuXmitLine = 0;

namespace {

// A count at which the lines are ignored until the next at sign.
constexpr int kXmitIgnored = 5;

TReaderLine printStaticLine(80, leCR);
TReaderLine printMoveLine(80, leCR);
TReaderLine xmitLine(80, leCR);

struct TPrint {
  bool usable = false;
  bool found[3] = {false, false, false};
  float value[3] = {0, 0, 0};
};

// Every field found must hold '=' and a number behind it.
TPrint ParsePrint(std::string_view line) {
  TPrint r;
  if (!IsPlainReplyText(line)) return r;
  std::string_view fields[3];
  SplitLetterFields(line, "XYZ", fields, r.found);
  for (int a = 0; a < 3; ++a) {
    if (!r.found[a]) continue;
    const size_t eq = fields[a].find('=');
    double v;
    if (eq == std::string_view::npos || !TryParseDecimal(fields[a].substr(eq + 1), v)) return r;
    r.value[a] = static_cast<float>(v);
  }
  r.usable = true;
  return r;
}

void StorePrint(const TPrint &r) {
  for (int a = 0; a < 3; ++a)
    if (r.found[a]) StoreAxisIfChanged(a, r.value[a]);
}

}  // namespace

void MicroVuRequest() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteChar('q');
  MarkRequestSent();
}

void MicroVuReadPrintStatic() {
  printStaticLine.Poll(MachineCom, [](std::string_view line) {
    const TPrint r = ParsePrint(line);
    if (!r.usable) return;
    StorePrint(r);
    if (r.found[2]) TakeMachinePointAndNotify();
  });
}

void MicroVuReadPrintMove() {
  const int taken = printMoveLine.Poll(MachineCom, [](std::string_view line) {
    const TPrint r = ParsePrint(line);
    if (r.usable) StorePrint(r);
    RequestSent = false;
  });
  RequestWhenIdle(printMoveLine, taken, MicroVuRequest);
}

void MicroVuReadXmit() {
  xmitLine.Poll(MachineCom, [](std::string_view line, bool overlong) -> bool {
    if (overlong || !IsPlainReplyText(line)) {
      // A damaged line spoils its record.
      MicroVuXmitLine = kXmitIgnored;
      return false;
    }
    if (line.find('@') != std::string_view::npos) MicroVuXmitLine = 0;
    else if (MicroVuXmitLine < kXmitIgnored) ++MicroVuXmitLine;
    if (MicroVuXmitLine < 2 || MicroVuXmitLine > 4) return false;
    double v;
    if (!TryParseDecimal(line, v)) {
      MicroVuXmitLine = kXmitIgnored;
      return false;
    }
    StoreAxisIfChanged(MicroVuXmitLine - 2, static_cast<float>(v));
    if (MicroVuXmitLine == 4) TakeMachinePointAndNotify();
    return true;
  });
}

void MicroVuResetState() { MicroVuXmitLine = 0; }
