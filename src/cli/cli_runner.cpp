/*
 * Runs curvella-cli from its arguments to its exit status. It parses the options, sets up a
 * TCliContext and a TConsole with the standard and batch commands, opens the project, runs the
 * command sources in order and saves to -o. Each command goes through run, which sets a message
 * prefix naming its source, submits the command and folds console outcomes, model error boxes and
 * failed writes into one failed flag. KeepGoing decides whether a failure stops what is left. Help
 * and version return before the settings or the project are read.
 */
#include "cli/cli_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "cli/cli_options.h"
#include "core/console/console.h"
#include "core/settings/settings_location.h"
#include "core/settings/version_info.h"

#ifndef CURVELLA_VERSION
#define CURVELLA_VERSION "0.0.0"
#endif

namespace curvella {

namespace {

// The part of --help that comes before the command list; CliHelpText appends the console's
// commands and the actions after it.
constexpr const char* kHelpHead =
    "Runs console commands against a Curvella project without a display.\n"
    "\n"
    "  PROJECT           project file to open (.cprj, or .cprjz compressed);\n"
    "                    without it, a new project with one empty diagram\n"
    "  -c COMMANDS       commands to run; several are separated by line ends or by\n"
    "                    \";\" outside double quotes\n"
    "  -f FILE           a file of commands, separated the same way; \"-f -\" reads\n"
    "                    them from standard input\n"
    "  -o OUTPUT         save the project to OUTPUT after the commands\n"
    "      --force       replace read-only files: OUTPUT and what save, export\n"
    "                    and format save write (each also takes force=yes)\n"
    "  -q, --quiet       keep standard output for data: what scripts print goes to\n"
    "                    standard error (as it does when standard output is a pipe)\n"
    "  -k, --keep-going  go on with the next command after a failure\n"
    "      --no-settings do not read the program's settings file\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "The -c texts and -f files run in the order given; without any, commands are\n"
    "read from standard input when it is not a terminal. A \"#\" that starts a\n"
    "word outside quotes begins a comment that runs to the end of its line\n"
    "(add f.txt  # raw data); in color=#ff0000 it is part of the value. Blanks and\n"
    "tabs separate words; double quotes keep them in one word, and a quote must be\n"
    "closed on its own line:\n"
    "formula \"k = 2; Y = k*X\" min=0 max=1 step=0.1\n"
    "Numbers use \".\" as the decimal separator. After add, formula, random, plot\n"
    "or a derived graph the new graph is the current graph and nothing is selected.\n"
    "\n"
    "The reader settings of the desktop program's settings file (value\n"
    "separators, decimal separator, lines to skip, X of one-column files) apply to\n"
    "add and paste, unless --no-settings; the options of add replace them for its\n"
    "file. The settings file is curvella.ini beside this program when there is\n"
    "one, else $XDG_CONFIG_HOME/Curvella/curvella.ini (~/.config/Curvella/ when\n"
    "XDG_CONFIG_HOME is not set); it is only read.\n"
    "\n"
    "Console output goes to standard output, errors to standard error, each\n"
    "error after where its command came from and the command's text:\n"
    "commands.txt:2: modify offset valu=3: Unknown parameter \"valu=3\" ...\n"
    "(\"-c 1, command 2\" for the second command of the first -c; \"<stdin>:LINE\"\n"
    "for standard input). Warnings while the project opens are reported and the\n"
    "commands run. Questions the program would ask are answered \"no\" and reported\n"
    "on standard error.\n"
    "Exit status: 0 success; 1 a command failed (an error, a refusal or an unknown\n"
    "command) or output could not be written, processing stops there unless\n"
    "--keep-going; 2 bad usage. A reader of standard output that stops reading\n"
    "(values | head) is no failure: the rest of the output is dropped and the\n"
    "commands go on.\n"
    "\n"
    "Commands (\"help COMMAND\" in a command list shows more):\n";

// The UTF-8 byte order mark; runStream strips it only from the first line of a stream.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr const char* kStdinName = "<stdin>";

// A FIFO or a socket counts as a pipe; if fstat fails, the descriptor is treated as not a pipe.
bool OutputIsPipe(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

std::string CliHelpText(const TConsole& console) {
  std::ostringstream text;
  text << kUsageLine << "\n\n" << kHelpHead;
  for (const std::string& line : console.CommandList()) text << "  " << line << "\n";
  text << "\nActions that \"exec NAME\" runs here (the others need the desktop program's\n"
          "window and answer \"Unknown command name.\"):\n";
  for (const TCliAction& a : TCliContext::Actions()) {
    std::string name = a.Name;
    // Pads names to 18 columns so that descriptions line up. Longer names are not cut, so their
    // description follows with no gap.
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
  cli.SetForce(options.Force);
  // The pipe test runs only when out is the real std::cout, so a stream handed in by a caller is
  // judged by -q alone.
  cli.SetScriptOutputToErr(options.Quiet || (&out == &std::cout && OutputIsPipe(STDOUT_FILENO)));
  TConsoleOptions consoleOptions;
  // Batch output: no echo of the input, no blank line after each command, and double quotes group
  // words as the help text describes.
  consoleOptions.EchoInput = false;
  consoleOptions.BlankLineAfterCommand = false;
  consoleOptions.QuotedWords = true;
  TConsole console(cli, consoleOptions);
  RegisterStandardCommands(console);
  RegisterBatchCommands(console, cli);

  bool outputReported = false;
  // A write to standard output that failed (a full disk, a closed pipe) is reported once.
  auto outputFailed = [&] {
    // A flush that succeeded is no failure, and neither is a reader that has closed the output:
    // the rest of the output is dropped and the run goes on.
    if (cli.FlushOutput() || cli.OutputClosed()) return false;
    if (!outputReported) err << "curvella-cli: cannot write to standard output: " << cli.OutputError() << "\n";
    outputReported = true;
    return true;
  };

  if (options.Help || options.Version) {
    if (options.Help) out << CliHelpText(console);
    else out << "curvella-cli " << TVersionInfo::Program().FileVersion() << "\n";
    // Help and version only write text, so the status is 1 only when that write fails.
    return outputFailed() ? kExitFailed : kExitOk;
  }

  // The settings file is looked up starting from the folder of the program file.
  if (!options.NoSettings)
    cli.LoadReaderSettings(SettingsFilePath(std::filesystem::path(cli.ProgramFileName()).parent_path().string(),
                                            SystemEnvironment, false));

  if (options.Project) {
    // Warnings and errors raised while the project opens carry the project name. The prefix is
    // cleared afterwards so that each command can set its own.
    cli.SetMessagePrefix("curvella-cli: " + *options.Project + ": ");
    try {
      cli.OpenProject(*options.Project);
    } catch (const std::exception& e) {
      cli.WriteErrorLine(e.what());
      return kExitFailed;
    }
    cli.SetMessagePrefix({});
  }

  bool failed = false;
  // Runs one command; false when processing must stop.
  auto run = [&](const TCommandLine& command, const std::string& where) {
    // The prefix names the source and the command, for example "commands.txt:2: modify offset
    // valu=3: ".
    cli.SetMessagePrefix(where + ": " + command.Text + ": ");
    bool bad = false;
    // A command that SplitCommands marked, such as one with an open quote, is reported without
    // being submitted and counts as a failure.
    if (!command.Error.empty()) {
      cli.WriteErrorLine(command.Error);
      bad = true;
    } else {
      const TLineOutcome outcome = console.Submit(command.Text);
      bad = outcome == TLineOutcome::Refused || outcome == TLineOutcome::Failed || outcome == TLineOutcome::Unknown;
      if (cli.TakeErrorShown()) bad = true;  // an error box of the model (a file that did not read)
    }
    cli.SetMessagePrefix({});
    // The output is flushed after every command, so a failed write to standard output marks the
    // command that was running when it failed.
    if (outputFailed()) bad = true;
    failed = failed || bad;
    // Returning false stops every later command and source; with --keep-going the run goes on but
    // failed stays set.
    return !bad || options.KeepGoing;
  };
  auto runText = [&](const std::string& text, int number) {
    int index = 0;
    for (const TCommandLine& command : SplitCommands(text))
      if (!run(command, "-c " + std::to_string(number) + ", command " + std::to_string(++index))) return false;
    return true;
  };
  // Line by line, so that commands piped in run as they arrive.
  auto runStream = [&](std::istream& stream, const std::string& name) {
    std::string chunk;
    int line = 1;
    for (bool first = true; std::getline(stream, chunk); first = false) {
      if (first && chunk.starts_with(kUtf8Bom)) chunk.erase(0, kUtf8Bom.size());
      // getline keeps the CR of a CR LF line end; it is dropped here so that SplitCommands does
      // not count a second line end.
      if (!chunk.empty() && chunk.back() == '\r') chunk.pop_back();
      for (const TCommandLine& command : SplitCommands(chunk))
        if (!run(command, name + ":" + std::to_string(line + command.Line - 1))) return false;
      line += 1 + static_cast<int>(std::count(chunk.begin(), chunk.end(), '\r'));
    }
    // Only bad() marks a read error; running out of lines at the end of the stream is the normal
    // way out of the loop.
    if (stream.bad()) {
      err << "curvella-cli: cannot read " << (name == kStdinName ? "standard input" : "command file " + name) << "\n";
      failed = true;
      return options.KeepGoing;
    }
    return true;
  };
  auto runFile = [&](const std::string& file) {
    if (file == "-") return runStream(in, kStdinName);
    std::error_code ec;
    std::ifstream stream;
    // errno is cleared so that strerror reports the cause from this open. A directory is refused
    // up front with EISDIR instead of being opened. If nothing set errno, EIO is reported; ec
    // keeps is_directory from throwing.
    errno = 0;
    if (std::filesystem::is_directory(file, ec)) errno = EISDIR;
    else stream.open(file, std::ios::binary);
    if (!stream.is_open()) {
      err << "curvella-cli: cannot read command file " << file << ": " << std::strerror(errno ? errno : EIO)
          << "\n";
      failed = true;
      return options.KeepGoing;
    }
    return runStream(stream, file);
  };

  bool go = true;
  int textNumber = 0;
  for (const TCommandSource& source : options.Sources) {
    if (!go) break;
    // textNumber counts only -c sources, so in "-f a.txt -c x" the text is labelled "-c 1".
    go = source.Kind == TCommandSource::TKind::Text ? runText(source.Value, ++textNumber) : runFile(source.Value);
  }
  // Standard input is read only when there is neither -c nor -f and it is not a terminal.
  if (go && options.Sources.empty() && !stdinIsTerminal) go = runStream(in, kStdinName);

  // Saving is skipped after a failure, unless --keep-going is given, in which case the project is
  // saved even though commands failed.
  if (options.Output && (!failed || options.KeepGoing)) {
    try {
      cli.SaveProject(*options.Output);
    } catch (const std::exception& e) {
      err << "curvella-cli: " << *options.Output << ": " << e.what() << "\n";
      failed = true;
    }
  }
  // A final flush catches output still buffered, so a late write failure also gives status 1.
  if (outputFailed()) failed = true;
  return failed ? kExitFailed : kExitOk;
}

}  // namespace curvella
