// The box side of every counter family: what each box answers to the
// requests it knows, and what it sends on its own key or by itself.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "tests/support/machine/CounterSim.h"

namespace {

// GCC accepts the attribute on a declaration but not on the definition, hence the separate line.
// It makes the compiler check the arguments wherever the format is a literal.
std::string Fmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char *format, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, format);
  // Text longer than 255 characters is cut, because vsnprintf stops at the buffer size and still
  // ends the string.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

// Takes the first command ended by end out of rx; false when none is
// complete.
bool TakeCommand(std::string &rx, const std::string &end, std::string &command) {
  const size_t p = rx.find(end);
  if (p == std::string::npos) return false;
  command = rx.substr(0, p);
  // The terminator goes with the command, but an unfinished tail stays in rx. A command split over
  // two writes is therefore found once its end has arrived.
  rx.erase(0, p + end.size());
  return true;
}

// Every byte c in rx answered with reply(state); rx emptied.
TCounterResponder OnByte(char c, std::function<std::string(TCounterState &)> reply,
                         bool keySendsReply = true) {
  TCounterResponder r;
  r.answer = [c, reply](TCounterState &s, std::string &rx) {
    std::string out;
    for (char b : rx)
      if (b == c) out += reply(s);
    // A request is a single byte and can't arrive in halves, so nothing has to be kept for the
    // next call. Bytes other than c are dropped unanswered.
    rx.clear();
    return out;
  };
  if (keySendsReply) r.sendKey = reply;
  return r;
}

// A box that only sends on its own key.
TCounterResponder KeyOnly(std::function<std::string(TCounterState &)> reply) {
  TCounterResponder r;
  // The answer is set although it only discards input: Ok() of both simulators tests it, and a box
  // without one would count as an unknown family.
  r.answer = [](TCounterState &, std::string &rx) {
    rx.clear();
    return std::string();
  };
  r.sendKey = reply;
  return r;
}

// Channels count from 1. Any number outside 1 to 3 yields w, so a caller has to check the range
// itself, as MuxReply does.
double Channel(const TCounterState &s, int n) {
  switch (n) {
    case 1: return s.x;
    case 2: return s.y;
    case 3: return s.z;
    default: return s.w;
  }
}

std::string MuxReply(TCounterState &s, int n) {
  // Channel n is bit n-1 of channelsOn. A refused channel returns here, before bReplies is
  // touched, and so does not use up a B reply.
  if (n < 1 || n > 4 || !(s.channelsOn & (1u << (n - 1)))) return "901\r";
  char form = 'A';
  if (s.bReplies > 0) {
    --s.bReplies;
    form = 'B';
  }
  // The value fills ten characters with sign and leading zeros: channel 2 at -1.5 gives
  // "2A-0001.5000" and a carriage return.
  return Fmt("%d%c%+010.4f\r", n, form, Channel(s, n));
}

std::string MitutoyoLine(const TCounterState &s) {
  std::string l = Fmt("X:%+.4f,Y:%+.4f", s.x, s.y);
  if (s.axes >= 3) l += Fmt(",Z:%+.4f", s.z);
  return l + "\r\n";
}

std::string NikonReply(const TCounterState &s, bool letters, bool three) {
  if (letters) {
    std::string l = Fmt("X%+010.4f Y%+010.4f", s.x, s.y);
    if (three) l += Fmt(" Z%+010.4f", s.z);
    return l + "\r\n";
  }
  return three ? Fmt("%.4f,%.4f,%.4f\r\n", s.x, s.y, s.z) : Fmt("%.4f,%.4f\r\n", s.x, s.y);
}

TCounterResponder Nikon(bool letters) {
  TCounterResponder r;
  r.answer = [letters](TCounterState &s, std::string &rx) {
    std::string out, cmd;
    while (TakeCommand(rx, "\r\n", cmd)) {
      // The length tells the two forms apart: four characters means Z is wanted too. A send
      // command only waits in pendingSend, where a later one replaces it; an unknown command is
      // dropped without a reply.
      if (cmd == "QXY" || cmd == "QXYZ") out += NikonReply(s, letters, cmd.size() == 4);
      else if (cmd == "SXY" || cmd == "SXYZ") s.pendingSend = cmd;
    }
    return out;
  };
  // A waiting send command is answered by the key; without one the key sends
  // nothing.
  r.sendKey = [letters](TCounterState &s) {
    if (s.pendingSend.empty()) return std::string();
    // The length has to be read before the command is cleared. Clearing it makes one command good
    // for one key press.
    const bool three = s.pendingSend.size() == 4;
    s.pendingSend.clear();
    return NikonReply(s, letters, three);
  };
  return r;
}

