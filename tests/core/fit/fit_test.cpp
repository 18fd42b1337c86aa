#include "core/fit/fit.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/language.h"
#include "core/base/progress.h"
#include "core/calc/formula.h"
#include "core/calc/string_calc.h"
#include "core/fit/fit_presets.h"

using namespace curvella;

namespace {

// The constant name of the ECurvellaError that f raises, with its message.
template <class F>
std::pair<std::string, std::string> RefusalOf(F f) {
  try {
    f();
  } catch (const ECurvellaError& e) {
    return {std::string(e.ConstName()), e.what()};
  }
  ADD_FAILURE() << "no refusal";
  return {};
}

// A small deterministic wobble, so residuals are not zero.
double Noise(size_t i) { return 1e-3 * std::sin(12.9898 * static_cast<double>(i) + 0.3) * std::cos(7.1 * i); }

TFitOptions Options(std::string model, std::vector<TFitParam> params) {
  TFitOptions o;
  o.Model = std::move(model);
  o.Params = std::move(params);
  return o;
}

class FitTest : public ::testing::Test {
protected:
  void SetUp() override { TLanguage::Instance().ResetToEnglish(); }
};

}  // namespace

TEST_F(FitTest, ParametersAreTheUnknownNamesInTheOrderOfTheText) {
  EXPECT_EQ(FitParameterNames("Y = b1*(1-exp(-b2*X))"), (std::vector<std::string>{"b1", "b2"}));
  // X, pi, E, functions and constant statements are not parameters; a repeated name counts once.
  EXPECT_EQ(FitParameterNames("k = 2; Y = tau*sin(pi*X) + k*E + tau/amp"), (std::vector<std::string>{"tau", "amp"}));
  EXPECT_EQ(FitParameterNames("c + d*X"), (std::vector<std::string>{"c", "d"}));
  EXPECT_TRUE(FitParameterNames("Y = 2*X").empty());
  EXPECT_THROW(FitParameterNames("Y = a*(X"), EStringCalc);
  EXPECT_THROW(FitParameterNames("Y = foo(X)*a"), EStringCalc);
  EXPECT_EQ(FitModelExpression("k = 2; Y = a*X + k"), "a*X + k");
  EXPECT_EQ(FitModelExpression(" a*X "), "a*X");
}

