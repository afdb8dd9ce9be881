// Colon-line counters (9 Microtecnica, 12 Deltronic 612R, 15 Detronic MPC-5):
// the counter sends, on its own, an X line and then a Y line, each with a
// colon before the value and (kinds 9 and 12) a unit behind it. The Y line
// completes the reading, which is a measuring point. Lines end with CR; an LF
// begins the next line.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

struct TColonKind {
  size_t valueSkip;  // characters behind the colon that belong to no value
  char mmLetter;     // 0: no unit cut
  char inchLetter;
};

constexpr TColonKind kMicrotecnica = {1, 'm', 'i'};
constexpr TColonKind kDeltronic = {0, 'M', 'I'};
constexpr TColonKind kMPC5 = {0, 0, 0};

struct TColonReader {
  TReaderLine line{240, leCR};
  bool broken = false;  // a line of the reading was dropped
};

TColonReader microtecnica, deltronic, mpc5;

// Handles one line; false ends the poll.
bool HandleLine(TColonReader &r, const TColonKind &k, std::string_view line) {
  if (line.empty()) return false;
  if (!IsPlainReplyText(line)) {
    r.broken = true;
    return true;
  }
  const bool yLine = line.find('Y') != std::string_view::npos;
  if (!yLine && line.find('X') == std::string_view::npos) return true;  // neither: ignored
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    r.broken = true;
    return false;
  }
  const std::string_view behind = line.substr(colon + 1);
  size_t end = behind.size();
  if (k.mmLetter) {
    const size_t mm = behind.find(k.mmLetter);
    const size_t inch = behind.find(k.inchLetter);
    if (mm != std::string_view::npos) {
      end = mm == 0 ? 0 : mm - 1;  // the character before the letter goes too
    } else if (inch != std::string_view::npos) {
      end = yLine ? (inch == 0 ? 0 : inch - 1) : inch;
    } else {
      r.broken = true;
      return false;  // no unit letter: dropped
    }
  }
  const std::string_view value =
      k.valueSkip < end ? behind.substr(k.valueSkip, end - k.valueSkip) : std::string_view();
  double v;
  if (!TryParseDecimal(value, v)) {
    r.broken = true;
    return true;
  }
  if (!yLine) {
    // The X line begins a reading.
    r.broken = false;
    StoreAxisIfChanged(0, static_cast<float>(v));
    return true;
  }
  StoreAxisIfChanged(1, static_cast<float>(v));
  // What follows the Y line within 200 ms is thrown away.
  ComDelay(200);
  FlushLine(MachineCom);
  if (!r.broken) TakeMachinePointAndNotify();
  r.broken = false;
  return true;
}

void Read(TColonReader &r, const TColonKind &k) {
  r.line.Poll(MachineCom, [&](std::string_view l, bool overlong) {
    return HandleLine(r, k, overlong ? kOverlongLine : l);
  });
}

}  // namespace

void MicrotecnicaRead() { Read(microtecnica, kMicrotecnica); }
void Deltronic612Read() { Read(deltronic, kDeltronic); }
void MPC5Read() { Read(mpc5, kMPC5); }

void ColonLineResetState() { microtecnica.broken = deltronic.broken = mpc5.broken = false; }