// The unit strings bring their own leading blank, so empty ones leave the bare number. The inch
// flag picks the suffix only; the values are not converted.
std::string ColonLines(const TCounterState &s, const char *mm, const char *inch) {
  const char *unit = s.inch ? inch : mm;
  return Fmt("X: %.4f%s\r\nY: %.4f%s\r\n", s.x, unit, s.y, unit);
}

std::string FiberColumn(double v) {
  // The value becomes a whole number of 0.001 steps in seven characters, sign included: 12.345
  // gives "0012345" and -12.345 gives "-012345". The sign is tested after rounding, so -0.0004
  // gives plain zeros. Larger values widen the column.
  const long long n = std::llround(v / 0.001);
  return n < 0 ? Fmt("-%06lld", -n) : Fmt("%07lld", n);
}

std::string FiberFrame(const TCounterState &s, bool point) {
  // Every frame starts with byte 0x11; the extra 0xCC is all that tells a point sent by the key
  // from a streamed reading.
  std::string f = "\x11";
  if (point) f += '\xCC';
  return f + FiberColumn(s.x) + FiberColumn(s.y) + "\r\n";
}

// The format must take a character, a double and a string in that order. It arrives as a variable,
// so the compiler can't check it at this call.
std::string AxisLines(const TCounterState &s, const char *format) {
  const char *unit = s.inch ? "in" : "mm";
  return Fmt(format, 'X', s.x, unit) + Fmt(format, 'Y', s.y, unit);
}

std::string HeidenhainReply(const TCounterState &s) {
  if (s.oneLine) {
    std::string l = Fmt("X= %+.4f Y= %+.4f", s.x, s.y);
    if (s.axes >= 3) l += Fmt(" Z= %+.4f", s.z);
    return l + "\r\n";
  }
  std::string l = Fmt("X=  %+.4f R\r\nY=  %+.4f R\r\n", s.x, s.y);
  if (s.axes >= 3) l += Fmt("Z=  %+.4f R\r\n", s.z);
  return l;
}

std::string FagorReply(const TCounterState &s) {
  if (s.oneLine) {
    std::string l = Fmt("X: %.4f Y: %.4f", s.x, s.y);
    if (s.axes >= 3) l += Fmt(" Z: %.4f", s.z);
    return l + "\r\n";
  }
  std::string l = Fmt("X: %.4f\r\nY: %.4f\r\n", s.x, s.y);
  if (s.axes >= 3) l += Fmt("Z: %.4f\r\n", s.z);
  return l;
}

}  // namespace

// Byte 0 is the start mark, byte 1 the status, byte 2 the channels without value, and bytes 3 to
// 14 hold three counts of four bytes each. The last two bytes stay zero. In the status, bits 0 to
// 2 are the signs and bit 4 means inch.
std::string QD3000Frame(const TCounterState &s) {
  std::string f(17, '\0');
  f[0] = static_cast<char>(0xFE);
  unsigned char status = s.inch ? 0x10 : 0x00;
  for (int ch = 0; ch < 3; ++ch) {
    const double v = Channel(s, ch + 1);
    // The count carries only the magnitude, so the sign must go into the status. It is taken
    // before rounding: -0.0001 at a resolution of 0.001 gives a zero count with its sign bit set.
    if (v < 0) status |= static_cast<unsigned char>(1u << ch);
    long long count = std::llround(std::fabs(v) / s.resolution[ch]);
    // Four bytes of two digits hold at most eight digits; a larger count is held at the maximum
    // instead of losing its top digits.
    if (count > 99999999) count = 99999999;
    for (int i = 0; i < 4; ++i) {
      const int pair = static_cast<int>(count % 100);
      count /= 100;
      // Each byte packs two decimal digits, lowest pair first. A count of 12345 is stored as hex
      // 45 23 01 00.
      f[static_cast<size_t>(3 + 4 * ch + i)] = static_cast<char>(((pair / 10) << 4) | (pair % 10));
    }
  }
  f[1] = static_cast<char>(status);
  // Only the mark is set for an off channel; its count is still filled in above.
  f[2] = static_cast<char>(s.offChannels & 7u);
  return f;
}

