#include "platform/textcodec.h"

#include <iconv.h>

#include <cerrno>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of the UTF-8 sequence starting at s[i] when it is well formed, else 0.
std::size_t Utf8SeqLen(const unsigned char *s, std::size_t n, std::size_t i) {
  const unsigned char c = s[i];
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;       // no overlongs
    else if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;       // no overlongs
    else if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + len > n) return 0;
  if (s[i + 1] < lo || s[i + 1] > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if ((s[i + k] & 0xC0) != 0x80) return 0;
  return len;
}

// One iconv conversion descriptor, opened once per thread and direction.
class TConverter {
public:
  TConverter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~TConverter() {
    if (valid()) iconv_close(cd_);
  }
  TConverter(const TConverter &) = delete;
  TConverter &operator=(const TConverter &) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

private:
  iconv_t cd_;
};

// Runs the conversion; onBad is called with the input position of a byte
// sequence that could not be converted and returns how many bytes to skip
// after appending its replacement to out.
template <class OnBad>
std::string Run(iconv_t cd, const std::string &s, OnBad onBad) {
  std::string out;
  out.reserve(s.size() * 2 + 16);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char *in = const_cast<char *>(s.data());
  std::size_t inLeft = s.size();
  char buf[4096];
  while (inLeft > 0) {
    char *o = buf;
    std::size_t oLeft = sizeof buf;
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<std::size_t>(o - buf));
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a sequence that does not convert.
    std::size_t skip = onBad(static_cast<std::size_t>(in - s.data()), out);
    if (skip == 0) skip = 1;
    if (skip > inLeft) skip = inLeft;
    in += skip;
    inLeft -= skip;
  }
  char *o = buf;
  std::size_t oLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buf, static_cast<std::size_t>(o - buf));
  return out;
}

}  // namespace

bool IsValidUtf8(const std::string &s) {
  const auto *p = reinterpret_cast<const unsigned char *>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const std::size_t len = Utf8SeqLen(p, n, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Cp950ToUtf8(const std::string &s) {
  thread_local TConverter conv("UTF-8", "CP950");
  if (!conv.valid()) {
    // No converter: keep ASCII, mark everything else.
    std::string out;
    for (unsigned char c : s) {
      if (c < 0x80) out += static_cast<char>(c);
      else out += kReplacement;
    }
    return out;
  }
  return Run(conv.get(), s, [](std::size_t, std::string &out) {
    out += kReplacement;
    return std::size_t{1};
  });
}

std::string Utf8ToCp950(const std::string &s) {
  thread_local TConverter conv("CP950", "UTF-8");
  const auto *p = reinterpret_cast<const unsigned char *>(s.data());
  if (!conv.valid()) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t len = Utf8SeqLen(p, s.size(), i);
      out += len == 1 ? s[i] : '?';
      i += len == 0 ? 1 : len;
    }
    return out;
  }
  return Run(conv.get(), s, [&](std::size_t pos, std::string &out) {
    out += '?';
    const std::size_t len = Utf8SeqLen(p, s.size(), pos);
    return len == 0 ? std::size_t{1} : len;
  });
}

std::string FileTextToUtf8(const std::string &s) {
  return IsValidUtf8(s) ? s : Cp950ToUtf8(s);
}

std::string CutUtf8(const std::string &s, std::size_t n) {
  if (s.size() <= n) return s;
  std::size_t cut = n;
  // Back up over continuation bytes so the cut falls before a lead byte.
  for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80; ++k)
    --cut;
  if ((static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) cut = n;  // not UTF-8: plain cut
  return s.substr(0, cut);
}
