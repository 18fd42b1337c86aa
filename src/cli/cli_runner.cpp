#include "cli/cli_runner.h"

#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "cli/cli_options.h"
#include "core/console/console.h"

#ifndef CURVELLA_VERSION
#define CURVELLA_VERSION "0.0.0"
#endif

namespace curvella {

namespace {

constexpr const char* kHelpHead =
    "Runs console commands against a Curvella project without a display.\n"
    "\n"
    "  PROJECT           project file to open (.cprj, or .cprjz compressed);\n"
    "                    without it, a new project with one empty diagram\n"
    "  -c COMMANDS       commands to run; several are separated by newlines or by\n"
    "                    \";\" outside double quotes\n"
    "  -f FILE           a file of commands, separated the same way\n"
    "  -o OUTPUT         save the project to OUTPUT after the commands\n"
    "  -k, --keep-going  go on with the next command after a failure\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "Commands from each -c run first, then those of each -f file, then those read\n"
    "from standard input when neither is given and it is not a terminal. A command\n"
    "starting with \"#\" is a comment. Double quotes keep blanks in one word:\n"
    "formula \"k = 2; Y = k*X\" min=0 max=1 step=0.1\n"
    "Numbers use \".\" as the decimal separator. After add, formula, random, plot\n"
    "or a derived graph the new graph is the current graph and nothing is selected.\n"
    "\n"
    "Console output goes to standard output, errors to standard error. Questions\n"
    "the program would ask are answered \"no\" and reported on standard error.\n"
    "Exit status: 0 success; 1 a command failed (an error, a refusal or an unknown\n"
    "command), processing stops there unless --keep-going; 2 bad usage.\n"
    "\n"
    "Commands (\"help COMMAND\" in a command list shows more):\n";

bool IsComment(const std::string& command) { return !command.empty() && command[0] == '#'; }

}  // namespace

std::string CliHelpText(const TConsole& console) {
  std::ostringstream text;
  text << kUsageLine << "\n\n" << kHelpHead;
  for (const std::string& line : console.CommandList()) text << "  " << line << "\n";
  text << "\nActions that \"exec NAME\" runs here (the others need the desktop program's\n"
          "window and answer \"Unknown command name.\"):\n";
  for (const TCliAction& a : TCliContext::Actions()) {
    std::string name = a.Name;
    if (name.size() < 18) name.append(18 - name.size(), ' ');
    text << "  " << name << a.Description << "\n";
  }
  text << "\n\"ver\" shows the program file and version; \"hist\" and \"clh\" work on the\n"
          "commands of this run; \"cls\" does nothing here.\n";
  return text.str();
}

int RunCli(const std::vector<std::string>& args, std::istream& in, bool stdinIsTerminal, std::ostream& out,
           std::ostream& err) {
  TCliOptions options;
  try {
    options = ParseCliOptions(args);
  } catch (const EUsageError& e) {
    err << "curvella-cli: " << e.what() << "\n"
        << kUsageLine << "\nTry 'curvella-cli --help' for more information.\n";
    return kExitUsage;
  }

  TCliContext cli(out, err);
  TConsoleOptions consoleOptions;
  consoleOptions.EchoInput = false;
  consoleOptions.BlankLineAfterCommand = false;
  consoleOptions.QuotedWords = true;
  TConsole console(cli, consoleOptions);
  RegisterStandardCommands(console);
  RegisterBatchCommands(console, cli);

  if (options.Help) {
    out << CliHelpText(console);
    return kExitOk;
  }
  if (options.Version) {
    out << "curvella-cli " << CURVELLA_VERSION << "\n";
    return kExitOk;
  }

  if (options.Project) {
    try {
      cli.OpenProject(*options.Project);
    } catch (const std::exception& e) {
      err << "curvella-cli: " << *options.Project << ": " << e.what() << "\n";
      return kExitFailed;
    }
  }

  bool failed = false;
  // Runs one command; false when processing must stop.
  auto run = [&](const std::string& command) {
    if (IsComment(command)) return true;
    const TLineOutcome outcome = console.Submit(command);
    bool bad = outcome == TLineOutcome::Refused || outcome == TLineOutcome::Failed ||
               outcome == TLineOutcome::Unknown;
    if (cli.TakeErrorShown()) bad = true;  // an error box of the model (a file that did not read)
    failed = failed || bad;
    return !bad || options.KeepGoing;
  };
  auto runText = [&](const std::string& text) {
    for (const std::string& command : SplitCommands(text))
      if (!run(command)) return false;
    return true;
  };

  bool go = true;
  for (const std::string& text : options.Commands)
    if (go) go = runText(text);
  for (const std::string& file : options.Files) {
    if (!go) break;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
      err << "curvella-cli: cannot read command file " << file << "\n";
      failed = true;
      go = options.KeepGoing;
      continue;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    go = runText(text.str());
  }
  if (go && options.Commands.empty() && options.Files.empty() && !stdinIsTerminal) {
    std::string line;
    while (go && std::getline(in, line)) go = runText(line);
  }

  if (options.Output && (!failed || options.KeepGoing)) {
    try {
      cli.SaveProject(*options.Output);
    } catch (const std::exception& e) {
      err << "curvella-cli: " << *options.Output << ": " << e.what() << "\n";
      failed = true;
    }
  }
  return failed ? kExitFailed : kExitOk;
}

}  // namespace curvella
