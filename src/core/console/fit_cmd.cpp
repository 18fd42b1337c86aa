// fit: nonlinear least squares of a model formula to the selected graph; one
// row per parameter (value and standard error), then the fit's figures, and
// the fitted curve added as a formula graph.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/base/texts.h"
#include "core/calc/formula.h"
#include "core/console/console.h"
#include "core/console/standard_cmds.h"
#include "core/fit/fit.h"
#include "core/fit/fit_graphs.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/plots.h"

namespace curvella {

namespace {

// 17 significant digits, so every value reads back as the same double; "."
// whatever the locale.
std::string Digits17(double v) {
  // Non-finite values get fixed spellings, with a sign only for negative infinity.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // The general format with precision 17 chooses fixed or exponent form by magnitude; 64 bytes
  // hold any such text, and r.ptr marks its end.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  return std::string(buf, r.ptr);
}

bool IsNameWord(std::string_view s) {
  // A name word is an identifier: a letter or underscore first, then letters, digits or
  // underscores.
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // Empty items between commas are skipped, so "a,,b," gives a and b; the loop runs once past the
  // last comma to take the final item.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string TFitConCmd::Help() const {
  return Description() +
         "\r\n\r\nUsing:\r\n"
         "FIT \"Y = formula\" NAME=start ... [fix=NAME,...] [weights=none|y|y2] [x1=... x2=...] [maxiter=N] "
         "[residuals=yes]\r\n"
         "  FORMULA   - The model: any name in it that is not X, a constant or a function is a parameter.\r\n"
         "  NAME      - Start value of each parameter.\r\n"
         "  FIX       - Parameters kept at their start values.\r\n"
         "  WEIGHTS   - Squared residuals weighted alike (none, default), by 1/Y (y) or by 1/Y^2 (y2).\r\n"
         "  X1, X2    - Fit only the points with X within these limits.\r\n"
         "  MAXITER   - Iteration limit (500).\r\n"
         "  RESIDUALS - yes: add a graph of the residuals too.\r\n"
         "Prints one line per parameter in the order given: name, value and standard error, tab-separated "
         "with 17 significant digits; then rss, rsd, dof, r2 and iterations. The fitted curve is added as the "
         "formula graph fit(title) over the graph's X range.\r\n\r\nExample:\r\n"
         "FIT \"Y = b1*(1-exp(-b2*X))\" b1=500 b2=1e-4";
}

TCmdResult TFitConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  if (args.size() < 2) return console.Refuse("Model formula not specified.");
  // Both consoles group quoted words: the formula is one word.
  size_t next = 1;
  const std::string model = args[next++];

  // The parameter names are taken from the model before the words are read. A NAME=start key
  // therefore matches a parameter exactly, with case, while option keys match without case.
  const std::vector<std::string> names = FitParameterNames(model);
  TFitOptions options;
  options.Model = model;
  bool residuals = false;
  std::vector<std::string> fixed;
  for (; next < args.size(); ++next) {
    const std::string& word = args[next];
    const size_t eq = word.find('=');
    // A word without '=', or one that starts with '=', is refused.
    if (eq == std::string::npos || eq == 0)
      return console.Refuse("Unknown parameter: " + word + ". Expected NAME=start, fix=..., weights=none|y|y2, "
                            "x1=..., x2=..., maxiter=N, residuals=yes|no.");
    const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    const std::string lower = LowerCase(key);
    // A model parameter's own name wins over an option of the same spelling.
    if (std::find(names.begin(), names.end(), key) != names.end()) {
      // A malformed start value throws out of Execute, and the console writes it as an error line.
      options.Params.push_back({key, ArgToFloat(value), false});
    } else if (lower == "fix") {
      // Fixed names are only collected here and applied after all words are read, so fix= may come
      // before the NAME=start it refers to.
      for (const std::string& name : SplitList(value)) fixed.push_back(name);
    } else if (lower == "weights") {
      const std::string v = LowerCase(value);
      if (v == "none") options.Weights = TFitWeights::None;
      else if (v == "y") options.Weights = TFitWeights::InverseY;
      else if (v == "y2") options.Weights = TFitWeights::InverseY2;
      else return console.Refuse("WEIGHTS must be none, y or y2.");
    } else if (lower == "x1") {
      options.XMin = ArgToFloat(value);
    } else if (lower == "x2") {
      options.XMax = ArgToFloat(value);
    } else if (lower == "maxiter") {
      const long long n = ArgToInt(value);
      if (n < 1 || n > 1000000) return console.Refuse("MAXITER must be from 1 to 1000000.");
      options.MaxIterations = static_cast<int>(n);
    } else if (lower == "residuals") {
      const std::string v = LowerCase(value);
      if (v != "yes" && v != "no") return console.Refuse("RESIDUALS must be yes or no.");
      residuals = v == "yes";
    } else if (IsNameWord(key)) {
      return console.Refuse(TxtFmt("Fit_ErrUnknownParam", {key}));
    } else {
      return console.Refuse("Unknown parameter: " + word + ".");
    }
  }
  // Each fixed name must have a start value. A name absent from the model and a model name given
  // no start value are refused with different messages.
  for (const std::string& name : fixed) {
    auto it = std::find_if(options.Params.begin(), options.Params.end(), [&](const TFitParam& p) { return p.Name == name; });
    if (it == options.Params.end()) {
      if (std::find(names.begin(), names.end(), name) == names.end())
        return console.Refuse(TxtFmt("Fit_ErrUnknownParam", {name}));
      return console.Refuse(TxtFmt("Fit_ErrNoStart", {name}));
    }
    it->Fixed = true;
  }

  IConsoleContext& ctx = console.Context();
  TPlot* plot = ctx.CurrentPlot();
  const TGraphArray graphs = ctx.SelectedGraphs();
  // A diagram and at least one selected or current graph are needed; only the first of the graphs
  // is fitted.
  if (!plot || graphs.empty()) return console.Refuse(kMsgPlotEmpty);
  // exp(-(X-m)^2) squares the negated value here: a Gaussian written so
  // grows instead, and the fit ends somewhere meaningless without a word.
  if (const std::string warning = UnaryMinusPowerWarning(model); !warning.empty()) console.WriteError(warning);
  TGraph& data = *graphs[0];
  // Progress goes to the diagram's project when it has one; otherwise null is passed.
  const TFitResult r = FitCurve(data.ValuesX(), data.ValuesY(), options, plot->Plots() ? plot->Plots()->Progress() : nullptr);

  // The figures are printed before the convergence check, so a fit that did not converge still
  // shows its last values.
  for (size_t i = 0; i < r.Names.size(); ++i)
    ctx.WriteLine(r.Names[i] + '\t' + Digits17(r.Values[i]) + '\t' + Digits17(r.Errors[i]));
  ctx.WriteLine("rss\t" + Digits17(r.Rss));
  ctx.WriteLine("rsd\t" + Digits17(r.Rsd));
  ctx.WriteLine("dof\t" + std::to_string(r.Dof));
  ctx.WriteLine("r2\t" + Digits17(r.R2));
  ctx.WriteLine("iterations\t" + std::to_string(r.Iterations));
  // Without convergence the command is Refused after its output, and no graph is added.
  if (!r.Converged()) return console.Refuse(TxtFmt("Fit_NotConverged", {r.Iterations}));
  // The fitted curve, and with residuals=yes the residual graph, are added only for a converged
  // fit.
  AddFitGraphs(*plot, data, options, r, residuals);
  return TCmdResult::Done;
}

}  // namespace curvella
