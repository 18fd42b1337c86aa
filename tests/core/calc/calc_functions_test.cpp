/*
 * Tests the calculator's built-in functions and its power operator through TStringCalc. Each check
 * binds variables, sets an expression such as "sin(X)", parses it, evaluates it, and compares
 * either the number or the EMathError message. Apply wraps that sequence for a single X and
 * returns a TOutcome, so a table of cases can check values and faults alike. Name lookup is
 * checked on its own through FindCalcFunction and CalcNameHash, with no evaluation.
 */
#include "core/calc/calc_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/calc/string_calc.h"

using namespace curvella;

namespace {

// Written to more digits than a double holds; the inverse-trigonometric and angle-conversion rows
// compare against fractions of it.
const double kPi = 3.14159265358979323846;

// "name(X)" evaluated for X = x; the math error text when it faults.
struct TOutcome {
  std::optional<double> value;
  std::string fault;
};

// The variable is set before the expression, and Parse runs before Evaluate. Only EMathError is
// caught, so a parse error or any other exception escapes Apply and fails the calling test.
TOutcome Apply(const std::string& expression, long double x) {
  TStringCalc calc;
  calc.SetVariable("X", x);
  calc.SetExpression(expression);
  calc.Parse();
  try {
    // The evaluator returns long double and the result is narrowed to double here. An empty fault
    // string marks success.
    return {static_cast<double>(calc.Evaluate()), {}};
  } catch (const EMathError& e) {
    return {std::nullopt, e.what()};
  }
}

// These texts are compared exactly with e.what(), so any change to the evaluator's message wording
// breaks these tests.
constexpr const char* kDivByZero = "Floating point division by zero";
constexpr const char* kInvalid = "Invalid floating point operation";
constexpr const char* kOverflow = "Floating point overflow";

}  // namespace

