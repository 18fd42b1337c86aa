// Number text independent of any process locale: strict parsing of decimal
// numbers with a chosen decimal separator, and the general 15-digit format
// used in files and shown to users.
#pragma once

#include <string>
#include <string_view>

namespace curvella {

// Accepts exactly: optional blanks, optional sign, digits with at most one
// decimal separator (at least one digit), optional exponent "E"/"e" with optional
// sign and digits, optional trailing blanks. Nothing else: no "inf", "nan", hex.
// A value too large for a double does not convert; one too small gives zero
// (with its sign), as the smallest doubles are about 4.9E-324.
bool ParseNumber(std::string_view text, char decimalSeparator, double& out);
// The same, telling a number too large for a double from a text that is no number.
enum class TNumberText { Number, NotANumber, TooLarge };
TNumberText ParseNumberText(std::string_view text, char decimalSeparator, double& out);

// Shortest general form with up to 15 significant digits, trailing zeros dropped;
// exponent form ("1E-5", "1.23456789012346E20") below 1E-4 in magnitude or from
// 1E15 up. Infinities and NaN are written "INF", "-INF", "NAN".
std::string FormatNumber(double value, char decimalSeparator = '.');

// The shortest text that reads back to the same double, with "." and the
// exponent written like FormatNumber's ("1E-7", "1.5E20"); INF/-INF/NAN as there.
std::string FormatRoundTrip(double value);
// Appends the same text without allocating; returns the number of bytes added.
size_t AppendRoundTrip(std::string& out, double value);

// Decimal integer with optional sign; the whole text must be the number.
bool ParseInt64(std::string_view text, long long& out);

std::string_view TrimBlanks(std::string_view s);

}  // namespace curvella
