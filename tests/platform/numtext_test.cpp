/*
 * Checks the conversions between numbers and text: formatting by picture, general and fixed
 * formats, strict parsing, and printf- and scanf-like helpers. Most tests walk a table of inputs
 * and exact expected texts; two others use random values, one with printf as a second opinion and
 * one reading the text back. The locale tests first switch the process to a decimal comma and then
 * repeat a few conversions, since files and readouts need the point everywhere. Random generators
 * have fixed seeds, so a failure can be repeated.
 */
#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "tests/support/CommaLocale.h"

namespace {

// One row: the picture, the value put through it and the exact text expected.
struct TPicCase {
  const char *picture;
  double value;
  const char *text;
};

const TPicCase kPictures[] = {
    // the position readouts: "##0." and DigNo zeros
    {"##0.0000", 1.5, "1.5000"},
    {"##0.0000", 12.5, "12.5000"},
    {"##0.0000", -0.25, "-0.2500"},
    {"##0.0000", 3.14159, "3.1416"},
    {"##0.0000", 0.0, "0.0000"},
    {"##0.0000", -0.00004, "0.0000"},   // rounds to zero: no sign
    {"##0.0000", -0.00005, "-0.0001"},  // half away from zero
    {"##0.0000", 999.99996, "1000.0000"},
    {"##0.0000", 12345.6, "12345.6000"},
    {"##0.000", 11.720000267028809, "11.720"},
    {"##0.", 0.4, "0."},
    {"##0.", 12.7, "13."},
    {"##0.", -0.4, "0."},
    {"##0.", -2.5, "-3."},
    // rounding on the decimal digits
    {"0.00", 0.125, "0.13"},
    {"0.00", -0.125, "-0.13"},
    {"0.00", 2.675, "2.68"},
    {"0.00", 1.005, "1.01"},
    {"0.000", 2.0005, "2.001"},
    {"0", 0.5, "1"},
    {"0", -0.5, "-1"},
    {"0", 0.49999999999999994, "0"},
    // optional and forced digits
    {"0.###", 1.5, "1.5"},
    {"0.###", 1.0, "1"},
    {"0.0##", 2.0, "2.0"},
    {"#.##", 0.5, ".5"},
    {"#", 0.0, ""},
    {"000", 7.0, "007"},
    {".00", 12.5, "12.50"},
    {"0", 1e15, "1000000000000000"},
    {"0", 123456789012345678.0, "123456789012346000"},  // 15 significant digits
    {"0", 1e20, "1E20"},
    // thousands
    {"#,##0.00", 1234567.891, "1,234,567.89"},
    {"#,##0.00", 0.0, "0.00"},
    {"#,##0.00", 999.999, "1,000.00"},
    {"#,##0", -1234.0, "-1,234"},
    {"#,##0", 123.0, "123"},
    // scientific
    {"0.00E+00", 1234.5, "1.23E+03"},
    {"0.00E+00", 0.00012345, "1.23E-04"},
    {"0.00E+00", -1234.5, "-1.23E+03"},
    {"0.00E+00", 0.0, "0.00E+00"},
    {"0.00E-00", 1234.5, "1.23E03"},
    {"0.00e+0", 9.999, "1.00e+1"},
    {"0.###E+0", 1.5, "1.5E+0"},
    // sections and literal text
    {"0.00;(0.00)", -1.5, "(1.50)"},
    {"0.00;(0.00)", 1.5, "1.50"},
    {"0.00;(0.00);'zero'", 0.0, "zero"},
    {"0.00;(0.00);'zero'", 0.001, "zero"},
    {"0.00;;'zero'", -1.5, "-1.50"},
    {"'X='0.0' mm'", 2.25, "X=2.3 mm"},
    {"\"a;b\"0", 5.0, "a;b5"},
    {"00-00", 1234.0, "12-34"},
    {"0.0%", 12.34, "12.3%"},
    // no picture, and what is no number
    {"", 1.5, "1.5"},
    {"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"0.00", std::numeric_limits<double>::infinity(), "INF"},
    {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
};

TEST(FormatFloat, Pictures) {
  for (const TPicCase &c : kPictures)
    EXPECT_EQ(FormatFloat(c.picture, c.value), c.text) << "picture \"" << c.picture << "\" value " << c.value;
}

// Away from exact halves, rounding the shortest digits is rounding the binary
// value, so printf is an independent check.
TEST(FormatFloat, AgreesWithPrintfAwayFromHalves) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> mag(-6, 10);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    // Sizes from about 1E-6 to 1E10, so that both values rounding to zero and long integer parts
    // occur.
    const double v = mant(rng) * std::pow(10.0, mag(rng));
    // to_chars writes no ending zero; the limit of 63 leaves room for the one stored where it
    // stopped.
    char shortest[64];
    *std::to_chars(shortest, shortest + 63, v, std::chars_format::fixed).ptr = 0;
    const char *dot = std::strchr(shortest, '.');
    // Four decimals ending in 5, such as 0.1235, are a tie at three places. There printf follows
    // the binary value and may differ from the expected rounding away from zero.
    if (dot && std::strlen(dot + 1) == 4 && dot[4] == '5') continue;  // an exact half
    char ref[64];
    std::snprintf(ref, sizeof ref, "%.3f", v);
    std::string expect = ref;
    // printf keeps the sign of a value that rounds to zero, FormatFloat drops it.
    if (expect == "-0.000") expect = "0.000";
    ASSERT_EQ(FormatFloat("0.000", v), expect) << shortest;
    ++compared;
  }
  // Guards the test itself: if the skip above caught too many values, the loop would pass while
  // comparing little.
  EXPECT_GT(compared, 19000);
}

struct TGenCase {
  double value;
  const char *text;
};

// Fifteen significant digits with trailing zeros dropped, so 0.1 + 0.2, stored as
// 0.30000000000000004, shows as 0.3. The exponent form starts at 1E15 and below 0.0001. A picture
// has other limits: "0" still writes 1e15 in full.
const TGenCase kGeneral[] = {
    {1.5, "1.5"},
    {0.1, "0.1"},
    {0.1 + 0.2, "0.3"},
    {100.0, "100"},
    {0.0, "0"},
    {-0.0, "0"},
    {-2.5, "-2.5"},
    {1e14, "100000000000000"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},
    {1234567890123456.0, "1.23456789012346E15"},
    {0.0001, "0.0001"},
    {0.00001, "1E-5"},
    {1.23456789012345678e-5, "1.23456789012346E-5"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {11.720000267028809, "11.7200002670288"},
    {1e100, "1E100"},
    {-1.5e-300, "-1.5E-300"},
    {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {-std::numeric_limits<double>::infinity(), "-INF"},
};

TEST(FloatToStr, GeneralFifteenDigits) {
  for (const TGenCase &c : kGeneral) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST(FloatToStr, ReadsBackWithinFifteenDigits) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mant(-10.0, 10.0);
  std::uniform_int_distribution<int> mag(-30, 30);
  for (int i = 0; i < 5000; ++i) {
    const double v = mant(rng) * std::pow(10.0, mag(rng));
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back)) << FloatToStr(v);
    // Rounding to 15 digits shifts a value by at most 5E-15 of its size, which the tolerance of
    // 1E-14 covers.
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << FloatToStr(v);
  }
}

TEST(FloatToStrF, Formats) {
  struct {
    double v;
    TFloatFormat f;
    int precision, digits;
    const char *text;
  } cases[] = {
      {1234.5678, ffFixed, 10, 3, "1234.568"},
      {-0.0004, ffFixed, 10, 3, "0.000"},
      {-0.0005, ffFixed, 10, 3, "-0.001"},
      {12.3456, ffFixed, 10, 0, "12"},
      {0.05, ffFixed, 10, 5, "0.05000"},
      {1.23456789, ffFixed, 3, 5, "1.23000"},  // precision limits the digits
      {1e12, ffFixed, 10, 3, "1E12"},          // too wide for the precision
      {9999999999.6, ffFixed, 10, 3, "1E10"},
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {-1234.5, ffNumber, 15, 0, "-1,235"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},
      {0.00012, ffExponent, 3, 0, "1.20E-4"},
      {0.0, ffExponent, 3, 2, "0.00E+00"},
      {1.5, ffGeneral, 15, 0, "1.5"},
      {123456.0, ffGeneral, 4, 0, "1.235E5"},
      {-1.5, ffCurrency, 15, 2, "($1.50)"},
      {2.0, ffCurrency, 15, 2, "$2.00"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FloatToStrF(c.v, c.f, c.precision, c.digits), c.text) << c.v << " " << c.f;
}

// The whole text must be a number; only blanks and tabs around it are allowed, a line feed is not.
// The ends of the range differ: 1e-999 is accepted as zero, while 1e999 is refused.
TEST(StrToFloat, Table) {
  struct {
    const char *text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},
      {"  -2.5e3  ", true, -2500},
      {"\t7\t", true, 7},
      {"+.5", true, 0.5},
      {"1.", true, 1},
      {"1E-3", true, 0.001},
      {"0", true, 0},
      {"1e-999", true, 0},  // too small is zero
      {"1e999", false, 0},
      {"-1e999", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"abc", false, 0},
      {"1.5x", false, 0},
      {"1,5", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x10", false, 0},
      {"1 2", false, 0},
      {"--1", false, 0},
      {"1.5\n", false, 0},
  };
  for (const auto &c : cases) {
    // A value that no row yields, so the check below can tell that a failed conversion left the
    // variable alone.
    double v = -777.0;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -777.0) << '"' << c.text << '"';
    EXPECT_EQ(StrToFloatDef(c.text, -1.25), c.ok ? c.value : -1.25) << '"' << c.text << '"';
  }
}

// Decimal text must fit into an int, while hex text may use all 32 bits: 0xFFFFFFFF is accepted as
// -1 and 0x100000000 is refused. A leading zero does not mean octal, as 007 is 7.
TEST(StrToInt, Table) {
  struct {
    const char *text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},
      {" -17 ", true, -17},
      {"+5", true, 5},
      {"007", true, 7},
      {"0x1F", true, 31},
      {"0XfF", true, 255},
      {"$10", true, 16},
      {"0xFFFFFFFF", true, -1},
      {"-0x10", true, -16},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"0x100000000", false, 0},
      {"", false, 0},
      {"1.5", false, 0},
      {"12a", false, 0},
      {"0x", false, 0},
      {"0xG", false, 0},
      {"-", false, 0},
      {"1 2", false, 0},
  };
  for (const auto &c : cases) {
    // As in the float table, the variable must keep this value when the conversion fails.
    int v = -777;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -777) << '"' << c.text << '"';
    EXPECT_EQ(StrToIntDef(c.text, 3), c.ok ? c.value : 3) << '"' << c.text << '"';
  }
}

