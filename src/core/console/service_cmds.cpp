// The service commands: help, version, history and output, running actions,
// adding files; and the registration of all standard commands.
#include <filesystem>
#include <memory>

#include "core/console/chart_cmds.h"
#include "core/console/console.h"
#include "core/console/standard_cmds.h"
#include "core/model/plot.h"

namespace curvella {

// ---------------------------------------------------------------- help

TCmdResult THelpConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  // With no argument, the usage and the console's command list are written. With an argument, only
  // args[1] is looked up and any further words are ignored.
  if (args.size() < 2) {
    console.Write("Using:");
    console.Write("HELP [command]");
    console.Write("");
    console.Write("Command list:");
    for (const std::string& line : console.CommandList()) console.Write(line);
    return TCmdResult::Done;
  }
  if (const TConsoleCmd* cmd = console.FindByName(args[1])) {
    const std::string help = cmd->Help();
    // A command with an empty help text falls back to its one-line description.
    console.Write(help.empty() ? cmd->Description() : help);
  } else {
    console.Write("No additional help available on command " + UpperCase(args[1]));
  }
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- ver

TCmdResult TVersionConCmd::Execute(TConsole& console, const TCmdArgs&) {
  IConsoleContext& ctx = console.Context();
  console.Write(ctx.ProgramFileName());
  console.Write(ctx.ProgramVersion() + " (" + ctx.ProgramDate() + ")");
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- clh, cls, hist, where

std::string TConsoleServiceCmds::Description() const {
  // One object answers four command words, so its description is four help lines joined by NUL
  // characters.
  std::string text = HelpLine("clh", "Clear history.");
  text += '\0';
  text += HelpLine("cls", "Clear console.");
  text += '\0';
  text += HelpLine("hist", "List history.");
  text += '\0';
  text += HelpLine("where", "Show current dir.");
  return text;
}

// Dispatches on the command word itself; any other word returns NotMine and is left unhandled
// here.
TCmdResult TConsoleServiceCmds::Execute(TConsole& console, const TCmdArgs& args) {
  const std::string& word = args[0];
  if (SameText(word, "clh")) {
    console.History().Clear();
  } else if (SameText(word, "cls")) {
    console.Context().ClearOutput();
  } else if (SameText(word, "hist")) {
    const auto& items = console.History().Items();
    console.Write("Items: " + std::to_string(items.size()));
    for (const std::string& item : items) console.Write(item);
  } else if (SameText(word, "where")) {
    std::error_code ec;
    // The error_code form does not throw; if the directory cannot be read, an empty line is
    // written.
    const auto dir = std::filesystem::current_path(ec);
    console.Write(ec ? std::string() : dir.string());
  } else {
    return TCmdResult::NotMine;
  }
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- exec

TCmdResult TActionExecConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  // A missing name and a name the context does not run get the same refusal.
  if (args.size() < 2 || !console.Context().ExecuteAction(args[1])) return console.Refuse("Unknown command name.");
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- add

TCmdResult TAddFileConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  if (args.size() < 2) return console.Refuse("File name not specified.");
  TPlot* plot = console.Context().CurrentPlot();
  // Without a current plot there is nothing to attach the graph to, so the command refuses before
  // it touches the file.
  if (!plot) return console.Refuse("There is no diagram.");
  // No reader class: each file gets the reader of its extension; read errors
  // are reported through the project's prompts.
  const std::vector<std::string> names{args[1]};
  // The file name goes into the append parameters and also, as a one-element list, into the names
  // to read.
  plot->AddGraph(std::make_unique<TGraphAppendParams>(nullptr, args[1]), &names);
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- registration

void RegisterStandardCommands(TConsole& console) {
  // The registration order follows the class order of standard_cmds.h, except that the chart
  // commands come just before fit.
  console.Register(std::make_unique<THelpConCmd>());
  console.Register(std::make_unique<TVersionConCmd>());
  console.Register(std::make_unique<TConsoleServiceCmds>());
  console.Register(std::make_unique<TOverlapGraphConCmd>());
  console.Register(std::make_unique<TAddFileConCmd>());
  console.Register(std::make_unique<TActionExecConCmd>());
  console.Register(std::make_unique<TMiscGraphConCmds>());
  console.Register(std::make_unique<TSetGraphValueConCmd>());
  console.Register(std::make_unique<TPlotResultConCmd>());
  console.Register(std::make_unique<TMinMaxConCmd>());
  console.Register(std::make_unique<TPointMarksConCmd>());
  console.Register(std::make_unique<TRegularityComCmd>());
  console.Register(std::make_unique<TAllanDevConCmd>());
  RegisterChartCommands(console);
  console.Register(std::make_unique<TFitConCmd>());
}

}  // namespace curvella
