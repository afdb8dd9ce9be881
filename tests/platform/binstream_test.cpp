/*
 * Checks the binary stream writer and reader against one fixed byte string, so both sides are held
 * to the same little-endian layout and not just to each other. The write test must produce those
 * bytes and the read test must turn them back into the same values. The other tests feed the
 * reader short or unseekable input and look at its lasting error state, and pin how fixed-width
 * text is padded and cut.
 */
#include "platform/binstream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The length must be given: without it the string would end at the first zero byte, after 14
// bytes. The items add up to 1+1+2+2+4+4+4+8+5 = 31.
const std::string kExpected(
    "\xFE"                              // I8 -2
    "\xAB"                              // U8 0xAB
    "\xFE\xFF"                          // I16 -2
    "\x34\x12"                          // U16 0x1234
    "\xC0\x1D\xFE\xFF"                  // I32 -123456
    "\xEF\xBE\xAD\xDE"                  // U32 0xDEADBEEF
    "\x00\x00\xC0\x3F"                  // F32 1.5
    "\x00\x00\x00\x00\x00\x00\x02\xC0"  // F64 -2.25
    "abc\x00\x00",                      // Text "abc" in 5
    31);

TEST(BinStream, WritesLittleEndianByteExact) {
  std::ostringstream out;
  TBinWriter w(out);
  w.I8(-2);
  w.U8(0xAB);
  w.I16(-2);
  w.U16(0x1234);
  w.I32(-123456);
  w.U32(0xDEADBEEFu);
  w.F32(1.5f);
  w.F64(-2.25);
  w.Text("abc", 5);
  EXPECT_TRUE(w.ok());
  EXPECT_EQ(out.str(), kExpected);
}

TEST(BinStream, ReadsBackWhatWasWritten) {
  std::istringstream in(kExpected);
  TBinReader r(in);
  EXPECT_EQ(r.Remaining(), kExpected.size());
  EXPECT_EQ(r.I8(), -2);
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.I32(), -123456);
  // Five items are gone by now: 1+1+2+2+4 = 10 bytes.
  EXPECT_EQ(r.Remaining(), kExpected.size() - 10);
  EXPECT_EQ(r.U32(), 0xDEADBEEFu);
  EXPECT_EQ(r.F32(), 1.5f);
  EXPECT_EQ(r.F64(), -2.25);
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.Text(5), "abc");
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinStream, ShortReadGivesZerosFromThereOn) {
  std::istringstream in(std::string("\x01\x02\x03\x04\x05\x06", 6));
  TBinReader r(in);
  EXPECT_EQ(r.U16(), 0x0201);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.F64(), 0.0);  // only 4 bytes left
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.U8(), 0);
  EXPECT_EQ(r.I32(), 0);
  char buf[3] = {'x', 'y', 'z'};
  EXPECT_FALSE(r.Bytes(buf, 3));
  EXPECT_EQ(std::string(buf, 3), std::string(3, '\0'));
  EXPECT_EQ(r.Text(4), "");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinStream, ShortReadZeroesThePartlyReadItem) {
  std::istringstream in(std::string("\xFF\xFF\xFF", 3));
  TBinReader r(in);
  // The three bytes that were there must not show through as 0x00FFFFFF.
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_FALSE(r.ok());
}

// A stream that cannot seek: Remaining() does not know.
class TPipeBuf : public std::streambuf {
public:
  // The get area points into data_, so the buffer must own its copy of the text. No seek function
  // is overridden, and the base class versions report failure.
  explicit TPipeBuf(std::string data) : data_(std::move(data)) {
    setg(data_.data(), data_.data(), data_.data() + data_.size());
  }

private:
  std::string data_;
};

TEST(BinStream, RemainingIsZeroWhenNotSeekable) {
  TPipeBuf buf("abcdef");
  std::istream in(&buf);
  TBinReader r(in);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(r.U8(), 'a');  // the stream still reads
  EXPECT_TRUE(r.ok());
}

TEST(BinStream, TextFieldsCutAtCharacterAndNul) {
  std::ostringstream out;
  TBinWriter w(out);
  w.Text("錯誤", 5);      // 6 bytes do not fit: only the first character
  w.Text("Veltrix 5.01", 20);
  w.Text("toolong", 3);
  // Field one is 3 bytes and 2 zeros, field two 12 and 8. A text that fills its field, as "too"
  // does, gets no ending zero.
  EXPECT_EQ(out.str(), std::string("錯\0\0", 5) + std::string("Veltrix 5.01") + std::string(8, '\0') + "too");

  std::istringstream in(std::string("ab\0cd", 5) + "xyz");
  TBinReader r(in);
  // The text ends at the zero, but all 5 bytes are consumed; otherwise the next field would start
  // at "cd".
  EXPECT_EQ(r.Text(5), "ab");
  EXPECT_EQ(r.Text(3), "xyz");
  EXPECT_TRUE(r.ok());
}

}  // namespace
