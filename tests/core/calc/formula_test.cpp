#include "core/calc/formula.h"
#include "core/calc/graph_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../model/model_world.h"
#include "core/base/progress.h"
#include "core/base/random.h"
#include "core/calc/string_calc.h"
#include "core/settings/prop_saver.h"

using namespace curvella;
using namespace curvella::test;

namespace {
TFormulaParams Formula(std::string code, TRangeParams range = {}) { return {std::move(code), range}; }
TRangeParams Range(double min, double max, double step, long long points, bool useStep) {
  return {min, max, step, points, useStep};
}
}  // namespace

TEST(Formula, RangesWithStepAndWithPointsAmount) {
  TValueArray x, y;
  ComputeFormula(Formula("Y = X*2", Range(0, 100, 1, 0, true)), x, y);
  ASSERT_EQ(x.size(), 101u);
  EXPECT_EQ(x.back(), 100);
  EXPECT_EQ(y.back(), 200);
  ComputeFormula(Formula("Y = X", Range(0, 100, 3, 0, true)), x, y);
  ASSERT_EQ(x.size(), 34u);
  EXPECT_EQ(x.back(), 99);
  ComputeFormula(Formula("Y = X", Range(0, 1, 0, 5, false)), x, y);
  EXPECT_EQ(x, (TValueArray{0, 0.25, 0.5, 0.75, 1}));
  try {
    ComputeFormula(Formula("Y = X", Range(0, 1, 0, 1, false)), x, y);
    ADD_FAILURE() << "one point is refused";
  } catch (const ECurvellaError& e) {
    EXPECT_EQ(e.ConstName(), "ParamErr_PointCount");
  }
}

TEST(Formula, RangeChecksAndEnds) {
  struct Case {
    const char* what;
    TRangeParams range;
    size_t count;            // 0: refused
    double first, last;      // when accepted
    const char* constName;   // when refused
    TRangeField field;       // when refused
  };
  const double big = 1.7e308;
  const Case cases[] = {
      {"a decimal step reaches the end exactly", Range(0, 1, 0.1, 0, true), 11, 0, 1, "", {}},
      {"and so does a shorter one", Range(0, 0.3, 0.1, 0, true), 4, 0, 0.3, "", {}},
      {"an end the step does not reach stays below", Range(0, 1, 0.3, 0, true), 4, 0, 0.9, "", {}},
      {"Min above Max is exchanged", Range(10, 0, 1, 0, true), 11, 0, 10, "", {}},
      {"a negative step is made positive", Range(0, 10, -2, 0, true), 6, 0, 10, "", {}},
      {"points amount near the double limit", Range(-big, big, 0, 3, false), 3, -big, big, "", {}},
      {"a step near the double limit", Range(0, big, 1e308, 0, true), 2, 0, 1e308, "", {}},
      {"zero range", Range(3, 3, 1, 5, false), 0, 0, 0, "ParamErr_ZeroRange", TRangeField::Min},
      {"zero step", Range(0, 1, 0, 5, true), 0, 0, 0, "ParamErr_WrongStep", TRangeField::Step},
      {"step equal to the range", Range(0, 1, 1, 5, true), 0, 0, 0, "ParamErr_WrongStep", TRangeField::Step},
      {"step too small for the cap", Range(0, 1, 1e-9, 0, true), 0, 0, 0, "ParamErr_PointCount", TRangeField::Step},
      {"no points", Range(0, 1, 1, 0, false), 0, 0, 0, "ParamErr_PointCount", TRangeField::Points},
      {"negative points", Range(0, 1, 1, -3, false), 0, 0, 0, "ParamErr_PointCount", TRangeField::Points},
      {"a count that wrapped 32 bits", {0, 1, 1, 99999999999LL, false}, 0, 0, 0, "ParamErr_PointCount",
       TRangeField::Points},
      {"not a number", Range(0, std::numeric_limits<double>::infinity(), 1, 5, false), 0, 0, 0,
       "ParamErr_WrongFloat", TRangeField::Max},
  };
  for (const auto& c : cases) {
    TRangeParams checked = c.range;
    const auto problem = CheckRange(checked);
    TValueArray x, y;
    if (c.count == 0) {
      ASSERT_TRUE(problem.has_value()) << c.what;
      EXPECT_EQ(problem->Error.ConstName(), c.constName) << c.what;
      EXPECT_EQ(problem->Field, c.field) << c.what;
      EXPECT_THROW(ComputeFormula(Formula("Y = X", c.range), x, y), ECurvellaError) << c.what;
      continue;
    }
    EXPECT_FALSE(problem.has_value()) << c.what << ": " << problem->Error.what();
    ASSERT_NO_THROW(ComputeFormula(Formula("Y = 1", c.range), x, y)) << c.what;
    ASSERT_EQ(x.size(), c.count) << c.what;
    EXPECT_EQ(x.front(), c.first) << c.what;
    EXPECT_DOUBLE_EQ(x.back(), c.last) << c.what;
    for (size_t i = 1; i < x.size(); ++i) EXPECT_LT(x[i - 1], x[i]) << c.what;
  }
  // A count rounded up to a whole number of steps ends on Max itself, not near it.
  for (double max : {1.0, 0.3, 0.7}) {
    TValueArray x, y;
    ComputeFormula(Formula("Y = X", Range(0, max, 0.1, 0, true)), x, y);
    EXPECT_EQ(x.back(), max);
  }
  // More points than a double can count are said as a number, not INF.
  TRangeParams wide = Range(-1e308, 1e308, 1, 0, true);
  const auto tooMany = CheckRange(wide);
  ASSERT_TRUE(tooMany.has_value());
  EXPECT_STREQ(tooMany->Error.what(), "Number of points (2e+308) must be from 2 to 500000000.");
  // The message states the limit; the window shows the ordered range.
  TRangeParams r = Range(10, 0, -2, 0, true);
  EXPECT_FALSE(CheckRange(r).has_value());
  EXPECT_EQ(r.Min, 0);
  EXPECT_EQ(r.Max, 10);
  EXPECT_EQ(r.Step, 2);
  r = Range(0, 1, 1, 0, false);
  EXPECT_STREQ(CheckRange(r)->Error.what(), "Number of points (0) must be from 2 to 500000000.");
  r = Range(0, 10, 10, 0, true);
  EXPECT_STREQ(CheckRange(r)->Error.what(),
               "Wrong step value: 10.\r\n\r\nStep must be greater than zero but less than the range between minimum "
               "and maximum (10).");
  // A negative step is quoted as it was given, though it is checked as positive.
  r = Range(0, 1, -1, 0, true);
  EXPECT_STREQ(CheckRange(r)->Error.what(),
               "Wrong step value: -1.\r\n\r\nStep must be greater than zero but less than the range between minimum "
               "and maximum (1).");
}

