// The console's own commands, in the order the console tries them. Service
// commands (help, ver, history, exec, add) live in service_cmds.cpp; those
// that work on graphs and on the last result in graph_cmds.cpp.
#pragma once

#include "core/console/console_cmd.h"

namespace curvella {

// With no argument, lists all commands. With a name, writes that command's Help, or its
// Description when Help is empty.
class THelpConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "help"; }
  std::string Description() const override { return "Help on commands."; }
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// Writes the program file name, then the version and date, all taken from the console context.
class TVersionConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "ver"; }
  std::string Description() const override { return "Show program version."; }
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// clh, cls, hist, where.
class TConsoleServiceCmds : public TConsoleCmd {
public:
  // Several help lines, one per command word, separated by NUL characters.
  std::string Description() const override;
  // Chooses by args[0] among clh, cls, hist and where, and returns NotMine for any other word.
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

class TOverlapGraphConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "overlap"; }
  std::string Description() const override { return "Calculate overlap of graphs."; }
  // Because Help is overridden, help writes this text instead of the description whenever it is
  // not empty.
  std::string Help() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// Reads the file named in args[1] into the current plot, and refuses when there is no name or no
// plot.
class TAddFileConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "add"; }
  std::string Description() const override { return "Add graph from file."; }
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// Runs the program action named in args[1] through the console context, and refuses when the name
// is missing or unknown.
class TActionExecConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "exec"; }
  std::string Description() const override { return "Execute program command."; }
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// sort.
class TMiscGraphConCmds : public TConsoleCmd {
public:
  // Overrides no Name; which words it answers is decided inside Execute.
  std::string Description() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

class TSetGraphValueConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "setPoint"; }
  std::string Description() const override { return "Set value of graph point."; }
  std::string Help() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

class TPlotResultConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "plot"; }
  std::string Description() const override { return "Plot result of previous command."; }
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// min, max.
class TMinMaxConCmd : public TConsoleCmd {
public:
  // Serves both min and max, so, like the other multi-word classes, it overrides no Name.
  std::string Description() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

class TPointMarksConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "marks"; }
  std::string Description() const override { return "On or off point markers for graphs."; }
  std::string Help() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

class TRegularityComCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "regularity"; }
  std::string Description() const override { return "Plot regularity line of selected graphs."; }
  std::string Help() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

class TAllanDevConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "adev"; }
  std::string Description() const override { return "Allan deviation of selected graphs over averaging times."; }
  std::string Help() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// Registered last, after the chart commands.
class TFitConCmd : public TConsoleCmd {
public:
  std::string Name() const override { return "fit"; }
  std::string Description() const override { return "Fit a model formula to the selected graph."; }
  std::string Help() const override;
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override;
};

// Messages more than one command writes.
inline constexpr const char* kMsgPlotEmpty = "Plot is empty.";

}  // namespace curvella
