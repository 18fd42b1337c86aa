// Batch commands on the project as a whole: files, diagrams, the graph list,
// the selection, values, undo and redo.
#include <algorithm>
#include <memory>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/console/console.h"
#include "core/console/key_values.h"
#include "core/console/standard_cmds.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/time/time_text.h"
#include "core/undo/history.h"

namespace curvella {

namespace {

// Graph number N (from 1) of the diagram, or an error naming it.
TGraph* GraphNumber(TPlot& plot, const std::string& word) {
  // N is 1-based; an out-of-range number throws ECurvellaError, which stops the calling command
  // before it changes anything.
  const long long n = ArgToInt(word);
  if (n < 1 || n > static_cast<long long>(plot.GraphCount()))
    throw ECurvellaError::Plain("Graph " + word + " does not exist; the diagram has " +
                                std::to_string(plot.GraphCount()) + " graph(s).");
  return plot.GraphAt(static_cast<size_t>(n - 1));
}

// ---------------------------------------------------------------- open, save, new

class TOpenCmd : public TBatchCmd {
public:
  explicit TOpenCmd(TCliContext& cli)
      : TBatchCmd(cli, "open", "Open a project file",
                  "OPEN FILE\r\n  Replaces the project by the one in FILE (.cprj, or .cprjz compressed).") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("File name not specified.");
    // Replaces the whole project; reading and errors are left to OpenProject.
    m_cli.OpenProject(args[1]);
    return TCmdResult::Done;
  }
};

class TSaveCmd : public TBatchCmd {
public:
  explicit TSaveCmd(TCliContext& cli)
      : TBatchCmd(cli, "save", "Save the project",
                  "SAVE [FILE] [force=yes]\r\n  Saves under FILE, or under the project's own name; compressed when "
                  "the name ends in \".cprjz\".\r\n  A read-only file is replaced only with force=yes (or --force).") {}
  TCmdResult Execute(TConsole&, const TCmdArgs& args) override {
    // The second word is a file name unless it starts with "force=" in any case, so "save
    // force=yes" saves under the project's own name.
    const bool named = args.size() > 1 && !LowerCase(args[1]).starts_with("force=");
    const TKeyValues kv(args, named ? 2 : 1, {"force"}, "save");
    // An empty name means the project's own name.
    m_cli.SaveProject(named ? args[1] : std::string(), kv.Flag("force").value_or(false));
    return TCmdResult::Done;
  }
};

class TNewCmd : public TBatchCmd {
public:
  explicit TNewCmd(TCliContext& cli)
      : TBatchCmd(cli, "new", "Start a new project with one empty diagram",
                  "NEW\r\n  Drops the project, its undo history and the last result of the console.") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs&) override {
    m_cli.NewProject();
    // The console's last result is cleared along with the dropped project.
    console.SetLastResult(nullptr);
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- diagrams

class TDiagramsCmd : public TBatchCmd {
public:
  explicit TDiagramsCmd(TCliContext& cli)
      : TBatchCmd(cli, "diagrams", "List the diagrams",
                  "DIAGRAMS\r\n  One line per diagram: index from 1, title, graph count and \"*\" for the current "
                  "one, separated by tabs.") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs&) override {
    TPlots& plots = m_cli.Project();
    TPlot* current = m_cli.CurrentPlot();
    for (size_t i = 0; i < plots.Count(); ++i) {
      TPlot* p = plots.Items(i);
      // Example line: "1\tFlow\t3\t*"; the last field is empty for the other diagrams.
      console.Write(std::to_string(i + 1) + "\t" + p->Title() + "\t" + std::to_string(p->GraphCount()) + "\t" +
                    (p == current ? "*" : ""));
    }
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- graphs and selection

class TGraphsCmd : public TBatchCmd {
public:
  explicit TGraphsCmd(TCliContext& cli)
      : TBatchCmd(cli, "graphs", "List the graphs of the current diagram",
                  "GRAPHS\r\n  One line per graph: index from 1, title, number of points, kind (data or formula), "
                  "source and \"*\" for the graphs that commands act on, separated by tabs.") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs&) override {
    TPlot* plot = m_cli.CurrentPlot();
    // Without a diagram nothing is printed and the command still succeeds, unlike select.
    if (!plot) return TCmdResult::Done;
    // The selection is fetched once; each graph is then searched for in it.
    const TGraphArray selected = m_cli.SelectedGraphs();
    for (size_t i = 0; i < plot->GraphCount(); ++i) {
      TGraph* g = plot->GraphAt(i);
      const bool mark = std::find(selected.begin(), selected.end(), g) != selected.end();
      console.Write(std::to_string(i + 1) + "\t" + g->Title() + "\t" + std::to_string(g->ValueCount()) + "\t" +
                    (g->Kind == TGraphKind::Formula ? "formula" : "data") + "\t" + g->Source + "\t" +
                    (mark ? "*" : ""));
    }
    return TCmdResult::Done;
  }
};

class TSelectCmd : public TBatchCmd {
public:
  explicit TSelectCmd(TCliContext& cli)
      : TBatchCmd(cli, "select", "Select graphs of the current diagram",
                  "SELECT ALL | NONE | N[,N...]\r\n  The graphs are selected in the given order; the last one named "
                  "becomes the current graph. With no selection, commands act on the current graph.") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("ALL, NONE or graph numbers expected.");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");
    TGraphArray graphs;
    // "all" selects every graph in diagram order; "none" leaves the array empty, which Select
    // receives as it is.
    if (SameText(args[1], "all")) {
      for (size_t i = 0; i < plot->GraphCount(); ++i) graphs.push_back(plot->GraphAt(i));
    } else if (!SameText(args[1], "none")) {
      // "1,3", "1, 3" and "1 3" all name two graphs.
      std::string list;
      // Joining every word with a trailing comma turns "1," "3" into "1,,3,"; empty words are
      // skipped.
      for (size_t i = 1; i < args.size(); ++i) list += args[i] + ",";
      size_t start = 0;
      while (start < list.size()) {
        // The joined list always ends in a comma, so find never gives npos here.
        const size_t comma = list.find(',', start);
        const std::string word = list.substr(start, comma - start);
        // A bad number throws before Select, leaving the selection as it was; a number given twice
        // is passed twice.
        if (!word.empty()) graphs.push_back(GraphNumber(*plot, word));
        start = comma + 1;
      }
    }
    m_cli.Select(graphs);
    return TCmdResult::Done;
  }
};

class TValuesCmd : public TBatchCmd {
public:
  explicit TValuesCmd(TCliContext& cli)
      : TBatchCmd(cli, "values", "Print the points of a graph",
                  "VALUES [N] [time=iso|seconds]\r\n  X, a tab and Y for each point of graph N (from 1) or of the "
                  "current graph; each number in the shortest form that reads back to the same value. Time values "
                  "(a column of dates read from a file) are written in ISO 8601, 2024-03-01T12:00:00+01:00, "
                  "or as seconds since 1970-01-01 UTC with time=seconds.") {}
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    TPlot* plot = m_cli.CurrentPlot();
    // Refused when there is no diagram or it is empty.
    if (!plot || plot->IsEmpty()) return console.Refuse(kMsgPlotEmpty);
    // The second word is a graph number unless it contains '='.
    const bool numbered = args.size() > 1 && args[1].find('=') == std::string::npos;
    const TKeyValues kv(args, numbered ? 2 : 1, {"time"}, "values");
    // Choice index 0 is "iso", also the default; time=seconds prints time axes as plain numbers.
    const bool iso = kv.Choice("time", {"iso", "seconds"}).value_or(0) == 0;
    TGraph* g = numbered ? GraphNumber(*plot, args[1]) : m_cli.CurrentGraph();
    if (!g) return console.Refuse("There is no current graph.");
    // ISO form applies only to an axis whose values are flagged as time.
    const bool timeX = iso && g->XIsTime, timeY = iso && g->YIsTime;
    // Ten million points are common: the lines go out in blocks, not one by one.
    constexpr size_t kBlock = 1 << 16;
    std::string block;
    block.reserve(kBlock + 64);
    for (size_t i = 0; i < g->ValueCount(); ++i) {
      if (timeX) block += IsoTime(g->ValueX(i));
      else AppendRoundTrip(block, g->ValueX(i));
      block += '\t';
      if (timeY) block += IsoTime(g->ValueY(i));
      else AppendRoundTrip(block, g->ValueY(i));
      block += '\n';
      if (block.size() >= kBlock) {
        m_cli.WriteOutput(block);
        block.clear();
        // Once the output is closed the loop stops early; the final write below still runs with
        // whatever is left.
        if (m_cli.OutputClosed()) break;  // nobody reads the rest
      }
    }
    // Writes the last, partly filled block, which may be empty.
    m_cli.WriteOutput(block);
    return TCmdResult::Done;
  }
};

