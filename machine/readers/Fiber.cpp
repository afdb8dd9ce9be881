// Fiber Computer counter (45): it sends, on its own, frames of DC1, the point
// marker 0xCC in frames that are measuring points, and 16 data bytes: the X
// value in 7 characters, the Y value in 7 characters, two unused bytes. A
// value is the column's number times 0.001. A frame cut short, or a column
// that is no number, is dropped whole.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"
#include "platform/host.h"

namespace {

constexpr unsigned char kDC1 = 0x11;
constexpr unsigned char kPointMark = 0xCC;
constexpr int kData = 16;
constexpr int kColumn = 7;
constexpr int kFrameWaitMs = 40;

bool ColumnValue(std::string_view column, float &value) {
  double v;
  if (!IsPlainReplyText(column) || !TryParseNumberField(column, v)) return false;
  value = static_cast<float>(v * 0.001);
  return true;
}

}  // namespace

void FiberRequest() {
  if (!(AxisPresent[0] || AxisPresent[1])) return;
  MachineCom.WriteString("", false, 60000);  // the command is empty
  MarkRequestSent();
}

void FiberRead() {
  const std::uint64_t start = TickMs();
  const unsigned char b = MachineCom.ReadChar();
  if (b != kDC1) {
    if (b == 0) FiberRequest();
    return;
  }
  // The frame is read no earlier than 40 ms after the poll began; the wait
  // lets its bytes reach the line.
  const std::uint64_t waited = TickMs() - start;
  if (waited < kFrameWaitMs)
    WaitPumping(static_cast<int>(kFrameWaitMs - waited), [] { return false; });
  if (MachineCom.Unread() == 0) return;  // nothing behind the DC1
  char data[kData + 1] = {};
  const unsigned char first = MachineCom.ReadChar();
  const bool point = first == kPointMark;
  int got;
  if (point) {
    got = MachineCom.ReadBuf(data, kData, false);
  } else {
    data[0] = static_cast<char>(first);
    got = 1 + MachineCom.ReadBuf(data + 1, kData - 1, false);
  }
  if (got < kData) return;  // cut short: dropped
  float x, y;
  if (!ColumnValue(std::string_view(data, kColumn), x) ||
      !ColumnValue(std::string_view(data + kColumn, kColumn), y))
    return;
  StoreChangedAxis(0, x);
  StoreChangedAxis(1, y);
  RequestSent = false;
  if (point) TakeMachinePointAndNotify();
}
