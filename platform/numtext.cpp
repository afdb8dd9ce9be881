/*
 * Turns doubles and integers into text and back, with '.' as the decimal point whatever the
 * process locale is. A double becomes a record of decimal digits, is rounded on those digits, and
 * is then laid out either in one of the fixed formats or by a picture. A picture is split into
 * sections, scanned for its counts, and walked again to produce the output, so both walks must
 * read it alike. The parsers check the whole text and set the result only on success. The printf
 * and scanf wrappers switch the calling thread to the C locale around the library call and then
 * put the old one back.
 */
#include "platform/numtext.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The C locale as an object, for the calls that would otherwise follow the
// process locale (strtod, printf).
locale_t CLocale() {
  // Made once on first use and kept for the life of the process. It is null if newlocale fails, so
  // callers test it before use.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// A decimal value 0.d1d2...dn * 10^exponent (the class library's float
// record); no digits means zero.
struct TDecimal {
  bool negative = false;
  // Place of the decimal point relative to the first digit: 1234.5 is "12345" with exponent 4,
  // 0.05 is "5" with exponent -1.
  int exponent = 0;
  std::string digits;
  bool zero() const { return digits.empty(); }
};

// The digits of a double are its shortest decimal text that reads back as the
// same double (at most 17 significant digits), and all rounding is done on
// those digits, half away from zero. So 2.675, stored as 2.67499999999999982,
// gives "2.68" at two decimals, as the value was written and shown elsewhere;
// rounding the longer 18-digit expansion would give "2.67". The two agree
// wherever the shortest text does not end in a 5 just past the rounding place.
TDecimal ToDecimal(double v) {
  TDecimal r;
  // Infinities and NaN come out as zero here, so callers must handle them first. Negative zero
  // loses its sign.
  if (v == 0 || !std::isfinite(v)) return r;
  r.negative = std::signbit(v);
  char buf[64];
  // With no precision given, to_chars writes the shortest text that reads back the same. The sign
  // is already stored, so fabs keeps it out of the digits.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  const char *p = buf;
  const char *end = res.ptr;
  while (p < end && *p != 'e') {
    if (*p != '.') r.digits += *p;
    ++p;
  }
  int e = 0;
  if (p < end) {
    ++p;
    // from_chars accepts a minus sign but not a plus, and to_chars writes "e+03".
    if (p < end && *p == '+') ++p;
    std::from_chars(p, end, e);
  }
  // The text has one digit before the point and the record has none: "1.2345e+03" becomes exponent
  // 4.
  r.exponent = e + 1;
  while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
  return r;
}

// Clears sign and exponent too, so that a value rounded away leaves no "-0" and no stray exponent
// behind.
void MakeZero(TDecimal &r) {
  r.digits.clear();
  r.exponent = 0;
  r.negative = false;
}

// Keeps `keep` significant digits, rounding half away from zero.
void Round(TDecimal &r, int keep) {
  if (r.zero()) return;
  // The first digit lies at least one place beyond the rounding place, so the value is too small
  // to round up. With keep equal to 0 the first digit still decides: 0.6 at no decimals becomes 1.
  if (keep < 0) {
    MakeZero(r);
    return;
  }
  if (keep >= static_cast<int>(r.digits.size())) return;
  const bool up = r.digits[static_cast<std::size_t>(keep)] >= '5';
  r.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') r.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++r.digits[static_cast<std::size_t>(i)];
    } else {
      // Every kept digit was a 9, or none was kept. 9.99 to two digits turns "99" into "00", then
      // "100" with the exponent one higher, which is 10 after the zeros are stripped.
      r.digits.insert(r.digits.begin(), '1');
      ++r.exponent;
    }
  }
  while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
  if (r.zero()) MakeZero(r);
}

// Keeps at most `precision` significant digits and `decimals` digits after the
// decimal point.
void RoundDecimals(TDecimal &r, int precision, int decimals) {
  if (r.zero()) return;
  // exponent + decimals is the number of significant digits down to the last wanted decimal. For
  // 0.05 at one decimal it is -1 + 1 = 0, and the 5 rounds up to 0.1.
  Round(r, std::min(precision, r.exponent + decimals));
}