// Every alias of a function must give the same value at the row's X.
TEST(CalcFunctions, EveryNameGivesItsFunction) {
  struct Case {
    std::vector<const char*> names;
    double x;
    double expected;
  };
  // A row holds all spellings of one function, the argument and the expected value, usually
  // computed from the standard library at the same argument.
  const Case cases[] = {
      {{"sin", "Sin"}, 0.5, std::sin(0.5)},
      {{"cos", "Cos"}, 0.5, std::cos(0.5)},
      {{"tan", "Tan", "tg"}, 0.5, std::tan(0.5)},
      {{"ctg", "cotan", "CoTan"}, 0.5, 1 / std::tan(0.5)},
      {{"sec", "Sec"}, 0.5, 1 / std::cos(0.5)},
      {{"csc", "cosec", "CoSec"}, 0.5, 1 / std::sin(0.5)},
      {{"exp", "Exp"}, 1.5, std::exp(1.5)},
      {{"ln"}, 10, std::log(10.0)},
      {{"lg"}, 1000, 3},
      {{"log"}, 0.25, -2},
      {{"sqrt", "Sqrt"}, 2.25, 1.5},
      {{"abs", "Abs"}, -2.5, 2.5},
      {{"sign", "Sign"}, 0.1, 1},
      {{"pos", "Pos"}, 2, 1},
      {{"neg", "Neg"}, -2, 1},
      {{"arcsin", "ArcSin"}, 0.5, kPi / 6},
      {{"arccos", "ArcCos"}, 0.5, kPi / 3},
      {{"arctan", "ArcTan", "arctg"}, 1, kPi / 4},
      {{"arcctg", "arccotan", "ArcCoTan"}, -1, -kPi / 4},
      {{"arcsec", "ArcSec"}, 2, kPi / 3},
      {{"arccsc", "arccosec", "ArcCoSec"}, 2, kPi / 6},
      {{"sinh", "SinH"}, 1, std::sinh(1.0)},
      {{"cosh", "CosH"}, 1, std::cosh(1.0)},
      {{"tanh", "TanH", "tgh"}, 1, std::tanh(1.0)},
      {{"ctgh", "cotanh", "CoTanH"}, 1, 1 / std::tanh(1.0)},
      {{"sech", "SecH"}, 1, 1 / std::cosh(1.0)},
      {{"csch", "cosech", "CoSecH"}, 1, 1 / std::sinh(1.0)},
      {{"arcsinh", "ArcSinH"}, 1, std::asinh(1.0)},
      {{"arccosh", "ArcCosH"}, 2, std::acosh(2.0)},
      {{"arctanh", "ArcTanH", "arctgh"}, 0.5, std::atanh(0.5)},
      {{"arcctgh", "arccotanh", "ArcCoTanH"}, 2, std::atanh(0.5)},
      {{"arcsech", "ArcSecH"}, 0.5, std::acosh(2.0)},
      {{"arccsch", "arccosech", "ArcCoSecH"}, 2, std::asinh(0.5)},
      {{"rad2deg", "RadToDeg"}, kPi, 180},
      {{"deg2rad", "DegToRad"}, 90, kPi / 2},
  };
  // Collects distinct spellings so the total count of names can be checked after the loop.
  std::set<std::string> names;
  for (const auto& c : cases) {
    for (const char* name : c.names) {
      SCOPED_TRACE(name);
      names.insert(name);
      const TOutcome r = Apply(std::string(name) + "(X)", c.x);
      ASSERT_TRUE(r.value) << r.fault;
      // The tolerance is relative above 1 and absolute below: for the expected 180 of rad2deg it
      // is 1.8e-13, and for sin(0.5) it is 1e-15.
      EXPECT_NEAR(*r.value, c.expected, 1e-15 * std::max(1.0, std::fabs(c.expected)));
    }
  }
  // With "rnd" and "Random" (tested with the evaluator): 36 functions under 81 names.
  EXPECT_EQ(names.size() + 2, 81u);
  // Holds only if no function appears in two rows. The one random function is counted in the "+
  // 1".
  EXPECT_EQ(std::size(cases) + 1, 36u);
  // A random result has no fixed expected value, so only the lookup and the IsRandom flag are
  // checked.
  for (const char* name : {"rnd", "Random"}) {
    const TCalcBuiltIn* f = FindCalcFunction(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_TRUE(f->IsRandom());
  }
}

TEST(CalcFunctions, NamesAreExactAndCaseSensitive) {
  // Other capitalisations, other common function names, a trailing character and the empty string
  // must all miss.
  for (const char* name : {"SIN", "Log", "Ln", "LG", "random", "RND", "atan", "asin", "pow", "max", "sin_", ""}) {
    EXPECT_EQ(FindCalcFunction(name), nullptr) << name;
  }
  // Same name hash as "ln", still no function.
  ASSERT_EQ(CalcNameHash("mj"), CalcNameHash("ln"));
  // The lookup must compare the name itself and not stop at a matching hash.
  EXPECT_EQ(FindCalcFunction("mj"), nullptr);
}

TEST(CalcFunctions, StepFunctionsAroundZero) {
  struct Case {
    const char* expression;
    double x;
    double expected;
  };
  // Results are compared exactly, not within a tolerance. sign(1e-300) is 1, so a tiny positive
  // argument is not treated as zero.
  for (const Case& c : {Case{"sign(X)", -5, -1}, Case{"sign(X)", 0, 0}, Case{"sign(X)", 1e-300, 1},
                        Case{"pos(X)", 0, 0}, Case{"pos(X)", -1, 0}, Case{"neg(X)", 0, 0}, Case{"neg(X)", 3, 0},
                        Case{"abs(X)", 0, 0}}) {
    SCOPED_TRACE(std::string(c.expression) + " at " + std::to_string(c.x));
    const TOutcome r = Apply(c.expression, c.x);
    ASSERT_TRUE(r.value);
    EXPECT_EQ(*r.value, c.expected);
  }
}

TEST(CalcFunctions, ArcCotangentIsDefinedAtZero) {
  // Unlike ctg, which faults at 0, arcctg is defined there and gives pi/2.
  const TOutcome r = Apply("arcctg(X)", 0);
  ASSERT_TRUE(r.value) << r.fault;
  EXPECT_DOUBLE_EQ(*r.value, kPi / 2);
}

TEST(CalcFunctions, DomainErrorsAreFaults) {
  struct Case {
    const char* expression;
    double x;
    const char* fault;
  };
  // The kind of fault separates a pole (division by zero, as ln at 0) from an argument outside the
  // domain (invalid, as ln at -1). arctanh at 1 and at 2 show both kinds for the same function.
  const Case cases[] = {
      {"ln(X)", 0, kDivByZero},        {"ln(X)", -1, kInvalid},         {"lg(X)", 0, kDivByZero},
      {"lg(X)", -1, kInvalid},         {"log(X)", 0, kDivByZero},       {"log(X)", -8, kInvalid},
      {"sqrt(X)", -1, kInvalid},       {"ctg(X)", 0, kDivByZero},       {"csc(X)", 0, kDivByZero},
      {"exp(X)", 12000, kOverflow},    {"arcsin(X)", 1.5, kInvalid},    {"arccos(X)", -2, kInvalid},
      {"arcsec(X)", 0.5, kInvalid},    {"arcsec(X)", 0, kDivByZero},    {"arccsc(X)", -0.5, kInvalid},
      {"arccsc(X)", 0, kDivByZero},    {"sinh(X)", 12000, kOverflow},   {"cosh(X)", -12000, kOverflow},
      {"ctgh(X)", 0, kDivByZero},      {"csch(X)", 0, kDivByZero},      {"arccosh(X)", 0.5, kInvalid},
      {"arctanh(X)", 1, kDivByZero},   {"arctanh(X)", 2, kInvalid},     {"arcctgh(X)", 0.5, kInvalid},
      {"arcctgh(X)", 1, kDivByZero},   {"arcsech(X)", 2, kInvalid},     {"arcsech(X)", 0, kDivByZero},
      {"arccsch(X)", 0, kDivByZero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " at " + std::to_string(c.x));
    const TOutcome r = Apply(c.expression, c.x);
    // value_or(0) puts the unexpected result into the failure message.
    EXPECT_FALSE(r.value) << "gave " << r.value.value_or(0);
    EXPECT_EQ(r.fault, c.fault);
  }
}

TEST(CalcFunctions, PowerWithWholeAndFractionalExponents) {
  struct Case {
    double a, b;
    std::optional<double> value;
    // A row that gives neither a value nor a fault goes to the log10 branch below.
    const char* fault = "";
  };
  // Whole exponents, including 2147483647, and fractional ones take different routes. A negative
  // base works only with a whole exponent: -8 to the 1/3 is invalid, not -2.
  const Case cases[] = {
      {2, 10, 1024},
      {-2, 3, -8},
      {-2, 2, 4},
      {2, -2, 0.25},
      {5, 0, 1},
      {0, 0, 1},
      {0, 3, 0},
      {1.5, 2147483647, {}, kOverflow},
      {1, 2147483648.0, 1},  // beyond the repeated-squaring range
      {2, 0.5, std::sqrt(2.0)},
      {8, 1.0 / 3, 2},
      {0, 0.5, 0},
      {0, -1, {}, kDivByZero},
      {0, -0.5, {}, kDivByZero},  // a pole like 0^-1, not 0
      {-8, 1.0 / 3, {}, kInvalid},
      {10, 5000, {}, kOverflow},
      {10, 400.5, std::nullopt, ""},  // fits in extended; checked below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " ^ " + std::to_string(c.b));
    TStringCalc calc;
    calc.SetVariable("a", c.a);
    calc.SetVariable("b", c.b);
    calc.SetExpression("a^b");
    calc.Parse();
    // One of three branches runs per row: a checked value, an expected fault message, or a result
    // checked through its logarithm.
    if (c.value) {
      EXPECT_NEAR(static_cast<double>(calc.Evaluate()), *c.value, 1e-15 * std::max(1.0, std::fabs(*c.value)));
    } else if (*c.fault) {
      try {
        calc.Evaluate();
        ADD_FAILURE() << "no fault";
      } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), c.fault);
      }
    } else {
      const long double v = calc.Evaluate();
      // 10^400.5 exceeds the largest double, so the long double result is compared through log10
      // instead of being narrowed.
      EXPECT_NEAR(static_cast<double>(std::log10(v)), 400.5, 1e-12);
    }
  }
}
