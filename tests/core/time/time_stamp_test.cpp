#include "core/time/time_stamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/time/time_text.h"
#include "core/time/time_zone.h"
#include "time_test_zone.h"

using namespace curvella;
using curvella::test::TZoneScope;

namespace {

// 2024-03-01 00:00 UTC
constexpr double kMar1 = 1709251200;

double Read(std::string_view text, bool monthFirst = false) {
  double v = NAN;
  EXPECT_TRUE(TTimeColumn(monthFirst).Read(text, v)) << text;
  return v;
}

}  // namespace

TEST(Calendar, DaysRoundTripAcrossErasAndLeapYears) {
  for (int64_t d : {-719468LL, -1LL, 0LL, 59LL, 11016LL, 19783LL, 2932896LL, -36524LL * 200}) {
    int64_t y;
    int m, day;
    CivilFromDays(d, y, m, day);
    EXPECT_EQ(DaysFromCivil(y, m, day), d);
  }
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(WeekdayOfDays(DaysFromCivil(2024, 3, 4)), 0);  // a Monday
}

TEST(TimeStamp, ReadsEveryFormWithAndWithoutZone) {
  TZoneScope zone("UTC0");
  struct Case { const char* text; bool monthFirst; double value; };
  const Case cases[] = {
      {"2024-03-01", false, kMar1},
      {"2024-03-01T12:00:00Z", false, kMar1 + 43200},
      {"2024-03-01T12:00:00+01:00", false, kMar1 + 39600},
      {"2024-03-01T12:00:00-0530", false, kMar1 + 43200 + 19800},
      {"2024-03-01 12:00", false, kMar1 + 43200},
      {"2024-03-01 12:00:00.125", false, kMar1 + 43200.125},
      {"2024-03-01t12:00:00,5z", false, kMar1 + 43200.5},
      {"2024/03/01 12:00:00 UTC", false, kMar1 + 43200},
      {"01.03.2024", false, kMar1},
      {"01/03/2024 12:00", false, kMar1 + 43200},
      {"03/01/2024 12:00", true, kMar1 + 43200},
      {"1/3/24", false, kMar1},
      {"01-Mar-24", false, kMar1},
      {"19-Sep-03", false, 1063929600},
      {"Sep 19 2003", false, 1063929600},
      {"September 19, 2003", false, 1063929600},
      {"19 Sep 2003 06:30 PM", false, 1063929600 + 18.5 * 3600},
      {"12:00 AM", false, 0},
      {"12:00:05.5", false, 43205.5},
      {"1969-12-31T23:59:59Z", false, -1},
      {"1900-01-01", false, -2208988800.0},
      {"0001-01-01", false, -62135596800.0},
      {"01-Jan-99", false, DaysFromCivil(1999, 1, 1) * 86400.0},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text, c.monthFirst), c.value) << c.text;
}

TEST(TimeStamp, RefusesWhatIsNoStamp) {
  for (const char* text : {"1.5", "2024", "12", "-5", "2024-13-01", "2024-02-30", "31/31/2024", "12:60", "25:00",
                           "abc", "Sept", "1e5", "2024-03-01X", "12:00:00junk", "1 2", "13:00 PM", ""}) {
    double v = 7;
    EXPECT_FALSE(TTimeColumn().Read(text, v)) << text;
    EXPECT_EQ(v, 7) << text;
  }
}

TEST(TimeStamp, FractionsKeepMillisecondsFarFromToday) {
  TZoneScope zone("UTC0", true);
  // Millisecond-exact within a hundred thousand years of 1970.
  for (const char* text : {"99999-12-31T23:59:59.999Z", "2024-03-01T00:00:00.001Z", "1000-06-15T10:20:30.123Z"}) {
    TStampFields f;
    const std::string s(text);
    // Five-digit years are not a form we read: build that one from its fields.
    double v;
    if (s.size() > 24) {
      f.Year = 99999, f.Month = 12, f.Day = 31, f.Hour = 23, f.Minute = 59, f.Second = 59;
      f.Fraction = 999, f.FractionDigits = 3, f.HasDate = true, f.HasZone = true;
      v = StampSeconds(f);
    } else {
      v = Read(text);
    }
    const double ms = std::round(v * 1000);
    EXPECT_EQ(std::fmod(std::fmod(ms, 1000.0) + 1000.0, 1000.0), std::stoi(s.substr(s.find('.') + 1, 3))) << text;
  }
  EXPECT_EQ(IsoTime(Read("2024-03-01T12:00:00.125Z")), "2024-03-01T12:00:00.125Z");
  EXPECT_EQ(IsoTime(Read("2024-03-01T12:00:00.000250Z")), "2024-03-01T12:00:00.000250Z");
}

