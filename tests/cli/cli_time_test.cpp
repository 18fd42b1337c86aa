// Time data through curvella-cli: a logger file read with its stamps, values in
// ISO 8601 or seconds, the mark kept by a project, and the time axis commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace {

// Central European time without the zone database: the same everywhere.
const std::string kZone = "TZ=CET-1CEST,M3.5.0,M10.5.0/3";

// env is taken by value so that the fixed zone can be appended. Because the given entries replace
// the environment, every run sees this zone plus only the LANG or XDG_CONFIG_HOME that a test
// passes.
TCliRun RunZoned(const std::string& commands, std::vector<std::string> env = {}) {
  env.push_back(kZone);
  return RunCli({"-c", commands}, TCliRunOptions{{}, env, {}, -1});
}

}  // namespace

TEST(CliTime, LoggerStampsPrintAsIsoOrSecondsAndProjectsKeepTheMark) {
  TTempDir dir;
  // The stamps lie on both sides of this zone's switch to summer time. The first prints with
  // +01:00 and the later ones with +02:00. The first two are two hours apart on the clock but only
  // 3600.25 seconds apart (1711848600.25 - 1711845000).
  const std::string logger = dir.Write("logger.csv", "time,temperature\n2024-03-31 01:30:00,5.5\n"
                                                     "2024-03-31 03:30:00.25,6\nbroken,7\n2024-03-31 04:30,6.5\n");
  const std::string project = (dir.Path() / "p.cprj").string();
  const TCliRun r = RunZoned("add " + logger + "; values; values time=seconds; save " + project);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "2024-03-31T01:30:00+01:00\t5.5\n2024-03-31T03:30:00.250+02:00\t6\n2024-03-31T04:30:00+02:00\t6.5\n"
            "1711845000\t5.5\n1711848600.25\t6\n1711852200\t6.5\n");
  EXPECT_NE(r.err.find("1 row without a number skipped (line 4)"), std::string::npos) << r.err;
  const TCliRun reopened = RunZoned("open " + project + "; values 1");
  EXPECT_EQ(reopened.out.substr(0, 26), "2024-03-31T01:30:00+01:00\t");
  // The settings' choice of UTC reads and shows the stamps as UTC.
  dir.Write("config/Curvella/curvella.ini", "[PREFERENCES]\r\nTimeInUtc=1\r\n");
  // The stamp text then comes back as it was written, with Z in place of an offset.
  const TCliRun utc = RunZoned("add " + logger + "; values", {"XDG_CONFIG_HOME=" + (dir.Path() / "config").string()});
  EXPECT_EQ(utc.out.substr(0, 21), "2024-03-31T01:30:00Z\t");
}

TEST(CliTime, DateOrderFollowsTheLocaleUnlessTheDataDecides) {
  TTempDir dir;
  const std::string undecided = dir.Write("u.txt", "01/03/2024 1\n02/03/2024 2\n");
  const std::string decided = dir.Write("d.txt", "01/03/2024 1\n02/13/2024 2\n");
  // "01/03/2024" is read day first under de_DE and month first under en_US, so the two give
  // different seconds. In d.txt, "02/13/2024" fits only month first, so de_DE gets the en_US value
  // 1704236400.
  EXPECT_EQ(RunZoned("add " + undecided + "; values 1 time=seconds", {"LANG=de_DE.UTF-8"}).out.substr(0, 10), "1709247600");
  EXPECT_EQ(RunZoned("add " + undecided + "; values 1 time=seconds", {"LANG=en_US.UTF-8"}).out.substr(0, 10), "1704236400");
  EXPECT_EQ(RunZoned("add " + decided + "; values 1 time=seconds", {"LANG=de_DE.UTF-8"}).out.substr(0, 10), "1704236400");
}

TEST(CliTime, TheAxisCommandSetsTheKindFormatAndTimeLimits) {
  TTempDir dir;
  const std::string numbers = dir.Write("n.txt", "1709251200 1\n1709337600 2\n");
  const std::string project = (dir.Path() / "a.cprj").string();
  const std::string picture = (dir.Path() / "a.png").string();
  const TCliRun r = RunZoned("add " + numbers + "; axis x time=yes format=\"yyyy-MM-dd HH:mm\" min=2024-03-01T06:00 "
                        "max=2024-03-01T18:00Z; export " + picture + "; save " + project);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::file_size(picture) > 0);
  const std::string text = ReadAll(project);
  EXPECT_NE(text.find("<Time Kind=\"2\" Format=\"yyyy-MM-dd HH:mm\"/>"), std::string::npos);
  // min= read in local time (CET), max= in UTC.
  EXPECT_NE(text.find("Min=\"1709269200\""), std::string::npos);
  // The gap 1709316000 - 1709269200 = 46800 s is 13 hours: 06:00 CET is 05:00 UTC, while 18:00Z is
  // taken as it is.
  EXPECT_NE(text.find("Max=\"1709316000\""), std::string::npos);
  // An unknown word for time= makes the command fail, and so the run fails.
  EXPECT_NE(RunZoned("add " + numbers + "; axis x time=maybe").status, 0);
}
