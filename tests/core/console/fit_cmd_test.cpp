/*
 * Tests the console's fit command on the 14 Misra1a points. Each test runs one command line
 * through TConsoleWorld and reads the tab-separated output with Fields and Value. On success the
 * output is one row per parameter (name, value, standard error) in the command's order, then rss,
 * rsd, dof, r2, iterations and a blank line. The fitted curve, and the residuals when asked for,
 * are added to the plot as a single undo step. Refusals print an error through the context and add
 * no graph.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console_world.h"
#include "core/base/number_text.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// The NIST Misra1a data: its certified values are known to every digit shown.
void AddMisra1a(TConsoleWorld& w) {
  // Fourteen points, so a two-parameter model leaves 14 - 2 = 12 degrees of freedom.
  w.Add("misra", {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0},
        {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78});
}

// Splits at every tab. A line with no tab gives one field, and neighbouring or trailing tabs give
// empty fields. "dof\t12" becomes {"dof", "12"}.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// Reads with '.' as the decimal point; text that does not parse fails the expectation and shows
// the text.
double Value(const std::string& text) {
  double v = 0;
  EXPECT_TRUE(ParseNumber(text, '.', v)) << text;
  return v;
}

}  // namespace

TEST(ConsoleFit, PrintsParametersInTheCommandsOrderThenTheFiguresAndAddsTheCurve) {
  TConsoleWorld w;
  AddMisra1a(w);
  // Counted before the run so the test can check that the fit adds exactly one undo step.
  const size_t steps = w.model.history.Count();
  // b2 is given before b1, so the rows come out b2 first even though the formula names b1 first.
  const TLines out = w.Run("fit \"Y = b1*(1-exp(-b2*X))\" b2=1e-4 b1=500");
  // Eight lines: two parameter rows, rss, rsd, dof, r2, iterations and the closing blank line. On
  // a wrong count the first line, often an error, is shown.
  ASSERT_EQ(out.size(), 8u) << out.front();
  const auto b2 = Fields(out[0]), b1 = Fields(out[1]);
  // Name, value and standard error.
  ASSERT_EQ(b2.size(), 3u);
  EXPECT_EQ(b2[0], "b2");
  EXPECT_EQ(b1[0], "b1");
  // Values must match the certified figures to a relative 1e-7, and errors to 1e-5.
  EXPECT_NEAR(Value(b1[1]), 2.3894212918E+02, 1e-7 * 238.9);
  EXPECT_NEAR(Value(b1[2]), 2.7070075241E+00, 1e-5 * 2.7);
  EXPECT_NEAR(Value(b2[1]), 5.5015643181E-04, 1e-7 * 5.5e-4);
  EXPECT_NEAR(Value(b2[2]), 7.2668688436E-06, 1e-5 * 7.27e-6);
  // 17 significant digits: the text reads back as the value the curve was drawn with.
  EXPECT_EQ(b1[1].find_first_of("eE"), std::string::npos);
  // With no exponent, 17 significant digits of 238.94… plus the decimal point take at least 18
  // characters.
  EXPECT_GE(b1[1].size(), 18u);
  EXPECT_EQ(Fields(out[2])[0], "rss");
  EXPECT_NEAR(Value(Fields(out[2])[1]), 1.2455138894E-01, 1e-9);
  EXPECT_EQ(Fields(out[3])[0], "rsd");
  // 14 points minus 2 free parameters.
  EXPECT_EQ(out[4], "dof\t12");
  EXPECT_EQ(Fields(out[5])[0], "r2");
  EXPECT_EQ(Fields(out[6])[0], "iterations");
  EXPECT_EQ(out[7], "");

  TPlot& plot = w.model.Plot();
  ASSERT_EQ(plot.GraphCount(), 2u);
  const TGraph& fit = *plot.GraphAt(1);
  EXPECT_EQ(fit.Title(), "fit(misra)");
  EXPECT_EQ(fit.Kind, TGraphKind::Formula);
  // The curve spans the data's x range, from the first point 77.6 to the last 760.
  EXPECT_EQ(fit.ValuesX().front(), 77.6);
  EXPECT_EQ(fit.ValuesX().back(), 760.0);
  // The curve holds the printed values exactly.
  const double x = fit.ValuesX().back();
  // Recomputes the model at the last x in long double from the parsed printed texts; exact
  // equality shows that the curve used those printed values.
  const long double expected = static_cast<long double>(Value(b1[1])) *
                               (1 - std::exp(-static_cast<long double>(Value(b2[1])) * x));
  EXPECT_EQ(fit.ValuesY().back(), static_cast<double>(expected));
  EXPECT_EQ(w.model.history.Count(), steps + 1);
}

TEST(ConsoleFit, ResidualsFixedWeightsAndLimitsAndOneUndoStep) {
  TConsoleWorld w;
  AddMisra1a(w);
  const size_t steps = w.model.history.Count();
  // b1 is held at 240, weights are 1/y², and the limits 100..700 drop the end points 77.6 and 760.
  const TLines out = w.Run("fit \"Y = b1*(1-exp(-b2*X))\" b1=240 b2=5e-4 fix=b1 weights=y2 x1=100 x2=700 residuals=yes");
  ASSERT_EQ(out.size(), 8u) << out.front();
  // A fixed parameter prints its given value and an error of 0.
  EXPECT_EQ(out[0], "b1\t240\t0");
  EXPECT_EQ(out[4], "dof\t11");  // 12 points within the limits, one free parameter
  TPlot& plot = w.model.Plot();
  ASSERT_EQ(plot.GraphCount(), 3u);
  EXPECT_EQ(plot.GraphAt(2)->Title(), "residuals(misra)");
  // One residual per point that took part in the fit.
  EXPECT_EQ(plot.GraphAt(2)->ValuesX().size(), 12u);
  EXPECT_EQ(w.model.history.Count(), steps + 1);
  // One undo removes both the fitted curve and the residuals.
  w.model.history.Undo();
  EXPECT_EQ(plot.GraphCount(), 1u);
}

// A minus before a power is taken first: said, as the formula window says it,
// and the fit still runs (here the power is 1, so it changes nothing).
TEST(ConsoleFit, AMinusBeforeAPowerIsPointedOut) {
  TConsoleWorld w;
  AddMisra1a(w);
  const TLines out = w.Run("fit \"Y = b1*(1-exp(-(b2*X)^1))\" b1=500 b2=1e-4");
  // The warning is written as an error line, yet the fit still prints its rows.
  ASSERT_EQ(w.context.errors.size(), 1u);
  EXPECT_NE(w.context.errors[0].find("-(b2*X)^1"), std::string::npos) << w.context.errors[0];
  ASSERT_EQ(out.size(), 9u);  // the warning first
  EXPECT_EQ(out[0], w.context.errors[0]);
  // Because the warning comes first, the first parameter row is now out[1].
  EXPECT_NEAR(Value(Fields(out[1])[1]), 2.3894212918E+02, 1e-7 * 238.9);
}

TEST(ConsoleFit, FailuresAreRefusedWithAMessageAndAddNothing) {
  TConsoleWorld w;
  // The plot has no graph yet, so the command is refused before the formula is looked at.
  EXPECT_EQ(w.Run("fit \"Y = a*X\" a=1").front(), "Plot is empty.");
  AddMisra1a(w);
  // Each case pairs a command with the first error line it must print.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"fit", "Model formula not specified."},
      {"fit \"Y = a*X a=1", "A quote is not closed."},
      {"fit Y=a*X a=x", "'x' is not a valid floating point value"},
      {"fit Y=a*X a=1 zz=3", "zz is not a parameter of the model (or is given twice)."},
      {"fit Y=a*X a=1 fix=b", "b is not a parameter of the model (or is given twice)."},
      {"fit Y=a*X+b a=1", "No start value for parameter b."},
      {"fit Y=a*X a=1 weights=sqrt", "WEIGHTS must be none, y or y2."},
      {"fit Y=a*X a=1 maxiter=0", "MAXITER must be from 1 to 1000000."},
      {"fit Y=a*ln(X-100) a=1", "The model cannot be evaluated at X = 77.6 with the start values. Change the start "
                                "values or the model."},
      {"fit Y=2*X", "The model has no parameter to fit."},
  };
  // The same world is reused; Run clears lines and errors before each case.
  for (const auto& c : cases) {
    const TLines out = w.Run(c.line);
    ASSERT_FALSE(w.context.errors.empty()) << c.line;
    EXPECT_EQ(w.context.errors.front(), c.message) << c.line;
  }
  // No refused case added a graph; only misra remains.
  EXPECT_EQ(w.model.Plot().GraphCount(), 1u);
  // A fit that does not converge prints what it reached, says so and adds nothing.
  const TLines out = w.Run("fit \"Y = b1*(1-exp(-b2*X))\" b1=500 b2=1e-4 maxiter=2");
  ASSERT_EQ(w.context.errors.size(), 1u);
  EXPECT_EQ(w.context.errors.front(), "The fit did not converge in 2 iterations.");
  // The rows are still printed as on success, with the iteration count at out[6].
  EXPECT_EQ(out[6], "iterations\t2");
  EXPECT_EQ(w.model.Plot().GraphCount(), 1u);
}
