// What a fit leaves in a diagram: the fitted curve as a formula graph with the
// values put in, and the residuals if asked, added as one undo step.
#pragma once

#include <string>

#include "core/fit/fit.h"

namespace curvella {

class TGraph;
class TPlot;

struct TFitGraphs {
  TGraph* Fit = nullptr;
  TGraph* Residuals = nullptr;
};

// The fitted curve's formula graph "fit(title)" over the data's X range, and
// with `residuals` a graph "residuals(title)" of Y minus the fitted curve at
// the points that took part (within the options' X limits).
TFitGraphs AddFitGraphs(TPlot& plot, const TGraph& data, const TFitOptions& options, const TFitResult& result,
                        bool residuals);

// The fitted curve at the given X (a preview while the window is open): the
// data's X range in `points` steps.
void FittedCurve(const TGraph& data, const TFitOptions& options, const TFitResult& result, size_t points,
                 TValueArray& x, TValueArray& y);

}  // namespace curvella
