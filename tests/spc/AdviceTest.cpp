// Capability advice tables: the built-in rows, lookups on the boundaries, the
// table files in the home folder, reading bad rows, and Save/Load round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/strtable.h"
#include "platform/textcodec.h"
#include "spc/Advice.h"
#include "tests/support/TempDir.h"

namespace {

// A home folder of the test's own.
class AdviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ORBISK_HOME", home.path().c_str(), 1);
    SetLanguage(lgChinese);
  }
  void TearDown() override {
    unsetenv("ORBISK_HOME");
    SetLanguage(lgChinese);
  }
  TTempDir home;
};

struct TGradeCase {
  float v;
  const char *grade;
  int advice;
};

void ExpectGrades(TValTab &tab, std::initializer_list<TGradeCase> cases) {
  for (const TGradeCase &c : cases) {
    const TIDMsg m = tab.Lookup(c.v);
    EXPECT_EQ(m.Grade, c.grade) << c.v;
    EXPECT_EQ(m.Advice, c.advice ? LoadStr(c.advice) : std::string()) << c.v;
  }
}

}  // namespace

TEST_F(AdviceTest, BuiltInRowsGradeTheBoundariesByTheFirstRow) {
  TCaHlp ca;
  EXPECT_EQ(ca.Title, "製程準確度");
  EXPECT_EQ(ca.GetCount(), 5);
  ExpectGrades(ca, {{0.0f, "A+", 9101}, {0.125f, "A", 9100}, {0.25f, "B", 9102}, {0.5f, "C", 9103},
                    {0.6f, "D", 9104}, {-0.1f, "A+", 9101}});
  TCpHlp cp;
  EXPECT_EQ(cp.Title, "製程精密度");
  ExpectGrades(cp, {{1.67f, "A+", 9201}, {1.33f, "A", 9200}, {1.0f, "B", 9202}, {0.67f, "C", 9203},
                    {0.0f, "D", 9204}, {1e21f, "", 0}});
  TCpPHlp comb;
  EXPECT_EQ(comb.Title, "綜合分析");
  EXPECT_EQ(comb.GetCount(), 13);
  ExpectGrades(comb, {{2.0f, "1", 9301}, {1.5f, "9", 9309}, {0.67f, "12", 9312}, {0.5f, "13", 9313},
                      {1.7f, "4", 9304}});
  EXPECT_EQ(comb.Lookup(std::nanf("")).Grade, "");
  // The Cp rows under the capability title.
  TCpkHlp cpk;
  EXPECT_EQ(cpk.Title, "製程能力");
  ExpectGrades(cpk, {{1.33f, "A", 9200}});
  EXPECT_EQ(TValTab("x.txt").MakeDefault(), 0);
}

TEST_F(AdviceTest, BuiltInTextsFollowTheLanguageAfterAReload) {
  HlpExpert().Load();
  EXPECT_EQ(HlpExpert().CaHlp->Title, "製程準確度");
  SetLanguage(lgEnglish);
  EXPECT_EQ(HlpExpert().Load(), 1);
  EXPECT_EQ(HlpExpert().CaHlp->Title, "Process accuracy");
  EXPECT_EQ(HlpExpert().CpkHlp->Title, "Process capability");
  EXPECT_EQ(HlpExpert().CpPHlp->Lookup(1.5f).Advice, LoadStr(9309));
  EXPECT_NE(LoadStr(9309), "");
  EXPECT_EQ(HlpExpert().CpHlp->Lookup(0.0f).Grade, "D");
}

TEST_F(AdviceTest, SaveWritesTheRowsAndLoadReadsThemBack) {
  TCaHlp ca;
  ASSERT_TRUE(ca.Save());
  const std::string text = home.read("Ca.txt");
  const std::string head = "製程準確度\r\n5\r\n[-1e+20,0]A+:" + LoadStr(9101) + "\r\n[0,0.125]A:" + LoadStr(9100) + "\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\r\n[0.5,1e+20]D:" + LoadStr(9104) + "\r\n"), std::string::npos);

  // The saved file is the table from now on: same rows, same bounds.
  TCaHlp again;
  ASSERT_EQ(again.GetCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(again.At(i)->Grade, ca.At(i)->Grade);
    EXPECT_EQ(again.At(i)->Advice, ca.At(i)->Advice);
    EXPECT_EQ(again.At(i)->Range.lo, ca.At(i)->Range.lo);
    EXPECT_EQ(again.At(i)->Range.hi, ca.At(i)->Range.hi);
  }
  // So it does not follow the language.
  SetLanguage(lgEnglish);
  EXPECT_EQ(TCaHlp().Title, "製程準確度");

  // Saving under another name; the combined table's float bounds survive.
  TCpPHlp comb;
  ASSERT_TRUE(comb.Save(home.file("other.txt").c_str()));
  TValTab back("other.txt");
  std::ifstream in(home.file("other.txt"), std::ios::binary);
  back.Load(in);
  ASSERT_EQ(back.GetCount(), 13);
  EXPECT_EQ(back.At(1)->Range.lo, 1.76f);
  EXPECT_EQ(back.Lookup(1.5f).Grade, "9");
  EXPECT_FALSE(comb.Save("/nonexistent-folder/x.txt"));
}

