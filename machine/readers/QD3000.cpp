// QD 3000 counter boxes (ten kinds). The box answers 'R' with a 17-byte
// frame: 0xFE, a status byte (bits 0..2 the signs of channels 1..3, 0x10 or
// 0x40 inch), a byte of channel-off bits, three counts of four packed-BCD
// bytes (least significant pair first) and two unused bytes. The kinds
// differ in which channel drives which axis, in the length of one count and
// in a channel multiplier. A frame that is cut short or holds a digit above 9
// is dropped whole.
#include <cstring>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"
#include "platform/host.h"

namespace {

constexpr unsigned char kStart = 0xFE;
constexpr int kFrameBody = 16;     // bytes behind the start byte
constexpr int kFramePauseMs = 40;  // the frame takes about 18 ms at 9600 baud
constexpr int kReplyLimitMs = 600;

struct TQDRow {
  int axisOf[3];      // machine axis of channels 1, 2, 3
  int scale12;        // scale class of channels 1 and 2
  int scale3;         // of channel 3
  int multiplier[3];  // per channel
  bool isStatic;
};

constexpr TQDRow kMove = {{0, 1, 2}, qdA, qdA, {1, 1, 1}, false};
constexpr TQDRow kXZ = {{0, 2, 1}, qdA, qdA, {1, 1, 1}, false};
constexpr TQDRow kXZ05u = {{0, 2, 1}, qdB, qdB, {1, 1, 4}, false};
constexpr TQDRow kXZ01u = {{0, 2, 1}, qdA, qdA, {1, 1, 1}, false};
constexpr TQDRow k05u = {{0, 1, 2}, qdB, qdC, {1, 1, 1}, false};
constexpr TQDRow k01u = {{0, 1, 2}, qdA, qdA, {1, 1, 20}, false};
constexpr TQDRow kStatic = {{0, 1, 2}, qdA, qdA, {1, 1, 1}, true};
constexpr TQDRow kStatic05u = {{0, 1, 2}, qdB, qdC, {1, 1, 1}, true};
constexpr TQDRow k02u = {{0, 1, 2}, qdD, qdD, {1, 1, 1}, false};
constexpr TQDRow kStatic02u = {{0, 1, 2}, qdD, qdD, {1, 1, 1}, true};

// Inch and mm per count of the scale classes A, B, C, D.
constexpr double kInchPerCount[4] = {0.00001, 0.00001, 0.0001, 0.0001};
constexpr double kMmPerCount[4] = {0.001, 0.0001, 0.001, 0.01};

void Read(const TQDRow &row) {
  const unsigned char b = MachineCom.ReadChar();
  if (b != kStart) {
    // Nothing waiting or a stray byte (dropped): a move box is asked when no
    // answer is awaited or the one awaited is lost.
    if (!row.isStatic && RequestDue(kReplyLimitMs)) QD3000Request();
    return;
  }
  SleepMs(kFramePauseMs);
  // A fresh buffer for every frame: nothing of an earlier one is decoded.
  char body[kFrameBody + 1];
  std::memset(body, 0, sizeof body);
  if (MachineCom.ReadBuf(body, kFrameBody, true) < kFrameBody) return;  // cut short
  const unsigned char *f = reinterpret_cast<const unsigned char *>(body);
  for (int i = 2; i < 14; ++i)
    if (!BcdByteValid(f[i])) return;  // not a count
  const unsigned char status = f[0];
  const unsigned char off = f[1];
  const double factor12 = QD3000UnitFactor(status, row.scale12);
  for (int ch = 0; ch < 3; ++ch) {
    if (off & (1u << ch)) continue;
    double factor = factor12;
    // A channel 3 of another class reports the unit once more.
    if (ch == 2 && row.scale3 != row.scale12) factor = QD3000UnitFactor(status, row.scale3);
    const int sign = (status & (1u << ch)) ? -1 : 1;
    const float step = static_cast<float>(sign * row.multiplier[ch] * factor);
    const unsigned char *c = f + 2 + 4 * ch;
    const long count = BcdByteValue(c[0]) + 100L * BcdByteValue(c[1]) +
                       10000L * BcdByteValue(c[2]) + 1000000L * BcdByteValue(c[3]);
    const float value = static_cast<float>(static_cast<double>(count) * step);
    // The box's frames do not look at AxisPresent.
    StoreChangedAxis(row.axisOf[ch], value);
  }
  if (row.isStatic) TakeMachinePointAndNotify();
  else RequestSent = false;
}

}  // namespace

int BcdByteValue(unsigned char b) { return (b >> 4) * 10 + (b & 0x0F); }

bool BcdByteValid(unsigned char b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

double QD3000UnitFactor(unsigned char status, int scaleClass) {
  const int c = scaleClass >= qdA && scaleClass <= qdD ? scaleClass : qdA;
  if (status & 0x50) {
    if (LengthUnitHook) LengthUnitHook(unINCH);
    return kInchPerCount[c];
  }
  if (LengthUnitHook) LengthUnitHook(unMM);
  return kMmPerCount[c];
}

void QD3000Request() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteChar('R');
  MarkRequestSent();
}

void QD3000ReadMove() { Read(kMove); }
void QD3000ReadXZ() { Read(kXZ); }
void QD3000ReadXZ05u() { Read(kXZ05u); }
void QD3000ReadXZ01u() { Read(kXZ01u); }
void QD3000Read05u() { Read(k05u); }
void QD3000Read01u() { Read(k01u); }
void QD3000ReadStatic() { Read(kStatic); }
void QD3000ReadStatic05u() { Read(kStatic05u); }
void QD3000Read02u() { Read(k02u); }
void QD3000ReadStatic02u() { Read(kStatic02u); }
