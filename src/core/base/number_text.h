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
// A value too large for a double does not convert; one too small gives zero.
bool ParseNumber(std::string_view text, char decimalSeparator, double& out);

// Shortest general form with up to 15 significant digits, trailing zeros dropped;
// exponent form ("1E-5", "1.23456789012346E20") below 1E-4 in magnitude or from
// 1E15 up. Infinities and NaN are written "INF", "-INF", "NAN".
std::string FormatNumber(double value, char decimalSeparator = '.');

// Decimal integer with optional sign; the whole text must be the number.
bool ParseInt64(std::string_view text, long long& out);

std::string_view TrimBlanks(std::string_view s);

}  // namespace curvella
