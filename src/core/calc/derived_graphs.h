// Operations that compute new graphs from existing ones and add them to a
// diagram: derivatives, regularity, combinations, envelopes, random samples
// and variance graphs; and the resampling of two graphs onto one X grid.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/calc/allan_deviation.h"
#include "core/calc/range_params.h"
#include "core/model/graph_array.h"
#include "core/model/value_types.h"

namespace curvella {

class IProgress;
class TGraph;
class TPlot;
class TPlots;
class TRandom;

// Two graphs on one grid: Y1 holds the grid graph's values, Y2 the other's.
struct TCombinedPair {
  TValueArray X, Y1, Y2;
  bool FirstIsGrid = true;  // whether graph A gave the grid (its values are in Y1)
  const TValueArray& ValuesOfA() const { return FirstIsGrid ? Y1 : Y2; }
  const TValueArray& ValuesOfB() const { return FirstIsGrid ? Y2 : Y1; }
};

// Optional narrowing of the common range (the console's overlap limits).
struct TResampleLimits {
  std::optional<double> Lo, Hi;
};

// X values are taken to be ascending. Merge mode adds the other graph's points
// between grid points and sorts the result by X.
TCombinedPair ResampleGraphs(const TValueArray& ax, const TValueArray& ay, const TValueArray& bx,
                             const TValueArray& by, bool merge, const TResampleLimits& limits = {});

// Per-point derivatives and regularity; empty when the graph is too small.
TGraphRec Derivative(const TValueArray& x, const TValueArray& y);
TGraphRec Derivative2(const TValueArray& x, const TValueArray& y);
TGraphRec Regularity(const TValueArray& x);

enum class TCombineKind { Sum = 0, Difference = 1, Product = 2, Quotient = 3 };

// Each adds one graph per source (grouped as "append graph" when several).
void AddDerivatives(TPlot& plot, const TGraphArray& graphs);
void AddDerivatives2(TPlot& plot, const TGraphArray& graphs);
void AddRegularity(TPlot& plot, const TGraphArray& graphs);
// Folds the graphs in order; fewer than two graphs do nothing. Returns the
// new graph, or null when the add was refused (reported through the prompts).
TGraph* AddCombination(TPlot& plot, const TGraphArray& graphs, TCombineKind kind);
TGraph* AddEnvelope(TPlot& plot, const TGraphArray& graphs, bool top);

struct TRandomSampleParams {
  TRangeParams Range;
  double YMin = 0.0;
  double YMax = 100.0;
};

TGraphRec RandomSample(const TRandomSampleParams& p, TRandom& random);
TGraph* AddRandomGraph(TPlot& plot, const std::string& title, const TRandomSampleParams& p, TRandom& random);

// For each graph its deviation series (tau0 from the parameters, or the
// graph's mean X step when they give 0) as "SDEV(title)" or "ADEV(title)",
// all in one new diagram with both axes logarithmic, one undo step. Every
// series is computed before the diagram is made, so a graph with too few
// points (Err_TooFewPoints), without an X step (ParamErr_NoTau0), a fault or
// a cancel leaves the project unchanged. One line per graph goes to output.
TPlot* AddVarianceGraphs(TPlots& plots, const TGraphArray& graphs, const TVarianceParams& params,
                         const std::function<void(const std::string&)>& output, IProgress* progress = nullptr);

}  // namespace curvella