TEST(Formula, CodeRules) {
  EXPECT_THROW(CheckFormula("Y_max = 100;"), ECurvellaError);
  try {
    CheckFormula("Y_max = 100;");
  } catch (const ECurvellaError& e) {
    EXPECT_EQ(e.ConstName(), "FormulaErr_EmptyY");
  }
  for (const char* bad : {"k = 2*pi; Y = k", "k = 1,5; Y = k"}) {
    try {
      CheckFormula(bad);
      ADD_FAILURE() << bad;
    } catch (const ECurvellaError& e) {
      EXPECT_EQ(e.ConstName(), "ParamErr_WrongFloat") << bad;
    }
  }
  EXPECT_NO_THROW(CheckFormula("a = 2.5;\r\n  Y = a * X"));
  EXPECT_THROW(CheckFormula("Y = X +"), EStringCalc);

  // Where the window puts the cursor: at a bad constant's value, or at the
  // evaluator's place in the expression, counted in the whole code.
  const struct {
    std::string code;
    size_t offset;
  } places[] = {{"k = ln(-1); Y = k*X", 4}, {"a = 1;\r\nb = 2x;\r\nY = a*X", 12}, {"k = 2; Y = X +", 14},
                {"Y = X", std::string::npos}};
  for (const auto& c : places) {
    size_t found = std::string::npos;
    try {
      CheckFormula(c.code);
    } catch (const std::exception& e) {
      found = FormulaErrorOffset(c.code, e);
    }
    EXPECT_EQ(found, c.offset) << c.code;
  }

  // Two Y statements: the last is computed, the first is the source.
  const std::string two = "Y = X; k = 3; Y = X*k";
  EXPECT_EQ(FormulaSource(two), "X");
  TValueArray x, y;
  ComputeFormula(Formula(two, Range(1, 2, 0, 2, false)), x, y);
  EXPECT_EQ(y, (TValueArray{3, 6}));
  EXPECT_EQ(FormulaSource("no statements"), "no statements");
  // A constant may override pi; X is always the variable.
  ComputeFormula(Formula("pi = 2; X = 100; Y = pi * X", Range(1, 2, 0, 2, false)), x, y);
  EXPECT_EQ(y, (TValueArray{2, 4}));
  EXPECT_THROW(ComputeFormula(Formula("k = 1", Range(1, 2, 0, 2, false)), x, y), ECurvellaError);
}

