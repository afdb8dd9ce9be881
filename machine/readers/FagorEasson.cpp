// Fagor and Easson position displays (static, no request): the display sends
// its values on its own, each behind its capital axis letter, in one line or
// one line per axis, ended by CR or LF. The kinds differ in which machine axis
// each display field goes to and in the field that completes a reading.
#include <climits>
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

enum tagCompletion {
  cmYCount,   // Fagur, Fagor XY: a Y reading (not the first) or a Z reading
  cmZPresent, // Fagor YZ, XZ: the display's Z field, with its machine axis present
  cmField,    // Easson: the completing field, whatever its axis
};

struct TFagorKind {
  const char *letters;  // display letters sought
  int axisOf[3];        // machine axis of the display's X, Y, Z field
  size_t valueSkip;     // characters behind the letter that belong to no value
  int completion;
  int completingField;  // for cmField
  int capacity;
};

struct TFagorReader {
  explicit TFagorReader(const TFagorKind &k) : kind(k), line(k.capacity, leCRorLF) {}
  const TFagorKind &kind;
  TReaderLine line;
  bool broken = false;  // a line of the reading was dropped
  int yReadings = 0;    // cmYCount: for the program's lifetime
  bool zSeen = false;
};

constexpr TFagorKind kFagur = {"XYZ", {0, 1, 2}, 1, cmYCount, 0, 75};
constexpr TFagorKind kFagorXY = {"XYZ", {0, 1, 2}, 1, cmYCount, 0, 75};
constexpr TFagorKind kFagorYZ = {"XYZ", {2, 0, 1}, 1, cmZPresent, 2, 75};
constexpr TFagorKind kFagorXZ = {"XYZ", {0, 2, 1}, 1, cmZPresent, 2, 75};
constexpr TFagorKind kEasson2 = {"XY", {0, 1, 2}, 0, cmField, 1, 175};
constexpr TFagorKind kEasson3 = {"XYZ", {0, 1, 2}, 0, cmField, 2, 175};
constexpr TFagorKind kEassonXY = {"XYZ", {0, 1, 2}, 0, cmField, 2, 175};
constexpr TFagorKind kEassonYZ = {"XYZ", {2, 0, 1}, 0, cmField, 2, 75};
constexpr TFagorKind kEassonXZ = {"XYZ", {0, 2, 1}, 0, cmField, 2, 75};

TFagorReader fagur(kFagur), fagorXY(kFagorXY), fagorYZ(kFagorYZ), fagorXZ(kFagorXZ);
TFagorReader easson2(kEasson2), easson3(kEasson3), eassonXY(kEassonXY), eassonYZ(kEassonYZ),
    eassonXZ(kEassonXZ);

void TakePoint(TFagorReader &r) {
  if (!r.broken) TakeMachinePointAndNotify();
  r.broken = false;
}

void HandleLine(TFagorReader &r, std::string_view line) {
  if (!IsPlainReplyText(line)) {
    r.broken = true;
    return;
  }
  const TFagorKind &k = r.kind;
  const std::string_view letters(k.letters);
  const size_t n = letters.size();
  std::string_view fields[3];
  bool found[3] = {false, false, false};
  SplitLetterFields(line, letters, fields, found);
  if (!found[0] && !found[1] && !found[2]) return;  // no field (the empty line of CR LF)
  float value[3] = {0, 0, 0};
  for (size_t f = 0; f < n; ++f) {
    if (!found[f]) continue;
    double v;
    if (!TryParseNumberField(FieldFrom(fields[f], k.valueSkip), v)) {
      r.broken = true;
      return;
    }
    value[f] = static_cast<float>(v);
  }
  if (found[0]) r.broken = false;  // the X field begins a reading
  for (size_t f = 0; f < n; ++f) {
    if (!found[f]) continue;
    const int axis = k.axisOf[f];
    // A present axis counts as handled also when its value is unchanged.
    StoreAxisIfChanged(axis, value[f]);
    switch (k.completion) {
      case cmYCount:
        if (f == 1 && AxisPresent[axis]) {
          r.yReadings = r.yReadings == INT_MAX ? 1 : r.yReadings + 1;
          if (!r.zSeen && r.yReadings > 1) TakePoint(r);
        } else if (f == 2 && AxisPresent[axis]) {
          r.zSeen = true;
          TakePoint(r);
        }
        break;
      case cmZPresent:
        if (f == 2 && AxisPresent[axis]) TakePoint(r);
        break;
      default:
        if (static_cast<int>(f) == k.completingField) TakePoint(r);
        break;
    }
  }
}

void Read(TFagorReader &r) {
  r.line.Poll(MachineCom, [&r](std::string_view l, bool overlong) {
    HandleLine(r, overlong ? kOverlongLine : l);
  });
}

}  // namespace

void FagurRead() { Read(fagur); }
void FagorXYRead() { Read(fagorXY); }
void FagorYZRead() { Read(fagorYZ); }
void FagorXZRead() { Read(fagorXZ); }
void Easson2AxisRead() { Read(easson2); }
void Easson3AxisRead() { Read(easson3); }
void EassonXYRead() { Read(eassonXY); }
void EassonYZRead() { Read(eassonYZ); }
void EassonXZRead() { Read(eassonXZ); }

void FagorResetState() {
  for (TFagorReader *r : {&fagur, &fagorXY, &fagorYZ, &fagorXZ, &easson2, &easson3, &eassonXY,
                          &eassonYZ, &eassonXZ}) {
    r->broken = false;
    r->yReadings = 0;
    r->zSeen = false;
  }
}