// A linear model's answer is known in closed form: a straight line's least
// squares, and constants under the two kinds of weights.
TEST_F(FitTest, LinearCasesMatchClosedForms) {
  const TValueArray x{1, 2, 3, 4, 5, 6};
  const TValueArray y{2.1, 3.9, 6.2, 7.8, 10.1, 12.2};
  const TFitResult line = FitCurve(x, y, Options("Y = a + b*X", {{"a", 0}, {"b", 0}}));
  // b = Sxy/Sxx, a = ȳ - b x̄
  double mx = 3.5, my = 0, sxy = 0, sxx = 0, syy = 0;
  for (double v : y) my += v / 6;
  for (size_t i = 0; i < 6; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  const double b = sxy / sxx, a = my - b * mx;
  EXPECT_NEAR(line.Values[1], b, 1e-14);
  EXPECT_NEAR(line.Values[0], a, 1e-13);
  const double rss = syy - b * sxy;
  EXPECT_NEAR(line.Rss, rss, 1e-13);
  EXPECT_EQ(line.Dof, 4);
  EXPECT_NEAR(line.Rsd, std::sqrt(rss / 4), 1e-13);
  EXPECT_NEAR(line.Errors[1], std::sqrt(rss / 4 / sxx), 1e-13);
  EXPECT_NEAR(line.R2, 1 - rss / syy, 1e-14);
  ASSERT_EQ(line.Correlation.size(), 4u);
  EXPECT_NEAR(line.Correlation[1], -mx / std::sqrt(mx * mx + sxx / 6), 1e-12);  // corr(a, b) = -x̄/sqrt(mean x²)
  EXPECT_TRUE(line.Converged());

  TFitOptions constant = Options("Y = c", {{"c", 1}});
  constant.Weights = TFitWeights::InverseY2;
  double s1 = 0, s2 = 0;
  for (double v : y) {
    s1 += 1 / v;
    s2 += 1 / (v * v);
  }
  EXPECT_NEAR(FitCurve(x, y, constant).Values[0], s1 / s2, 1e-13);
  constant.Weights = TFitWeights::InverseY;  // the harmonic mean
  EXPECT_NEAR(FitCurve(x, y, constant).Values[0], 6 / s1, 1e-13);
}

TEST_F(FitTest, FixedParametersKeepTheirValueAndTheXLimitsChooseThePoints) {
  TValueArray x, y;
  for (int i = 0; i <= 40; ++i) {
    x.push_back(i * 0.25);
    // Another line outside [2, 6]: only the points inside must count.
    y.push_back(x.back() >= 2 && x.back() <= 6 ? 3 - 0.5 * x.back() + Noise(i) : 100 + x.back());
  }
  TFitOptions o = Options("Y = a + b*X", {{"b", 0}, {"a", 0}});
  o.XMin = 6;
  o.XMax = 2;  // either order
  const TFitResult r = FitCurve(x, y, o);
  EXPECT_EQ(r.Points, 17u);
  EXPECT_EQ(r.Names, (std::vector<std::string>{"b", "a"}));  // the caller's order
  EXPECT_NEAR(r.Values[0], -0.5, 2e-3);
  EXPECT_NEAR(r.Values[1], 3, 5e-3);

  o.Params = {{"a", 3.5, true}, {"b", 0}};
  const TFitResult fixed = FitCurve(x, y, o);
  EXPECT_EQ(fixed.Values[0], 3.5);
  EXPECT_EQ(fixed.Errors[0], 0);
  EXPECT_EQ(fixed.FreeCount, 1u);
  EXPECT_EQ(fixed.Dof, 16);
  // With a fixed, b is the one-parameter least squares of (y - 3.5) on x.
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i] >= 2 && x[i] <= 6) {
      sxy += x[i] * (y[i] - 3.5);
      sxx += x[i] * x[i];
    }
  EXPECT_NEAR(fixed.Values[1], sxy / sxx, 1e-13);
}

TEST_F(FitTest, RefusalsSayWhatIsWrong) {
  const TValueArray x{-1, 0, 1, 2, 3};
  const TValueArray y{1, 2, 3, 5, 8};
  struct TCase {
    TFitOptions options;
    const char* constant;
    const char* part;  // a piece of the message
  };
  TFitOptions zeroWeight = Options("Y = a*X", {{"a", 1}});
  zeroWeight.Weights = TFitWeights::InverseY;
  const TValueArray yWithZero{1, 0, 3, 5, 8};
  const TCase cases[] = {
      {Options("Y = 2*X", {}), "Fit_ErrNoParams", "no parameter"},
      {Options("Y = a*X", {{"a", 1, true}}), "Fit_ErrNoParams", "no parameter"},
      {Options("Y = a + b*X + c*X^2 + d*X^3 + e*X^4 + f*X^5",
               {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}}),
       "Fit_ErrTooFewPoints", "6 parameters cannot be fitted to 5 points"},
      {Options("Y = a*X + b", {{"a", 1}}), "Fit_ErrNoStart", "parameter b"},
      {Options("Y = a*X", {{"a", 1}, {"zz", 2}}), "Fit_ErrUnknownParam", "zz"},
      {Options("Y = a*X", {{"a", 1}, {"a", 2}}), "Fit_ErrUnknownParam", "a is not"},
      {Options("Y = a*rnd(X)", {{"a", 1}}), "Fit_ErrRandom", "random"},
      // ln(X) has no value at -1 and 0: the first of them is named.
      {Options("Y = a*ln(X)", {{"a", 1}}), "Fit_ErrStartFault", "X = -1 "},
      // sqrt(c*X) is 0 at X = 0 with c = 1, but its derivative is not finite there.
      {Options("Y = sqrt(c*X + 1)", {{"c", 1}}), "Fit_ErrStartFault", "X = -1 "},
      // Only the product a*b is fixed by the data.
      {Options("Y = a*b*X", {{"a", 2}, {"b", 3}}), "Fit_ErrSingular", "apart: a, b."},
      // A parameter that has no effect at the start (zero amplitude: no centre).
      {Options("Y = A*exp(-(X-c)^2)", {{"A", 0}, {"c", 1}}), "Fit_ErrSingular", "apart: c."},
  };
  // The same with the model evaluated in double, as for large graphs.
  for (const size_t doubleFrom : {SIZE_MAX, size_t{0}})
    for (TCase c : cases) {
      c.options.DoubleFrom = doubleFrom;
      const auto [name, message] = RefusalOf([&] { FitCurve(x, y, c.options); });
      EXPECT_EQ(name, c.constant) << c.options.Model << " from " << doubleFrom;
      EXPECT_NE(message.find(c.part), std::string::npos) << message;
    }
  const auto [name, message] = RefusalOf([&] { FitCurve(x, yWithZero, zeroWeight); });
  EXPECT_EQ(name, "Fit_ErrZeroWeight");
  EXPECT_NE(message.find("X = 0"), std::string::npos) << message;
}

