// Little-endian binary streams over std::istream / std::ostream. A reader
// remembers a short read: once anything could not be read in full, ok() is
// false and every later read gives zeros. Remaining() tells how many bytes are
// left (for checking counts read from a file before allocating).
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class TBinReader {
public:
  explicit TBinReader(std::istream &in);

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }
  std::istream &stream() { return in_; }

  std::int8_t I8();
  std::uint8_t U8();
  std::int16_t I16();
  std::uint16_t U16();
  std::int32_t I32();
  std::uint32_t U32();
  float F32();
  double F64();
  // Reads n bytes; false (and ok() false) when fewer were there.
  bool Bytes(void *dst, std::size_t n);
  // A fixed-size text field of n bytes, cut at its first NUL.
  std::string Text(std::size_t n);

  // Bytes left from the current position to the end (0 when unknown).
  std::uint64_t Remaining();
  // True at the end of the stream (nothing more to read).
  bool AtEnd();

private:
  std::istream &in_;
  bool ok_ = true;
};

class TBinWriter {
public:
  explicit TBinWriter(std::ostream &out);

  bool ok() const { return static_cast<bool>(out_); }
  std::ostream &stream() { return out_; }

  void I8(std::int8_t v);
  void U8(std::uint8_t v);
  void I16(std::int16_t v);
  void U16(std::uint16_t v);
  void I32(std::int32_t v);
  void U32(std::uint32_t v);
  void F32(float v);
  void F64(double v);
  void Bytes(const void *src, std::size_t n);
  // A fixed-size text field of n bytes: the text cut at a character boundary
  // to fit, NUL padded.
  void Text(const std::string &s, std::size_t n);

private:
  std::ostream &out_;
};
