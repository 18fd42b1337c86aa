// Time stamps in text: ISO 8601 dates and date-times ("T" or a blank between,
// fractions of a second, "Z" or an offset), dd.mm.yyyy, dd/mm/yyyy and
// mm/dd/yyyy, month names ("19-Sep-03", "Sep 19 2003") and times of day alone
// ("12:00:05.5"). A column is looked at first (TTimeColumn::Detect), then each
// value is read with what the column said. Values are seconds since
// 1970-01-01 UTC; a stamp without a zone is a wall-clock time of the shown
// zone (time_zone.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace curvella {

struct TTimeReadOptions {
  // For dates like 01/03/2024 that the data cannot decide: month first (US).
  bool MonthFirst = false;
};

// The pieces of one stamp.
struct TStampFields {
  int64_t Year = 1970;
  int Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  uint64_t Fraction = 0;  // digits after the decimal point of the seconds
  int FractionDigits = 0;
  bool HasDate = false;
  bool HasZone = false;
  int ZoneOffset = 0;  // seconds east of UTC
  // A numeric date whose first two numbers could each be the day: A/B/year.
  bool Ambiguous = false;
  int NumberA = 0, NumberB = 0;
};

// Reads one stamp at [p, end); a stamp may hold single blanks ("2024-03-01
// 12:00", "Sep 19 2003"). Returns the end of the stamp or null when none
// starts there. monthFirst decides A/B/year dates; commaFraction lets a comma
// stand for the decimal point of the seconds (not where commas separate values).
const char* ScanTimeStamp(const char* p, const char* end, bool monthFirst, TStampFields& f,
                          bool commaFraction = true);
// Seconds since 1970 UTC of the fields.
double StampSeconds(const TStampFields& f);

class TTimeColumn {
public:
  // Whether the samples (the column's first values) are time stamps: at least
  // two in three of those that are not empty read whole as one. A day above 12
  // in A/B/year dates decides their order; else the options do.
  static std::optional<TTimeColumn> Detect(const std::vector<std::string_view>& samples,
                                           const TTimeReadOptions& options = {});
  // As Detect, for whole lines whose first value may be a stamp followed by
  // more values (blank-separated text): the stamp must end at a blank or tab.
  static std::optional<TTimeColumn> DetectAtLineStart(const std::vector<std::string_view>& lines,
                                                      const TTimeReadOptions& options = {});

  explicit TTimeColumn(bool monthFirst = false) : m_monthFirst(monthFirst) {}
  // Commas separate values: "12:00:00,5" is no fraction.
  void SetCommaSeparates(bool on) { m_commaFraction = !on; }

  // One stamp at p; returns its end, or null (then seconds is untouched).
  const char* Scan(const char* p, const char* end, double& seconds) const {
    TStampFields f;
    const char* q = ScanTimeStamp(p, end, m_monthFirst, f, m_commaFraction);
    if (q) seconds = StampSeconds(f);
    return q;
  }
  // A whole text (blanks around allowed).
  bool Read(std::string_view text, double& seconds) const;
  bool MonthFirst() const { return m_monthFirst; }

private:
  bool m_monthFirst;
  bool m_commaFraction = true;
};

}  // namespace curvella