// Large graphs: the model and its derivatives in double, summed on several
// threads, give the extended result to far more digits than the errors have;
// weights, limits and a point that takes no part included.
TEST_F(FitTest, TheModelInDoubleAgreesWithExtendedPrecisionOnALargeGraph) {
  const size_t n = 40000;
  TValueArray x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = -10 + 20.0 * static_cast<double>(i) / (n - 1);
    y[i] = 3 * std::exp(-(x[i] - 1.2) * (x[i] - 1.2) / (2 * 1.7 * 1.7)) + 0.4 + 100 * Noise(i);
  }
  y[7] = NAN;
  for (const TFitWeights weights : {TFitWeights::None, TFitWeights::InverseY})
    for (const double xMax : {double(NAN), 8.0}) {
      TFitOptions o = Options(FitPresetModel(TFitPreset::Gaussian), {{"A", 2}, {"xc", 0}, {"w", 1}, {"y0", 0}});
      o.Weights = weights;
      o.XMax = xMax;
      o.DoubleFrom = SIZE_MAX;
      const TFitResult extended = FitCurve(x, y, o);
      o.DoubleFrom = 0;
      const TFitResult inDouble = FitCurve(x, y, o);
      ASSERT_TRUE(extended.Converged());
      ASSERT_TRUE(inDouble.Converged());
      EXPECT_EQ(inDouble.Points, extended.Points);
      EXPECT_NEAR(inDouble.Rss, extended.Rss, 1e-12 * extended.Rss);
      for (size_t j = 0; j < 4; ++j) {
        EXPECT_NEAR(inDouble.Values[j], extended.Values[j], 1e-9 * std::fabs(extended.Values[j])) << j;
        EXPECT_NEAR(inDouble.Errors[j], extended.Errors[j], 1e-6 * extended.Errors[j]) << j;
      }
    }
}

TEST_F(FitTest, IterationLimitIsReportedAndTheCallersFlagsAreKept) {
  TValueArray x, y;
  for (int i = 0; i < 50; ++i) {
    x.push_back(i);
    y.push_back(5 * std::exp(-i / 7.0) + Noise(i));
  }
  TFitOptions o = Options("Y = A*exp(-X/tau)", {{"A", 1}, {"tau", 1}});
  o.MaxIterations = 2;
  std::feclearexcept(FE_ALL_EXCEPT);
  const TFitResult stopped = FitCurve(x, y, o);
  EXPECT_FALSE(stopped.Converged());
  EXPECT_EQ(stopped.Iterations, 2);
  // exp(-X/tau) of the trial steps may overflow; none of it shows outside.
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
  o.MaxIterations = 500;
  const TFitResult done = FitCurve(x, y, o);
  EXPECT_TRUE(done.Converged());
  EXPECT_NEAR(done.Values[1], 7, 0.01);
}

TEST_F(FitTest, ProgressCanCancel) {
  struct TCancelAt : IProgress {
    int steps = 0;
    void Start(const std::string&, std::uint64_t) override {}
    void Step(std::uint64_t) override {
      if (++steps == 3) throw ECancelled();
    }
  } progress;
  TValueArray x, y;
  for (int i = 0; i < 50; ++i) {
    x.push_back(i);
    y.push_back(5 * std::exp(-i / 7.0) + Noise(i));
  }
  EXPECT_THROW(FitCurve(x, y, Options("Y = A*exp(-X/tau)", {{"A", 1}, {"tau", 1}}), &progress), ECancelled);
  EXPECT_EQ(progress.steps, 3);
}