// Digits outside the record read as '0', which supplies both leading and trailing zeros to the
// layout code without range checks there.
char DigitAt(const TDecimal &r, int index) {
  return index >= 0 && index < static_cast<int>(r.digits.size()) ? r.digits[static_cast<std::size_t>(index)]
                                                                  : '0';
}

// minDigits pads with zeros but never cuts: 5 with two digits gives "05", 123 stays "123".
std::string ExponentText(int x, bool plusSign, int minDigits) {
  std::string s;
  if (x < 0) {
    s += '-';
    x = -x;
  } else if (plusSign) {
    s += '+';
  }
  std::string d = std::to_string(x);
  if (static_cast<int>(d.size()) < minDigits) d.insert(0, static_cast<std::size_t>(minDigits) - d.size(), '0');
  return s + d;
}

std::string SpecialText(double v) {
  if (std::isnan(v)) return "NAN";
  return v > 0 ? "INF" : "-INF";
}

// General format of a value already rounded to `precision` digits.
std::string GeneralText(const TDecimal &r, int precision, int expDigits) {
  if (r.zero()) return "0";
  std::string s = r.negative ? "-" : "";
  const int n = static_cast<int>(r.digits.size());
  const int e = r.exponent;
  // At precision 15, 1E14 has exponent 15 and is written out in full, while 1E15 has 16 and goes
  // scientific. At the small end 0.0001 (exponent -3) stays fixed and 0.00001 becomes "1E-5".
  if (e > precision || e < -3) {
    s += r.digits[0];
    if (n > 1) s += '.' + r.digits.substr(1);
    s += 'E' + ExponentText(e - 1, false, expDigits);
  } else if (e <= 0) {
    s += "0." + std::string(static_cast<std::size_t>(-e), '0') + r.digits;
  } else if (n <= e) {
    s += r.digits + std::string(static_cast<std::size_t>(e - n), '0');
  } else {
    s += r.digits.substr(0, static_cast<std::size_t>(e)) + '.' + r.digits.substr(static_cast<std::size_t>(e));
  }
  return s;
}

// Works from the right so that an insertion does not shift the positions still to come; i > 0
// prevents a leading comma. "1234567" becomes "1234,567", then "1,234,567".
void Group(std::string &intPart) {
  for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(static_cast<std::size_t>(i), 1, ',');
}

// ---------------------------------------------------------------------------
// FormatFloat pictures

struct TPicture {
  int digitCount = 0;    // '#' and '0' placeholders
  int decimalIndex = -1; // placeholders before the decimal point
  int intForced = 0;     // integer places always shown (from the first '0')
  int fracForced = 0;    // decimal places always shown (up to the last '0')
  int fracPlaces = 0;    // placeholders after the decimal point
  bool thousands = false;
  bool scientific = false;
};

// An E without a sign after it is ordinary text and is copied to the output.
bool IsExponentAt(const std::string &s, std::size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Collects the counts that rounding and layout need before any output. "#,##0.00" gives six
// placeholders, decimalIndex 4, intForced 1, fracForced 2, fracPlaces 2 and thousands set.
TPicture ScanPicture(const std::string &s) {
  TPicture p;
  int firstZero = -1;
  int lastZeroEnd = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = s.find(c, i + 1);
      // Quoted text holds no placeholders. An unclosed quote runs to the end of the section, as it
      // does in ApplyPicture.
      i = close == std::string::npos ? s.size() : close;
    } else if (c == '#') {
      ++p.digitCount;
    } else if (c == '0') {
      if (firstZero < 0) firstZero = p.digitCount;
      ++p.digitCount;
      lastZeroEnd = p.digitCount;
    } else if (c == '.') {
      if (p.decimalIndex < 0) p.decimalIndex = p.digitCount;
    } else if (c == ',') {
      p.thousands = true;
    } else if (IsExponentAt(s, i)) {
      p.scientific = true;
      // Steps over the sign and the zeros of the exponent, which would otherwise be counted as
      // digit placeholders.
      ++i;
      while (i + 1 < s.size() && s[i + 1] == '0') ++i;
    }
  }
  if (p.decimalIndex < 0) p.decimalIndex = p.digitCount;
  // The first '0' forces every integer place to its right, so "0##" always shows three digits.
  p.intForced = firstZero >= 0 && firstZero < p.decimalIndex ? p.decimalIndex - firstZero : 0;
  p.fracForced = std::max(0, lastZeroEnd - p.decimalIndex);
  p.fracPlaces = p.digitCount - p.decimalIndex;
  return p;
}

