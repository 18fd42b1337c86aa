/*
 * Turns a fit result into graphs. FittedFormulaCode gives the model with the fitted values as
 * formula code, and DataRange spans it over the data's finite X. FittedCurve computes that curve
 * into arrays, while AddFitGraphs appends it to a plot as a formula graph, optionally with a
 * residuals graph.
 */
#include "core/fit/fit_graphs.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/error.h"
#include "core/base/fp_guard.h"
#include "core/base/texts.h"
#include "core/calc/formula.h"
#include "core/calc/string_calc.h"
#include "core/model/append_params.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/undo/history.h"

namespace curvella {

namespace {

// The curve is drawn with at least this many points, and with as many as the
// data has up to the upper bound.
constexpr size_t kMinCurvePoints = 1001;
constexpr size_t kMaxCurvePoints = 100001;

// Throws ParamErr_ZeroRange unless there are at least two distinct finite X. With none, lo stays
// HUGE_VAL and hi stays -HUGE_VAL, which fails the same test.
TRangeParams DataRange(const TGraph& data, size_t points) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (double v : data.ValuesX())
    if (std::isfinite(v)) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  if (!(lo < hi)) throw ECurvellaError("ParamErr_ZeroRange");
  TRangeParams range;
  range.Min = lo;
  range.Max = hi;
  range.UseStep = false;
  range.Points = static_cast<std::int64_t>(points);
  return range;
}

// A 50-point data graph gets a 1001-point curve, and a million-point one gets 100001.
size_t CurvePoints(const TGraph& data) { return std::clamp(data.ValuesX().size(), kMinCurvePoints, kMaxCurvePoints); }

}  // namespace

void FittedCurve(const TGraph& data, const TFitOptions& options, const TFitResult& result, size_t points,
                 TValueArray& x, TValueArray& y) {
  TFormulaParams params;
  params.Code = FittedFormulaCode(options.Model, result);
  // A request for fewer than two points is raised to two.
  params.Range = DataRange(data, std::max<size_t>(points, 2));
  ComputeFormula(params, x, y);
}

TFitGraphs AddFitGraphs(TPlot& plot, const TGraph& data, const TFitOptions& options, const TFitResult& result,
                        bool residuals) {
  auto formula = std::make_unique<TFormulaParams>();
  formula->Code = FittedFormulaCode(options.Model, result);
  formula->Range = DataRange(data, CurvePoints(data));

  // Residuals first, so a fault adds nothing.
  TValueArray rx, ry;
  if (residuals) {
    TStringCalc calc;
    ApplyFormulaCode(calc, formula->Code);
    const int slot = calc.AddVariable("X");
    calc.Parse();
    // Same limits as the fit's points: in either order, with NaN leaving that side open.
    const double lo = std::isnan(options.XMin) ? -HUGE_VAL
                      : std::isnan(options.XMax) ? options.XMin : std::min(options.XMin, options.XMax);
    const double hi = std::isnan(options.XMax) ? HUGE_VAL
                      : std::isnan(options.XMin) ? options.XMax : std::max(options.XMin, options.XMax);
    const TValueArray& x = data.ValuesX();
    const TValueArray& y = data.ValuesY();
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
      if (std::isfinite(x[i]) && std::isfinite(y[i]) && x[i] >= lo && x[i] <= hi) rx.push_back(x[i]);
    ry.resize(rx.size());
    FpGuard([&] { calc.EvaluateBlock(slot, rx.data(), ry.data(), rx.size()); });
    // The second pass repeats the first pass's test, so k advances in step with the kept points
    // and turns each model value into Y minus the model.
    size_t k = 0;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
      if (std::isfinite(x[i]) && std::isfinite(y[i]) && x[i] >= lo && x[i] <= hi) {
        ry[k] = y[i] - ry[k];
        ++k;
      }
  }

  TFitGraphs out;
  // The scope covers both appends and takes residuals as its flag, the only case in which two
  // graphs are added.
  TUndoGroupScope group(plot.History(), residuals, Txt("Undo_AddGraph"));
  TGraphAppendParams params(std::move(formula));
  out.Fit = plot.AppendGraph(params);
  out.Fit->AutoTitle = false;
  out.Fit->SetTitle("fit(" + data.Title() + ")");
  // With fewer than two residual points only the fit graph is added, and Residuals stays null.
  if (residuals && rx.size() >= 2) {
    const std::string title = "residuals(" + data.Title() + ")";
    TGraphAppendParams values(&rx, &ry, title, title);
    out.Residuals = plot.AppendGraph(values);
  }
  return out;
}

}  // namespace curvella
