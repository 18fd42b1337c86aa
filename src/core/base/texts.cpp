/*
 * Looks texts up in the active language with English as the fallback, and fills their
 * placeholders. FormatText walks a printf-like format: %% gives a percent sign, an optional "n:"
 * picks argument n, '-' aligns left, then a width, a ".precision" and a type letter from s, d, u,
 * g, f, e, n, x in either case. RenderArg turns each TFmtArg (a string, a 64-bit integer or a
 * double) into text according to that letter, and Pad widens it by code points. FormatNumbered
 * fills {n} placeholders with plain strings instead.
 */
#include "core/base/texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "core/base/language.h"
#include "core/base/number_text.h"

namespace curvella {

// Strings come back as they are, integers in decimal, and any other value is read as a double and
// written by FormatNumber.
std::string TFmtArg::AsText() const {
  if (auto s = std::get_if<std::string>(&m_value)) return *s;
  if (auto i = std::get_if<std::int64_t>(&m_value)) return std::to_string(*i);
  return FormatNumber(std::get<double>(m_value));
}

// A translation from TLanguage wins when it gives one; otherwise the built-in English text is
// used, and EnglishText throws for a name the table lacks.
const std::string& Txt(std::string_view name) {
  if (const std::string* t = TLanguage::Instance().Translation(name)) return *t;
  return EnglishText(name);
}

// Asks only the built-in table, so it tells whether the name is a known constant whatever the
// active language translates.
bool TxtExists(std::string_view name) { return FindEnglishText(name) != nullptr; }

namespace {

// Caps that keep a malformed format such as "%999999999s" from asking for huge padding or
// overflowing an int.
constexpr int kMaxWidth = 10000;
constexpr int kMaxPrecision = 100;
constexpr int kMaxSignificant = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at f[j...], saturating at `limit`.
int ReadCount(std::string_view f, size_t& j, int limit) {
  // Each step clamps to limit, so n never exceeds it and n * 10 + digit stays within int for the
  // limits used here. With limit 10000 the digits "123456" give 1, 12, 123, 1234, then 10000 and
  // 10000 again.
  int n = 0;
  while (j < f.size() && IsDigit(f[j])) {
    n = std::min(limit, n * 10 + (f[j] - '0'));
    ++j;
  }
  return n;
}

// Counted in code points, so that a UTF-8 character is never cut in two.
std::string Pad(std::string s, int width, bool left) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted: "τ, s"
  // is five bytes but four points, and a width of 6 adds two spaces.
  const auto points = std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
  if (width > points) {
    if (left) s.append(width - points, ' ');
    else s.insert(0, width - points, ' ');
  }
  return s;
}

std::string FirstCodePoints(const std::string& s, int count) {
  // The loop stops at the first byte of code point number count + 1, so exactly count code points
  // are kept. For "τab" and count 2 it stops at 'b' and returns "τa"; a count of 0 gives an empty
  // string, and a count past the end keeps the whole string.
  size_t i = 0;
  for (int seen = 0; i < s.size(); ++i) {
    if ((s[i] & 0xC0) != 0x80 && seen++ == count) break;
  }
  return s.substr(0, i);
}

std::string FixedOrScientific(double d, char type, int precision) {
  // Infinities and NaN get FormatNumber's wording instead of to_chars' "inf" or "nan".
  if (!std::isfinite(d)) return FormatNumber(d);
  char buf[512];  // 309 integer digits + point + kMaxPrecision decimals fit
  const auto fmt = type == 'e' ? std::chars_format::scientific : std::chars_format::fixed;
  // No precision means two decimals, so 3.14159 with %f gives "3.14"; 'n' is written in the same
  // fixed form as 'f'.
  const auto r = std::to_chars(buf, buf + sizeof buf, d, fmt, std::min(precision < 0 ? 2 : precision, kMaxPrecision));
  // Should to_chars fail, the number still comes out in FormatNumber's form rather than as an
  // empty text.
  if (r.ec != std::errc()) return FormatNumber(d);
  std::string s(buf, r.ptr);
  // to_chars writes a lowercase exponent; it is raised so that 1234.5 with %.2e gives "1.23E+03".
  if (type == 'e') std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  return s;
}

// The general form, rounded to `precision` significant digits when one is given.
std::string General(double d, int precision) {
  // Without a precision, or with one of 15 digits or more, the number is left to FormatNumber as
  // it is.
  if (precision < 0 || precision >= kMaxSignificant || !std::isfinite(d)) return FormatNumber(d);
  char buf[64];
  // Rounds by printing in scientific form with precision - 1 digits after the point and reading
  // that back: 3.14159 with %.3g prints "3.14e+00" and gives 3.14. A precision of 0 counts as 1.
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, std::max(precision, 1) - 1);
  double rounded = d;
  // If printing fails, rounded keeps the unrounded value.
  if (r.ec == std::errc()) std::from_chars(buf, r.ptr, rounded);
  return FormatNumber(rounded);
}

