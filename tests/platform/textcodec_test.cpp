/*
 * Checks the conversions between UTF-8 and CP950, the strict UTF-8 test and the cutting of text to
 * a byte limit. Expected bytes are written as hex escapes, so each result is compared byte for
 * byte. Input that cannot be converted must give a replacement mark and leave its neighbours
 * intact.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, StrictUtf8) {
  struct {
    const char *bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"錯誤 合格", true},
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong
      {"\xF0\x80\x80\xAF", false},  // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE9\x8C", false},          // cut short
      {"\x80", false},              // lone continuation byte
      {"\xFF", false},
      {"\xBF\xF9\xBB\x7E", false},  // Big5 "錯誤"
  };
  for (const auto &c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextCodec, Cp950RoundTrip) {
  struct {
    const char *utf8, *cp950;
  } cases[] = {
      {"錯誤", "\xBF\xF9\xBB\x7E"},
      {"合格", "\xA6\x58\xAE\xE6"},
      {"X軸 = 12.5 mm", "X\xB6\x62 = 12.5 mm"},
      {"", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Utf8ToCp950(c.utf8), c.cp950) << c.utf8;
    EXPECT_EQ(Cp950ToUtf8(c.cp950), c.utf8) << c.utf8;
    // FileTextToUtf8 is not told the encoding: the CP950 bytes and the UTF-8 bytes of a text must
    // both come out as the same UTF-8.
    EXPECT_EQ(FileTextToUtf8(c.cp950), c.utf8) << c.utf8;
    EXPECT_EQ(FileTextToUtf8(c.utf8), c.utf8) << c.utf8;
  }
}

TEST(TextCodec, WhatDoesNotConvertIsMarked) {
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(Cp950ToUtf8("A\xFF" "B"), "A\xEF\xBF\xBD" "B");
  EXPECT_EQ(Cp950ToUtf8("\xBF"), "\xEF\xBF\xBD");  // lead byte at the end
  EXPECT_EQ(Utf8ToCp950("a\xF0\x9F\x98\x80" "b"), "a?b");  // no emoji in CP950
  EXPECT_EQ(Utf8ToCp950("a\xFF" "b"), "a?b");              // not UTF-8
  EXPECT_EQ(Utf8ToCp950(std::string(5000, 'x') + "錯"), std::string(5000, 'x') + "\xBF\xF9");
}

TEST(TextCodec, CutUtf8NeverSplitsACharacter) {
  const std::string s = "a錯誤b";  // 1 + 3 + 3 + 1 bytes
  // Indexed by the byte limit: 錯 fills bytes 1 to 3, so limits 1 to 3 give "a" and 4 gives "a錯".
  // Limit 9 is past the 8 bytes and returns the whole text.
  const char *expect[] = {"", "a", "a", "a", "a錯", "a錯", "a錯", "a錯誤", "a錯誤b", "a錯誤b"};
  for (std::size_t n = 0; n < std::size(expect); ++n) {
    const std::string cut = CutUtf8(s, n);
    EXPECT_EQ(cut, expect[n]) << n;
    EXPECT_TRUE(IsValidUtf8(cut)) << n;
  }
  EXPECT_EQ(CutUtf8("\xF0\x9F\x98\x80" "x", 3), "");
  EXPECT_EQ(CutUtf8("\xF0\x9F\x98\x80" "x", 4), "\xF0\x9F\x98\x80");
}

}  // namespace
