// adev: the standard or overlapping Allan deviation of the selected graphs over
// a series of averaging times, as rows of tau, sigma and the number of terms.
#include <cmath>
#include <memory>

#include "core/base/number_text.h"
#include "core/calc/allan_deviation.h"
#include "core/console/console.h"
#include "core/console/standard_cmds.h"
#include "core/model/graph.h"

namespace curvella {

std::string TAllanDevConCmd::Help() const {
  return Description() +
         "\r\n\r\nUsing:\r\n"
         "ADEV [tau0=...] [step=decade|octave|all] [kind=allan|standard]\r\n"
         "  TAU0 - Measurement interval, s. The mean X step of each graph if not given.\r\n"
         "  STEP - Averaging times: 1, 2, 5, 10, 20, 50... (decade, default), 1, 2, 4, 8... (octave) "
         "or every multiple (all) of tau0, up to half the number of points.\r\n"
         "  KIND - Overlapping Allan deviation (allan, default) or standard deviation of the averages "
         "(standard).\r\n"
         "Each line holds tau, sigma and the number of terms, separated by tabs; with several graphs each "
         "graph's lines follow its title. Use PLOT to plot the result of a single graph.";
}

// Every argument is checked before any graph is touched, so a bad word refuses the whole command
// with nothing written. Then, for each graph, the series is computed and its rows are printed.
// Only when a single graph is selected is it also kept as a plottable result.
TCmdResult TAllanDevConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  double tau0 = 0;
  TTauSpacing spacing = TTauSpacing::Decade;
  TDeviationKind kind = TDeviationKind::Allan;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    const size_t eq = word.find('=');
    const std::string key = LowerCase(word.substr(0, eq));
    // A word without '=' gets an empty value. So a bare "step" or "kind" fails the value tests
    // below, and a bare "tau0" skips the first branch; each ends in the unknown-parameter refusal.
    const std::string value = eq == std::string::npos ? std::string() : LowerCase(word.substr(eq + 1));
    if (eq != std::string::npos && key == "tau0") {
      tau0 = ArgToFloat(word.substr(eq + 1));
      // The negated comparison also rejects NaN, because NaN > 0 is false; isfinite rejects
      // infinity.
      if (!(tau0 > 0) || !std::isfinite(tau0)) return console.Refuse("TAU0 must be a positive number.");
    } else if (key == "step" && (value == "decade" || value == "octave" || value == "all")) {
      spacing = value == "decade" ? TTauSpacing::Decade : value == "octave" ? TTauSpacing::Octave : TTauSpacing::All;
    } else if (key == "kind" && (value == "allan" || value == "standard")) {
      kind = value == "allan" ? TDeviationKind::Allan : TDeviationKind::Standard;
    } else {
      return console.Refuse("Unknown parameter: " + word + ". Expected tau0=..., step=decade|octave|all, "
                            "kind=allan|standard.");
    }
  }

  IConsoleContext& ctx = console.Context();
  const TGraphArray graphs = ctx.SelectedGraphs();
  if (graphs.empty()) return console.Refuse(kMsgPlotEmpty);
  for (TGraph* g : graphs) {
    // A given tau0 serves every selected graph; without it, each graph gets its own step from its
    // X values, so the graphs may differ.
    const double step = tau0 > 0 ? tau0 : MeanStep(g->ValuesX());
    // This refusal can come after earlier graphs' rows were already written; those lines stay in
    // the output.
    if (!(step > 0)) return console.Refuse("The X step of " + g->Title() + " is zero: give TAU0.");
    const auto points = DeviationSeries(g->ValuesY(), step, kind, spacing);
    // Titles head each block only when several graphs are printed; a single graph's rows stand
    // alone.
    if (graphs.size() > 1) ctx.WriteLine(g->Title());
    if (points.empty()) ctx.WriteLine("Too few points.");
    for (const TDeviationPoint& p : points)
      ctx.WriteLine(FormatNumber(p.Tau) + '\t' + FormatNumber(p.Sigma) + '\t' + std::to_string(p.Terms));
    // With several graphs no last result is set here. The single graph's result holds tau as X and
    // sigma as Y, labelled ADEV(title) or SDEV(title) after the kind.
    if (graphs.size() == 1 && !points.empty()) {
      auto result = std::make_unique<TGraphResult>();
      for (const TDeviationPoint& p : points) {
        result->X.push_back(p.Tau);
        result->Y.push_back(p.Sigma);
      }
      result->Source = std::string(kind == TDeviationKind::Allan ? "ADEV(" : "SDEV(") + g->Title() + ")";
      console.SetLastResult(std::move(result));
    }
  }
  return TCmdResult::Done;
}

}  // namespace curvella
