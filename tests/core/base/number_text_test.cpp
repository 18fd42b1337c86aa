/*
 * Tests the conversions between numbers and text against fixed tables of inputs and outputs.
 * ParseNumber must accept a whole decimal text with the separator the caller passes and refuse
 * anything else. ParseNumberText tells a value too large for a double apart from text that is not
 * a number. FormatNumber writes up to fifteen significant digits, and FormatRoundTrip writes the
 * shortest text that parses back to the same double. The round-trip tests tie formatting and
 * parsing together, so a change to either side can fail them.
 */
#include "core/base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cmath>
#include <limits>

using namespace curvella;

// Spaces around the text and one leading sign are allowed. The separator must be the one passed,
// so "1,5" parses only with ','. The words inf and nan, hex, trailing text, a bare exponent letter
// and a second sign are all refused.
TEST(ParseNumber, AcceptsTheDecimalSyntaxOnly) {
  struct Case { const char* text; char sep; bool ok; double value; };
  const Case cases[] = {
      {"1", '.', true, 1},          {"  -2.5  ", '.', true, -2.5},  {"+3", '.', true, 3},
      {".5", '.', true, 0.5},       {"5.", '.', true, 5},           {"1e3", '.', true, 1000},
      {"1E-3", '.', true, 0.001},   {"-1.5e+2", '.', true, -150},   {"1,5", ',', true, 1.5},
      {"1,5", '.', false, 0},       {"1.5", ',', false, 0},         {"", '.', false, 0},
      {" ", '.', false, 0},         {"-", '.', false, 0},           {".", '.', false, 0},
      {"1e", '.', false, 0},        {"1e+", '.', false, 0},         {"1.2.3", '.', false, 0},
      {"inf", '.', false, 0},       {"nan", '.', false, 0},         {"0x10", '.', false, 0},
      {"1 2", '.', false, 0},       {"+-1", '.', false, 0},         {"1;", '.', false, 0},
      {"e5", '.', false, 0},        {"12abc", '.', false, 0},
  };
  for (const auto& c : cases) {
    // Seeding v with -99 means a success that never writes v shows up as a wrong value.
    double v = -99;
    EXPECT_EQ(ParseNumber(c.text, c.sep, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ParseNumber, ConvertsExactlyAndHandlesRangeLimits) {
  double v = 0;
  ASSERT_TRUE(ParseNumber("0.1", '.', v));
  // This is an exact comparison: "0.1" must give the double nearest to it, the same value as the
  // literal.
  EXPECT_EQ(v, 0.1);
  ASSERT_TRUE(ParseNumber("1.7976931348623157e308", '.', v));
  EXPECT_EQ(v, std::numeric_limits<double>::max());
  // Overflow is refused, even with an exponent too long for any integer type, while an underflow
  // such as -1e-400 is accepted as zero.
  EXPECT_FALSE(ParseNumber("1e400", '.', v));
  EXPECT_FALSE(ParseNumber("123456789e99999999999", '.', v));
  ASSERT_TRUE(ParseNumber("-1e-400", '.', v));
  EXPECT_EQ(v, 0.0);
  ASSERT_TRUE(ParseNumber("0,000000001e-400", ',', v));
  EXPECT_EQ(v, 0.0);
  // Callers that refuse a number can say why: too large is not the same as no number.
  EXPECT_EQ(ParseNumberText("1e400", '.', v), TNumberText::TooLarge);
  EXPECT_EQ(ParseNumberText("-1e400", '.', v), TNumberText::TooLarge);
  EXPECT_EQ(ParseNumberText("1e400x", '.', v), TNumberText::NotANumber);
  EXPECT_EQ(ParseNumberText("-1e-400", '.', v), TNumberText::Number);
  // The underflowed result keeps its minus sign, giving negative zero.
  EXPECT_TRUE(std::signbit(v));
  // A long mantissa with a comma separator takes the slow copy path.
  std::string longText = "1," + std::string(200, '5');
  // Digits beyond double precision only round the value: 1.555… becomes 1.5555555555555556.
  ASSERT_TRUE(ParseNumber(longText, ',', v));
  EXPECT_DOUBLE_EQ(v, 1.5555555555555556);
}

TEST(FormatNumber, GeneralFormWithFifteenDigits) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {0, "0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.23456789012346e20, "1.23456789012346E20"},
      {100, "100"},
      {1234.5, "1234.5"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  // The separator argument replaces the decimal point in both the fixed and the exponent form.
  EXPECT_EQ(FormatNumber(-1.25, ','), "-1,25");
  EXPECT_EQ(FormatNumber(2.5e-9, ','), "2,5E-9");
}

TEST(FormatNumber, RoundTripsThroughParseAtFifteenDigits) {
  for (double v : {3.14159265358979, -2.71828182845905e-12, 6.02214076e23, 1e-300, 42.0}) {
    double back = 0;
    ASSERT_TRUE(ParseNumber(FormatNumber(v), '.', back)) << FormatNumber(v);
    // Fifteen digits cannot hold every double, so only a relative error of 1e-14 is demanded here.
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
  }
}

TEST(ParseInt64, WholeTextMustBeTheNumber) {
  long long v = 0;
  EXPECT_TRUE(ParseInt64("-42", v));
  EXPECT_EQ(v, -42);
  EXPECT_TRUE(ParseInt64("+7", v));
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(ParseInt64("", v));
  EXPECT_FALSE(ParseInt64("4 2", v));
  EXPECT_FALSE(ParseInt64("+-1", v));
  // A value beyond the long long range is refused rather than wrapped.
  EXPECT_FALSE(ParseInt64("99999999999999999999", v));
}

TEST(FormatRoundTrip, ShortestTextThatReadsBackExactly) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {0.1, "0.1"},
      {1700000000.123456, "1700000000.123456"},
      {1e-7, "1E-7"},
      {1.5e20, "1.5E20"},
      {-2.5e-300, "-2.5E-300"},
      {100, "100"},
  };
  // Unlike FormatNumber, this keeps more than fifteen digits when they are needed, as
  // 1700000000.123456 shows.
  for (const auto& c : cases) EXPECT_EQ(FormatRoundTrip(c.value), c.text);
  // Here the parsed value must equal the original exactly, including 5e-324, the smallest
  // subnormal double.
  for (double v : {1.0 / 3, 2.0 / 3 * 1e-200, 6.02214076e23, 123456789.12345678, 5e-324}) {
    double back = 0;
    ASSERT_TRUE(ParseNumber(FormatRoundTrip(v), '.', back)) << FormatRoundTrip(v);
    EXPECT_EQ(back, v) << FormatRoundTrip(v);
  }
}
