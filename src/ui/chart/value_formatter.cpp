/*
 * Formats numbers from a pattern of up to three ";"-separated sections: positive, negative and
 * zero. The constructor splits the pattern, and ParseSection turns each section into digit counts
 * and literal text. Format picks a section and builds the body with FormatFixed or
 * FormatScientific. Both take at most fifteen significant digits from SignificantDigits and round
 * them with RoundDigits, so binary noise never reaches the text.
 */
#include "ui/chart/value_formatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/base/number_text.h"

namespace curvella::ui {

namespace {

// Decimal places beyond 30 in a pattern are ignored.
constexpr int kMaxFrac = 30;
constexpr int kSignificant = 15;

// Splits at ";" outside quotes.
std::vector<std::string_view> SplitSections(std::string_view f) {
  std::vector<std::string_view> out;
  // Holds the quote character that opened the current quoted run, or 0 outside quotes.
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  // The text after the last separator is always added, so even an empty pattern gives one section,
  // and ";" gives two empty ones.
  out.push_back(f.substr(start));
  return out;
}

std::string Grouped(const std::string& digits, const std::string& sep) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A separator goes before each digit that starts a group of three, counted from the right:
    // "1234567" becomes "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

// A magnitude as decimal digits: 0.Digits times 10^PointPos, without
// trailing zeros (no digits at all for zero).
struct TDecimal {
  std::string Digits;
  int PointPos = 0;
};

// Doubles carry about 16 digits, the last one binary noise: 1000.34 is
// 1000.340000000000032. Fifteen are all a value is trusted with.
TDecimal SignificantDigits(double magnitude) {
  TDecimal d;
  if (!(magnitude > 0)) return d;
  char buf[64];
  // Precision 14 after the point gives fifteen digits, for example "1.00034000000000e+03".
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kSignificant - 1);
  const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.Digits += text[i];
  int exponent = 0;
  // Skips the "e" and a "+" sign; a "-" is parsed with the number.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // For 1000.34 this gives digits "100034" and PointPos 4, that is 0.100034 times 10^4.
  d.PointPos = exponent + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

// Rounds half up to the first keep digits (keep may be zero or negative: the
// value then rounds to zero or to one unit of the place before the first).
void RoundDigits(TDecimal& d, int keep) {
  if (keep >= static_cast<int>(d.Digits.size())) return;
  if (keep < 0) {
    d.Digits.clear();
    return;
  }
  // Example: digits "96" (0.96) kept to one digit. The dropped 6 rounds up, the 9 becomes 0 and
  // carries out, giving "10" with PointPos 1, trimmed to "1", that is 1.
  const bool up = d.Digits[static_cast<size_t>(keep)] >= '5';
  d.Digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.Digits[static_cast<size_t>(i)];
    } else {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.PointPos;
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  // No digits left means zero, whose PointPos is 0.
  if (d.Digits.empty()) d.PointPos = 0;
}

}  // namespace

TValueFormatter::TValueFormatter(std::string_view format, std::string decimalSeparator, std::string groupSeparator)
    : m_decimal(std::move(decimalSeparator)), m_group(std::move(groupSeparator)) {
  // An empty format leaves no sections, and Format falls back to plain number text.
  if (format.empty()) return;
  for (std::string_view part : SplitSections(format)) {
    m_sections.push_back(ParseSection(part));
    // Sections past the third are ignored.
    if (m_sections.size() == 3) break;
  }
}

TValueFormatter::TSection TValueFormatter::ParseSection(std::string_view f) {
  TSection s;
  // Tracks where the scan stands in the section. Literal text goes to the slot for that place, so
  // a space after the integer digits goes to IntSuffix.
  enum { kPrefix, kInt, kFrac, kExp, kSuffix } where = kPrefix;
  auto literal = [&](std::string_view text) {
    switch (where) {
      case kPrefix: s.Prefix += text; break;
      case kInt: s.IntSuffix += text; break;
      case kFrac: s.FracSuffix += text; break;
      default: s.Suffix += text; break;
    }
  };
  bool point = false;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      // An unclosed quote takes the rest of the section as literal text.
      const size_t end = f.find(c, i + 1);
      literal(f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1));
      i = end == std::string_view::npos ? f.size() : end;
    } else if ((c == '0' || c == '#') && where != kExp && where != kSuffix) {
      s.HasDigits = true;
      if (!point) {
        where = kInt;
        if (c == '0') ++s.MinInt;
      } else {
        where = kFrac;
        ++s.MaxFrac;
        // MinFrac counts up to the last '0' after the point, so "0.#0" requires two decimals.
        if (c == '0') s.MinFrac = s.MaxFrac;
      }
    } else if (c == '.' && !point && where != kExp && where != kSuffix) {
      point = true;
      if (where == kPrefix) where = kInt;
    } else if (c == ',' && !point && where != kExp && where != kSuffix) {
      // A ',' anywhere before the point turns on grouping; its position does not set the group
      // size.
      s.Grouping = true;
    } else if ((c == 'E' || c == 'e') && s.HasDigits && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-') &&
               where != kExp && where != kSuffix) {
      // "E+" or "e-" counts only after a digit placeholder. The zeros that follow set the minimum
      // exponent digits, at least one, and everything after them is suffix.
      s.Scientific = true;
      s.ExpLower = c == 'e';
      s.ExpAlwaysSign = f[i + 1] == '+';
      ++i;
      int digits = 0;
      while (i + 1 < f.size() && f[i + 1] == '0') ++digits, ++i;
      s.ExpDigits = std::max(1, digits);
      where = kSuffix;
    } else {
      if (where == kExp) where = kSuffix;
      literal(std::string_view(&f[i], 1));
    }
  }
  s.MaxFrac = std::min(s.MaxFrac, kMaxFrac);
  // MinFrac is capped so it never exceeds MaxFrac.
  s.MinFrac = std::min(s.MinFrac, s.MaxFrac);
  return s;
}

