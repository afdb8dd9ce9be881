/*
 * Converts fixed-width numbers and text fields to and from little-endian bytes. Reads of every
 * width go through TBinReader::Bytes, which keeps the failure rule: ok_ drops to false at the
 * first short read and is not raised again here, so a caller can read a whole record and test ok()
 * once. The writer keeps no such flag; its state is that of the ostream.
 */
#include "platform/binstream.h"

#include <cstring>

#include "platform/textcodec.h"

namespace {

template <class U>
U FromLE(const unsigned char *b) {
  U v = 0;
  // Builds from the last byte down, so the bytes 34 12 (hexadecimal) give 0x12, then 0x1234.
  for (std::size_t i = sizeof(U); i-- > 0;) v = static_cast<U>((v << 8) | b[i]);
  return v;
}

template <class U>
void ToLE(U v, unsigned char *b) {
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    b[i] = static_cast<unsigned char>(v & 0xFF);
    v = static_cast<U>(v >> 8);
  }
}

}  // namespace

TBinReader::TBinReader(std::istream &in) : in_(in) {}

bool TBinReader::Bytes(void *dst, std::size_t n) {
  // An empty request leaves the stream and dst alone, so it cannot cause a failure.
  if (n == 0) return ok_;
  auto *p = static_cast<char *>(dst);
  if (!ok_ || !in_) {
    ok_ = false;
    std::memset(p, 0, n);
    return false;
  }
  in_.read(p, static_cast<std::streamsize>(n));
  const auto got = static_cast<std::size_t>(in_.gcount());
  if (got < n) {
    std::memset(p + got, 0, n - got);
    // Everything read from here on is zeros, also what did arrive of this item.
    std::memset(p, 0, got);
    ok_ = false;
    return false;
  }
  return true;
}

namespace {

template <class U>
U ReadLE(TBinReader &r) {
  unsigned char b[sizeof(U)];
  if (!r.Bytes(b, sizeof b)) return 0;
  return FromLE<U>(b);
}

}  // namespace

std::uint8_t TBinReader::U8() { return ReadLE<std::uint8_t>(*this); }
std::int8_t TBinReader::I8() { return static_cast<std::int8_t>(U8()); }
std::uint16_t TBinReader::U16() { return ReadLE<std::uint16_t>(*this); }
std::int16_t TBinReader::I16() { return static_cast<std::int16_t>(U16()); }
std::uint32_t TBinReader::U32() { return ReadLE<std::uint32_t>(*this); }
std::int32_t TBinReader::I32() { return static_cast<std::int32_t>(U32()); }

float TBinReader::F32() {
  const std::uint32_t u = U32();
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

double TBinReader::F64() {
  const std::uint64_t u = ReadLE<std::uint64_t>(*this);
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// All n bytes are consumed even when a NUL comes early, so the next field starts at its place:
// "AB", NUL, "x" read with n = 4 gives "AB". A short read gives an empty string.
std::string TBinReader::Text(std::size_t n) {
  std::string s(n, '\0');
  if (n && !Bytes(s.data(), n)) return std::string();
  const std::size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

std::uint64_t TBinReader::Remaining() {
  // The eof test comes before tellg, which would set failbit on a stream that has eofbit set.
  if (!ok_ || !in_ || in_.eof()) return 0;
  const std::streampos here = in_.tellg();
  if (here == std::streampos(-1)) return 0;
  in_.seekg(0, std::ios::end);
  const std::streampos end = in_.tellg();
  // The seek to the end may have left error bits set, and with failbit set seekg would not go
  // back.
  in_.clear();
  in_.seekg(here);
  if (!in_) {
    in_.clear();
    return 0;
  }
  if (end == std::streampos(-1) || end < here) return 0;
  return static_cast<std::uint64_t>(end - here);
}

bool TBinReader::AtEnd() {
  if (!ok_ || !in_) return true;
  return std::istream::traits_type::eq_int_type(in_.peek(), std::istream::traits_type::eof());
}

// ---------------------------------------------------------------------------

TBinWriter::TBinWriter(std::ostream &out) : out_(out) {}

namespace {

template <class U>
void WriteLE(std::ostream &out, U v) {
  unsigned char b[sizeof(U)];
  ToLE<U>(v, b);
  out.write(reinterpret_cast<const char *>(b), sizeof b);
}

}  // namespace

void TBinWriter::U8(std::uint8_t v) { WriteLE(out_, v); }
void TBinWriter::I8(std::int8_t v) { WriteLE(out_, static_cast<std::uint8_t>(v)); }
void TBinWriter::U16(std::uint16_t v) { WriteLE(out_, v); }
void TBinWriter::I16(std::int16_t v) { WriteLE(out_, static_cast<std::uint16_t>(v)); }
void TBinWriter::U32(std::uint32_t v) { WriteLE(out_, v); }
void TBinWriter::I32(std::int32_t v) { WriteLE(out_, static_cast<std::uint32_t>(v)); }

void TBinWriter::F32(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  WriteLE(out_, u);
}

void TBinWriter::F64(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  WriteLE(out_, u);
}

void TBinWriter::Bytes(const void *src, std::size_t n) {
  if (n) out_.write(static_cast<const char *>(src), static_cast<std::streamsize>(n));
}

void TBinWriter::Text(const std::string &s, std::size_t n) {
  // Text behind a NUL is dropped, as the reader would stop there too. "abc" with n = 5 is written
  // with two NULs; a text that fills all n bytes gets no terminator.
  std::string field = CutUtf8(s.substr(0, s.find('\0')), n);
  field.resize(n, '\0');
  Bytes(field.data(), n);
}