TEST(TimeStamp, LocalTimeFollowsTheZoneAcrossDaylightSaving) {
  TZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // Winter: UTC+1; summer: UTC+2.
  EXPECT_EQ(Read("2024-03-01 12:00"), kMar1 + 43200 - 3600);
  EXPECT_EQ(Read("2024-07-01 12:00") - Read("2024-07-01T12:00:00Z"), -7200);
  // Spring forward on 2024-03-31 at 02:00: an hour of readings is one hour of UTC.
  EXPECT_EQ(Read("2024-03-31 03:00") - Read("2024-03-31 01:00"), 3600);
  // 02:30 does not exist: read with the offset before, as 03:30 summer time.
  EXPECT_EQ(Read("2024-03-31 02:30"), Read("2024-03-31 03:30"));
  // Fall back on 2024-10-27 at 03:00: 02:30 happens twice, the first is taken.
  EXPECT_EQ(Read("2024-10-27 02:30"), Read("2024-10-27T00:30:00Z"));
  EXPECT_EQ(Read("2024-10-27 03:00") - Read("2024-10-27 02:00"), 7200);
  // Shown back in the same zone.
  EXPECT_EQ(IsoTime(Read("2024-07-01 12:00")), "2024-07-01T12:00:00+02:00");
  EXPECT_EQ(TableTime(Read("2024-03-31 03:00:00.5")), "2024-03-31 03:00:00.500");
  // The preference: stamps without a zone are UTC.
  SetTimeInUtc(true);
  EXPECT_EQ(Read("2024-03-01 00:00"), kMar1);
  EXPECT_EQ(IsoTime(kMar1), "2024-03-01T00:00:00Z");
}

TEST(TimeColumn, DetectsAColumnAndDecidesTheDateOrder) {
  TZoneScope zone("UTC0");
  using V = std::vector<std::string_view>;
  // A day above 12 decides, wherever it is in the sample.
  auto d1 = TTimeColumn::Detect(V{"01/02/2024", "05/02/2024", "13/02/2024"}, {.MonthFirst = true});
  ASSERT_TRUE(d1);
  EXPECT_FALSE(d1->MonthFirst());
  auto d2 = TTimeColumn::Detect(V{"02/01/2024", "02/13/2024"});
  ASSERT_TRUE(d2);
  EXPECT_TRUE(d2->MonthFirst());
  // Undecided: the preference.
  EXPECT_TRUE(TTimeColumn::Detect(V{"02/01/2024", "03/01/2024"}, {.MonthFirst = true})->MonthFirst());
  EXPECT_FALSE(TTimeColumn::Detect(V{"02/01/2024", "03/01/2024"})->MonthFirst());
  // One garbage value in three is allowed; more is no time column.
  EXPECT_TRUE(TTimeColumn::Detect(V{"2024-03-01", "x", "2024-03-02"}));
  EXPECT_FALSE(TTimeColumn::Detect(V{"2024-03-01", "x", "y", "2024-03-03"}));
  EXPECT_FALSE(TTimeColumn::Detect(V{"1", "2", "3"}));
  EXPECT_FALSE(TTimeColumn::Detect(V{"", " "}));
  // At a line's start the stamp must be followed by another value.
  auto lines = TTimeColumn::DetectAtLineStart(V{"2024-03-01 12:00:00 5.5", "2024-03-01 12:00:01\t6"});
  ASSERT_TRUE(lines);
  double v = 0;
  const std::string line = "2024-03-01 12:00:01 6";
  const char* end = lines->Scan(line.data(), line.data() + line.size(), v);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(end), " 6");
  EXPECT_EQ(v, kMar1 + 43201);
  EXPECT_FALSE(TTimeColumn::DetectAtLineStart(V{"2024-03-01", "2024-03-02"}));
  // "date value" with no time in between: the value stays a value.
  const std::string dateValue = "2024-03-01 5";
  end = lines->Scan(dateValue.data(), dateValue.data() + dateValue.size(), v);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(end), " 5");
}