TEST_F(FitTest, TheFittedFormulaComputesTheFittedCurve) {
  TFitResult r;
  r.Names = {"a", "b"};
  r.Values = {0.1, 1.0 / 3};
  const std::string code = FittedFormulaCode("k = 2; Y = a + b*X*k", r);
  TFormulaParams p;
  p.Code = code;
  p.Range.Min = 0;
  p.Range.Max = 3;
  p.Range.Step = 1;
  TValueArray x, y;
  ComputeFormula(p, x, y);
  ASSERT_EQ(y.size(), 4u);
  // Every digit of the values is kept.
  EXPECT_EQ(y[3], static_cast<double>(0.1L + static_cast<long double>(1.0 / 3) * 3 * 2));
  const std::string plain = FittedFormulaCode("a*X", r);
  EXPECT_EQ(plain.substr(plain.find("Y =")), "Y = a*X");
}

// Each preset's start guess leads the fit to the parameters that made the data.
TEST_F(FitTest, PresetsFindTheirOwnCurves) {
  struct TCase {
    TFitPreset preset;
    int degree;
    std::vector<double> truth;  // in the order of the formula
    double from, to;
  };
  const TCase cases[] = {
      {TFitPreset::Line, 0, {1.5, -0.25}, 0, 10},
      {TFitPreset::Polynomial, 3, {1, -2, 0.5, 0.03}, -5, 5},
      {TFitPreset::Polynomial, 9, {1, 0.2, -0.3, 0.04, 0.01, -0.002, 1e-4, 2e-5, -1e-6, 1e-7}, -4, 6},
      {TFitPreset::ExpDecay, 0, {8, 3, 1.5}, 0.5, 20},
      {TFitPreset::TwoExp, 0, {5, 0.5, 3, 6, 1}, 0, 30},
      {TFitPreset::Gaussian, 0, {4, 2.5, 0.7, 0.5}, -5, 10},
      {TFitPreset::Lorentzian, 0, {3, 0.4, -1, 0.2}, -6, 4},
      {TFitPreset::PseudoVoigt, 0, {2, 0.3, 0.8, 1, 0.1}, -5, 7},
      {TFitPreset::PowerLaw, 0, {2.5, -1.5}, 0.5, 50},
      {TFitPreset::Logistic, 0, {1, 4, 3, 0.8}, -5, 10},
      {TFitPreset::DampedSine, 0, {3, 8, 0.35, 0.6, 0.5}, 0, 20},
  };
  for (const TCase& c : cases) {
    const std::string model = FitPresetModel(c.preset, c.degree);
    const std::vector<std::string> names = FitParameterNames(model);
    ASSERT_EQ(names.size(), c.truth.size()) << model;
    TValueArray x, y;
    {
      TFitOptions truth;
      truth.Model = model;
      TFitResult r;
      r.Names = names;
      r.Values = c.truth;
      TFormulaParams p;
      p.Code = FittedFormulaCode(model, r);
      p.Range.Min = c.from;
      p.Range.Max = c.to;
      p.Range.UseStep = false;
      p.Range.Points = 401;
      ComputeFormula(p, x, y);
      for (size_t i = 0; i < y.size(); ++i) y[i] += Noise(i);
    }
    TFitOptions o;
    o.Model = model;
    o.Params = GuessFitStart(c.preset, c.degree, x, y, NAN, NAN);
    ASSERT_EQ(o.Params.size(), names.size()) << model;
    for (size_t j = 0; j < names.size(); ++j) EXPECT_EQ(o.Params[j].Name, names[j]) << model;
    const TFitResult r = FitCurve(x, y, o);
    EXPECT_TRUE(r.Converged()) << model;
    EXPECT_GT(r.R2, 0.999) << model;
    for (size_t j = 0; j < names.size(); ++j) {
      // Within a few standard errors of the truth (the noise is small but not zero).
      EXPECT_NEAR(r.Values[j], c.truth[j], 5 * r.Errors[j] + 1e-9) << model << " " << names[j];
    }
  }
}
