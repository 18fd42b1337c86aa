#include "core/base/fp_guard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace curvella;

namespace {
// volatile keeps the compiler from folding the faults away at compile time.
volatile double gZero = 0.0;
volatile double gOne = 1.0;
volatile double gBig = 1e308;
}  // namespace

TEST(FpGuard, RaisesEachFaultAsAMathErrorWithItsMessage) {
  struct Case { double (*op)(); const char* message; };
  const Case cases[] = {
      {[] { return gOne / gZero; }, "Floating point division by zero"},
      {[] { return gZero / gZero; }, "Invalid floating point operation"},
      {[] { return std::sqrt(-gOne); }, "Invalid floating point operation"},
      {[] { return gBig * gBig; }, "Floating point overflow"},
  };
  for (const auto& c : cases) {
    try {
      FpGuard([&] { return c.op(); });
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(FpGuard, PassesResultsThroughAndIgnoresEarlierFlags) {
  volatile double junk = gOne / gZero;  // leaves a flag set before the guard
  (void)junk;
  EXPECT_DOUBLE_EQ(FpGuard([] { return gOne / 4; }), 0.25);
  // Underflow and inexact are not faults.
  EXPECT_NO_THROW(FpGuard([] { return 1e-308 * 1e-308 * gOne; }));
  int calls = 0;
  FpGuard([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}
