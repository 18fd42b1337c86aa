// Curve fitting: nonlinear least squares of a model written as a formula of X
// with named parameters, by Levenberg-Marquardt with geodesic acceleration.
// Residuals and the Jacobian come from forward differentiation of the parsed
// formula (in double precision on large graphs) and are summed in extended
// precision; the linear algebra is Eigen's.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/model/value_types.h"

namespace curvella {

class IProgress;

// How the squared residuals are weighted. Weights from a graph of errors
// belong here once graphs carry error bars.
enum class TFitWeights : std::uint8_t {
  None = 0,      // every point alike
  InverseY = 1,  // 1/|Y| (counts: the variance grows as Y)
  InverseY2 = 2, // 1/Y² (relative errors)
};

struct TFitParam {
  std::string Name;
  double Start = 1;
  bool Fixed = false;
};

struct TFitOptions {
  // "Y = expression", or the expression alone; "name = value;" statements
  // before it are constants, as in a formula graph.
  std::string Model;
  // Start values; every parameter of the model must be here (see FitParameterNames).
  std::vector<TFitParam> Params;
  TFitWeights Weights = TFitWeights::None;
  // Only the points with X within the limits take part (either order); NaN: no limit.
  double XMin = std::numeric_limits<double>::quiet_NaN();
  double XMax = std::numeric_limits<double>::quiet_NaN();
  int MaxIterations = 500;
  // From this many points the model and its derivatives are evaluated in double
  // precision (the sums stay extended): several times faster. Smaller fits,
  // where time does not matter, keep extended precision throughout.
  size_t DoubleFrom = 10000;
  // Converged when no free parameter moves by more than this relative step
  // (or the scaled gradient or the relative change of the sum is below it).
  double Tolerance = 1e-12;
};

enum class TFitStop : std::uint8_t { SmallStep, SmallGradient, SmallChange, IterationLimit };

struct TFitResult {
  // In the order of TFitOptions::Params; a fixed parameter keeps its value
  // and has error 0.
  std::vector<std::string> Names;
  std::vector<double> Values;
  std::vector<double> Errors;
  std::vector<bool> Fixed;
  // Correlations of the free parameters (row-major, FreeCount x FreeCount, in
  // the order of the free ones among Names).
  std::vector<double> Correlation;
  size_t FreeCount = 0;
  size_t Points = 0;
  long long Dof = 0;
  double Rss = 0;  // weighted sum of squared residuals
  double Rsd = 0;  // sqrt(Rss / Dof)
  double R2 = 0;   // 1 - Rss / weighted total sum of squares about the weighted mean
  int Iterations = 0;
  TFitStop Stop = TFitStop::SmallStep;

  bool Converged() const { return Stop != TFitStop::IterationLimit; }
};

// The parameters of a model in the order they first appear: every name that is
// not X, a constant (pi, E, a constant statement) or a function. Raises the
// evaluator's error for a model that does not parse, FormulaErr_EmptyY for an
// empty one.
std::vector<std::string> FitParameterNames(const std::string& model);

// The model's expression: what follows "Y =" in the last Y statement, or the
// whole text when it has none.
std::string FitModelExpression(const std::string& model);

// Fits the model to the points. Refusals (ECurvellaError): no parameters or
// none free (Fit_ErrNoParams), a parameter without a start value
// (Fit_ErrNoStart), fewer points than free parameters (Fit_ErrTooFewPoints),
// a model with random numbers (Fit_ErrRandom), a zero Y with 1/Y weights
// (Fit_ErrZeroWeight), a model or derivative that cannot be evaluated at the
// start (Fit_ErrStartFault, naming the first such X), and a Jacobian whose
// columns are not independent at the start or at the end (Fit_ErrSingular,
// naming the parameters that cannot be told apart). ECancelled through progress.
TFitResult FitCurve(const TValueArray& x, const TValueArray& y, const TFitOptions& options,
                    IProgress* progress = nullptr);

// The model with the fitted values put in, as a formula graph's code: a
// "name = value;" statement per parameter (17 significant digits), then the
// model's own constant statements and its "Y = expression".
std::string FittedFormulaCode(const std::string& model, const TFitResult& result);

}  // namespace curvella