TEST_F(AdviceTest, BadRowsAreDroppedAndTheOthersKept) {
  home.write("Cp.txt",
             "My table\n"
             "8\n"
             "[2,1]reversed:never matches\n"
             "[0,1]:empty grade\n"
             "[a,1]Q:not a number\n"
             "[0,1] no colon\n"
             "\n"
             "( 0.5 ; 1 )ok:half:to one\n"
             "[-1,0.5]low:below half\r\n");
  TCpHlp cp;
  EXPECT_EQ(cp.Title, "My table");
  ASSERT_EQ(cp.GetCount(), 3);
  EXPECT_EQ(cp.Lookup(1.5f).Grade, "");  // 2 .. 1 is read as it stands
  EXPECT_EQ(cp.Lookup(0.75f).Grade, "ok");
  EXPECT_EQ(cp.Lookup(0.75f).Advice, "half:to one");
  EXPECT_EQ(cp.Lookup(0.5f).Grade, "ok");
  EXPECT_EQ(cp.Lookup(0.0f).Advice, "below half");

  // A separator is one character, whatever its length in bytes: here "é"
  // closes the range and the grade begins with the bracket.
  home.write("Ca.txt", "t\n3\n[0,1é]A:x\n«2、3»B:y\n[4,5]:\n");
  TCaHlp ca;
  ASSERT_EQ(ca.GetCount(), 2);
  EXPECT_EQ(ca.Lookup(0.5f).Grade, "]A");
  EXPECT_EQ(ca.Lookup(0.5f).Advice, "x");
  EXPECT_EQ(ca.Lookup(2.5f).Grade, "B");
}

TEST_F(AdviceTest, EmptyFileCountsAndEncodings) {
  home.write("Ca.txt", "");
  TCaHlp empty;
  EXPECT_EQ(empty.Title, "");
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(empty.Lookup(0.1f).Grade, "");
  EXPECT_EQ(empty.Lookup(0.1f).Advice, "");

  // A count past the rows stops at the end; a count that is no number is 0.
  home.write("CpP.txt", "t\n99\n[0,1]a:b\n");
  EXPECT_EQ(TCpPHlp().GetCount(), 1);
  home.write("CpP.txt", "t\nmany\n[0,1]a:b\n");
  EXPECT_EQ(TCpPHlp().GetCount(), 0);
  home.write("CpP.txt", "t\n-4\n[0,1]a:b\n");
  EXPECT_EQ(TCpPHlp().GetCount(), 0);
  // Fewer rows counted than written: only those.
  home.write("CpP.txt", "t\n1\n[0,1]a:b\n[1,2]c:d\n");
  EXPECT_EQ(TCpPHlp().GetCount(), 1);

  // A table of the earlier program in CP950.
  home.write("Cpk.txt", Utf8ToCp950("舊標題\r\n1\r\n[0,9]甲:理想\r\n"));
  TCpkHlp cpk;
  EXPECT_EQ(cpk.Title, "製程能力");
  ASSERT_EQ(cpk.GetCount(), 1);
  EXPECT_EQ(cpk.Lookup(1.0f).Grade, "甲");
  EXPECT_EQ(cpk.Lookup(1.0f).Advice, "理想");

  // Texts past 255 characters are cut at a character.
  home.write("Ca.txt", std::string(300, 'x') + "\n1\n[0,1]" + std::string(300, 'g') + ":" + std::string(100, 'a') + "\n");
  TCaHlp longText;
  EXPECT_EQ(longText.Title.size(), 255u);
  ASSERT_EQ(longText.GetCount(), 1);
  EXPECT_EQ(longText.At(0)->Grade.size(), 255u);
}

TEST(AdviceRange, ConstructorSwapsAndBothEndsHold) {
  const TValRange r(2.0f, 1.0f);
  EXPECT_EQ(r.lo, 1.0f);
  EXPECT_EQ(r.hi, 2.0f);
  EXPECT_TRUE(r.Holds(1.0f));
  EXPECT_TRUE(r.Holds(2.0f));
  EXPECT_FALSE(r.Holds(2.0001f));
  const TValMsg m(2.0f, 1.0f, TIDMsg{"g", "a"});
  EXPECT_EQ(m.Range.lo, 2.0f);
  EXPECT_FALSE(m.Range.Holds(1.5f));
}
