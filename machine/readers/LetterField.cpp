// Letter-field counters that send on their own: the Topcon (Sony) counters
// (4, 38) send X and Y in one line, which is a measuring point; the A&C
// Precision readout (23) sends one line per axis (X, Y, and D for Z) and ends
// the reading with an empty line, which is the point. A value begins at the
// second character behind its letter.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

TReaderLine topconLine(70, leCRorLF);
TReaderLine acLine(248, leLF);
bool acBroken = false;  // a line of the A&C reading was dropped

}  // namespace

void TopconRead() {
  topconLine.Poll(MachineCom, [](std::string_view line) {
    if (!IsPlainReplyText(line)) return;
    std::string_view fields[2];
    bool found[2];
    SplitLetterFields(line, "XY", fields, found);
    float value[2] = {0, 0};
    for (int a = 0; a < 2; ++a) {
      if (!found[a]) continue;
      double v;
      // A letter with nothing behind it in its field gives no value.
      if (!TryParseNumberField(FieldFrom(fields[a], 1), v)) return;
      value[a] = static_cast<float>(v);
    }
    if (found[0]) StoreAxisIfChanged(0, value[0]);
    if (found[1]) {
      StoreAxisIfChanged(1, value[1]);
      TakeMachinePointAndNotify();
    }
  });
}

void ACPrecisionRead() {
  acLine.Poll(MachineCom, [](std::string_view line, bool overlong) {
    if (overlong || !IsPlainReplyText(line)) {
      acBroken = true;
      return;
    }
    std::string_view fields[3];
    bool found[3];
    SplitLetterFields(line, "XYD", fields, found);
    if (!found[0] && !found[1] && !found[2]) {
      // The empty line that ends a reading is its point; other text without
      // an axis is dropped.
      if (!IsBlankText(line)) acBroken = true;
      else if (!acBroken) TakeMachinePointAndNotify();
      else acBroken = false;
      return;
    }
    float value[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
      if (!found[a]) continue;
      double v;
      if (!TryParseDecimal(FieldFrom(CutAt(fields[a], ','), 1), v)) {
        acBroken = true;
        return;
      }
      value[a] = static_cast<float>(v);
    }
    // The X line begins a reading.
    if (found[0]) acBroken = false;
    for (int a = 0; a < 3; ++a)
      if (found[a]) StoreAxisIfChanged(a, value[a]);
  });
}

void LetterFieldResetState() { acBroken = false; }