// ---------------------------------------------------------------- undo, redo

class TUndoCmd : public TBatchCmd {
public:
  // One class serves both undo and redo; m_redo picks the name, help and direction.
  TUndoCmd(TCliContext& cli, bool redo)
      : TBatchCmd(cli, redo ? "redo" : "undo", redo ? "Redo the last undone change" : "Undo the last change",
                  redo ? "REDO" : "UNDO"),
        m_redo(redo) {}
  TCmdResult Execute(TConsole& console, const TCmdArgs&) override {
    TKavHistory& h = m_cli.History();
    if (m_redo) {
      // RedoCommand or UndoCommand is checked first so an empty history refuses instead of calling
      // Redo or Undo.
      if (!h.RedoCommand()) return console.Refuse("Nothing to redo.");
      h.Redo();
    } else {
      if (!h.UndoCommand()) return console.Refuse("Nothing to undo.");
      h.Undo();
    }
    return TCmdResult::Done;
  }

private:
  bool m_redo;
};

}  // namespace

// Registers the project commands with the console; undo and redo are two instances of TUndoCmd.
void RegisterProjectBatchCommands(TConsole& console, TCliContext& cli) {
  console.Register(std::make_unique<TOpenCmd>(cli));
  console.Register(std::make_unique<TSaveCmd>(cli));
  console.Register(std::make_unique<TNewCmd>(cli));
  console.Register(std::make_unique<TDiagramsCmd>(cli));
  console.Register(std::make_unique<TGraphsCmd>(cli));
  console.Register(std::make_unique<TSelectCmd>(cli));
  console.Register(std::make_unique<TValuesCmd>(cli));
  console.Register(std::make_unique<TUndoCmd>(cli, false));
  console.Register(std::make_unique<TUndoCmd>(cli, true));
}

}  // namespace curvella