TEST(NumText, IntToStrAndFormat) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-1234567890123LL), "-1234567890123");
  // The smallest value has no positive counterpart, so an implementation that negates first would
  // overflow here.
  EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(Format("%.3f|%d|%s|%g", 1.5, 7, "x", 0.25), "1.500|7|x|0.25");
  // Long enough to show that the result is not cut to some small fixed buffer.
  const std::string longText(1000, 'z');
  EXPECT_EQ(Format("<%s>", longText.c_str()), "<" + longText + ">");
}

// Every routine keeps '.' whatever the process locale says.
TEST(NumText, IndependentOfProcessLocale) {
  TCommaLocale comma;
  if (!comma.ok()) GTEST_SKIP() << "no locale with a decimal comma here";
  char probe[32];
  // Proves that the C library now writes a comma. Without that, the expectations below would pass
  // even for routines that follow the locale.
  std::snprintf(probe, sizeof probe, "%.2f", 1.5);
  ASSERT_STREQ(probe, "1,50") << "the locale is not in effect";

  EXPECT_EQ(FormatFloat("##0.0000", 12.5), "12.5000");
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(FloatToStr(1.23456789012345678e-5), "1.23456789012346E-5");
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 10, 3), "1234.568");
  EXPECT_EQ(Format("%.3f %g", 2.5, 0.125), "2.500 0.125");
  double v = 0;
  EXPECT_TRUE(TryStrToFloat("2.5", v));
  EXPECT_EQ(v, 2.5);
  // The comma is refused even where the locale would accept it, so a text reads the same on every
  // machine.
  EXPECT_FALSE(TryStrToFloat("2,5", v));
  EXPECT_EQ(StrToIntDef("0x10", 0), 16);
}

}  // namespace

TEST(NumTextScan, ReadsPointDecimalsUnderACommaLocale) {
  TCommaLocale comma;
  if (!comma.ok()) GTEST_SKIP() << "no comma-decimal locale here";
  int n = 0;
  float f = 0;
  double d = 0;
  // The commas here are separators from the format. If %f followed the locale, it would stop after
  // the 1 of "1.25", the point would not match the next comma, and the count would be 2.
  EXPECT_EQ(Scan("3,1.25,-0.5", "%d,%f,%lf", &n, &f, &d), 3);
  EXPECT_EQ(n, 3);
  EXPECT_FLOAT_EQ(f, 1.25f);
  EXPECT_DOUBLE_EQ(d, -0.5);
}
