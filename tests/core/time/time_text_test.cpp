/*
 * Checks how pattern and ISO text are produced from seconds since 1970, which step is chosen for a
 * given span and tick limit, and where ticks land on the local calendar. TZoneScope fixes TZ and
 * the UTC preference for each test, so the results follow the zone string given, not the machine's
 * own zone.
 */
#include "core/time/time_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/time/time_ticks.h"
#include "core/time/time_zone.h"
#include "time_test_zone.h"

using namespace curvella;
using curvella::test::TZoneScope;

namespace {
constexpr double kMar1 = 1709251200;  // 2024-03-01 00:00 UTC, a Friday
}

TEST(TimeText, PatternsAndIsoForms) {
  TZoneScope zone("UTC0", true);
  // The time is 13:05:09.0625, so the fraction is 62.5 ms; zzz shows it as 063, which means
  // milliseconds are rounded, not cut.
  const double t = kMar1 + 13 * 3600 + 5 * 60 + 9.0625;
  struct Case { const char* pattern; const char* text; };
  // Quoted text is copied literally, and '' yields a single apostrophe. MMM and ddd give short
  // month and day names, and AP with h shows 13:05 as 1:05 PM.
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm", "2024-03-01 13:05"}, {"dd.MM.yy", "01.03.24"},     {"d/M/yyyy", "1/3/2024"},
      {"MMM dd", "Mar 01"},                     {"MMMM yyyy", "March 2024"},  {"ddd HH:mm:ss.zzz", "Fri 13:05:09.063"},
      {"h:mm AP", "1:05 PM"},                   {"'week' HH'h'", "week 13h"}, {"''HH''", "'13'"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(t, c.pattern), c.text) << c.pattern;
  // A negative time floors to the earlier second, so -0.5 s is 23:59:59 with .500, and NaN is
  // printed as NaN.
  EXPECT_EQ(IsoTime(-0.5), "1969-12-31T23:59:59.500Z");
  EXPECT_EQ(TableTime(kMar1), "2024-03-01 00:00:00");
  EXPECT_EQ(IsoTime(NAN), "NaN");
}

TEST(TimeText, IsoCarriesTheLocalOffset) {
  TZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
  // EST is UTC−5, so midnight UTC on March 1 is 19:00 the day before. 120 days later daylight
  // saving is in force and the offset is −04:00.
  EXPECT_EQ(IsoTime(kMar1), "2024-02-29T19:00:00-05:00");
  EXPECT_EQ(IsoTime(kMar1 + 120 * 86400), "2024-06-28T20:00:00-04:00");
}

TEST(TimeTicks, ChoosesCalendarStepsForTheSpan) {
  struct Case { double span; int maxTicks; TTimeStep step; };
  // One day with 8 ticks takes 3 h steps (24 / 3 = 8 ticks), and with 30 ticks it takes 1 h steps
  // (24 ticks). 60 s with 8 ticks takes 10 s steps (6 ticks), and the 1e12 s span needs 10000-year
  // steps.
  const Case cases[] = {
      {60, 8, {TTimeStep::Second, 10}},     {3, 10, {TTimeStep::Millisecond, 500}},
      {86400, 8, {TTimeStep::Hour, 3}},     {86400, 30, {TTimeStep::Hour, 1}},
      {30 * 86400, 6, {TTimeStep::Week, 1}}, {31 * 86400, 20, {TTimeStep::Day, 2}},
      {365 * 86400, 5, {TTimeStep::Month, 3}}, {3650 * 86400, 6, {TTimeStep::Year, 2}},
      {1e12, 5, {TTimeStep::Year, 10000}},
  };
  for (const Case& c : cases) {
    const TTimeStep s = TimeStepFor(kMar1, kMar1 + c.span, c.maxTicks);
    EXPECT_EQ(s.Unit, c.step.Unit) << c.span;
    EXPECT_EQ(s.Count, c.step.Count) << c.span;
  }
}

TEST(TimeTicks, FallOnTheLocalCalendar) {
  TZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  auto texts = [](const std::vector<double>& ticks, const char* pattern) {
    std::vector<std::string> out;
    for (double t : ticks) out.push_back(FormatTime(t, pattern));
    return out;
  };
  // Hours over the spring change: local whole hours, 02:00 does not exist.
  const double start = kMar1 + 29 * 86400 + 23 * 3600;  // 2024-03-31 00:00 CET
  // Four UTC hours from local midnight cover local 00:00 to 05:00, so there are five ticks, the
  // end is included and 02:00 is absent.
  EXPECT_EQ(texts(TimeTicks(start, start + 4 * 3600, {TTimeStep::Hour, 1}), "HH:mm"),
            (std::vector<std::string>{"00:00", "01:00", "03:00", "04:00", "05:00"}));
  // Months start on the first at local midnight; quarters on Jan, Apr, Jul, Oct.
  EXPECT_EQ(texts(TimeTicks(kMar1, kMar1 + 100 * 86400, {TTimeStep::Month, 1}), "yyyy-MM-dd HH:mm"),
            (std::vector<std::string>{"2024-04-01 00:00", "2024-05-01 00:00", "2024-06-01 00:00"}));
  // Ticks start after kMar1, which is already 01:00 local on March 1, so April comes first. 400
  // days end in early April 2025, which makes Apr 25 the last quarter tick.
  EXPECT_EQ(texts(TimeTicks(kMar1, kMar1 + 400 * 86400, {TTimeStep::Month, 3}), "MMM yy"),
            (std::vector<std::string>{"Apr 24", "Jul 24", "Oct 24", "Jan 25", "Apr 25"}));
  // Weeks on Mondays, decades on years divisible by ten, milliseconds exact.
  EXPECT_EQ(texts(TimeTicks(kMar1, kMar1 + 15 * 86400, {TTimeStep::Week, 1}), "ddd dd"),
            (std::vector<std::string>{"Mon 04", "Mon 11"}));
  // Zero is 01:00 local on 1 Jan 1970, so 1970 falls before the start. The end, 40 × 365.25 days,
  // is exactly midnight UTC on 1 Jan 2010, an hour after local midnight, so 2010 is included.
  EXPECT_EQ(texts(TimeTicks(0, 40 * 365.25 * 86400, {TTimeStep::Year, 10}), "yyyy"),
            (std::vector<std::string>{"1980", "1990", "2000", "2010"}));
  // Between 0.4 ms and 3.1 ms past kMar1 lie the whole milliseconds 1, 2 and 3.
  EXPECT_EQ(TimeTicks(kMar1 + 0.0004, kMar1 + 0.0031, {TTimeStep::Millisecond, 1}).size(), 3u);
  // Two-day steps never put a tick the day before the next first.
  for (double t : TimeTicks(kMar1, kMar1 + 120 * 86400, {TTimeStep::Day, 2}))
    EXPECT_NE(FormatTime(t, "dd"), "31");
  // Nothing for spans beyond the calendar or steps far too short.
  EXPECT_TRUE(TimeTicks(0, 1e17, {TTimeStep::Year, 1}).empty());
  // A billion one-second ticks would be over any limit, so the result is empty instead of a huge
  // list.
  EXPECT_TRUE(TimeTicks(0, 1e9, {TTimeStep::Second, 1}).empty());
}