TEST(Formula, GraphFromRequestAndUndoOfAnEditRecomputes) {
  TModelWorld w;
  TRandom random(3);
  auto f = std::make_unique<TFormulaParams>(Formula("Y = X*X", Range(0, 3, 1, 0, true)));
  TGraph* g = w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(std::move(f)), nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Kind, TGraphKind::Formula);
  EXPECT_EQ(g->Title(), "X*X");
  EXPECT_EQ(g->Source, "X*X");
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 1, 4, 9}));

  EXPECT_TRUE(g->EditFormula([](TFormulaParams& p) {
    p.Code = "Y = 2*X";
    return true;
  }));
  EXPECT_EQ(g->Title(), "2*X");
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 2, 4, 6}));
  EXPECT_EQ(w.history.UndoCommand()->Title(), "formula editing");
  w.history.Undo();
  EXPECT_EQ(g->FormulaParams->Code, "Y = X*X");
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 1, 4, 9}));
  EXPECT_EQ(g->Title(), "X*X");

  // A hand-made title survives edits.
  g->SetTitle("parabola");
  g->AutoTitle = false;
  const size_t before = w.history.Count();
  EXPECT_FALSE(g->EditFormula([](TFormulaParams&) { return false; })) << "cancelled";
  EXPECT_EQ(w.history.Count(), before);
  g->EditFormula([](TFormulaParams& p) {
    p.Range.Max = 1.5;
    return true;
  });
  EXPECT_EQ(g->Title(), "parabola");
  EXPECT_EQ(g->ValueCount(), 2u);

  TGraph* data = w.AddValues("d", {1, 2}, {1, 2});
  EXPECT_FALSE(data->EditFormula([](TFormulaParams&) { return true; }));
}

// A formula graph whose values were changed in place is saved as values, so the
// project keeps what the user sees; undo gives the formula back.
TEST(Formula, ValuesChangedInPlaceMakeADataGraphUntilUndone) {
  TModelWorld w;
  auto f = std::make_unique<TFormulaParams>(Formula("Y = X*X", Range(0, 3, 1, 0, true)));
  TGraph* g = w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(std::move(f)), nullptr);
  ASSERT_NE(g, nullptr);
  TScaleParams scale;
  scale.Direction = TDirection::AlongY;
  scale.Factor = 10;
  ModScale(w.Plot(), {g}, scale);
  EXPECT_EQ(g->Kind, TGraphKind::Data);
  EXPECT_EQ(g->FormulaParams, nullptr);
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 10, 40, 90}));
  EXPECT_EQ(g->Source, "X*X") << "the source still names the formula";
  w.history.Undo();
  ASSERT_EQ(g->Kind, TGraphKind::Formula);
  EXPECT_EQ(g->FormulaParams->Code, "Y = X*X");
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 1, 4, 9}));
  w.history.Redo();
  EXPECT_EQ(g->Kind, TGraphKind::Data);
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 10, 40, 90}));
  w.history.Undo();

  // Self-inverse changes (swap, flips) do the same.
  ModSwapAxes(w.Plot(), {g});
  EXPECT_EQ(g->Kind, TGraphKind::Data);
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 1, 4, 9}));
  w.history.Undo();
  EXPECT_EQ(g->Kind, TGraphKind::Formula);
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 1, 2, 3}));
}

// A minus before a value raised to a power is taken first: the window says so.
TEST(Formula, AMinusBeforeAPowerIsPointedOut) {
  struct Case {
    const char* code;
    const char* fragment;  // what the warning starts with; "" for none
  };
  const Case cases[] = {
      {"Y = -X^2", "-X^2 is (-X)^2 here"},
      {"Y = exp(-X^2/2)", "-X^2 is (-X)^2 here"},
      {"Y = 3 * -sin(X) ^ 2", "-sin(X)^2 is (-sin(X))^2 here"},
      {"k = 2; Y = -(X+1)^k", "-(X+1)^k is (-(X+1))^k here"},
      {"Y = a - X^2", ""},
      {"Y = -(X^2)", ""},
      {"Y = -X * 2", ""},
      {"k = -2; Y = X*k", ""},
  };
  for (const Case& c : cases) {
    const std::string warning = UnaryMinusPowerWarning(c.code);
    if (*c.fragment == 0) {
      EXPECT_EQ(warning, "") << c.code;
    } else {
      EXPECT_EQ(warning.rfind(c.fragment, 0), 0u) << c.code << ": " << warning;
    }
  }
  EXPECT_NE(UnaryMinusPowerWarning("Y = -X^2").find("write -(X^2)"), std::string::npos);
}

TEST(Formula, TooFewPointsAndFaultsAreReportedByTheAdd) {
  TModelWorld w;
  auto f = std::make_unique<TFormulaParams>(Formula("Y = 1/X", Range(-1, 1, 1, 0, true)));
  EXPECT_EQ(w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(std::move(f)), nullptr), nullptr);
  ASSERT_EQ(w.prompts.errors.size(), 1u);
  // Told by the formula's own message, not as a file that could not be read.
  EXPECT_EQ(w.prompts.errors[0], "The formula cannot be computed at X = 0: Floating point division by zero");
  EXPECT_TRUE(w.Plot().IsEmpty());
}

