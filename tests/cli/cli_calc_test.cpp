// curvella-cli's computing commands end to end: ranges and point counts, named
// faults, graphs recorded with X running downwards, and repeatable random runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/cli_run.h"

using namespace curvella::test;

// Each case ends in "graphs" and runs with --keep-going, so the listing still runs after the
// refused command; an empty stdout then shows the refusal came before any graph was added.
TEST(CliCalc, RangesAndCountsAreCheckedBeforeAnythingIsAdded) {
  struct TCase {
    const char* commands;
    const char* message;
  };
  // The step=1e-12 case asks for about 1e12 points over 0..1, so only the tail of the message is
  // matched and not a printed count.
  const TCase cases[] = {
      {"random points=0", "Number of points (0) must be from 2 to 500000000."},
      {"random points=1", "Number of points (1) must be from 2 to 500000000."},
      // Once wrapped to 32 bits and tried to allocate ~19 GB.
      {"formula \"Y = X\" min=0 max=1 points=99999999999", "Number of points (99999999999) must be from 2 to 500000000."},
      {"formula \"Y = X\" min=0 max=1 step=1e-12", "must be from 2 to 500000000."},
      {"random min=5 max=5", "Range can not be zero (Min = Max)."},
      {"random step=0", "Wrong step value: 0."},
      {"formula \"Y = X\" min=0 max=1 step=1", "Wrong step value: 1."},
      {"formula \"Y = X\" min=0 max=1 step=-1", "Wrong step value: -1."},
  };
  for (const TCase& c : cases) {
    const TCliRun r = RunCli({"--keep-going", "-c", std::string(c.commands) + "; graphs"});
    EXPECT_EQ(r.status, 1) << c.commands;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.commands << "\nstderr: " << r.err;
    EXPECT_EQ(r.out, "") << c.commands << ": no graph was added";
  }
}

TEST(CliCalc, DecimalStepsEndOnMaxAndReversedRangesAreOrdered) {
  const TCliRun tenths = RunCli({"-c", "formula \"Y = X\" min=0 max=1 step=0.1; values"});
  ASSERT_EQ(tenths.status, 0) << tenths.err;
  // Step 0.1 over 0..1 gives 11 points, 0, 0.1, ..., 1, one line each; the next check fixes the
  // first two lines and the one after requires the last X to print as exactly 1.
  EXPECT_EQ(std::count(tenths.out.begin(), tenths.out.end(), '\n'), 11) << tenths.out;
  EXPECT_EQ(tenths.out.rfind("0\t0\n0.1\t0.1\n", 0), 0u) << tenths.out;
  EXPECT_EQ(tenths.out.substr(tenths.out.size() - 5), "\n1\t1\n") << "the last X is 1 exactly";

  const TCliRun reversed = RunCli({"-c", "formula \"Y = 2*X\" min=1 max=0 step=-0.5; values; "
                                         "random min=5 max=1 points=3 seed=1; values"});
  ASSERT_EQ(reversed.status, 0) << reversed.err;
  // The formula graph comes out rising, 0, 0.5, 1 with Y = 2*X, and the random graph's first line
  // starts with 1, so min=5 max=1 becomes 1..5; its three points then sit at 1, 3 and 5, which the
  // next two checks find.
  EXPECT_EQ(reversed.out.rfind("0\t0\n0.5\t1\n1\t2\n1\t", 0), 0u) << reversed.out;
  EXPECT_NE(reversed.out.find("\n3\t"), std::string::npos) << reversed.out;
  EXPECT_NE(reversed.out.find("\n5\t"), std::string::npos) << reversed.out;
}

TEST(CliCalc, FaultsNameTheOperationAndDescendingXIsCombined) {
  const TCliRun fault = RunCli({"-c", "formula \"Y = -X\" min=0 max=1 points=3; modify normalize dir=y"});
  EXPECT_EQ(fault.status, 1);
  EXPECT_NE(fault.err.find("Normalize of \"-X\": Floating point division by zero"), std::string::npos) << fault.err;

  // After swapping, the first graph's X runs -1, -2, -3.
  const TCliRun sum = RunCli({"-c", "formula \"Y = -X\" min=1 max=3 points=3; modify swap; "
                                    "formula \"Y = X\" min=-3 max=-1 points=3; select 1,2; derive sum; values 3"});
  ASSERT_EQ(sum.status, 0) << sum.err;
  // After the swap the first graph holds (-1,1), (-2,2), (-3,3) and the second (-3,-3), (-2,-2),
  // (-1,-1); adding at equal X gives 0 each time, printed with X rising, whereas pairing by index
  // would give nonzero sums.
  EXPECT_EQ(sum.out, "-3\t0\n-2\t0\n-1\t0\n");
}

TEST(CliCalc, SeedRepeatsRandomGraphsAndSpikeRemoval) {
  const std::string commands = "random points=300 seed=7; values; modify despike kind=percent min=1 max=1 seed=3; values";
  const TCliRun first = RunCli({"-c", commands});
  ASSERT_EQ(first.status, 0) << first.err;
  const TCliRun again = RunCli({"-c", commands});
  EXPECT_EQ(again.out, first.out);
  const TCliRun other = RunCli({"-c", "random points=300 seed=8; values"});
  // first.out also holds the despiked listing, so only its prefix as long as the seed 8 listing is
  // compared.
  EXPECT_NE(first.out.substr(0, other.out.size()), other.out) << "another seed, another walk";
  const TCliRun otherOrder = RunCli({"-c", "random points=300 seed=7; values; modify despike kind=percent min=1 "
                                           "max=1 seed=4; values"});
  // Only the despike seed differs from the first run, yet the output changes.
  EXPECT_NE(otherOrder.out, first.out) << "the despike seed chooses the order";
}
