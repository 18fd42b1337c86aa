/*
 * Turns time values (seconds since 1970 UTC) into text in the shown zone's calendar. FormatTime
 * walks a pattern run by run, where a run is a stretch of one repeated character. Each field is
 * written from one TCivilTime that CivilOf computes once, rounded to milliseconds when the pattern
 * holds a 'z' and to whole seconds otherwise. IsoTime and TableTime share AppendDateTime and
 * differ only in the separator and the zone suffix; both pass NaN and infinities to FormatTime,
 * whose first line gives their words.
 */
#include "core/time/time_text.h"

#include <cmath>
#include <cstdio>

#include "core/time/time_zone.h"

namespace curvella {

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

void Pad(std::string& out, int64_t v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
  out += buf;
}

// Fraction digits a value keeps: microseconds near today, milliseconds far out.
int FractionDigitsFor(double seconds) { return std::fabs(seconds) < 8.0e9 ? 6 : 3; }

// ".125", ".125500", or nothing.
void AppendFraction(std::string& out, int micro) {
  if (micro == 0) return;
  char buf[16];
  if (micro % 1000 == 0) std::snprintf(buf, sizeof buf, ".%03d", micro / 1000);
  else std::snprintf(buf, sizeof buf, ".%06d", micro);
  out += buf;
}

void AppendDateTime(std::string& out, const TCivilTime& c, char between) {
  Pad(out, c.Year, 4);
  out += '-';
  Pad(out, c.Month, 2);
  out += '-';
  Pad(out, c.Day, 2);
  out += between;
  Pad(out, c.Hour, 2);
  out += ':';
  Pad(out, c.Minute, 2);
  out += ':';
  Pad(out, c.Second, 2);
  AppendFraction(out, c.Micro);
}

// Length of the run of p[i] that starts at i; at least 1 for any i inside p.
size_t Run(std::string_view p, size_t i) {
  size_t j = i;
  while (j < p.size() && p[j] == p[i]) ++j;
  return j - i;
}

}  // namespace

std::string FormatTime(double seconds, std::string_view p) {
  // NaN and infinities have no calendar; IsoTime and TableTime call with an empty pattern and rely
  // on this line for their text.
  if (!std::isfinite(seconds)) return std::isnan(seconds) ? "NaN" : (seconds > 0 ? "INF" : "-INF");
  const bool wantsMillis = p.find('z') != std::string_view::npos;
  // One rounding for the whole pattern, so a carry such as 12:59:59.9996 with 'z' becomes
  // 13:00:00.000 in every field at once instead of mixing hours and seconds.
  const TCivilTime c = CivilOf(seconds, wantsMillis ? 3 : 0);
  std::string out;
  for (size_t i = 0; i < p.size();) {
    const char ch = p[i];
    // n serves as the field width; most letters consume only part of a long run (used) and the
    // rest is read again as a new run, so "yyyyyy" gives "2024" followed by "24".
    const size_t n = Run(p, i);
    if (ch == '\'') {
      // 'text', '' is a quote.
      size_t j = i + 1;
      // Two quotes in a row write one quote, so "''" gives "'".
      if (j < p.size() && p[j] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      while (j < p.size() && p[j] != '\'') out += p[j++];
      i = j < p.size() ? j + 1 : j;
      continue;
    }
    size_t used = n;
    switch (ch) {
      case 'y':
        // The double modulo keeps negative years in 00..99: year -5 gives ((-5 % 100) + 100) % 100
        // = 95.
        if (n >= 4) Pad(out, c.Year, 4), used = 4;
        else if (n >= 2) Pad(out, ((c.Year % 100) + 100) % 100, 2), used = 2;
        else out += 'y';
        break;
      case 'M':
        if (n >= 4) out += kMonths[c.Month - 1], used = 4;
        else if (n == 3) out.append(kMonths[c.Month - 1], 3);
        else if (n == 2) Pad(out, c.Month, 2);
        else Pad(out, c.Month, 1);
        break;
      case 'd':
        if (n >= 3) out += kWeekdays[WeekdayOfDays(c.Days)], used = n >= 4 ? 4 : 3;
        else Pad(out, c.Day, static_cast<int>(n));
        break;
      case 'H': Pad(out, c.Hour, n >= 2 ? 2 : 1), used = std::min<size_t>(n, 2); break;
      // Hours 0 and 12 both show as 12, hour 13 as 1.
      case 'h': Pad(out, c.Hour % 12 == 0 ? 12 : c.Hour % 12, n >= 2 ? 2 : 1), used = std::min<size_t>(n, 2); break;
      case 'm': Pad(out, c.Minute, n >= 2 ? 2 : 1), used = std::min<size_t>(n, 2); break;
      case 's': Pad(out, c.Second, n >= 2 ? 2 : 1), used = std::min<size_t>(n, 2); break;
      case 'z': Pad(out, c.Micro / 1000, 3), used = std::min<size_t>(n, 3); break;
      case 'A':
      case 'a':
        // The case of the first letter picks "AM" or "am"; an A or a that is not followed by P or
        // p is written as it stands.
        if (i + 1 < p.size() && (p[i + 1] == 'P' || p[i + 1] == 'p')) {
          out += c.Hour < 12 ? (ch == 'A' ? "AM" : "am") : (ch == 'A' ? "PM" : "pm");
          used = 2;
        } else {
          out += ch;
          used = 1;
        }
        break;
      default: out.append(n, ch); break;
    }
    i += used;
  }
  return out;
}

std::string IsoTime(double seconds) {
  if (!std::isfinite(seconds)) return FormatTime(seconds, "");
  const TCivilTime c = CivilOf(seconds, FractionDigitsFor(seconds));
  std::string out;
  AppendDateTime(out, c, 'T');
  if (TimeInUtc()) {
    out += 'Z';
  } else {
    // Example: offset -16200 gives "-04:30", since o / 3600 is 4 and o / 60 % 60 is 30.
    const int o = std::abs(c.Offset);
    out += c.Offset < 0 ? '-' : '+';
    Pad(out, o / 3600, 2);
    out += ':';
    Pad(out, o / 60 % 60, 2);
  }
  return out;
}

std::string TableTime(double seconds) {
  if (!std::isfinite(seconds)) return FormatTime(seconds, "");
  std::string out;
  AppendDateTime(out, CivilOf(seconds, FractionDigitsFor(seconds)), ' ');
  return out;
}

}  // namespace curvella