// In a scientific picture each placeholder is one significant digit; in a fixed one the decimals
// set the limit, with at most 15 significant digits.
void RoundForPicture(TDecimal &r, const TPicture &p) {
  if (p.scientific) Round(r, std::min(p.digitCount, 18));
  else RoundDecimals(r, 15, p.fracPlaces);
}

// Expects pic to be scanned from this same sec and r to be rounded for it already. The sign goes
// before everything else, literal text included.
std::string ApplyPicture(const std::string &sec, const TPicture &pic, const TDecimal &r, bool minus) {
  std::string out;
  if (minus) out += '-';
  const int n = static_cast<int>(r.digits.size());
  const int e = r.exponent;
  const int di = pic.decimalIndex;
  // fixed
  const int intShown = std::max(r.zero() ? 0 : std::max(e, 0), pic.intForced);
  // Optional places appear only as far as r has digits: 1.5 with "0.0##" has n - e = 1, so one
  // decimal is shown.
  const int fracShown = std::max(pic.fracForced, std::min(pic.fracPlaces, std::max(0, n - e)));
  // scientific
  const int sciExp = r.zero() ? 0 : e - di;
  // All di integer placeholders take significant digits, which is why the exponent is e - di.
  // 1234.5 with "0.00E+00" gives "1.23E+03".
  const int sciFracShown = std::max(pic.fracForced, std::min(pic.fracPlaces, std::max(0, n - di)));

  // place counts leftwards from the point, 1 being the ones, so a comma follows places 4, 7 and so
  // on. Places above the value's own digits come out as '0'.
  auto putInt = [&](int place) {
    out += DigitAt(r, e - place);
    if (pic.thousands && place > 1 && (place - 1) % 3 == 0) out += ',';
  };

  int k = 0;  // placeholder index
  bool pointSeen = false;
  for (std::size_t i = 0; i < sec.size(); ++i) {
    const char c = sec[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = sec.find(c, i + 1);
      const std::size_t stop = close == std::string::npos ? sec.size() : close;
      out.append(sec, i + 1, stop - i - 1);
      i = stop;
    } else if (c == '#' || c == '0') {
      if (!pic.scientific) {
        // Integer digits beyond the placeholders go at the first one.
        if (k == 0)
          for (int place = intShown; place > di; --place) putInt(place);
        // 1234 with "#0" has di = 2: places 4 and 3 were written just above, and the two
        // placeholders now write places 2 and 1.
        if (k < di) {
          const int place = di - k;
          if (place <= intShown) putInt(place);
        } else {
          const int q = k - di + 1;
          if (q <= fracShown) {
            // The point comes with the first decimal shown, not where the picture has it, so 5
            // with "0.##" gives "5" and not "5.".
            if (q == 1) out += '.';
            out += DigitAt(r, e + q - 1);
          }
        }
      } else if (k < di) {
        out += DigitAt(r, k);
      } else {
        const int q = k - di + 1;
        if (q <= sciFracShown) {
          if (q == 1) out += '.';
          out += DigitAt(r, k);
        }
      }
      ++k;
    } else if (c == '.') {
      // A picture with no decimal places keeps its point ("##0." gives "0.").
      if (!pointSeen && pic.fracPlaces == 0) out += '.';
      pointSeen = true;
    } else if (c == ',') {
      // thousands separators come with the digits
    } else if (IsExponentAt(sec, i)) {
      const bool plus = sec[i + 1] == '+';
      out += c;
      ++i;
      int minDigits = 0;
      while (i + 1 < sec.size() && sec[i + 1] == '0') {
        ++i;
        ++minDigits;
      }
      // The zeros after the sign give the least number of exponent digits, up to four. With "E-" a
      // sign is shown for negative exponents only.
      out += ExponentText(sciExp, plus, std::min(minDigits, 4));
    } else {
      out += c;
    }
  }
  return out;
}

