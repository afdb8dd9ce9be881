// Mitutoyo KS and MF counters (KS 19 move, 20 static; MF 21, 22; MF 3 axis
// 68, 69). Request "A\r\n"; the reply is one line ended by LF (a CR is part
// of the line) in which each field begins at its letter X, Y or Z; its value
// starts at the second character behind the letter and ends at the first
// comma, the next field or the end of the line. The MF entries are the KS
// readers, and the kinds of one mode share their reader's line.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

TReaderLine moveLine(248, leLF);
TReaderLine staticLine(248, leLF);

struct TReply {
  bool usable = false;  // plain text, every field found gives a number
  bool any = false;     // at least one of X, Y, Z was found
  bool found[3] = {false, false, false};
  float value[3] = {0, 0, 0};
};

TReply Parse(std::string_view line) {
  TReply r;
  if (!IsPlainReplyText(line)) return r;
  std::string_view fields[3];
  SplitLetterFields(line, "XYZ", fields, r.found);
  for (int a = 0; a < 3; ++a) {
    if (!r.found[a]) continue;
    r.any = true;
    // The character right behind the letter belongs to no value; a letter
    // at the end of its field gives none.
    double v;
    if (!TryParseDecimal(FieldFrom(CutAt(fields[a], ','), 1), v)) return r;
    r.value[a] = static_cast<float>(v);
  }
  r.usable = true;
  return r;
}

void Store(const TReply &r) {
  for (int a = 0; a < 3; ++a)
    if (r.found[a]) StoreAxisIfChanged(a, r.value[a]);
}

}  // namespace

void MitutoyoKSRequest() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteString("A\r\n", false, 60000);
  MarkRequestSent();
}

void MitutoyoKSReadMove() {
  const int taken = moveLine.Poll(MachineCom, [](std::string_view line) {
    const TReply r = Parse(line);
    if (!r.usable || !r.any) return;  // not an answer: the request stays awaited
    Store(r);
    RequestSent = false;
  });
  // A line without a field no longer stops the asking: an unanswered
  // request is repeated after the line's reply limit.
  RequestWhenIdle(moveLine, taken, MitutoyoKSRequest);
}

void MitutoyoKSReadStatic() {
  staticLine.Poll(MachineCom, [](std::string_view line) {
    const TReply r = Parse(line);
    if (!r.usable || !r.any) return;
    Store(r);
    TakeMachinePointAndNotify();
  });
}

void MitutoyoMFReadMove() { MitutoyoKSReadMove(); }
void MitutoyoMFReadStatic() { MitutoyoKSReadStatic(); }
void MitutoyoMF3DReadMove() { MitutoyoKSReadMove(); }
void MitutoyoMF3DReadStatic() { MitutoyoKSReadStatic(); }
