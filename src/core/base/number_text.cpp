/*
 * Converts between decimal text and doubles without the process locale. ParseNumberText checks the
 * grammar itself, copies the number to turn a non-'.' separator into '.', and leaves the
 * conversion to from_chars. FormatNumber rebuilds the 15-digit general form from the digits and
 * exponent of a "%.14e" string, and AppendRoundTrip reshapes the exponent of to_chars output.
 * ParseNumber and ParseInt64 are strict wrappers that report only success or failure.
 */
#include "core/base/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace curvella {

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal exponent of the first significant digit, for telling overflow from
// underflow when the conversion is out of range. Saturates instead of overflowing.
long long LeadingExponent(std::string_view mant, char sep, long long exp10) {
  bool nonZero = false, sepSeen = false;
  long long fracZeros = 0, intCount = 0;
  for (char c : mant) {
    if (c == sep) { sepSeen = true; continue; }
    if (!sepSeen) {
      // Leading zeros of the integer part are not counted, so "007" has one integer digit.
      if (nonZero || c != '0') { nonZero = true; ++intCount; }
    } else if (!nonZero) {
      if (c == '0') ++fracZeros; else { nonZero = true; break; }
    }
  }
  // "123.4" with exponent 5 gives 2 + 5 = 7; "0.00012" with exponent 3 gives -(3+1) + 3 = -1,
  // since 0.12 is 1.2E-1.
  const long long lead = intCount > 0 ? intCount - 1 : -(fracZeros + 1);
  return lead + exp10;
}

}  // namespace

// Only spaces and tabs are removed; other characters such as CR stay.
std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

TNumberText ParseNumberText(std::string_view s, char sep, double& out) {
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  const size_t mantStart = i;
  size_t digits = 0;
  bool haveSep = false;
  while (i < n) {
    const char c = s[i];
    if (IsDigit(c)) ++digits;
    else if (c == sep && !haveSep) haveSep = true;
    else break;
    ++i;
  }
  if (digits == 0) return TNumberText::NotANumber;
  const size_t mantEnd = i;
  long long exp10 = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNeg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      expNeg = s[i] == '-';
      ++i;
    }
    const size_t expDigits = i;
    while (i < n && IsDigit(s[i])) {
      // The cap only keeps the exponent from overflowing for LeadingExponent; from_chars still
      // reads the written digits.
      if (exp10 < 100000000) exp10 = exp10 * 10 + (s[i] - '0');
      ++i;
    }
    // An exponent mark without digits, as in "1E" or "1E+", is refused.
    if (i == expDigits) return TNumberText::NotANumber;
    if (expNeg) exp10 = -exp10;
  }
  const size_t numEnd = i;
  while (i < n && s[i] == ' ') ++i;
  if (i != n) return TNumberText::NotANumber;

  // from_chars wants '.', no '+': copy the few bytes when they differ.
  std::string_view num = s.substr(mantStart, numEnd - mantStart);
  char small[80];
  std::string big;
  const char* first = num.data();
  const char* last = num.data() + num.size();
  if (haveSep && sep != '.') {
    char* buf = small;
    // A number longer than 80 bytes is copied to the heap instead.
    if (num.size() > sizeof(small)) {
      big.assign(num);
      buf = big.data();
    } else {
      std::copy(num.begin(), num.end(), buf);
    }
    for (size_t k = 0; k < num.size(); ++k)
      if (buf[k] == sep) { buf[k] = '.'; break; }
    first = buf;
    last = buf + num.size();
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // from_chars reports out of range for both overflow and underflow, so the leading exponent
  // decides: "1E400" (exponent 400) is TooLarge, and "-1E-400" becomes -0.0.
  if (ec == std::errc::result_out_of_range) {
    if (LeadingExponent(s.substr(mantStart, mantEnd - mantStart), sep, exp10) > 0) return TNumberText::TooLarge;
    v = 0.0;
  } else if (ec != std::errc() || ptr != last) {
    return TNumberText::NotANumber;
  }
  // out is written only on success.
  out = neg ? -v : v;
  return TNumberText::Number;
}

bool ParseNumber(std::string_view s, char sep, double& out) { return ParseNumberText(s, sep, out) == TNumberText::Number; }

std::string FormatNumber(double value, char sep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  char buf[40];
  // %.14e rounds to 15 significant digits; 1234.5 gives "1.23450000000000e+03", so digits become
  // "12345" after trailing zeros are dropped, and exp is 3.
  std::snprintf(buf, sizeof buf, "%.14e", value);  // -d.dddddddddddddde+XX, locale-free for digits
  std::string_view t(buf);
  bool neg = t[0] == '-';
  if (neg) t.remove_prefix(1);
  const size_t ePos = t.find('e');
  std::string digits;
  for (size_t k = 0; k < ePos; ++k)
    if (IsDigit(t[k])) digits += t[k];
  const int exp = std::atoi(std::string(t.substr(ePos + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (neg) out += '-';
  // 0.00001 has exp -5 and is written "1E-5"; 1.5e20 is written "1.5E20".
  if (exp < -4 || exp >= 15) {
    out += digits[0];
    if (digits.size() > 1) {
      out += sep;
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exp);
  } else if (exp < 0) {
    // 0.00123 has exp -3 and digits "123", giving "0" sep "00" "123".
    out += '0';
    out += sep;
    out.append(static_cast<size_t>(-exp - 1), '0');
    out += digits;
  } else {
    const size_t intLen = static_cast<size_t>(exp) + 1;
    // 1e14 has digits "1" and intLen 15, giving "1" followed by 14 zeros and no separator.
    if (digits.size() <= intLen) {
      out += digits;
      out.append(intLen - digits.size(), '0');
    } else {
      out.append(digits, 0, intLen);
      out += sep;
      out.append(digits, intLen, std::string::npos);
    }
  }
  return out;
}

size_t AppendRoundTrip(std::string& out, double value) {
  if (!std::isfinite(value)) {
    const std::string t = FormatNumber(value);
    out += t;
    return t.size();
  }
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;  // 40 bytes always suffice for a double
  // to_chars writes "1e-07" / "1.5e+20": the files' style is "1E-7" / "1.5E20".
  char* e = std::find(buf, end, 'e');
  const size_t before = out.size();
  out.append(buf, static_cast<size_t>(e - buf));
  if (e != end) {
    out += 'E';
    const char* p = e + 1;
    if (*p == '-') out += *p++;
    else if (*p == '+') ++p;
    while (p + 1 < end && *p == '0') ++p;
    out.append(p, static_cast<size_t>(end - p));
  }
  return out.size() - before;
}

std::string FormatRoundTrip(double value) {
  std::string s;
  AppendRoundTrip(s, value);
  return s;
}

bool ParseInt64(std::string_view s, long long& out) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars accepts '-' but not '+', so a '+' is removed here; "+" and "+-5" are refused, and
  // so is any leading blank.
  if (*first == '+') {
    ++first;
    if (first == last || *first == '-') return false;
  }
  long long v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v, 10);
  // A value outside long long sets result_out_of_range and is refused, leaving out unchanged.
  if (ec != std::errc() || ptr != last) return false;
  out = v;
  return true;
}

}  // namespace curvella
