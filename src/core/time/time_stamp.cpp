/*
 * Recognises date and time stamps in text, fills TStampFields, turns them into seconds, and lets
 * TTimeColumn decide from sample values whether a column holds stamps and whether day or month
 * comes first. ScanTimeStamp picks a form from the first characters: a month name, a bare time,
 * year first, a day with a month name, or three numbers. Every date form then goes through
 * TimeAfterDate, Time and Zone. The scanners write into the caller's fields as they go and return
 * where the stamp ends, or null, so callers reset the fields before another try and judge what
 * follows themselves.
 */
#include "core/time/time_stamp.h"

#include <cmath>

#include "core/time/time_zone.h"

namespace curvella {

namespace {

// ASCII only; the locale plays no part.
inline bool Digit(char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Up to maxDigits digits at p; how many were read (0: none).
inline int Number(const char*& p, const char* end, int maxDigits, int64_t& value) {
  int n = 0;
  value = 0;
  // At most maxDigits are read even when more digits follow; callers check the next character
  // themselves.
  while (p < end && n < maxDigits && Digit(*p)) {
    value = value * 10 + (*p++ - '0');
    ++n;
  }
  return n;
}

// Exactly n digits.
inline bool Fixed(const char*& p, const char* end, int n, int& value) {
  // On failure p and value are left untouched.
  if (end - p < n) return false;
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (!Digit(p[i])) return false;
    v = v * 10 + (p[i] - '0');
  }
  p += n;
  value = v;
  return true;
}

int64_t WidenYear(int64_t year, int digits) {
  // Two-digit years: 69..99 are the 1900s, 00..68 the 2000s (as strptime reads them).
  if (digits == 2) return year < 69 ? 2000 + year : 1900 + year;
  return year;
}

// An English month name (three letters or the whole name) at p.
int MonthName(const char*& p, const char* end) {
  static constexpr const char* kNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                           "july",    "august",   "september", "october", "november", "december"};
  if (end - p < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    const char* n = kNames[m];
    // The first three letters must match; then as much of the full name as follows is compared.
    if (Lower(p[0]) != n[0] || Lower(p[1]) != n[1] || Lower(p[2]) != n[2]) continue;
    const char* q = p + 3;
    const char* rest = n + 3;
    while (q < end && *rest && Lower(*q) == *rest) ++q, ++rest;
    // Accepted when the whole name or exactly three letters matched; "Janu" matches neither, so
    // the loop goes on to the other months and ends in 0.
    if (*rest == 0 || q == p + 3) {
      // "Sept" is September too.
      if (q == p + 3 && m == 8 && q < end && Lower(*q) == 't') ++q;
      // A letter after the match rejects it, so "Mayor" is no month.
      if (q < end && Letter(*q)) return 0;
      if (q < end && *q == '.') ++q;  // "Sep."
      p = q;
      return m + 1;
    }
  }
  return 0;
}

bool ValidDate(const TStampFields& f) {
  return f.Month >= 1 && f.Month <= 12 && f.Day >= 1 && f.Day <= DaysInMonth(f.Year, f.Month);
}

// A zone right after a time: "Z", "+hh", "+hhmm", "+hh:mm"; or " UTC"/" GMT".
const char* Zone(const char* p, const char* end, TStampFields& f) {
  if (p < end && (*p == 'Z' || *p == 'z')) {
    f.HasZone = true;
    f.ZoneOffset = 0;
    return p + 1;
  }
  if (p < end && (*p == '+' || *p == '-')) {
    const int sign = *p == '-' ? -1 : 1;
    const char* q = p + 1;
    int hh = 0, mm = 0;
    // An hour above 18 or a short field gives no zone and returns p unchanged, so the caller sees
    // unconsumed text.
    if (!Fixed(q, end, 2, hh) || hh > 18) return p;
    if (q < end && *q == ':') {
      ++q;
      if (!Fixed(q, end, 2, mm)) return p;
    } else if (end - q >= 2 && Digit(q[0]) && Digit(q[1])) {
      Fixed(q, end, 2, mm);
    }
    // A third minute digit rejects the zone. "+05:30" gives 19800 s and "-0800" gives -28800 s.
    if (mm > 59 || (q < end && Digit(*q))) return p;
    f.HasZone = true;
    f.ZoneOffset = sign * (hh * 3600 + mm * 60);
    return q;
  }
  if (end - p >= 4 && p[0] == ' ') {
    const char a = p[1], b = p[2], c = p[3];
    // Only upper case, with exactly one blank before it; a letter after it, as in " UTCX", rejects
    // it.
    if ((a == 'U' && b == 'T' && c == 'C') || (a == 'G' && b == 'M' && c == 'T')) {
      if (end - p == 4 || !Letter(p[4])) {
        f.HasZone = true;
        f.ZoneOffset = 0;
        return p + 4;
      }
    }
  }
  return p;
}

// hh:mm[:ss[.fff]] [AM|PM] [zone]; null when no time starts at p.
const char* Time(const char* p, const char* end, TStampFields& f, bool commaFraction) {
  int64_t h = 0;
  const int hd = Number(p, end, 2, h);
  // The hour takes one or two digits; minutes and seconds take exactly two.
  if (hd == 0 || p >= end || *p != ':') return nullptr;
  ++p;
  int m = 0, s = 0;
  if (!Fixed(p, end, 2, m) || m > 59) return nullptr;
  if (p < end && *p == ':') {
    ++p;
    // 60 admits a leap second.
    if (!Fixed(p, end, 2, s) || s > 60) return nullptr;
    // A fraction needs a digit after the mark, and a comma counts as the mark only with
    // commaFraction.
    if (p < end && (*p == '.' || (*p == ',' && commaFraction)) && p + 1 < end && Digit(p[1])) {
      ++p;
      uint64_t frac = 0;
      int digits = 0;
      while (p < end && Digit(*p)) {
        // Beyond nanoseconds the digits say nothing a double keeps.
        if (digits < 9) {
          frac = frac * 10 + static_cast<uint64_t>(*p - '0');
          ++digits;
        }
        ++p;
      }
      f.Fraction = frac;
      f.FractionDigits = digits;
    }
  }
  // A digit right after the time, as in "12:345", means there is no time at all.
  if (p < end && Digit(*p)) return nullptr;
  // 12-hour clock.
  const char* q = p;
  if (q < end && *q == ' ') ++q;
  if (end - q >= 2 && (Lower(q[0]) == 'a' || Lower(q[0]) == 'p') && Lower(q[1]) == 'm' &&
      (end - q == 2 || !Letter(q[2]))) {
    if (h < 1 || h > 12) return nullptr;
    const bool pm = Lower(q[0]) == 'p';
    // 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13; 13 PM was refused above.
    h = h % 12 + (pm ? 12 : 0);
    p = q + 2;
  }
  if (h > 23) return nullptr;
  f.Hour = static_cast<int>(h);
  f.Minute = m;
  f.Second = s;
  return Zone(p, end, f);
}

// After a date: "T" or blanks, then a time; the date alone when none follows.
const char* TimeAfterDate(const char* p, const char* end, TStampFields& f, bool commaFraction) {
  if (p < end && (*p == 'T' || *p == 't' || *p == ' ')) {
    const char* q = p + 1;
    if (*p == ' ')
      while (q < end && *q == ' ') ++q;
    // Time writes into g before it can fail (a fraction, say), so f takes the fields only on
    // success.
    TStampFields g = f;
    if (const char* after = Time(q, end, g, commaFraction)) {
      f = g;
      return after;
    }
  }
  return p;
}

// Day or year after a month name: "Sep 19 2003", "Sep 19, 2003", "September 2003"? (no).
const char* NamedMonthFirst(const char* p, const char* end, TStampFields& f, bool commaFraction) {
  const int month = MonthName(p, end);
  // The separator after the name, blank or '-', must appear again before the year; "Sep 19, 2003"
  // passes because the comma after the day is skipped first.
  if (!month || p >= end || (*p != ' ' && *p != '-')) return nullptr;
  const char sep = *p++;
  int64_t day = 0, year = 0;
  if (Number(p, end, 2, day) == 0) return nullptr;
  if (p < end && *p == ',') ++p;
  if (p >= end || *p != sep) return nullptr;
  ++p;
  const int yd = Number(p, end, 4, year);
  // A fifth digit after four means a longer year and refuses the stamp.
  if ((yd != 2 && yd != 4) || (p < end && Digit(*p))) return nullptr;
  f.Year = WidenYear(year, yd);
  f.Month = month;
  f.Day = static_cast<int>(day);
  f.HasDate = true;
  if (!ValidDate(f)) return nullptr;
  return TimeAfterDate(p, end, f, commaFraction);
}

}  // namespace

