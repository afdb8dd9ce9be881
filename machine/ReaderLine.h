// What the counter readers share: the line state a reader keeps between polls
// (TReaderLine), the line-reading cycle, letter fields, C-locale number
// conversion and storing an axis value only when it changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class TInputDevice;

// Line ends of a family.
enum tagLineEnd { leCR = 1, leLF = 2, leCRorLF = 3 };

class TReaderLine {
public:
  // capacity in characters; timeLimitMs is the limit of one poll (0: none);
  // replyLimitMs is how long a move reader waits for a reply before it asks
  // again.
  explicit TReaderLine(int capacity, int lineEnd = leCR, int timeLimitMs = 600,
                       int replyLimitMs = 600);
  ~TReaderLine();
  TReaderLine(const TReaderLine &) = delete;
  TReaderLine &operator=(const TReaderLine &) = delete;

  // One poll of the reader contract on a device: takes bytes until nothing is
  // waiting, the line is full or the time limit has passed; every completed
  // line goes to onLine (without its line end). A line that outgrows the
  // capacity is dropped up to its line end; an onLine taking (text, bool) is
  // told of it (an empty text and true). An onLine that returns bool ends the
  // poll by returning false. Returns the number of bytes taken (0: nothing
  // was waiting).
  template <class OnLine>
  int Poll(TInputDevice &dev, OnLine onLine);

  std::string_view Text() const { return std::string_view(buf_.data(), static_cast<size_t>(fill_)); }
  int Fill() const { return fill_; }
  int Capacity() const { return capacity_; }
  int TimeLimitMs() const { return timeLimitMs_; }
  int ReplyLimitMs() const { return replyLimitMs_; }
  bool Overflowed() const { return overflow_; }
  // Starts afresh (a partial line is dropped).
  void Reset() {
    fill_ = 0;
    overflow_ = false;
  }

  // Lines dropped for being too long (for tests and the monitor).
  long long droppedLines = 0;

private:
  bool IsEnd(unsigned char b) const {
    return ((lineEnd_ & leCR) && b == '\r') || ((lineEnd_ & leLF) && b == '\n');
  }
  unsigned char Take(TInputDevice &dev);
  // Hands a completed line to onLine; false ends the poll.
  template <class OnLine>
  static bool Deliver(OnLine &onLine, std::string_view text, bool overflowed);
  std::uint64_t Now() const;

  std::string buf_;
  int fill_ = 0;
  int capacity_;
  int lineEnd_;
  int timeLimitMs_;
  int replyLimitMs_;
  bool overflow_ = false;
};

// Drops the partial line of every reader (when the input is connected, a
// line begun before belongs to nothing).
void ResetAllReaderLines();

// The standard decimal conversion in the C locale: leading white space, an
// optional sign, digits with at most one point, an optional exponent; the
// longest such prefix. False (value untouched) when there is none or it is
// out of the float range. used, when given, receives the characters taken
// (white space included).
bool TryParseDecimal(std::string_view text, double &value, size_t *used = nullptr);
// The same, 0 when there is no number (as the C library's conversion).
double ParseDecimal(std::string_view text);

// Copies every ASCII digit, '.', '+' and '-' of text into buffer (at most n,
// then a terminating 0; buffer holds n + 1) and returns how many.
int ExtractNumber(const char *text, char *buffer, int n);
// ExtractNumber into 100 characters, then the decimal conversion (0 when
// nothing was copied).
double ParseNumberField(const char *text);

// Letter fields: the first occurrence of each of the letters is found, all
// before anything is cut; the field of a letter runs from behind it up to the
// next found letter or the end. fields[i] belongs to letters[i]; found[i]
// says whether the letter occurs. At most 16 letters.
void SplitLetterFields(std::string_view line, std::string_view letters, std::string_view *fields,
                       bool *found);

// True when a reply line holds only what a counter sends: printable ASCII,
// blanks, tabs and line ends. Line noise (other control bytes, bytes of 0x80
// and above) makes a line unusable.
bool IsPlainReplyText(std::string_view line);
// A line that stands for one dropped as too long (it is no plain text).
inline constexpr std::string_view kOverlongLine("\x01", 1);

// Stores value as axis when the axis answered at connect time and the value
// differs from what the position buffer holds (through PosBufStoreAxis).
// Returns whether it was stored.
bool StoreAxisIfChanged(int axis, float value);
// The same for the readers that do not look at AxisPresent (binary frames,
// counter cards).
bool StoreChangedAxis(int axis, float value);

// ParseNumberField of a bounded text: the digits, '.', '+' and '-' of text
// (at most 100) gathered and converted. False when nothing gathered makes a
// number.
bool TryParseNumberField(std::string_view text, double &value);
// The standard integer conversion: leading white space, an optional sign,
// decimal digits. False when there are no digits or the number does not fit.
bool TryParseInteger(std::string_view text, long &value);
// The text of a field from its n-th character on; empty when the field is
// shorter (never anything behind the field).
inline std::string_view FieldFrom(std::string_view field, size_t n) {
  return n < field.size() ? field.substr(n) : std::string_view();
}
// The text up to the first c (all of it without one).
inline std::string_view CutAt(std::string_view text, char c) {
  const size_t p = text.find(c);
  return p == std::string_view::npos ? text : text.substr(0, p);
}
// True when the text is empty or white space only.
bool IsBlankText(std::string_view text);

// The idle step of a move reader: when its poll found nothing waiting and no
// reply is awaited, or the one awaited is older than the line's reply limit
// (the reply is lost: what came of it is dropped), the request is sent.
void RequestWhenIdle(TReaderLine &line, int taken, void (*request)());

// ---- template

template <class OnLine>
bool TReaderLine::Deliver(OnLine &onLine, std::string_view text, bool overflowed) {
  if constexpr (std::is_invocable_v<OnLine &, std::string_view, bool>) {
    if constexpr (std::is_same_v<decltype(onLine(text, overflowed)), bool>) {
      return onLine(text, overflowed);
    } else {
      onLine(text, overflowed);
      return true;
    }
  } else {
    if (overflowed) return true;
    if constexpr (std::is_same_v<decltype(onLine(text)), bool>) {
      return onLine(text);
    } else {
      onLine(text);
      return true;
    }
  }
}

template <class OnLine>
int TReaderLine::Poll(TInputDevice &dev, OnLine onLine) {
  const std::uint64_t start = Now();
  int taken = 0;
  for (;;) {
    const unsigned char b = Take(dev);
    if (!b) break;
    ++taken;
    if (IsEnd(b)) {
      if (overflow_) {
        ++droppedLines;
        Reset();
        if (!Deliver(onLine, std::string_view(), true)) break;
      } else {
        const std::string line(Text());
        Reset();
        if (!Deliver(onLine, std::string_view(line), false)) break;
      }
    } else if (overflow_) {
      // dropping up to the line end
    } else if (fill_ < capacity_) {
      buf_[static_cast<size_t>(fill_++)] = static_cast<char>(b);
    } else {
      overflow_ = true;
    }
    if (fill_ >= capacity_ && !overflow_) {
      // The line is full: the next byte decides whether it ends or overflows.
      break;
    }
    if (timeLimitMs_ > 0 && Now() - start >= static_cast<std::uint64_t>(timeLimitMs_)) break;
  }
  return taken;
}
