/*
 * Checks how string tables are parsed, looked up and kept on disk. One test parses a literal, the
 * next parses the kStrings tables with the same function and expects LoadStr to return those
 * texts, and the last scans the table files line by line. The language is shared state: the first
 * test expects Chinese before any switch, so the lookup test ends in Chinese.
 */
#include "platform/strtable.h"

#include <gtest/gtest.h>

#include <vector>

#include <string>

#include <map>

#include <fstream>

#include <filesystem>

extern const char *const kStrings_zh_TW;
extern const char *const kStrings_en;

namespace {

TEST(StringTable, ChineseUntilSwitched) { EXPECT_EQ(GetLanguage(), lgChinese); }

// A line counts only if digits are followed at once by a tab. The first text of an id wins, so
// 9100 keeps its first line. A carriage return before the line end is dropped, an empty text still
// makes an entry, and a backslash that starts no known escape stays.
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

// Each text id stands once in a language's tables, and both languages have
// the same ids: a second file taking an id would silently replace a text.
TEST(StringTableFiles, EveryIdOnceAndInBothLanguages) {
  std::map<std::string, std::map<int, std::string>> ids;  // language -> id -> file
  for (const char *lang : {"zh_TW", "en"}) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(STRINGS_DIR) / lang;
    if (std::filesystem::exists(dir.string() + ".txt")) files.push_back(dir.string() + ".txt");
    for (const auto &f : std::filesystem::directory_iterator(dir))
      if (f.path().extension() == ".txt") files.push_back(f.path());
    for (const auto &f : files) {
      std::ifstream in(f);
      std::string line;
      while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // The first character that is no digit must be the tab itself: in "9100<TAB>x" both are at
        // 4, in " 9106<TAB>x" they are at 0 and 5.
        if (tab == std::string::npos || tab == 0 || line.find_first_not_of("0123456789") != tab) continue;
        const int id = std::stoi(line.substr(0, tab));
        // emplace leaves the earlier entry in place, so the message can name both files.
        auto [it, fresh] = ids[lang].emplace(id, f.filename().string());
        EXPECT_TRUE(fresh) << lang << ": id " << id << " in " << it->second << " and " << f.filename();
      }
    }
  }
  // Guards against a scan that found nothing, where both loops below would pass without a check.
  EXPECT_GT(ids["en"].size(), 100u);
  for (const auto &[id, file] : ids["zh_TW"]) EXPECT_TRUE(ids["en"].count(id)) << id << " has no English text (" << file << ")";
  for (const auto &[id, file] : ids["en"]) EXPECT_TRUE(ids["zh_TW"].count(id)) << id << " has no Chinese text (" << file << ")";
}
