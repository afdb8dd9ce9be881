// Steps, the program's growth and the caption lines.
#include <gtest/gtest.h>

#include "elements/Solid.h"
#include "platform/strtable.h"
#include "tests/workspace/program/ProgramFixture.h"

// Checks how steps and programs hold their data and how a step is turned into a caption. A step is
// four header words plus a list of 32-bit items, the first of which is the command and the rest
// its arguments, read as integers, floats or 16-bit halves. A program keeps copies of the steps
// added to it. Captions depend on the global language setting, so those tests set it first and
// restore it afterwards.
TEST(PrgCodeTest, ANewStepHasNoItemsAndItsHeaderWords) {
  TPrgCode s;
  EXPECT_EQ(s.GetCount(), 0);
  EXPECT_EQ(s.Word0, 0);
  EXPECT_EQ(s.LeastNo, 0);
  EXPECT_EQ(s.Word2, 4);
  EXPECT_EQ(s.Word3, 10);
  EXPECT_EQ(s.Command(), 0);
  EXPECT_EQ(TPrgCode(7).Word0, 7);
}

TEST(PrgCodeTest, ACopyIsDeepAndClearingKeepsTheHeaderWords) {
  TPrgCode source = Step({pcInputData, 5, 0}, 3, 1, 2, 9);
  TPrgCode copy = source;
  EXPECT_EQ(copy, source);
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(copy.LeastNo, 3);
  EXPECT_EQ(copy.Word0, 1);
  EXPECT_EQ(copy.Word3, 9);
  ASSERT_EQ(source.GetCount(), 3);
  EXPECT_EQ(source.GetValue(1), 5);

  TProgram p;
  p.Add(source);
  // Changing the source after Add must not reach the step stored in the program.
  source.SetValue(1, TCode(10));
  EXPECT_EQ(p.At(0)->GetValue(1), 5);
}

TEST(PrgCodeTest, HalvesAndValuesOfItems) {
  TPrgCode s = Step({pcInputData, -1, TCode(2.5f)});
  EXPECT_EQ(s.GetLow(0), 7);
  EXPECT_EQ(s.GetHigh(0), 1);
  EXPECT_EQ(s.GetLow(1), -1);  // sign-extended
  EXPECT_EQ(s.GetHigh(1), -1);
  EXPECT_EQ(s.GetFloat(2), 2.5f);
  // Each setter leaves the other half alone: 0xFFFFFFFF becomes 0xFFFF1234, then 0x00021234.
  s.SetLow(1, 0x1234);
  s.SetHigh(1, 0x0002);
  EXPECT_EQ(s.GetValue(1), 0x21234);
  // Outside the items: 0, and nothing written.
  EXPECT_EQ(s.GetValue(3), 0);
  EXPECT_EQ(s.GetLow(-1), 0);
  // Writing one past the end must not lengthen the step either.
  s.SetValue(3, TCode(9));
  EXPECT_EQ(s.GetCount(), 3);
}

TEST(PrgCodeTest, AProgramAppendsManyStepsInOrder) {
  TProgram p;
  p.Add(Step({pcDeleteAll}));
  TPrgCodes more;
  for (int i = 0; i < 1000; ++i) more.Add(Step({pcDeleteSelect, i}));
  ASSERT_TRUE(p.AppendAll(more));
  ASSERT_EQ(p.GetCount(), 1001);
  EXPECT_EQ(p.At(0)->Command(), pcDeleteAll);
  // The step already present shifts the appended ones by one, so the step made with i = 999 sits
  // at index 1000.
  EXPECT_EQ(p.At(1000)->GetValue(1), 999);
  EXPECT_EQ(p.RunIndex, -1);
}

class CaptionTest : public ::testing::Test {
protected:
  // The language outlives a test, so a test that switched to English would otherwise change the
  // captions in later ones.
  void TearDown() override { SetLanguage(lgChinese); }
};

TEST_F(CaptionTest, CaptionLinesOfTheCommands) {
  SetLanguage(lgChinese);
  const std::string m5 = MethodNameOfType(5), m1 = MethodNameOfType(1);
  // An empty method name would let the input-data cases pass without showing that a name is
  // printed.
  ASSERT_FALSE(m5.empty());
  struct Case {
    TPrgCode step;
    std::string text;
  };
  // Every argument is followed by a space, the last one included; floats get three decimals. An
  // input-data step shows its least number for type 5 but not for type 1, then [H] for 0 or [V]
  // for 1. A step without items has command 0 and gets the point prompt.
  const Case cases[] = {
      {Step({pcPoint, 120, 245}), "請輸入一點120 245 "},
      {Step({pcPoint}), "請輸入一點"},
      {Step({pcForcePoint}), "請輸入一點"},
      {Step({pcInputData, 5, 0}, 3), " " + m5 + "3點 [H] "},
      {Step({pcInputData, 1, 1}, 3), " " + m1 + " [V] "},
      {Step({pcCircle, 1.5f, 2.0f, 3.25f, 4.0f}), "影像圓心1.500 2.000 3.250 4.000 "},
      {Step({pcBSpline, 1.5f, 2.0f, 3.25f, 4.0f}), "1.500 2.000 3.250 4.000 "},
      {Step({pcSetWorld, -0.5f, 0.0f, 100.0f, 75.125f, 640, 480}), "顯示範圍-0.500 0.000 100.000 75.125 640 480 "},
      {Step({pcSetView, 0, 0, 639, 479, 640}), "視窗範圍0 0 639 479 640 "},
      {Step({pcPastRead, 2, 0}), "記憶呼出2 0 "},
      {Step({pcMouseUp, 3, 4}), "滑    鼠3 4 "},
      {Step({pcCancel}), "取消輸入"},
      {Step({pcCircle1, 1.0f}), "影像圓心(B)1.000 "},  // too few items: what is there
      {Step({0x7777, 5}), "5 "},                        // unknown command: no name
      {TPrgCode(), "請輸入一點"},
  };
  for (const Case &c : cases) EXPECT_EQ(PrgCodeText(c.step), c.text) << c.step.Command();
}

TEST_F(CaptionTest, CaptionsFollowTheLanguage) {
  SetLanguage(lgEnglish);
  EXPECT_EQ(PrgCodeText(Step({pcPoint, 1, 2})), "Enter a point1 2 ");
  EXPECT_EQ(PrgCodeName(Step({pcRectangle1})), "Cross point (B)");
  EXPECT_EQ(PrgCodeText(Step({pcInputData, 10, 0}, 6)), " " + MethodNameOfType(10) + "6Point [H] ");
}
