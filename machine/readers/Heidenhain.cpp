// HEIDENHAIN position display (32 static, 39 move), asked with STX. A line
// ended by CR holds fields X=, Y=, Z= (each value behind the first '=' of its
// field) and 'R' marks, which end a field and open none (every 'R' ends the
// value it follows). The Y field
// completes a reading; the point is taken once every field of its line is
// stored, so a one-line three-axis reading carries its own Z.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

struct THeidenhainReader {
  TReaderLine line{80, leCR};
  bool broken = false;  // a line of the reading was dropped
};

THeidenhainReader staticReader, moveReader;

void HandleLine(THeidenhainReader &r, std::string_view line, bool isStatic) {
  if (!IsPlainReplyText(line)) {
    r.broken = true;
    return;
  }
  std::string_view fields[4];
  bool found[4];
  SplitLetterFields(line, "XYZR", fields, found);
  if (!found[0] && !found[1] && !found[2]) return;  // no axis: dropped
  float value[3] = {0, 0, 0};
  for (int a = 0; a < 3; ++a) {
    if (!found[a]) continue;
    const size_t eq = fields[a].find('=');
    double v;
    // Every 'R' ends a value, not only the line's first: digits behind a later
    // one would otherwise be gathered into the number.
    std::string_view text = eq == std::string_view::npos ? std::string_view() : fields[a].substr(eq + 1);
    text = text.substr(0, text.find('R'));
    if (eq == std::string_view::npos || !TryParseNumberField(text, v)) {
      r.broken = true;
      return;
    }
    value[a] = static_cast<float>(v);
  }
  if (found[0]) r.broken = false;  // the X field begins a reading
  for (int a = 0; a < 3; ++a)
    if (found[a]) StoreAxisIfChanged(a, value[a]);
  if (!found[1]) return;
  if (isStatic) {
    if (!r.broken) TakeMachinePointAndNotify();
  } else {
    RequestSent = false;
  }
  r.broken = false;
}

}  // namespace

void HeidenhainRequest() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteChar(0x02);
  MarkRequestSent();
}

void HeidenhainReadStatic() {
  staticReader.line.Poll(MachineCom, [](std::string_view l, bool overlong) {
    HandleLine(staticReader, overlong ? kOverlongLine : l, true);
  });
}

void HeidenhainReadMove() {
  const int taken = moveReader.line.Poll(MachineCom, [](std::string_view l, bool overlong) {
    HandleLine(moveReader, overlong ? kOverlongLine : l, false);
  });
  RequestWhenIdle(moveReader.line, taken, HeidenhainRequest);
}

void HeidenhainResetState() { staticReader.broken = moveReader.broken = false; }