// Returns one to three sections; a third ';' ends the reading. Quotes stay in the text because the
// later walks need them, and a ';' inside quotes does not split.
std::vector<std::string> SplitSections(const std::string &picture) {
  std::vector<std::string> secs(1);
  char quote = 0;
  for (const char c : picture) {
    if (quote) {
      secs.back() += c;
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
      secs.back() += c;
    } else if (c == ';') {
      if (secs.size() == 3) break;
      secs.emplace_back();
    } else {
      secs.back() += c;
    }
  }
  return secs;
}

// Line breaks are not blanks here, so a number with one at its end is rejected by the parsers.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string &text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormatFloat(const std::string &picture, double value) {
  if (!std::isfinite(value)) return SpecialText(value);
  const std::vector<std::string> secs = SplitSections(picture);
  // An empty section counts as absent.
  auto has = [&](std::size_t i) { return i < secs.size() && !secs[i].empty(); };

  const TDecimal exact = ToDecimal(value);
  std::size_t sec = 0;
  if (exact.zero()) {
    if (has(2)) sec = 2;
  } else if (exact.negative && has(1)) {
    sec = 1;
  }
  // Reached when the first section is empty, as with an empty picture.
  if (!has(sec)) return FloatToStrF(value, ffGeneral, 15, 0);

  TPicture pic = ScanPicture(secs[sec]);
  TDecimal r = exact;
  RoundForPicture(r, pic);
  if (r.zero() && sec != 2 && has(2)) {
    // What rounds to zero is written with the zero section.
    sec = 2;
    pic = ScanPicture(secs[sec]);
    // Rounded afresh because the zero section may have other places. It may also have enough
    // decimals to show the value again, so the record is then forced to zero.
    r = exact;
    RoundForPicture(r, pic);
    MakeZero(r);
  }
  // From 1E18 upwards a fixed picture is dropped altogether, its literal text included.
  if (!pic.scientific && r.exponent > 18) return FloatToStrF(value, ffGeneral, 15, 0);
  // The negative section carries its own sign; a value that rounds to zero
  // has none.
  const bool minus = sec == 0 && r.negative && !r.zero();
  return ApplyPicture(secs[sec], pic, r, minus);
}

std::string FloatToStr(double value) { return FloatToStrF(value, ffGeneral, 15, 0); }

// digits means the least number of exponent digits (0 to 4) for ffGeneral and ffExponent, but the
// number of decimals (0 to 18) for the other formats.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  if (!std::isfinite(value)) return SpecialText(value);
  precision = std::clamp(precision, 1, 18);
  TDecimal r = ToDecimal(value);
  switch (format) {
    case ffGeneral:
      Round(r, precision);
      return GeneralText(r, precision, std::clamp(digits, 0, 4));
    case ffExponent: {
      Round(r, precision);
      std::string s = r.negative ? "-" : "";
      s += DigitAt(r, 0);
      if (precision > 1) {
        s += '.';
        for (int i = 1; i < precision; ++i) s += DigitAt(r, i);
      }
      // A zero record has exponent 0, which would otherwise print as -1.
      s += 'E' + ExponentText(r.zero() ? 0 : r.exponent - 1, true, std::clamp(digits, 0, 4));
      return s;
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      digits = std::clamp(digits, 0, 18);
      RoundDecimals(r, precision, digits);
      // More integer digits than the precision can vouch for: 123456 at precision 4 gives
      // "1.235E5". Grouping and the currency sign are dropped as well.
      if (r.exponent > precision) return FloatToStrF(value, ffGeneral, precision, 0);
      std::string intPart;
      if (r.exponent > 0)
        for (int i = 0; i < r.exponent; ++i) intPart += DigitAt(r, i);
      else
        intPart = "0";
      if (format != ffFixed) Group(intPart);
      std::string s = intPart;
      if (digits > 0) {
        s += '.';
        // For 0.05 the first index is -1, which reads as '0', and the next is 0, the digit 5.
        for (int q = 1; q <= digits; ++q) s += DigitAt(r, r.exponent + q - 1);
      }
      const bool minus = r.negative && !r.zero();
      // Negative amounts go in parentheses in place of a minus: -1234.5 at two decimals is
      // "($1,234.50)".
      if (format == ffCurrency) return minus ? "($" + s + ")" : "$" + s;
      return minus ? "-" + s : s;
    }
  }
  return FloatToStr(value);
}

