/*
 * Checks the text made from an angle in radians and the packing of a 32-bit code word. Each text
 * case goes through one helper with a mode number: 10 writes decimal degrees, 11 decimal radians,
 * 12 degrees, minutes and seconds, and 13 writes nothing. The code tests build words from halves,
 * ints and floats and read them back in another of these forms.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/AngleText.h"
#include "foundation/Code.h"
#include "tests/support/CommaLocale.h"

namespace {
constexpr double kPi = 3.141592653589793;
// The buffer is filled beforehand, so a mode that writes nothing shows up as "unchanged".
std::string Text(float radians, int decimals, int code) {
  char buf[kAngleTextSize] = "unchanged";
  return AngleToText(&radians, buf, decimals, code);
}
float Deg(double d) { return static_cast<float>(d * kPi / 180.0); }
}  // namespace

// Mode 12 keeps the minus sign when the whole degrees are zero, as in -0.5. For 10 degrees 59'
// 59.6" the seconds round to 60, which makes 60 minutes, which makes 11 degrees.
TEST(AngleText, Modes) {
  struct Case {
    float angle;
    int decimals, code;
    const char *text;
  } cases[] = {
      {static_cast<float>(kPi / 2), 3, 10, "90.000"},
      {1.5f, 2, 11, "1.50"},
      {Deg(30.5), 0, 12, "30.30'00\""},
      {Deg(12.25), 0, 12, "12.15'00\""},
      {Deg(-0.5), 0, 12, "-0.30'00\""},
      {0.0f, 0, 12, "0.00'00\""},
      {Deg(33.3), 0, 12, "33.18'00\""},                        // 59.99 s rounds up
      {Deg(10 + 59 / 60.0 + 59.6 / 3600.0), 0, 12, "11.00'00\""},  // carries twice
      {Deg(-45.75), 0, 12, "-45.45'00\""},
      {1.0f, 3, 13, "unchanged"},
  };
  for (const Case &c : cases) EXPECT_EQ(Text(c.angle, c.decimals, c.code), c.text) << c.text;
}

// Angles that are not numbers, infinite or beyond int's range in degrees get
// a plain text in every mode; nothing is converted to int out of its range.
TEST(AngleText, NonFiniteAndHugeAngles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float angle;
    int code;
    const char *text;
  } cases[] = {
      {nan, 10, "nan"},     {nan, 11, "nan"},      {nan, 12, "nan"},  {-nan, 12, "nan"},
      {inf, 10, "inf"},     {-inf, 11, "-inf"},    {inf, 12, "inf"},  {-inf, 12, "-inf"},
      {Deg(3e9), 12, "3000000000.00'00\""},   {Deg(-3e9), 12, "-3000000000.00'00\""},
      {3e38f, 12, "inf"},  // beyond float once in degrees
  };
  for (const Case &c : cases) EXPECT_EQ(Text(c.angle, 0, c.code), c.text) << c.text;
  // In degrees this is about 5.7e39, beyond float's 3.4e38, yet mode 10 must still print digits.
  const float huge = 1e38f;
  const std::string degrees = Text(huge, 3, 10);
  EXPECT_EQ(degrees.substr(0, 5), "57295") << degrees;
  EXPECT_EQ(degrees.substr(degrees.size() - 4), ".000") << degrees;
}

// Units 10 and 12 are taken as degrees; 11 and the unknown 99 return the value as it is.
TEST(AngleText, FromUnit) {
  EXPECT_FLOAT_EQ(AngleFromUnit(180, 10), static_cast<float>(kPi));
  EXPECT_FLOAT_EQ(AngleFromUnit(180, 12), static_cast<float>(kPi));
  EXPECT_FLOAT_EQ(AngleFromUnit(1.5f, 11), 1.5f);
  EXPECT_FLOAT_EQ(AngleFromUnit(1.5f, 99), 1.5f);
}

// Index 1 is the high half and index 0 the low one. A low half of -1 must not borrow from the high
// half: (1, -1) is 0x0001FFFF, or 131071.
TEST(Code, WordsHalvesAndFloats) {
  EXPECT_EQ(TCode(3, 7)[1], 3);
  EXPECT_EQ(TCode(3, 7)[0], 7);
  EXPECT_EQ(TCode(3, 7).GetCode(), 3 * 65536 + 7);
  EXPECT_EQ(TCode(-1, -1).GetCode(), -1);
  EXPECT_EQ(TCode(short(1), short(-1)).GetCode(), 2 * 65536 - 1);
  EXPECT_EQ(TCode(1.0f).GetCode(), 1065353216);
  EXPECT_TRUE(TCode(1.0f) == TCode(1065353216));
  EXPECT_FLOAT_EQ(TCode(2.5f).GetFloat(), 2.5f);
  EXPECT_EQ(TCode().GetCode(), 0);
  EXPECT_EQ(TCode(-2)[0], -2);
  EXPECT_EQ(TCode(-2)[1], -1);

  TCode c(3, 7);
  c[0] = 9;
  EXPECT_EQ(c.GetCode(), 3 * 65536 + 9);
  EXPECT_EQ(c[1], 3);

  TCodes codes(2, 0, 2, 0);
  codes.Add(TCode(5));
  codes.Add(TCode(1.0f));
  EXPECT_EQ(codes.Find(TCode(1065353216)), 1);
  // The next float above 1.0 differs in its last bit, and the search compares bits.
  EXPECT_EQ(codes.Find(TCode(1.0000001f)), kMapArrNotFound);
}

TEST(AngleText, CommaLocaleDesktopStillWritesAPoint) {
  TCommaLocale comma;
  if (!comma.ok()) GTEST_SKIP() << "no comma-decimal locale here";
  EXPECT_EQ(Text(static_cast<float>(kPi / 2), 3, 10), "90.000");
  EXPECT_EQ(Text(1.5f, 2, 11), "1.50");
}
