// The evaluator's forward derivatives against central differences in extended
// precision, and its double-precision evaluation against the extended one,
// for every built-in function and operator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/calc/string_calc.h"

using namespace curvella;

// Each formula is parsed with X and the parameters a and b, then evaluated at three X values in
// four ways: a block with derivatives in long double, the same in double, a block of values only
// in double, and one point at a time.
TEST(StringCalcDerivatives, EveryFunctionAndOperatorMatchesCentralDifferences) {
  // a and b are the parameters; X runs over values where every function is defined.
  const std::vector<std::string> formulas = {
      "sin(a*X)", "cos(a*X)", "tan(a*X)", "ctg(a*X + 1)", "sec(a*X)", "csc(a*X + 1)", "exp(a*X)", "ln(a*X + 2)",
      "lg(a*X + 2)", "log(a*X + 2)", "sqrt(a*X + 2)", "abs(a*X - 0.05)", "sign(a*X)*a", "pos(a*X)*a",
      "neg(a*X)*a", "arcsin(a*X/2)", "arccos(a*X/2)", "arctan(a*X)", "arcctg(a*X + 3)", "arcsec(a*X + 3)",
      "arccsc(a*X + 3)", "sinh(a*X)", "cosh(a*X)", "tanh(a*X)", "ctgh(a*X + 3)", "sech(a*X)", "csch(a*X + 3)",
      "arcsinh(a*X)", "arccosh(a*X + 3)", "arctanh(a*X/2)", "arcctgh(a*X + 3)", "arcsech(a*X/4 + 0.5)",
      "arccsch(a*X + 3)", "rad2deg(a*X)", "deg2rad(a*X)", "a*X^3 - b/X + (a - b)*(a + b)", "(a*X + 3)^b",
      "b^(a*X)", "-a*X + 2^a", "a/(b*X + 5)", "X^2 + 1 + a*0", "(a*X + 3)^(-3) + exp(b^2)*sin(a)",
  };
  const double xs[] = {0.3, 0.45, 0.7};
  const long double a0 = 0.8L, b0 = 1.3L;
  for (const std::string& f : formulas) {
    TStringCalc calc;
    calc.SetExpression(f);
    const int x = calc.AddVariable("X");
    // slots holds the indices of a and b, and derivatives are taken with respect to these two in
    // this order.
    const int slots[2] = {calc.AddVariable("a"), calc.AddVariable("b")};
    calc.Parse();
    calc.SetVariableValue(slots[0], a0);
    calc.SetVariableValue(slots[1], b0);
    // dy holds the derivatives point by point: dy[i * 2 + j] is the slope of point i with respect
    // to parameter j.
    long double y[3], dy[6];
    calc.EvaluateBlockWithDerivatives(x, slots, 2, xs, y, dy, 3);
    // In double: the same to the digits of double.
    double yd[3], dyd[6], yv[3];
    calc.EvaluateBlockWithDerivativesInDouble(x, slots, 2, xs, yd, dyd, 3);
    calc.EvaluateBlockInDouble(x, xs, yv, 3);
    for (int i = 0; i < 3; ++i) {
      const double value = static_cast<double>(y[i]);
      EXPECT_NEAR(yd[i], value, 1e-14 * std::max(1.0, std::fabs(value))) << f << " at X = " << xs[i];
      // Values from the plain double block must equal those of the derivative block exactly, not
      // just within tolerance.
      EXPECT_EQ(yv[i], yd[i]) << f << " at X = " << xs[i];
      for (int j = 0; j < 2; ++j) {
        const double slope = static_cast<double>(dy[i * 2 + j]);
        EXPECT_NEAR(dyd[i * 2 + j], slope, 1e-14 * std::max(1.0, std::fabs(slope))) << f << " at X = " << xs[i];
      }
    }
    for (int i = 0; i < 3; ++i) {
      calc.SetVariableValue(x, xs[i]);
      EXPECT_EQ(y[i], calc.EvaluateUnchecked()) << f;  // the very same value as plain evaluation
      for (int j = 0; j < 2; ++j) {
        // With h = 1e-7, the truncation error of the central difference is of order h^2, far below
        // the 1e-6 relative tolerance, which also has to absorb rounding in up - down.
        const long double h = 1e-7L;
        const long double p = j == 0 ? a0 : b0;
        calc.SetVariableValue(slots[j], p + h);
        const long double up = calc.EvaluateUnchecked();
        calc.SetVariableValue(slots[j], p - h);
        const long double down = calc.EvaluateUnchecked();
        // Restoring p means the other parameter's difference and the next X are evaluated at a0
        // and b0.
        calc.SetVariableValue(slots[j], p);
        const long double diff = (up - down) / (2 * h);
        EXPECT_NEAR(static_cast<double>(dy[i * 2 + j]), static_cast<double>(diff),
                    1e-6 * std::max(1.0, std::fabs(static_cast<double>(diff))))
            << f << " d/d" << (j ? "b" : "a") << " at X = " << xs[i];
      }
    }
  }
}
