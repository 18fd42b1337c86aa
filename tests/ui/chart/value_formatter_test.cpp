/*
 * Checks TValueFormatter against a table of format string, input double and expected text,
 * covering 0 and # digit places, grouping, exponents, quoted and bare literal text, and
 * positive;negative;zero sections. Every case builds a new formatter from its format and calls
 * Format once, so nothing carries over between cases. Digits beyond the fifteenth significant one
 * never appear, and rounding to the format's decimals is applied to that shortened value. Two more
 * constructor arguments set the decimal and group separators, and an empty format gives a general
 * form.
 */
#include "ui/chart/value_formatter.h"

#include <gtest/gtest.h>

using curvella::ui::kShortExponentFormat;
using curvella::ui::TValueFormatter;

namespace {
// One table row: the format pattern, the input value and the exact text Format must return.
struct TCase {
  const char* format;
  double value;
  const char* expected;
};
}  // namespace

TEST(ValueFormatter, FormatStrings) {
  // Worked example: "0.00E+00" with 9.999 gives a mantissa of 9.999 that rounds to 10.00, which
  // becomes 1.00 with the exponent raised to 01.
  const TCase cases[] = {
      // the diagram default: grouping, up to 15 decimals, trailing zeros dropped
      {"#,##0.###############", 1500, "1,500"},
      {"#,##0.###############", 1234567.25, "1,234,567.25"},
      {"#,##0.###############", 0.1 + 0.2, "0.3"},
      {"#,##0.###############", -0.5, "-0.5"},
      {"#,##0.###############", 0, "0"},
      {"#,##0.###############", 123, "123"},
      {"0.00", 3.14159, "3.14"},
      {"0.00", 2.5, "2.50"},
      {"0.00", -0.001, "0.00"},  // no minus on a zero
      {"#.##", 0.5, ".5"},
      {"000", 7, "007"},
      {"0.0#", 1.25, "1.25"},
      {"0.0#", 1.2, "1.2"},
      {"0", 2.6, "3"},
      // exponent forms
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.00E+00", 0, "0.00E+00"},
      {"0.0E-0", 150, "1.5E2"},
      {"0.###e+0", -0.002, "-2e-3"},
      {"0.00E+00", 9.999, "1.00E+01"},  // rounding carries into the exponent
      // literal text
      {"0.0 'V'", 1.26, "1.3 V"},
      {"\"~\"0", 4, "~4"},
      {"#,##0 mV", 1500, "1,500 mV"},
      // sections: positive; negative; zero
      {"0.0;(0.0);'zero'", -2, "(2.0)"},
      {"0.0;(0.0);'zero'", 0, "zero"},
      {"0.0;(0.0)", 2, "2.0"},
  };
  for (const TCase& c : cases) {
    // The format and the value go into the failure message, so the failing row of the table can be
    // found.
    EXPECT_EQ(TValueFormatter(c.format).Format(c.value), c.expected) << c.format << " " << c.value;
  }
}

TEST(ValueFormatter, NoMoreThanFifteenSignificantDigits) {
  // Values a double cannot hold exactly: the binary expansion's tail must
  // never show (1000.34 is 1000.340000000000032 in binary).
  const char* kDefault = "#,##0.###############";
  // 2.675 is stored just below 2.675 in binary, so rounding it directly would give 2.67; cut to 15
  // significant digits it is 2.675 again, and that rounds up to 2.68.
  const TCase cases[] = {
      {kDefault, 100.1, "100.1"},
      {kDefault, 1000.34, "1,000.34"},
      {kDefault, -1000.3, "-1,000.3"},
      {kDefault, 532.9, "532.9"},
      {kDefault, 532.1 + 7 * 0.1, "532.8"},  // a tick computed as first + k * step
      {kDefault, 0.1 + 0.2, "0.3"},
      {kDefault, 1234567.891234567, "1,234,567.89123457"},
      {kDefault, 1e-18, "0"},
      {kDefault, 5e21, "5,000,000,000,000,000,000,000"},
      {kDefault, 0.1 * 3 * 1e-9, "0.0000000003"},
      // rounded to 15 digits first, then to the format's decimals
      {"0.00", 2.675, "2.68"},
      {"0.00", 1000.345, "1000.35"},
      {"0.0", 0.05, "0.1"},
      {"0", 0.5, "1"},
      {"0.00", 0.004, "0.00"},
      {"0.00E+00", 1e-18, "1.00E-18"},
      {"0.00E+00", 5e21, "5.00E+21"},
      {"0.00E+00", 0.3 * 3, "9.00E-01"},
      {"0.###############E+0", 0.1 + 0.2, "3E-1"},
      // the short exponent form the axes fall back to
      {kShortExponentFormat, 1e-18 + 0.5e-18, "1.5E-18"},
      {kShortExponentFormat, 5.2e21, "5.2E21"},
      {kShortExponentFormat, -2.5e-18, "-2.5E-18"},
      {kShortExponentFormat, 0, "0"},
      {kShortExponentFormat, 1000.34, "1.00034E3"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TValueFormatter(c.format).Format(c.value), c.expected) << c.format << " " << c.value;
  }
}

TEST(ValueFormatter, LocaleSeparators) {
  // The second and third arguments are the decimal and the group separator. Here the comma is the
  // decimal and the dot groups, so 1234.5 becomes 1.234,5.
  const TValueFormatter german("#,##0.###", ",", ".");
  EXPECT_EQ(german.Format(1234.5), "1.234,5");
  const TValueFormatter thin("#,##0.00", ",", "\u202F");
  // -98765.4321 rounds to two decimals, giving 98765,43, and its thousands are split by the narrow
  // no-break space U+202F.
  EXPECT_EQ(thin.Format(-98765.4321), "-98\u202F765,43");
  // Exponent forms also use the decimal separator: 1500 gives the mantissa 1,50.
  EXPECT_EQ(TValueFormatter("0.00E+00", ",", ".").Format(1500), "1,50E+03");
}

TEST(ValueFormatter, GeneralFormWithoutFormat) {
  EXPECT_EQ(TValueFormatter("").Format(0.1), "0.1");
  // With no format, a lone second argument still sets the decimal separator.
  EXPECT_EQ(TValueFormatter("", ",").Format(2.5), "2,5");
  // In the general form, 1e-7 comes out in exponent form with a capital E and no zero padding.
  EXPECT_EQ(TValueFormatter("").Format(1e-7), "1E-7");
  // Infinity gives INF whatever digit places the format asks for.
  EXPECT_EQ(TValueFormatter("0.0").Format(std::numeric_limits<double>::infinity()), "INF");
}

TEST(ValueFormatter, HugeAndTinyValuesKeepTheirDigits) {
  // 1e20 is exact as a double, so all 21 digits print with grouping and no exponent.
  EXPECT_EQ(TValueFormatter("#,##0").Format(1e20), "100,000,000,000,000,000,000");
  EXPECT_EQ(TValueFormatter("#,##0.###############").Format(1e-15), "0.000000000000001");
  // 1e-15 needs fifteen decimals; with only three places it rounds to 0.
  EXPECT_EQ(TValueFormatter("#,##0.###").Format(1e-15), "0");
}