std::string Integer(std::int64_t v, int minDigits) {
  std::string s = std::to_string(v);
  // The minus sign is not a digit, so -5 with a minimum of 3 digits becomes "-005", with the zeros
  // after the sign.
  const size_t digits = s.size() - (v < 0 ? 1 : 0);
  minDigits = std::min(minDigits, kMaxPrecision);
  if (minDigits > 0 && digits < static_cast<size_t>(minDigits)) s.insert(v < 0 ? 1 : 0, minDigits - digits, '0');
  return s;
}

std::string RenderArg(const TFmtArg& a, char type, int precision) {
  const auto& v = a.Value();
  const auto* str = std::get_if<std::string>(&v);
  const auto* i = std::get_if<std::int64_t>(&v);
  const auto* d = std::get_if<double>(&v);
  switch (type) {
    case 'd':
    case 'u':
      if (i) return Integer(*i, precision);
      // Doubles below 9.2e18 in size fit an int64 and are rounded half away from zero by llround,
      // so 2.5 with %d gives "3"; larger or non-finite values are written as they are.
      if (d && std::isfinite(*d) && std::fabs(*d) < 9.2e18) return Integer(std::llround(*d), precision);
      return a.AsText();
    case 'x':
      if (i) {
        char b[32];
        // Negative integers are written as their 64-bit two's complement, so -1 gives 16 F's; the
        // digits are raised to uppercase and a precision pads with zeros, so 255 with %.4x gives
        // "00FF".
        const auto r = std::to_chars(b, b + sizeof b, static_cast<std::uint64_t>(*i), 16);
        std::string s(b, r.ptr);
        std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c; });
        if (precision > static_cast<int>(s.size())) s.insert(0, std::min(precision, kMaxPrecision) - s.size(), '0');
        return s;
      }
      return a.AsText();
    case 'f':
    case 'e':
    case 'n':
      // A string under a numeric type is written unchanged rather than converted.
      if (str) return *str;
      return FixedOrScientific(i ? static_cast<double>(*i) : *d, type, precision);
    case 'g':
      // Only doubles are rounded to significant digits; integers and strings are written as they
      // are.
      if (d) return General(*d, precision);
      return a.AsText();
    default:  // 's'
      // A precision cuts a string to that many code points, so %.3s of "abcdef" gives "abc".
      if (str && precision >= 0) return FirstCodePoints(*str, precision);
      return a.AsText();
  }
}

}  // namespace

// Unknown placeholders and those without an argument are copied as written, so a text whose
// translation takes fewer arguments than the caller passes still shows.
std::string FormatText(std::string_view f, const TFmtArgs& args) {
  std::string out;
  out.reserve(f.size() + 32);
  // Index of the argument that an unnumbered placeholder takes; it continues after the last one
  // used, so "%1:s %s" uses arguments 1 and 2.
  size_t next = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    size_t index = next;
    {
      size_t k = j;
      const int n = ReadCount(f, k, kMaxWidth);
      // Digits form an index only when a ':' follows them; otherwise j stays put and the same
      // digits are read again as the width, so "%5s" is a width of 5 for the next argument.
      if (k > j && k < f.size() && f[k] == ':') {
        index = static_cast<size_t>(n);
        j = k + 1;
      }
    }
    bool left = false;
    if (j < f.size() && f[j] == '-') {
      left = true;
      ++j;
    }
    const int width = ReadCount(f, j, kMaxWidth);
    int precision = -1;
    if (j < f.size() && f[j] == '.') {
      ++j;
      precision = ReadCount(f, j, kMaxWidth);
    }
    // A format that ends inside a placeholder, such as "50%", has its tail copied as it is.
    if (j >= f.size()) {
      out.append(f.substr(i));
      break;
    }
    const char lower = f[j] >= 'A' && f[j] <= 'Z' ? static_cast<char>(f[j] - 'A' + 'a') : f[j];
    // Kept placeholders leave next unchanged, so the following placeholder takes the same argument
    // they would have taken.
    if (std::string_view("sdugfenx").find(lower) == std::string_view::npos || index >= args.size()) {
      // Not a placeholder we know, or no argument for it: keep it as written.
      out.append(f.substr(i, j - i + 1));
      i = j;
      continue;
    }
    // The width is applied after rendering, in code points, so precision cuts a string and width
    // then pads it.
    out += Pad(RenderArg(args[index], lower, precision), width, left);
    next = index + 1;
    i = j;
  }
  return out;
}

// Replaces {n} with args[n]: "{0}: {1}" with "a" and "b" gives "a: b". A brace without digits,
// without a closing '}', or with an index past the end stays as written, so "{}" and "{5}" with
// two arguments are kept.
std::string FormatNumbered(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t j = i + 1;
      const int n = ReadCount(text, j, 1000000);
      if (j > i + 1 && j < text.size() && text[j] == '}' && static_cast<size_t>(n) < args.size()) {
        out += args[n];
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Builds the text name from the category, so "Edit" reads ActnCtgr_Edit; a category without an
// entry makes EnglishText throw.
std::string CategoryText(std::string_view category) {
  std::string name = "ActnCtgr_";
  name += category;
  return Txt(name);
}

}  // namespace curvella
