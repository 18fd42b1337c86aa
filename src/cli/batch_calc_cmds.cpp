// Batch commands that compute: searches, in-place operations, derived graphs,
// formula and random graphs, chart format files; the import commands (their own
// file) keep their place in the list; export lives in its own file (it needs Qt).
#include <memory>
#include <optional>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "core/analysis/search_registry.h"
#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/random.h"
#include "core/calc/derived_graphs.h"
#include "core/chart/format_files.h"
#include "core/calc/formula.h"
#include "core/calc/graph_ops.h"
#include "core/console/console.h"
#include "core/console/standard_cmds.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

namespace curvella {

// Declared here and called by RegisterCalcBatchCommands below: the import set between RANDOM and
// FORMAT, so those commands keep their place in the registration order.
void RegisterImportBatchCommands(TConsole& console, TCliContext& cli);
// Called only when CURVELLA_CLI_EXPORT is defined; otherwise a TNotYetCmd named export takes its
// place.
void RegisterExportBatchCommand(TConsole& console, TCliContext& cli);

namespace {

// Used by DERIVE's folds and envelopes, which combine the selected graphs and so refuse a
// selection of one.
constexpr const char* kMsgTwoGraphs = "At least two graphs must be selected.";

// seed=N gives a generator of its own, so a batch run can be repeated;
// without it the program's clock-seeded one is used.
TRandom& Generator(const TKeyValues& kv, TCliContext& cli, std::optional<TRandom>& own) {
  // The returned reference may point into own, so each caller declares own in its own scope and
  // keeps it alive until the generator's last use. A negative seed is converted to an unsigned
  // value, so seed=-1 becomes 2^64-1 and still repeats.
  const std::optional<long long> seed = kv.Int("seed");
  if (!seed) return cli.Random();
  return own.emplace(static_cast<std::uint64_t>(*seed));
}

// Only choice index 1 ("y") gives AlongY. A missing dir= or dir=x gives index 0 or nothing, which
// both mean AlongX.
TDirection Direction(const TKeyValues& kv) {
  return kv.Choice("dir", {"x", "y"}).value_or(0) == 1 ? TDirection::AlongY : TDirection::AlongX;
}

// Keys that are absent leave the caller's defaults in range. step= switches to step mode and
// points= switches to point count mode. The two are mutually exclusive, and giving both throws
// before anything is added.
void ReadRange(const TKeyValues& kv, TRangeParams& range) {
  range.Min = kv.Float("min").value_or(range.Min);
  range.Max = kv.Float("max").value_or(range.Max);
  if (auto step = kv.Float("step")) {
    range.Step = *step;
    range.UseStep = true;
  }
  if (auto points = kv.Int("points")) {
    if (kv.Has("step")) throw ECurvellaError::Plain("Give either step= or points=, not both.");
    range.Points = *points;  // 64-bit: the range check refuses what is too many, nothing wraps
    range.UseStep = false;
  }
}

// ---------------------------------------------------------------- find

class TFindCmd : public TBatchCmd {
public:
  // The usage text lists the search names, read from the registry when the command is constructed.
  explicit TFindCmd(TCliContext& cli)
      : TBatchCmd(cli, "find", "Search the selected graphs",
                  "FIND SEARCH [X1 X2]\r\n  SEARCH is one of " + SearchNames() +
                      ". X1 and X2 limit the points searched (equal limits search the whole graph).\r\n"
                      "  Prints \"Graph\" and the result names, then a line per selected graph: its title and its "
                      "results (NAN for not-a-number), separated by tabs.") {}

