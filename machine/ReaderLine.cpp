/*
 * Supplies what the counter readers share: a registry of line buffers that can be reset together,
 * tolerant parsers for numbers in reply text, and the steps that store an axis or ask the counter
 * again. The parsers work on text already received and touch no device. Those of the Try kind
 * report failure and leave the value alone, whereas ParseDecimal and ParseNumberField give 0,
 * which cannot be told from a real zero.
 */
#include "machine/ReaderLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PosBuf.h"
#include "platform/host.h"

namespace {
// A local static is built on first use, so reader lines that are globals in other source files can
// register whatever the order of initialisation.
std::vector<TReaderLine *> &Lines() {
  static std::vector<TReaderLine *> lines;
  return lines;
}
}  // namespace

TReaderLine::TReaderLine(int capacity, int lineEnd, int timeLimitMs, int replyLimitMs)
    : buf_(static_cast<size_t>(capacity > 0 ? capacity : 1), '\0'),
      capacity_(capacity > 0 ? capacity : 1),
      lineEnd_(lineEnd),
      timeLimitMs_(timeLimitMs),
      replyLimitMs_(replyLimitMs) {
  Lines().push_back(this);
}

TReaderLine::~TReaderLine() { std::erase(Lines(), this); }

void ResetAllReaderLines() {
  for (TReaderLine *l : Lines()) l->Reset();
}

unsigned char TReaderLine::Take(TInputDevice &dev) { return dev.ReadChar(); }

// Without a time limit the clock is not read and every time is 0.
std::uint64_t TReaderLine::Now() const { return timeLimitMs_ > 0 ? TickMs() : 0; }

namespace {
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Parses the number at the start of the text and ignores what follows; used receives the length
// consumed, leading spaces and sign included. The sign is handled here because std::from_chars
// accepts no leading plus.
bool TryParseDecimal(std::string_view text, double &value, size_t *used) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  const size_t numStart = i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t mantStart = i;
  size_t digits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t expDigits = j;
    while (j < n && IsDigit(text[j])) ++j;
    // An exponent counts only if it has digits: "2.5E+" is read as 2.5 with 3 characters used.
    if (j > expDigits) end = j;
  }
  (void)numStart;
  double v = 0;
  const auto r = std::from_chars(text.data() + mantStart, text.data() + end, v,
                                 std::chars_format::general);
  // The limit keeps the result within the range of a float, the type in which positions are
  // stored.
  if (r.ec != std::errc() || !std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
  value = negative ? -v : v;
  if (used) *used = end;
  return true;
}

double ParseDecimal(std::string_view text) {
  double v = 0;
  return TryParseDecimal(text, v) ? v : 0.0;
}

// Keeps digits, points and signs wherever they stand, so "X=+12.5mm" becomes "+12.5". The buffer
// needs n + 1 bytes, as the terminator comes after up to n characters.
int ExtractNumber(const char *text, char *buffer, int n) {
  int k = 0;
  if (text)
    for (const char *p = text; *p && k < n; ++p)
      if (IsDigit(*p) || *p == '.' || *p == '+' || *p == '-') buffer[k++] = *p;
  buffer[k] = 0;
  return k;
}

double ParseNumberField(const char *text) {
  char buf[101];
  if (ExtractNumber(text, buf, 100) == 0) return 0;
  return ParseDecimal(buf);
}

// Cuts a line at the first occurrence of each letter, in whatever order they appear: "Y2.0X1.5"
// with letters "XY" gives "1.5" and "2.0". The fields are views into line and last only as long as
// its text. At most 16 letters are handled.
void SplitLetterFields(std::string_view line, std::string_view letters, std::string_view *fields,
                       bool *found) {
  size_t pos[16];
  const size_t count = letters.size() < 16 ? letters.size() : 16;
  for (size_t i = 0; i < count; ++i) {
    pos[i] = line.find(letters[i]);
    found[i] = pos[i] != std::string_view::npos;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!found[i]) {
      fields[i] = std::string_view();
      continue;
    }
    size_t end = line.size();
    // The field ends at the nearest found letter to its right, or at the end of the line.
    for (size_t j = 0; j < count; ++j)
      if (found[j] && pos[j] > pos[i] && pos[j] < end) end = pos[j];
    fields[i] = line.substr(pos[i] + 1, end - pos[i] - 1);
  }
}

bool IsPlainReplyText(std::string_view line) {
  for (char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\t' || c == '\r' || c == '\n') continue;
    if (c < 0x20 || c >= 0x7f) return false;
  }
  return true;
}

bool StoreAxisIfChanged(int axis, float value) {
  if (axis < 0 || axis > 2 || !AxisPresent[axis]) return false;
  if (value == PosBufGetAxis(axis)) return false;
  PosBufStoreAxis(axis, value);
  return true;
}

// Unlike StoreAxisIfChanged, this does not ask whether the axis answered at connection.
bool StoreChangedAxis(int axis, float value) {
  if (axis < 0 || axis > 2) return false;
  if (value == PosBufGetAxis(axis)) return false;
  PosBufStoreAxis(axis, value);
  return true;
}

bool TryParseNumberField(std::string_view text, double &value) {
  char buf[101];
  int k = 0;
  for (char c : text) {
    if (k >= 100) break;
    if (IsDigit(c) || c == '.' || c == '+' || c == '-') buf[k++] = c;
  }
  if (k == 0) return false;
  return TryParseDecimal(std::string_view(buf, static_cast<size_t>(k)), value);
}

bool TryParseInteger(std::string_view text, long &value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  while (i < n && IsDigit(text[i])) ++i;
  if (i == start) return false;
  long v = 0;
  const auto r = std::from_chars(text.data() + start, text.data() + i, v);
  // Too many digits for a long make the parse fail rather than wrap.
  if (r.ec != std::errc()) return false;
  value = negative ? -v : v;
  return true;
}

bool IsBlankText(std::string_view text) {
  for (char c : text)
    if (!IsSpace(c)) return false;
  return true;
}

// Asks only when this poll took no bytes and no reply is still within its time limit. RequestSent
// is not set here; that is left to the request function.
void RequestWhenIdle(TReaderLine &line, int taken, void (*request)()) {
  if (taken != 0 || !request || !RequestDue(line.ReplyLimitMs())) return;
  // RequestSent still being set here means the awaited reply has timed out, so the line is reset
  // before the counter is asked again.
  if (RequestSent) line.Reset();
  request();
}