const char* ScanTimeStamp(const char* p, const char* end, bool monthFirst, TStampFields& f, bool commaFraction) {
  if (p >= end) return nullptr;
  if (Letter(*p)) return NamedMonthFirst(p, end, f, commaFraction);
  // Negative years are left out: "-" starts numbers.
  const char* start = p;
  int64_t a = 0;
  // Nine digits at most; the count tells the forms apart: one or two digits start a time or a day,
  // four start a year.
  const int ad = Number(p, end, 9, a);
  if (ad == 0 || p >= end) return nullptr;
  const char sep = *p;
  if (sep == ':') {
    if (ad > 2) return nullptr;
    return Time(start, end, f, commaFraction);
  }
  if (sep != '-' && sep != '/' && sep != '.' && sep != ' ') return nullptr;
  ++p;
  // A four-digit number followed by a blank is refused by the check below rather than read as a
  // year.
  if (ad == 4 && sep != ' ') {
    // Year first: yyyy-mm-dd, yyyy/mm/dd, yyyy.mm.dd.
    int m = 0, d = 0;
    if (!Fixed(p, end, 2, m) || p >= end || *p != sep) return nullptr;
    ++p;
    if (!Fixed(p, end, 2, d) || (p < end && Digit(*p))) return nullptr;
    f.Year = a;
    f.Month = m;
    f.Day = d;
    f.HasDate = true;
    if (!ValidDate(f)) return nullptr;
    return TimeAfterDate(p, end, f, commaFraction);
  }
  if (ad > 2) return nullptr;
  if (p < end && Letter(*p)) {
    // 19-Sep-03, 19 Sep 2003, 19.Sep.2003
    const int month = MonthName(p, end);
    if (!month || p >= end || *p != sep) return nullptr;
    ++p;
    int64_t year = 0;
    const int yd = Number(p, end, 4, year);
    if ((yd != 2 && yd != 4) || (p < end && Digit(*p))) return nullptr;
    f.Year = WidenYear(year, yd);
    f.Month = month;
    f.Day = static_cast<int>(a);
    f.HasDate = true;
    if (!ValidDate(f)) return nullptr;
    return TimeAfterDate(p, end, f, commaFraction);
  }
  // Digits, a blank, then digits is not a date here.
  if (sep == ' ') return nullptr;
  int64_t b = 0, year = 0;
  const int bd = Number(p, end, 2, b);
  if (bd == 0 || p >= end || *p != sep) return nullptr;
  ++p;
  const int yd = Number(p, end, 4, year);
  if ((yd != 2 && yd != 4) || (p < end && Digit(*p))) return nullptr;
  f.Year = WidenYear(year, yd);
  f.NumberA = static_cast<int>(a);
  f.NumberB = static_cast<int>(b);
  // Example "13/01/2024": month first gives month 13, which ValidDate refuses; day first gives 13
  // January.
  f.Ambiguous = a <= 12 && b <= 12;
  f.Month = static_cast<int>(monthFirst ? a : b);
  f.Day = static_cast<int>(monthFirst ? b : a);
  f.HasDate = true;
  if (!ValidDate(f)) return nullptr;
  return TimeAfterDate(p, end, f, commaFraction);
}