  static std::string SearchNames() {
    std::string names;
    const TSearchRegistry& r = SimpleSearches();
    // Names are joined with ", " and the first has no prefix, so a registry holding A and B yields
    // "A, B".
    for (size_t i = 0; i < r.Count(); ++i) names += (i ? ", " : "") + std::string(r.Classes(i)->Name);
    return names;
  }

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    // args[0] is the command word and args[1] is the search name. Any further arguments are the
    // optional limits.
    if (args.size() < 2) return console.Refuse("Search name expected: " + SearchNames() + ".");
    std::unique_ptr<TSimpleSearch> search = SimpleSearches().CreateSearch(args[1]);
    if (!search) return console.Refuse("Unknown search " + args[1] + "; known: " + SearchNames() + ".");
    // Three arguments means only X1 was given, and more than four is too many. Only zero or two
    // limits are accepted.
    if (args.size() == 3 || args.size() > 4) return console.Refuse("Give both limits X1 and X2, or none.");
    if (args.size() == 4) search->SetLimits(ArgToFloat(args[2]), ArgToFloat(args[3]));
    const TGraphArray graphs = m_cli.SelectedGraphs();
    // An empty selection is refused with the plot-empty message, before the header is written.
    if (graphs.empty()) return console.Refuse(kMsgPlotEmpty);

    std::string header = "Graph";
    for (const std::string& name : search->ResultNames()) header += "\t" + name;
    // Every graph is computed before anything is written, so an error leaves no half table.
    std::vector<std::string> lines;
    for (TGraph* g : graphs) {
      std::string line = g->Title();
      // Each result is formatted with FormatRoundTrip, one tab-separated column per name in
      // ResultNames.
      for (double v : search->Calculate(*g)) line += "\t" + FormatRoundTrip(v);
      lines.push_back(std::move(line));
    }
    console.Write(header);
    for (const std::string& line : lines) console.Write(line);
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- modify

class TModifyCmd : public TBatchCmd {
public:
  explicit TModifyCmd(TCliContext& cli)
      : TBatchCmd(cli, "modify", "Change the selected graphs in place",
                  "MODIFY OP [key=value...]\r\n"
                  "  swap | flipx | flipy                  no parameters\r\n"
                  "  flip    dir=x|y value=C               Const - Graph\r\n"
                  "  invert  dir=x|y value=C               Const / Graph\r\n"
                  "  offset  dir=x|y kind=max|min|mean|value value=V\r\n"
                  "  scale   dir=x|y center=none|max|min|mean|value centervalue=C factor=F\r\n"
                  "  normalize dir=x|y by=max|value value=V\r\n"
                  "  despike kind=percent|absolute min=V max=V seed=N\r\n"
                  "  trim    left=X right=X refineleft=yes|no refineright=yes|no\r\n"
                  "  Missing keys take the operation's defaults; giving value= (centervalue=) alone chooses "
                  "the value kind. seed= repeats the random order of despike. Each operation records one undo "
                  "step.") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("Operation expected; see HELP MODIFY.");
    TPlot* plot = m_cli.CurrentPlot();
    // An absent or empty plot is refused before the operation word is even looked at, so an
    // unknown operation on an empty plot reports the empty plot.
    if (!plot || plot->IsEmpty()) return console.Refuse(kMsgPlotEmpty);
    const std::string op = LowerCase(args[1]);
    const std::string what = "modify " + op;
    const TGraphArray graphs = m_cli.SelectedGraphs();
    if (graphs.empty()) return console.Refuse(kMsgPlotEmpty);

