// The element base: units, type names, tolerance, texts, record header and
// the number input.
#include "elements/SPoint.h"
#include "tests/elements/ElementsFixture.h"

namespace {

// An element of a given type code with the base's behaviour otherwise.
struct TTyped : TSolid {
  explicit TTyped(int code) : code(code) {}
  // The base looks up its kind and method names through this virtual call, so a bare code is
  // enough to test the name tables.
  int GetType() const override { return code; }
  int code;
};

using SolidTest = ElementsTest;

TEST_F(SolidTest, LengthUnitFactors) {
  // The factor multiplies a value in the first unit to give the second. A mil is a thousandth of
  // an inch, so mil to mm is 25.4 / 1000.
  EXPECT_DOUBLE_EQ(LengthUnitFactor(unMM, unINCH), 1.0 / 25.4);
  EXPECT_DOUBLE_EQ(LengthUnitFactor(unINCH, unUM), 25400.0);
  EXPECT_DOUBLE_EQ(LengthUnitFactor(unMIL, unMM), 25.4 / 1000.0);
  EXPECT_DOUBLE_EQ(LengthUnitFactor(unUM, unMIL), 1000.0 / 25400.0);
  EXPECT_DOUBLE_EQ(LengthUnitFactor(unMM, unMM), 1.0);
  // A unit code outside the table, at either end, gives the neutral factor 1 and leaves the value
  // as it is.
  EXPECT_DOUBLE_EQ(LengthUnitFactor(unMM, unMax), 1.0);
  EXPECT_DOUBLE_EQ(LengthUnitFactor(-1, unMM), 1.0);
}

TEST_F(SolidTest, NewElementTakesDefaultUnitAtCreation) {
  // The call returns the previous default, so a caller can restore it. Elements that already exist
  // keep the unit they were created with.
  EXPECT_EQ(SetDefaultUnit(unUM), unMM);
  TSolid e;
  EXPECT_EQ(e.LengthUnit, unUM);
  EXPECT_EQ(e.DegUnit, 1);
  EXPECT_EQ(e.Selected, 0);
  EXPECT_EQ(e.UpperLimit, 0.0f);
  EXPECT_EQ(e.LowerLimit, 0.0f);
  EXPECT_EQ(e.Nominal, 0.0f);
  EXPECT_EQ(SetDefaultUnit(unINCH), unUM);
  EXPECT_EQ(e.LengthUnit, unUM);
  EXPECT_EQ(TSolid().LengthUnit, unINCH);
}

TEST_F(SolidTest, KindAndMethodNames) {
  struct Case {
    int code;
    const char *kind, *method;
  } cases[] = {
      {0, "實體", "虛擬實體"},  {1, "點", "直接輸入"},     {5, "圓", "迴歸圓"},
      {8, "點", "兩線交點"},    {10, "弧", "迴歸弧"},      {17, "球", "球"},
      {23, "中分線", "中分線"}, {257, "", "點加線座標"},   {263, "", "原始絕對座標"},
      {512, "", "虛擬實體"},
  };
  // Codes such as 257 and 263 have a method name but an empty kind. Code 512 has neither and falls
  // back to the method name of code 0.
  for (const Case &c : cases) {
    TTyped e(c.code);
    EXPECT_EQ(e.GetKindName(), c.kind) << c.code;
    EXPECT_EQ(e.GetMethodName(), c.method) << c.code;
  }
  SetLanguage(lgEnglish);
  EXPECT_EQ(TTyped(5).GetMethodName(), "Regression circle");
  // The language is a global setting, so it is put back for tests that expect Chinese texts.
  SetLanguage(lgChinese);
}

TEST_F(SolidTest, ChangeDegUnitTogglesFlagAndKeepsLengths) {
  TSPoint p(25.4f, 1.0f, 2.0f);
  // The result is 1 for both toggles, so it does not tell the new state; DegUnit does.
  EXPECT_EQ(p.ChangeDegUnit(), 1);
  EXPECT_EQ(p.DegUnit, 0);
  EXPECT_EQ(p.ChangeDegUnit(), 1);
  EXPECT_EQ(p.DegUnit, 1);
  EXPECT_EQ(p.x, 25.4f);
  EXPECT_EQ(p.LengthUnit, unMM);
}

// Plays the user at the dialog. It receives the limits as deviations from the nominal, 10.5 - 10 =
// 0.5 and 9.75 - 10 = -0.25, and must answer in the same form. Returning 1 accepts the input.
int AnswerTolerance(float *nominal, float *upper, float *lower) {
  EXPECT_FLOAT_EQ(*nominal, 10.0f);
  EXPECT_FLOAT_EQ(*upper, 0.5f);
  EXPECT_FLOAT_EQ(*lower, -0.25f);
  *nominal = 20.0f;
  *upper = 0.1f;
  *lower = -0.2f;
  return 1;
}

TEST_F(SolidTest, EditTolerance) {
  TSolid e;
  e.Nominal = 10.0f;
  e.UpperLimit = 10.5f;
  e.LowerLimit = 9.75f;
  // No dialog in this system: nothing changes.
  EXPECT_EQ(e.EditTolerance(nullptr), 0);
  EXPECT_EQ(e.Nominal, 10.0f);
  EXPECT_EQ(e.UpperLimit, 10.5f);
  EXPECT_EQ(e.LowerLimit, 9.75f);

  TSolid other;
  // With a source element the three values are copied from it, which works without a dialog.
  EXPECT_EQ(other.EditTolerance(&e), 1);
  EXPECT_EQ(other.Nominal, 10.0f);
  EXPECT_EQ(other.UpperLimit, 10.5f);
  EXPECT_EQ(other.LowerLimit, 9.75f);

  // A dialog edits the nominal and the two deviations.
  ToleranceInputHook = AnswerTolerance;
  EXPECT_EQ(e.EditTolerance(nullptr), 1);
  EXPECT_FLOAT_EQ(e.Nominal, 20.0f);
  // The deviations are turned back into absolute limits around the new nominal: 20 + 0.1 and 20 -
  // 0.2.
  EXPECT_FLOAT_EQ(e.UpperLimit, 20.1f);
  EXPECT_FLOAT_EQ(e.LowerLimit, 19.8f);
}

TEST_F(SolidTest, TextsOfTheBaseAndAllText) {
  TSolid e;
  EXPECT_STREQ(e.GetValueText(0), "Test    0.000");
  EXPECT_EQ(e.GetValueText(1), nullptr);
  // A blank follows each value, including the last one.
  EXPECT_STREQ(e.GetAllText(), "Test    0.000 ");

  TSPoint p(1, 2, 3);
  EXPECT_STREQ(p.GetAllText(), "X  1.000 Y  2.000 Z  3.000 ");
  EXPECT_STREQ(p.GetDescription(), "點 X  1.000 Y  2.000 Z  3.000 ");
  SetValueDecimals(4);
  EXPECT_STREQ(p.GetValueText(0), "X  1.0000");
  // A negative number of decimals is raised to 0, and the value in force is returned.
  EXPECT_EQ(SetValueDecimals(-3), 0);
  EXPECT_STREQ(ValueFormat, "%.0f");
}

// A value name (or its translation) holding '%' is text, never format.
TEST_F(SolidTest, PercentInAValueNameIsWrittenAsItIs) {
  struct TNamed : TSPoint {
    TNamed() : TSPoint(1.5f, 0, 0) {}
    std::string GetValueName(int) const override { return "Rate 100%% "; }
  } p;
  // Both percent signs survive. Used as a format, the name would come out with a single one.
  EXPECT_STREQ(p.GetValueText(0), "Rate 100%%  1.500");
}

TEST_F(SolidTest, RecordHeader) {
  TSolid e;
  e.LengthUnit = unUM;
  e.DegUnit = 1;
  // The unit comes first and the degree flag second, both 16 bits with the low byte first. The
  // explicit length keeps the zero bytes in the string.
  EXPECT_EQ(SaveBytes(e), std::string("\x03\x00\x01\x00", 4));

  TSolid r;
  ASSERT_EQ(LoadBytes(r, I16(2) + I16(0)), 1);
  EXPECT_EQ(r.LengthUnit, unMIL);
  EXPECT_EQ(r.DegUnit, 0);
  // Short and damaged headers fail and change nothing.
  EXPECT_EQ(LoadBytes(r, std::string("\x01\x00\x01", 3)), 0);
  // Unit 7 is outside the known units. The header is refused as a whole, so the flag of 1 that
  // follows it is not taken over either.
  EXPECT_EQ(LoadBytes(r, I16(7) + I16(1)), 0);
  EXPECT_EQ(r.LengthUnit, unMIL);
  EXPECT_EQ(r.DegUnit, 0);
}

TEST_F(SolidTest, CloneOfTheBaseIsAFreshElement) {
  TSolid e;
  e.LengthUnit = unUM;
  e.Nominal = 3.0f;
  e.Selected = 1;
  // The base copies nothing: the clone has the default unit, no tolerance and no selection. The
  // caller owns it.
  TSolid *c = e.Clone();
  EXPECT_EQ(c->LengthUnit, unMM);
  EXPECT_EQ(c->Nominal, 0.0f);
  EXPECT_EQ(c->Selected, 0);
  delete c;
}

std::string gCaption, gPrompt, gReply;
int gLength;
char gSeen[64];
int ReplyText(const std::string &caption, const std::string &prompt, char *buffer, int length) {
  gCaption = caption;
  gPrompt = prompt;
  gLength = length;
  // The offered text has to be saved before the next line overwrites the buffer with the reply.
  std::snprintf(gSeen, sizeof gSeen, "%s", buffer);
  std::snprintf(buffer, length, "%s", gReply.c_str());
  return 1;
}

TEST_F(SolidTest, InputNumber) {
  float v = 1.5f;
  EXPECT_EQ(InputNumber(&v, "Radius"), 0);
  EXPECT_EQ(v, 1.5f);

  TextInputHook = ReplyText;
  gReply = " 2.25mm";
  EXPECT_EQ(InputNumber(&v, "Radius"), 1);
  // Leading blanks are skipped and reading stops at the first character that is not part of the
  // number.
  EXPECT_EQ(v, 2.25f);
  EXPECT_EQ(gCaption, "Radius");
  EXPECT_EQ(gPrompt, "輸入數字:");
  EXPECT_EQ(gLength, 50);
  EXPECT_STREQ(gSeen, "1.500");
  // A reply that is no number leaves the value.
  gReply = "abc";
  // The result 1 means that the dialog was accepted, not that the value changed.
  EXPECT_EQ(InputNumber(&v, "Radius"), 1);
  EXPECT_EQ(v, 2.25f);
  gReply = "-0.5";
  InputNumber(&v, "Radius");
  EXPECT_EQ(v, -0.5f);
}

TEST_F(SolidTest, BaseOperationsAreNeutral) {
  TSolid e;
  EXPECT_EQ(e.GetType(), 0);
  EXPECT_EQ(e.Measure(), 1);
  EXPECT_EQ(e.GetInputCount(), 0);
  // The maximum lies below the minimum, so this box cannot enlarge a box it is merged with.
  EXPECT_EQ(e.GetMax().x, -1e20f);
  EXPECT_EQ(e.GetMin().z, 1e20f);
  // The previous state is returned, hence 0 when selecting and 1 when deselecting.
  EXPECT_EQ(e.SetSelected(1), 0);
  EXPECT_EQ(e.SetSelected(0), 1);
  EXPECT_EQ(e.PastRead(0), 0);
  // The element itself counts as part 0, although it has no further parts.
  EXPECT_EQ(e.FindPart(&e), 0);
  EXPECT_EQ(e.GetPartCount(), 0);
  std::ostringstream dxf;
  EXPECT_EQ(e.WriteDxf(dxf), 0);
  EXPECT_TRUE(dxf.str().empty());
  e.SetLengthUnit(unINCH, 0);
  EXPECT_EQ(e.LengthUnit, unINCH);
  EXPECT_EQ(e.DegUnit, 0);
}

}  // namespace
