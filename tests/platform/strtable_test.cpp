#include "platform/strtable.h"

#include <gtest/gtest.h>

extern const char *const kStrings_zh_TW;
extern const char *const kStrings_en;

namespace {

TEST(StringTable, ChineseUntilSwitched) { EXPECT_EQ(GetLanguage(), lgChinese); }

TEST(StringTable, ParsesLinesCommentsAndEscapes) {
  const char *text =
      "# id<TAB>text\n"
      "9100\t刪除元素 ?\n"
      "9101\tLine one\\nLine two\\tTabbed \\\\ back\r\n"
      "9102\t\n"
      "#9103\tcommented out\n"
      "9104 no tab\n"
      "x9105\tnot a number\n"
      " 9106\tleading blank\n"
      "9107\tunknown \\q escape and trailing \\\n"
      "9100\tsecond of an id\n"
      "\n"
      "9108\tlast line without end";
  const std::map<int, std::string> expect = {
      {9100, "刪除元素 ?"},
      {9101, "Line one\nLine two\tTabbed \\ back"},
      {9102, ""},
      {9107, "unknown \\q escape and trailing \\"},
      {9108, "last line without end"},
  };
  EXPECT_EQ(ParseStringTable(text), expect);
  EXPECT_TRUE(ParseStringTable("").empty());
  EXPECT_TRUE(ParseStringTable(nullptr).empty());
}

TEST(StringTable, LoadStrReadsTheTableOfTheLanguage) {
  const auto zh = ParseStringTable(kStrings_zh_TW);
  const auto en = ParseStringTable(kStrings_en);
  SetLanguage(lgChinese);
  for (const auto &[id, text] : zh) EXPECT_EQ(LoadStr(id), text) << id;
  SetLanguage(lgEnglish);
  EXPECT_EQ(GetLanguage(), lgEnglish);
  for (const auto &[id, text] : en) EXPECT_EQ(LoadStr(id), text) << id;
  EXPECT_EQ(LoadStr(-1), "");
  EXPECT_EQ(LoadStr(99999), "");
  SetLanguage(lgChinese);
  EXPECT_EQ(LoadStr(99999), "");
}

}  // namespace