    if (op == "swap" || op == "flipx" || op == "flipy") {
      // These operations take no keys. The key list is empty, and kv is built but never read.
      TKeyValues kv(args, 2, {}, what);
      if (op == "swap") ModSwapAxes(*plot, graphs);
      else if (op == "flipx") ModFlipX(*plot, graphs);
      else ModFlipY(*plot, graphs);
    } else if (op == "flip" || op == "invert") {
      TKeyValues kv(args, 2, {"dir", "value"}, what);
      TMiscParams p;
      p.Direction = Direction(kv);
      p.Value = kv.Float("value").value_or(p.Value);
      if (op == "flip") ModFlip(*plot, graphs, p);
      else ModInverse(*plot, graphs, p);
    } else if (op == "offset") {
      TKeyValues kv(args, 2, {"dir", "kind", "value"}, what);
      TOffsetParams p;
      p.Direction = Direction(kv);
      p.Value = kv.Float("value").value_or(p.Value);
      // An explicit kind= wins. Without it, value= alone selects index 3 ("value"), so "modify
      // offset value=5" offsets by 5; with neither, the parameter default stays.
      p.ValueKind = static_cast<std::uint8_t>(
          kv.Choice("kind", {"max", "min", "mean", "value"}).value_or(kv.Has("value") ? 3 : p.ValueKind));
      ModOffset(*plot, graphs, p);
    } else if (op == "scale") {
      TKeyValues kv(args, 2, {"dir", "center", "centervalue", "factor"}, what);
      // factor= has no default here. The dereference below depends on this presence check.
      if (!kv.Has("factor")) return console.Refuse("modify scale needs factor=F.");
      TScaleParams p;
      p.Direction = Direction(kv);
      p.Factor = *kv.Float("factor");
      p.CenterValue = kv.Float("centervalue").value_or(p.CenterValue);
      // As with offset, centervalue= alone picks index 4 ("value"). An explicit center= overrides
      // it.
      p.CenterKind = static_cast<std::uint8_t>(kv.Choice("center", {"none", "max", "min", "mean", "value"})
                                                   .value_or(kv.Has("centervalue") ? 4 : p.CenterKind));
      ModScale(*plot, graphs, p);
    } else if (op == "normalize") {
      TKeyValues kv(args, 2, {"dir", "by", "value"}, what);
      TNormalizeParams p;
      p.Direction = Direction(kv);
      p.Value = kv.Float("value").value_or(p.Value);
      // PerMaximum is true only for choice 0. "normalize" divides by the maximum, while "normalize
      // value=2" and "normalize by=value" divide by the value.
      p.PerMaximum = kv.Choice("by", {"max", "value"}).value_or(kv.Has("value") ? 1 : 0) == 0;
      // As the dialog: a zero value is refused whichever divisor is chosen.
      if (p.Value == 0) throw ECurvellaError("ParamErr_ZeroNormFactor");
      ModNormalize(*plot, graphs, p);
    } else if (op == "despike") {
      TKeyValues kv(args, 2, {"kind", "min", "max", "seed"}, what);
      TDespikeParams p;
      p.Kind = static_cast<std::uint8_t>(kv.Choice("kind", {"percent", "absolute"}).value_or(p.Kind));
      p.Min = kv.Float("min").value_or(p.Min);
      p.Max = kv.Float("max").value_or(p.Max);
      // Limits given in the wrong order are swapped, so min=5 max=1 despikes between 1 and 5.
      if (p.Max < p.Min) std::swap(p.Min, p.Max);
      // Holds the seeded generator, if seed= was given, for the duration of ModDespike.
      std::optional<TRandom> own;
      // ModDespike's report is written to the console after the graphs are changed.
      console.Write(DespikeReportText(ModDespike(*plot, graphs, p, Generator(kv, m_cli, own))));
    } else if (op == "trim") {
      TKeyValues kv(args, 2, {"left", "right", "refineleft", "refineright"}, what);
      if (!kv.Has("left") && !kv.Has("right")) return console.Refuse("modify trim needs left=X or right=X.");
      TTrimParams p;
      // Which sides are trimmed follows from which keys are present. A side without its key keeps
      // the default value, and its refine flag is ignored by this setup only if ModTrim ignores
      // it.
      p.TrimLeft = kv.Has("left");
      p.TrimRight = kv.Has("right");
      p.ValueLeft = kv.Float("left").value_or(p.ValueLeft);
      p.ValueRight = kv.Float("right").value_or(p.ValueRight);
      // Refinement is off unless asked for with refineleft= or refineright=.
      p.RefineLeft = kv.Flag("refineleft").value_or(false);
      p.RefineRight = kv.Flag("refineright").value_or(false);
      ModTrim(*plot, graphs, p, TVisibleRange{});
    } else {
      return console.Refuse("Unknown operation " + args[1] + "; see HELP MODIFY.");
    }
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- derive

class TDeriveCmd : public TBatchCmd {
public:
  explicit TDeriveCmd(TCliContext& cli)
      : TBatchCmd(cli, "derive", "Add graphs derived from the selected graphs",
                  "DERIVE deriv | deriv2 | regularity          one new graph per selected graph\r\n"
                  "DERIVE sum | diff | product | quotient | envtop | envbot\r\n"
                  "  one new graph from all selected graphs, in selection order (at least two).") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("Derived graph kind expected; see HELP DERIVE.");
    // The kind must be a single word; extra arguments are refused rather than ignored.
    if (args.size() > 2) return console.Refuse("DERIVE takes one word.");
    TPlot* plot = m_cli.CurrentPlot();
    const TGraphArray graphs = m_cli.SelectedGraphs();
    if (!plot || graphs.empty()) return console.Refuse(kMsgPlotEmpty);
    const std::string kind = LowerCase(args[1]);
    // Per-graph kinds add one new graph for each selected graph and need only one selection.
    if (kind == "deriv") return AddEach(*plot, graphs, AddDerivatives);
    if (kind == "deriv2") return AddEach(*plot, graphs, AddDerivatives2);
    if (kind == "regularity") return AddEach(*plot, graphs, AddRegularity);

