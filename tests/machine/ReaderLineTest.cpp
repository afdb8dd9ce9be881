/*
 * Checks how text from a serial readout becomes numbers and complete lines. The parsing helpers
 * are called directly on literal strings. The line reader is polled over a string-backed input
 * device instead, so bytes can be appended between polls and the recorder host's clock moved
 * during a read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/Com.h"
#include "machine/ReaderLine.h"
#include "tests/support/RecorderHost.h"

namespace {

// An input device over a string.
class TStringInput : public TInputDevice {
public:
  explicit TStringInput(std::string s) : data(std::move(s)) {}
  unsigned char ReadChar() override {
    // Returns 0 once the string is used up; appending to data makes reading continue from pos.
    if (pos >= data.size()) return 0;
    // Runs before the byte is handed over, so a clock advance made here counts against the poll
    // that is reading.
    if (onRead) onRead();
    return static_cast<unsigned char>(data[pos++]);
  }
  bool IsOpen() override { return true; }
  std::string data;
  size_t pos = 0;
  std::function<void()> onRead;
};

TEST(ReaderLine, DecimalConversion) {
  struct Case {
    const char *text;
    bool ok;
    double value;
  } cases[] = {
      {" 12.345", true, 12.345}, {"-6.000 Y", true, -6.0}, {"+1.5e2x", true, 150},
      {"\n 3", true, 3},         {"1e", true, 1},         {".5", true, 0.5},
      {"-.5", true, -0.5},       {"abc", false, 0},       {"", false, 0},
      {"-", false, 0},           {".", false, 0},         {"inf", false, 0},
      {"nan", false, 0},         {"0x10", true, 0},       {"1e999", false, 0},
      {"12,5", true, 12},
  };
  for (const Case &c : cases) {
    // The odd start value shows that a failed parse leaves the output untouched.
    double v = -99;
    EXPECT_EQ(TryParseDecimal(c.text, v), c.ok) << c.text;
    if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    else EXPECT_EQ(v, -99) << c.text;
  }
  EXPECT_EQ(ParseDecimal("junk"), 0.0);
}

TEST(ReaderLine, NumberFieldsJoinDigits) {
  EXPECT_DOUBLE_EQ(ParseNumberField("Y= -0012.500 mm"), -12.5);
  EXPECT_DOUBLE_EQ(ParseNumberField("X: 12.5 mm"), 12.5);
  // The 2 of "m2" is joined to the digits before it, giving 12.52.
  EXPECT_DOUBLE_EQ(ParseNumberField("12.5 m2"), 12.52);
  EXPECT_DOUBLE_EQ(ParseNumberField("no digits"), 0.0);
  char buf[4];
  // The limit of 3 counts digits only; the fourth byte of buf takes the terminator.
  EXPECT_EQ(ExtractNumber("a1b2c3d4e5", buf, 3), 3);
  EXPECT_STREQ(buf, "123");
}

TEST(ReaderLine, LetterFieldsCutAtEveryFoundLetter) {
  std::string_view f[4];
  bool found[4];
  // Results follow the order of "XYZT", not the order in the text, so T, which stands before Z,
  // lands in f[3].
  SplitLetterFields("X 12.345 Y -6.000 T Z 1.5", "XYZT", f, found);
  EXPECT_EQ(f[0], " 12.345 ");
  EXPECT_EQ(f[1], " -6.000 ");
  EXPECT_EQ(f[2], " 1.5");
  EXPECT_EQ(f[3], " ");
  SplitLetterFields("Y 3", "XYZT", f, found);
  EXPECT_FALSE(found[0]);
  EXPECT_TRUE(found[1]);
  EXPECT_EQ(f[1], " 3");
  // Only the first occurrence cuts.
  SplitLetterFields("X1X2Y3", "XY", f, found);
  EXPECT_EQ(f[0], "1X2");
}

TEST(ReaderLine, PlainText) {
  EXPECT_TRUE(IsPlainReplyText("X 1.0\tY 2"));
  EXPECT_TRUE(IsPlainReplyText("\nX 1"));
  EXPECT_FALSE(IsPlainReplyText(std::string("X 1\x01", 4)));
  EXPECT_FALSE(IsPlainReplyText("X \xe4\xb8\xad"));
}

TEST(ReaderLine, LinesSpanPollsAndOverlongLinesAreDropped) {
  TRecorderHost host;
  TReaderLine line(8, leCR, 0);
  std::vector<std::string> lines;
  auto collect = [&](std::string_view l) { lines.emplace_back(l); };
  TStringInput in("abc");
  // Three bytes are consumed but no CR has come, so "abc" is held until the next poll adds "d" and
  // the CR.
  EXPECT_EQ(line.Poll(in, collect), 3);
  in.data += "d\rtoo long a line\rok\r";
  while (line.Poll(in, collect) > 0) {
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "abcd");
  EXPECT_EQ(lines[1], "ok");
  EXPECT_EQ(line.droppedLines, 1);
  // A line of exactly the capacity is kept.
  in.data += "12345678\r";
  while (line.Poll(in, collect) > 0) {
  }
  EXPECT_EQ(lines.back(), "12345678");
}

TEST(ReaderLine, TimeLimitLeavesTheNextByteForTheNextPoll) {
  TRecorderHost host;
  TReaderLine line(100, leCRorLF, 600);
  TStringInput in("X1\nY2\n");
  // With a limit of 600, reads end at 400 and 800, so the poll stops after two bytes and the line
  // feed stays unread.
  in.onRead = [&] { host.Advance(400); };
  std::vector<std::string> lines;
  EXPECT_EQ(line.Poll(in, [&](std::string_view l) { lines.emplace_back(l); }), 2);
  EXPECT_EQ(in.pos, 2u);
  EXPECT_TRUE(lines.empty());
  line.Poll(in, [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