std::string TValueFormatter::FormatFixed(double magnitude, const TSection& s, bool& allZero) const {
  TDecimal d = SignificantDigits(magnitude);
  // Keep the integer digits and MaxFrac decimals.
  RoundDigits(d, d.PointPos + s.MaxFrac);
  std::string intPart, frac;
  // For values below 1, the zeros between the point and the first digit come first. 0.00456 with
  // four decimals rounds to digits "46" with PointPos -2, giving "0046".
  if (d.PointPos <= 0) {
    intPart = "0";
    frac = std::string(static_cast<size_t>(std::min(-d.PointPos, s.MaxFrac)), '0') + d.Digits;
  } else {
    intPart = d.Digits.substr(0, static_cast<size_t>(d.PointPos));
    // When there are fewer digits than PointPos, zeros fill the gap: "12" with PointPos 4 gives
    // "1200".
    intPart.resize(static_cast<size_t>(d.PointPos), '0');
    if (static_cast<size_t>(d.PointPos) < d.Digits.size()) frac = d.Digits.substr(static_cast<size_t>(d.PointPos));
  }
  frac.resize(static_cast<size_t>(s.MaxFrac), '0');
  while (static_cast<int>(frac.size()) > s.MinFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
  // allZero tells Format that the value rounded to zero, so no minus sign is shown.
  allZero = std::all_of(intPart.begin(), intPart.end(), [](char c) { return c == '0'; }) &&
            std::all_of(frac.begin(), frac.end(), [](char c) { return c == '0'; });
  if (allZero) intPart = "0";
  // Without a required integer digit, a zero integer part disappears: "#.##" formats 0.5 as ".5".
  if (intPart == "0" && s.MinInt == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < s.MinInt) intPart.insert(intPart.begin(), '0');
  std::string out = s.Grouping ? Grouped(intPart, m_group) : intPart;
  out += s.IntSuffix;
  if (!frac.empty()) out += m_decimal + frac;
  out += s.FracSuffix;
  return out;
}

std::string TValueFormatter::FormatScientific(double magnitude, const TSection& s, bool& allZero) const {
  // At least one integer digit is shown; the exponent makes up the rest.
  const int intDigits = std::max(1, s.MinInt);
  TDecimal d = SignificantDigits(magnitude);
  RoundDigits(d, intDigits + s.MaxFrac);
  allZero = d.Digits.empty();
  // Example: 12345 with "0.00E+00" rounds to "123", and the exponent is 5 - 1 = 4, giving
  // "1.23E+04". Zero gets exponent 0.
  const int exponent = allZero ? 0 : d.PointPos - intDigits;
  std::string digits = d.Digits;
  digits.resize(static_cast<size_t>(intDigits + s.MaxFrac), '0');
  std::string intPart = digits.substr(0, intDigits);
  std::string frac = digits.substr(intDigits);
  while (static_cast<int>(frac.size()) > s.MinFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = intPart + s.IntSuffix;
  if (!frac.empty()) out += m_decimal + frac;
  out += s.FracSuffix;
  out += s.ExpLower ? 'e' : 'E';
  if (exponent < 0) out += '-';
  else if (s.ExpAlwaysSign) out += '+';
  std::string exp = std::to_string(std::abs(exponent));
  while (static_cast<int>(exp.size()) < s.ExpDigits) exp.insert(exp.begin(), '0');
  return out + exp;
}

std::string TValueFormatter::Format(double value) const {
  if (!std::isfinite(value) || m_sections.empty()) {
    std::string text = FormatNumber(value, '.');
    // Only the first '.' of the fallback text is replaced by the decimal separator.
    if (const size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, m_decimal);
    return text;
  }
  // A negative value with its own section carries no sign of its own.
  const TSection* s = &m_sections[0];
  bool ownSign = false;
  // Negative values use the second section only when there is one. Zero uses the third only when
  // there are three, so with two sections zero goes to the first.
  if (value < 0 && m_sections.size() > 1) {
    s = &m_sections[1];
    ownSign = true;
  } else if (value == 0 && m_sections.size() > 2) {
    s = &m_sections[2];
  }
  // A section without digit placeholders prints only its literal text, whatever the value.
  if (!s->HasDigits) return s->Prefix + s->IntSuffix + s->FracSuffix + s->Suffix;
  bool allZero = false;
  const double magnitude = std::fabs(value);
  std::string body = s->Scientific ? FormatScientific(magnitude, *s, allZero) : FormatFixed(magnitude, *s, allZero);
  // Example: -0.004 with "0.00" gives "0.00" without a "-", since allZero is set.
  const bool minus = value < 0 && !ownSign && !allZero;
  return (minus ? "-" : "") + s->Prefix + body + s->Suffix;
}

}  // namespace curvella::ui