    static const struct {
      const char* word;
      // Non-negative values are cast straight to TCombineKind, so the table's order sum 0, diff 1,
      // product 2, quotient 3 must match that enum.
      int combine;  // -1 top envelope, -2 bottom envelope
    } kFolds[] = {{"sum", 0}, {"diff", 1}, {"product", 2}, {"quotient", 3}, {"envtop", -1}, {"envbot", -2}};
    for (const auto& f : kFolds) {
      if (kind != f.word) continue;
      if (graphs.size() < 2) return console.Refuse(kMsgTwoGraphs);
      // A refused add reports itself through the prompts (an error for curvella-cli).
      if (f.combine >= 0) AddCombination(*plot, graphs, static_cast<TCombineKind>(f.combine));
      else AddEnvelope(*plot, graphs, f.combine == -1);
      return TCmdResult::Done;
    }
    return console.Refuse("Unknown derived graph " + args[1] + "; see HELP DERIVE.");
  }

private:
  // Adapts the three per-graph adders to a command result. It always reports Done, because any
  // refusal inside add is reported by add itself.
  static TCmdResult AddEach(TPlot& plot, const TGraphArray& graphs, void (*add)(TPlot&, const TGraphArray&)) {
    add(plot, graphs);
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- formula, random

class TFormulaCmd : public TBatchCmd {
public:
  explicit TFormulaCmd(TCliContext& cli)
      : TBatchCmd(cli, "formula", "Add a formula graph",
                  "FORMULA \"CODE\" [min=A] [max=B] [step=H | points=N]\r\n"
                  "  CODE holds \"name = value;\" statements and one \"Y = expression\" of X, e.g.\r\n"
                  "  formula \"k = 2; Y = k*sin(X)\" min=0 max=10 points=201\r\n"
                  "  The range defaults to 0 to 100 with step 1.") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("Formula code not specified.");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");
    // Built on the heap because TGraphAppendParams takes ownership of it below.
    auto params = std::make_unique<TFormulaParams>();
    params->Code = args[1];
    ReadRange(TKeyValues(args, 2, {"min", "max", "step", "points"}, "formula"), params->Range);
    // A syntax error or a bad range is reported as itself, not as a read failure.
    CheckFormula(params->Code);
    // CheckRange returns the problem found, if any, and its stored error is thrown as is. The
    // error lists too many points, including a 64-bit points= count too large to use.
    if (auto problem = CheckRange(params->Range)) throw problem->Error;
    // After the move params is null. The formula graph is computed from the stored code and range.
    plot->AddGraph(std::make_unique<TGraphAppendParams>(std::move(params)), nullptr);
    return TCmdResult::Done;
  }
};

class TRandomCmd : public TBatchCmd {
public:
  explicit TRandomCmd(TCliContext& cli)
      : TBatchCmd(cli, "random", "Add a random sample graph",
                  "RANDOM [min=A] [max=B] [step=H | points=N] [ymin=C] [ymax=D] [title=T] [seed=N]\r\n"
                  "  X runs over the range (default 0 to 100, step 1); Y wanders between ymin and ymax "
                  "(default 0 and 100). The title defaults to \"Sample\". seed= repeats the same walk.") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");
    // Keys start at index 1 because RANDOM has no operation word.
    const TKeyValues kv(args, 1, {"min", "max", "step", "points", "ymin", "ymax", "title", "seed"}, "random");
    TRandomSampleParams p;
    ReadRange(kv, p.Range);
    p.YMin = kv.Float("ymin").value_or(p.YMin);
    p.YMax = kv.Float("ymax").value_or(p.YMax);
    std::optional<TRandom> own;
    // own lives until AddRandomGraph returns, so a seeded generator serves the whole walk.
    AddRandomGraph(*plot, kv.Text("title").value_or("Sample"), p, Generator(kv, m_cli, own));
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- format

class TFormatCmd : public TBatchCmd {
public:
  explicit TFormatCmd(TCliContext& cli)
      : TBatchCmd(cli, "format", "Load or save the current diagram's format",
                  "FORMAT LOAD|SAVE FILE [force=yes]\r\n  A name ending in \".xml\" is an XML format file, any other "
                  "an INI format file. Loading applies every text the file holds. Saving replaces a read-only file "
                  "only with force=yes (or --force).") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 3) return console.Refuse("LOAD or SAVE and a file name expected.");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");
    const std::string& file = args[2];
    // The suffix test ignores case, so "A.XML" is an XML file, while a name shorter than four
    // characters, such as "xml", is saved as INI.
    const bool xml = file.size() >= 4 && SameText(std::string_view(file).substr(file.size() - 4), ".xml");
    if (SameText(args[1], "load")) {
      // Loading passes only the file name. The xml test above matters only for saving.
      LoadRecentDiagramFormat(file, plot->Chart());
    } else if (SameText(args[1], "save")) {
      // Keys start after the file name, and force= is the only one accepted.
      const TKeyValues kv(args, 3, {"force"}, "format save");
      // Without force=yes the permission is derived from the context's setting, which the usage
      // text ties to --force.
      const TWriteProtected permission = m_cli.WriteProtectedFiles(kv.Flag("force").value_or(false));
      TCliContext::WithForceHint([&] {
        if (xml) SaveChartSettingsFile(file, plot->Chart(), permission);
        else SaveChartIniFile(file, plot->Chart(), permission);
      });
    } else {
      return console.Refuse("LOAD or SAVE expected, not " + args[1] + ".");
    }
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- waiting for their core parts

class TNotYetCmd : public TBatchCmd {
public:
  // Keeps a command name and its usage listed while its implementation is absent. The description
  // gains the "(not available yet)" suffix.
  TNotYetCmd(TCliContext& cli, const char* name, const char* description, const char* usage, const char* missing)
      : TBatchCmd(cli, name, std::string(description) + " (not available yet)", usage), m_missing(missing) {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    // For the export registration below, this prints "export: image export is not available yet."
    // args[0] is lower-cased, so the case the user typed does not matter.
    return console.Refuse(LowerCase(args[0]) + ": " + m_missing + " not available yet.");
  }

private:
  // Only the pointer is stored. The string literals passed at registration live for the whole
  // program.
  const char* m_missing;
};

}  // namespace

// Registers find, modify, derive, formula, random, the import commands, format, and finally export
// or a TNotYetCmd under the same name.
void RegisterCalcBatchCommands(TConsole& console, TCliContext& cli) {
  console.Register(std::make_unique<TFindCmd>(cli));
  console.Register(std::make_unique<TModifyCmd>(cli));
  console.Register(std::make_unique<TDeriveCmd>(cli));
  console.Register(std::make_unique<TFormulaCmd>(cli));
  console.Register(std::make_unique<TRandomCmd>(cli));
  RegisterImportBatchCommands(console, cli);
  console.Register(std::make_unique<TFormatCmd>(cli));
#ifdef CURVELLA_CLI_EXPORT
  RegisterExportBatchCommand(console, cli);
#else
  console.Register(std::make_unique<TNotYetCmd>(cli, "export", "Export the chart as an image",
                                                "EXPORT FILE [WIDTH HEIGHT]", "image export is"));
#endif
}

}  // namespace curvella