bool TryStrToFloat(const std::string &text, double &value) {
  const std::string s = Trimmed(text);
  // [sign] digits [. digits] [(e|E) [sign] digits], with a digit somewhere
  // before the exponent. Hexadecimal, "inf" and "nan" are not numbers here.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  // "5." and ".5" pass, a lone "." or sign does not.
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;

  double v;
  const char *end = s.c_str() + s.size();
  if (const locale_t loc = CLocale()) {
    char *stop = nullptr;
    v = strtod_l(s.c_str(), &stop, loc);
    if (stop != end) return false;
  } else {
    // from_chars does not take a leading plus, so it is skipped. s[0] exists because a digit was
    // found above.
    const auto res = std::from_chars(s.c_str() + (s[0] == '+'), end, v);
    if (res.ptr != end) return false;
    if (res.ec == std::errc::result_out_of_range) return false;
  }
  // Too large is no number; too small reads as the nearest double (0 or a
  // denormal), as the class library's wider float would round it.
  if (std::isinf(v)) return false;
  // Set only after every check, which is what lets callers keep their old value on failure.
  value = v;
  return true;
}

double StrToFloatDef(const std::string &text, double def) {
  double v = def;
  return TryStrToFloat(text, v) ? v : def;
}

// Decimal, or hexadecimal with "0x", "0X" or "$" as the class library reads
// it (hexadecimal up to 8 digits, taken as 32 bits: "0xFFFFFFFF" is -1).
bool TryStrToInt(const std::string &text, int &value) {
  const std::string s = Trimmed(text);
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    i += 2;
  } else if (i < s.size() && s[i] == '$') {
    i += 1;
  } else {
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
      if (!IsDigit(s[i])) return false;
      v = v * 10 + (s[i] - '0');
      // Allows 2147483648, one above INT_MAX, so that "-2147483648" can pass; the range test after
      // the sign rejects the positive one. Testing at each digit also keeps v from overflowing on
      // long input.
      if (v > 1LL + INT_MAX) return false;
    }
    if (neg) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
  }
  // A bare "0x" or "$" has no digits and is no number.
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    const int h = HexValue(s[i]);
    if (h < 0) return false;
    v = v * 16 + h;
    // The limit is on the value, so extra leading zeros do no harm.
    if (v > 0xFFFFFFFFLL) return false;
  }
  // "$80000000" becomes -2147483648. Negating that in a long long gives 2147483648, which the
  // range test then refuses.
  long long w = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  if (neg) w = -w;
  if (w < INT_MIN || w > INT_MAX) return false;
  value = static_cast<int>(w);
  return true;
}

int StrToIntDef(const std::string &text, int def) {
  int v = def;
  return TryStrToInt(text, v) ? v : def;
}

// The longest long long takes 20 characters, so the buffer cannot run out.
std::string IntToStr(long long value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string VFormat(const char *fmt, va_list args) {
  if (!fmt) return std::string();
  const locale_t loc = CLocale();
  // uselocale affects the calling thread only; the previous setting is kept to be restored before
  // returning.
  const locale_t old = loc ? uselocale(loc) : static_cast<locale_t>(nullptr);
  va_list ap;
  va_copy(ap, args);
  va_list ap2;
  // The first vsnprintf uses up its argument list, so a second pass needs a copy of its own.
  va_copy(ap2, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  std::string out;
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(n));
  } else if (n >= 0) {
    // Room for the terminator that vsnprintf writes, cut off again afterwards. Text of 255
    // characters still fits the small buffer; 256 takes this path.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, ap2);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(ap2);
  if (loc) uselocale(old);
  return out;
}

std::string Format(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = VFormat(fmt, ap);
  va_end(ap);
  return out;
}

int VScan(const char *text, const char *fmt, va_list args) {
  // No count of converted fields is negative, so a caller comparing the result with the expected
  // count sees a failure.
  if (!text || !fmt) return -1;
  const locale_t loc = CLocale();
  const locale_t old = loc ? uselocale(loc) : static_cast<locale_t>(nullptr);
  va_list ap;
  va_copy(ap, args);
  const int n = std::vsscanf(text, fmt, ap);
  va_end(ap);
  if (loc) uselocale(old);
  return n;
}

// Targets after the first field that fails to match are not written, so compare the result with
// the number of fields before using them.
int Scan(const char *text, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = VScan(text, fmt, ap);
  va_end(ap);
  return n;
}
