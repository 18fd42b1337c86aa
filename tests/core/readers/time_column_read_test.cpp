// Delimited text whose X column holds time stamps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/readers/csv_reader.h"
#include "core/time/time_stamp.h"
#include "core/time/time_test_zone.h"
#include "reader_test_util.h"

using namespace curvella;
using curvella::test::ReadText;
using curvella::test::TReadResult;
using curvella::test::TZoneScope;

namespace {

constexpr double kMar1 = 1709251200;  // 2024-03-01 00:00 UTC

using TTimeRead = TReadResult;

// Forwards to ReadText. The block size lets a test cut stamps across buffer edges.
TTimeRead Read(const std::string& text, const TReaderSettings& settings = {},
               size_t block = TCSVDataReader::kDefaultBlockSize) {
  return ReadText(text, settings, block);
}

}  // namespace

TEST(TimeColumnRead, EveryLayoutGivesSecondsAndTheMark) {
  // With the zone at UTC0, all six layouts must give the same seconds.
  TZoneScope zone("UTC0");
  struct Case { const char* name; std::string text; };
  const Case cases[] = {
      {"blanks, T", "2024-03-01T00:00:00Z 1\n2024-03-01T00:00:01Z 2\n2024-03-01T00:01:00Z 3\n"},
      {"blanks inside the stamp", "time value\n2024-03-01 00:00:00 1\n2024-03-01 00:00:01 2\n2024-03-01 00:01:00 3\n"},
      {"tabs", "2024-03-01 00:00\t1\n2024-03-01 00:00:01\t2\n2024-03-01 00:01\t3\n"},
      {"comma table with header", "time,value\n2024-03-01 00:00:00,1\n2024-03-01 00:00:01,2\n2024-03-01 00:01:00,3\n"},
      {"quoted", "\"time\";\"v\"\n\"01.03.2024 00:00:00\";\"1\"\n\"01.03.2024 00:00:01\";\"2\"\n\"01.03.2024 00:01\";\"3\"\n"},
      {"comma is no fraction", "t,v\n2024-03-01 00:00:00,1\n2024-03-01 00:00:01,2\n2024-03-01 00:01:00,3\n"},
  };
  for (const Case& c : cases) {
    const TTimeRead r = Read(c.text);
    EXPECT_TRUE(r.XIsTime) << c.name;
    // The rows read as kMar1, kMar1 + 1 for 00:00:01 and kMar1 + 60 for 00:01; stamps without
    // seconds give whole minutes.
    EXPECT_EQ(r.X, (TValueArray{kMar1, kMar1 + 1, kMar1 + 60})) << c.name;
    EXPECT_EQ(r.Y, (TValueArray{1, 2, 3})) << c.name;
    EXPECT_EQ(r.Report.RowsWithoutPoint, 0u) << c.name;
  }
  // Stamps cut at every block edge read the same.
  const std::string text = cases[1].text;
  // Block sizes 1 to 39 place a cut at every point inside a stamp line.
  for (size_t block = 1; block < 40; ++block) EXPECT_EQ(Read(text, {}, block).X, Read(text).X) << block;
}

TEST(TimeColumnRead, DatesAndGarbageAreSkippedAndCounted) {
  TZoneScope zone("UTC0");
  const TTimeRead r = Read("date;value\n01/03/2024;1\nbroken;2\n02/03/2024;3\n03/03/2024;x\n04/03/2024;5\n"
                           "05/03/2024;6\n06/03/2024;7\n");
  EXPECT_TRUE(r.XIsTime);
  EXPECT_EQ(r.X.size(), 5u);
  EXPECT_EQ(r.X[1], kMar1 + 86400);
  EXPECT_EQ(r.Report.RowsWithoutPoint, 2u);
  EXPECT_EQ(r.Report.FirstLine, 3u);
  // A line with a stamp and no value gives no point (no one-column rule for time).
  const TTimeRead lone = Read("2024-03-01 1\n2024-03-02 2\n2024-03-03\n2024-03-04 4\n2024-03-05 5\n");
  EXPECT_EQ(lone.Y, (TValueArray{1, 2, 4, 5}));
  EXPECT_EQ(lone.Report.RowsWithoutPoint, 1u);
}

TEST(TimeColumnRead, DateOrderFromDataElsePreference) {
  TZoneScope zone("UTC0");
  const std::string undecided = "01/03/2024 1\n02/03/2024 2\n";
  TReaderSettings us;
  us.SystemMonthFirst = true;
  EXPECT_EQ(Read(undecided).X[0], kMar1);
  // January 3 lies 58 days before March 1: 29 days to February 1, then 29 days of February 2024.
  EXPECT_EQ(Read(undecided, us).X[0], kMar1 - 58 * 86400);  // January 3
  us.DateOrder = TReaderSettings::kDateDayFirst;
  // An explicit DateOrder overrides the system's month-first choice.
  EXPECT_EQ(Read(undecided, us).X[0], kMar1);
  // The 13th decides against the preference.
  TReaderSettings monthFirst;
  monthFirst.DateOrder = TReaderSettings::kDateMonthFirst;
  // "13/03" can only be day first, so the whole column is read that way despite the preference.
  EXPECT_EQ(Read("01/03/2024 1\n13/03/2024 2\n", monthFirst).X[0], kMar1);
}

TEST(TimeColumnRead, LocalStampsAndPlainNumbersStayApart) {
  TZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const TTimeRead r = Read("2024-03-31 01:30 1\n2024-03-31 03:30 2\n");
  // On the day clocks skip from 02:00 to 03:00, 01:30 and 03:30 local time are one hour apart.
  EXPECT_EQ(r.X[1] - r.X[0], 3600);
  // Numbers are no time, a first column of names is no time either.
  EXPECT_FALSE(Read("1 2\n3 4\n").XIsTime);
  EXPECT_FALSE(Read("name,a,b\nx,1,2\ny,3,4\n").XIsTime);
  // Time values that are not in the first column: X from them, Y the next numbers.
  const TTimeRead later = Read("n,time,v\n1,12:00:00,5\n2,12:00:01,6\n");
  EXPECT_TRUE(later.XIsTime);
  EXPECT_EQ(later.Y, (TValueArray{5, 6}));
  // Column numbers count from 1.
  EXPECT_EQ(later.Report.XColumn, 2u);
  EXPECT_EQ(later.Report.YColumn, 3u);
}