double StampSeconds(const TStampFields& f) {
  int64_t wall = f.Hour * 3600 + f.Minute * 60 + f.Second;
  if (f.HasDate) wall += DaysFromCivil(f.Year, f.Month, f.Day) * 86400;
  // Example: 12:00+02:00 gives wall 43200 and UTC 36000; without a zone, ShownToUtc decides.
  const int64_t utc = f.HasZone ? wall - f.ZoneOffset : ShownToUtc(wall);
  if (f.FractionDigits == 0) return static_cast<double>(utc);
  static constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  // With at most 3 digits and |utc| below 2^42, utc times 1000 stays below 2^52, so the integer
  // and the scale convert to double exactly. Example: ".25" gives 25 over 100.
  const uint64_t scale = kPow10[f.FractionDigits];
  // Both parts exact: one division rounds the whole value once.
  if (f.FractionDigits <= 3 && utc > -(int64_t(1) << 42) && utc < (int64_t(1) << 42))
    return static_cast<double>(utc * static_cast<int64_t>(scale) + static_cast<int64_t>(f.Fraction)) /
           static_cast<double>(scale);
  // Otherwise the sum is formed in long double and rounded to double only at the end.
  return static_cast<double>(static_cast<long double>(utc) +
                             static_cast<long double>(f.Fraction) / static_cast<long double>(scale));
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

template <class Accept>
std::optional<TTimeColumn> DetectWith(const std::vector<std::string_view>& samples, const TTimeReadOptions& options,
                                      Accept accept) {
  size_t tried = 0, stamps = 0, dayFirst = 0, monthFirst = 0, numbers = 0;
  for (std::string_view raw : samples) {
    const std::string_view s = Trim(raw);
    if (s.empty()) continue;
    ++tried;
    TStampFields f;
    const char* end = s.data() + s.size();
    // Day first is tried first; the month-first retry runs only when that fails.
    const char* q = ScanTimeStamp(s.data(), end, false, f);
    if (!q) {
      // The other order may be the one that makes a valid date (13/01/2024 read month first fails).
      f = TStampFields();
      q = ScanTimeStamp(s.data(), end, true, f);
    }
    if (!q || !accept(q, end)) continue;
    ++stamps;
    // Only the three-number form sets these. A first number above 12 can only be a day, and a
    // second above 12 makes the first the month.
    if (f.NumberA || f.NumberB) {
      ++numbers;
      if (f.NumberA > 12) ++dayFirst;
      if (f.NumberB > 12) ++monthFirst;
    }
  }
  // At least two thirds of the non-blank samples must be stamps: 7 of 10 passes (21 ≥ 20), 6 of 10
  // does not.
  if (tried == 0 || stamps == 0 || stamps * 3 < tried * 2) return std::nullopt;
  bool order = options.MonthFirst;
  // Ties, including no unambiguous sample at all, keep the caller's MonthFirst.
  if (dayFirst != monthFirst) order = monthFirst > dayFirst;
  (void)numbers;
  return TTimeColumn(order);
}

}  // namespace

std::optional<TTimeColumn> TTimeColumn::Detect(const std::vector<std::string_view>& samples,
                                               const TTimeReadOptions& options) {
  return DetectWith(samples, options, [](const char* q, const char* end) { return q == end; });
}

std::optional<TTimeColumn> TTimeColumn::DetectAtLineStart(const std::vector<std::string_view>& lines,
                                                          const TTimeReadOptions& options) {
  return DetectWith(lines, options, [](const char* q, const char* end) {
    // The stamp must be followed by blanks or tabs and then more text; a stamp that ends the line
    // is refused.
    if (q == end || (*q != ' ' && *q != '\t')) return false;
    // Something must follow: a value for Y.
    while (q < end && (*q == ' ' || *q == '\t')) ++q;
    return q < end;
  });
}

bool TTimeColumn::Read(std::string_view text, double& seconds) const {
  text = Trim(text);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  TStampFields f;
  const char* q = ScanTimeStamp(text.data(), end, m_monthFirst, f, m_commaFraction);
  // The whole trimmed text must be the stamp; on failure seconds is left as it was.
  if (q != end) return false;
  seconds = StampSeconds(f);
  return true;
}

}  // namespace curvella