void AddCounterFamilies(std::map<std::string, TCounterResponder> &table) {
  // The table must already hold "acurite": operator[] would otherwise create an empty responder
  // and copy that.
  table["korvel"] = table["acurite"];

  TCounterResponder mux;
  mux.answer = [](TCounterState &s, std::string &rx) {
    std::string out, cmd;
    while (TakeCommand(rx, "\r", cmd)) {
      int n = 0;
      // A command that does not start with a number gets no reply at all, while a number out of
      // range gets the refusal from MuxReply.
      if (std::sscanf(cmd.c_str(), "%d", &n) == 1) out += MuxReply(s, n);
    }
    return out;
  };
  // The data switch: the next cycle of replies comes in the B form.
  mux.sendKey = [](TCounterState &s) {
    // With three axes the next three answered channels come in the B form and the fourth is in the
    // A form again. The key itself sends nothing.
    s.bReplies = s.axes;
    return std::string();
  };
  table["mux10"] = mux;

  TCounterResponder mitutoyo;
  mitutoyo.answer = [](TCounterState &s, std::string &rx) {
    std::string out, cmd;
    while (TakeCommand(rx, "\r\n", cmd))
      if (cmd == "A") out += MitutoyoLine(s);
    return out;
  };
  mitutoyo.sendKey = MitutoyoLine;
  table["mitutoyo"] = mitutoyo;

  table["qd3000"] = OnByte('R', QD3000Frame);
  table["nikon"] = Nikon(false);
  table["nikon-letter"] = Nikon(true);

  table["microvu"] = OnByte('q', [](TCounterState &s) {
    return Fmt("X= %.4f Y= %.4f Z= %.4f\r\n", s.x, s.y, s.z);
  });
  table["microvu-xmit"] = OnByte('q', [](TCounterState &s) {
    return Fmt("@\r\nQ16 XMIT\r\n %.4f\r\n %.4f\r\n %.4f\r\n", s.x, s.y, s.z);
  });

  table["microtecnica"] = KeyOnly([](TCounterState &s) { return ColonLines(s, " mm", " in"); });
  table["deltronic"] = KeyOnly([](TCounterState &s) { return ColonLines(s, " MM", " IN"); });
  table["mpc5"] = KeyOnly([](TCounterState &s) { return ColonLines(s, "", ""); });

  table["topcon"] =
      KeyOnly([](TCounterState &s) { return Fmt("X=%+010.4f Y=%+010.4f\r\n", s.x, s.y); });
  table["acprecision"] = KeyOnly([](TCounterState &s) {
    std::string r = Fmt("X:%+.4f,\r\nY:%+.4f,\r\n", s.x, s.y);
    if (s.axes >= 3) r += Fmt("D:%+.4f,\r\n", s.z);
    return r + "\r\n";
  });

  TCounterResponder fiber = KeyOnly([](TCounterState &s) { return FiberFrame(s, true); });
  fiber.stream = [](TCounterState &s) { return FiberFrame(s, false); };
  // The stream goes out every 100 ms, in addition to the point frames of the key.
  fiber.streamMs = 100;
  table["fiber"] = fiber;

  auto print = [](std::function<std::string(TCounterState &)> reply) {
    TCounterResponder r;
    r.answer = [reply](TCounterState &s, std::string &rx) {
      std::string out, cmd;
      while (TakeCommand(rx, "\r", cmd))
        if (cmd.find("PRINT") != std::string::npos) out += reply(s);
      return out;
    };
    r.sendKey = reply;
    return r;
  };
  table["qc2000"] = print([](TCounterState &s) { return AxisLines(s, "%c %.4f%s\r\n"); });
  table["qc2000nikon"] = print([](TCounterState &s) {
    return Fmt("X= %.4f|mm\r\nY= %.4f|mm\r\n", s.x, s.y);
  });
  table["qc2000new"] = print([](TCounterState &s) {
    std::string l = Fmt("X %.4f Y %.4f", s.x, s.y);
    if (s.axes >= 3) l += Fmt(" Z %.4f", s.z);
    return l + "\r\n";
  });
  table["qcii"] = KeyOnly([](TCounterState &s) { return Fmt("x %.4f y %.4f\r\n", s.x, s.y); });

  // The width pads each value with blanks to 13 characters, so 12.3450 gets six in front besides
  // the one in the format.
  table["rv7000"] = OnByte('P', [](TCounterState &s) { return AxisLines(s, "%c %13.4f%s\r\n"); });
  table["heidenhain"] = OnByte('\x02', HeidenhainReply);

  TCounterResponder olympus;
  olympus.answer = [](TCounterState &s, std::string &rx) {
    std::string out, cmd;
    while (TakeCommand(rx, "\r\n", cmd)) {
      if (cmd == "READ X,Y") out += Fmt("%.4f,%.4f\r\n", s.x, s.y);
      else if (cmd == "READ X,Y,Z") out += Fmt("%.4f,%.4f,%.4f\r\n", s.x, s.y, s.z);
    }
    return out;
  };
  // No sendKey is set, so pressing the key on this box sends nothing in either simulator.
  table["olympus"] = olympus;

  table["fagor"] = KeyOnly(FagorReply);
  table["easson"] = KeyOnly([](TCounterState &s) {
    std::string l = Fmt("X %.4f Y %.4f", s.x, s.y);
    if (s.axes >= 3) l += Fmt(" Z %.4f", s.z);
    return l + "\r\n";
  });
}