TEST(Formula, AFaultNamesTheFirstXWhereItHappensAndWhy) {
  const struct {
    const char* code;
    TRangeParams range;
    const char* message;
  } cases[] = {
      // The logarithm of -5 comes first: an invalid operation there, though ln(0) later divides by zero.
      {"Y = ln(X)", Range(-5, 5, 0.5, 0, true), "The formula cannot be computed at X = -5: Invalid floating point operation"},
      {"Y = sqrt(X - 7)", Range(0, 10, 1, 0, true), "The formula cannot be computed at X = 0: Invalid floating point operation"},
      // Past the first blocks of points, on several threads.
      {"Y = 1/(X - 123456)", Range(0, 999999, 1, 0, true),
       "The formula cannot be computed at X = 123456: Floating point division by zero"},
      {"Y = exp(X)", Range(0, 1000, 1, 0, true), "The formula cannot be computed at X = 710: Floating point overflow"},
      // Drawn values are checked point by point.
      {"Y = rnd(1)/(X - 3)", Range(0, 10, 1, 0, true),
       "The formula cannot be computed at X = 3: Floating point division by zero"},
  };
  for (const auto& c : cases) {
    TValueArray x{1}, y{2};
    TRandom random(7);
    try {
      ComputeFormula(Formula(c.code, c.range), x, y, &random);
      ADD_FAILURE() << c.code;
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(x, TValueArray{1}) << c.code;
  }
}

TEST(Formula, RememberedFormulaDefaultsAndRoundTrip) {
  TPropSaver s = TPropSaver::CreateEmpty();
  TFormulaParams p = LoadRememberedFormula(s);
  EXPECT_EQ(p.Code, "Y_max = 100;\r\nY = sin(X/50 * pi) * rnd(Y_max)");
  EXPECT_EQ(p.Range.Points, 101);
  EXPECT_NO_THROW(CheckFormula(p.Code));
  p.Code = "a = 1;\r\nY = a, X";
  p.Range.UseStep = false;
  SaveRememberedFormula(s, p);
  const TFormulaParams back = LoadRememberedFormula(s);
  EXPECT_EQ(back.Code, p.Code);
  EXPECT_FALSE(back.Range.UseStep);
}

TEST(Formula, ManyPointsOnSeveralThreadsKeepTheirValues) {
  // The point-by-point extended arithmetic of "sin(X)*exp(-X/a) + X^2" with the
  // library's functions; every stored value may differ by one unit in the last place at most.
  TValueArray x, y;
  ComputeFormula(Formula("a = 10;\r\nY = sin(X)*exp(-X/a) + X^2", Range(0, 100, 0, 1000001, false)), x, y);
  ASSERT_EQ(y.size(), 1000001u);
  for (size_t i = 0; i < y.size(); i += 7) {
    const long double v = x[i];
    const double want = static_cast<double>(std::sin(v) * std::exp(-v / 10) + v * v);
    ASSERT_LE(std::fabs(y[i] - want), std::nextafter(std::fabs(want), 1e308) - std::fabs(want)) << "X = " << x[i];
    ASSERT_EQ(x[i], i == y.size() - 1 ? 100.0 : static_cast<double>(i * (100.0L / 1000000)));
  }
  // Large arguments of the sine, where the reduction does the most.
  ComputeFormula(Formula("Y = sin(X)", Range(-1e7, 1e7, 0, 300001, false)), x, y);
  for (size_t i = 0; i < y.size(); ++i) {
    const double want = static_cast<double>(std::sin(static_cast<long double>(x[i])));
    ASSERT_LE(std::fabs(y[i] - want), std::nextafter(std::fabs(want), 1e308) - std::fabs(want)) << "X = " << x[i];
  }
}

TEST(Formula, FaultOnAnyThreadAndCancelStopTheCompute) {
  TValueArray x{1}, y{2};
  // The pole is near the end of the range, so another thread than the caller's may meet it.
  EXPECT_THROW(ComputeFormula(Formula("Y = 1/(X - 999999)", Range(0, 999999, 1, 0, true)), x, y), EMathError);
  EXPECT_EQ(x, TValueArray{1});
  struct TCancel : IProgress {
    void Start(const std::string&, std::uint64_t) override {}
    void Step(std::uint64_t done) override {
      if (done > 0) throw ECancelled();
    }
  } cancel;
  EXPECT_THROW(ComputeFormula(Formula("Y = X", Range(0, 999999, 1, 0, true)), x, y, nullptr, &cancel), ECancelled);
  EXPECT_EQ(y, TValueArray{2});
}
