// curvella-cli's scripts: the Python scripts of the script folders (or any
// script file) run as the desktop program runs them, their graph added to the
// current diagram, their output on standard output, their problems on
// standard error. Ctrl+C or a time limit stops a script that runs too long.
// The script runs on the interpreter's thread; this one waits for it.
#include <csignal>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "core/base/error.h"
#include "core/base/progress.h"
#include "core/console/console.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/scripting/py_script_host.h"
#include "core/scripting/script_engine.h"

namespace curvella {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

// Ctrl+C stops the script, not the program, while one runs.
class TInterruptScope {
public:
  TInterruptScope() {
    g_interrupted = 0;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &m_old);
  }
  ~TInterruptScope() { sigaction(SIGINT, &m_old, nullptr); }
  TInterruptScope(const TInterruptScope&) = delete;
  TInterruptScope& operator=(const TInterruptScope&) = delete;

private:
  struct sigaction m_old {};
};

// Stops the script on Ctrl+C or once its time is up.
class TScriptLimit : public IProgress {
public:
  explicit TScriptLimit(double seconds) : m_seconds(seconds), m_start(std::chrono::steady_clock::now()) {}
  void Start(const std::string&, std::uint64_t) override {}
  void Step(std::uint64_t) override {
    if (g_interrupted) Stop();
    if (m_seconds > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count() >= m_seconds)
      Stop();
  }
  bool Stopped = false;

private:
  [[noreturn]] void Stop() {
    Stopped = true;
    throw ECancelled();
  }

  double m_seconds;
  std::chrono::steady_clock::time_point m_start;
};

// The two commands share one engine, made when either first needs it.
TScriptEngine& SharedEngine(std::unique_ptr<TScriptEngine>& engine, const std::string& programFile) {
  if (!engine)
    engine = std::make_unique<TScriptEngine>(ScriptFolders(std::filesystem::path(programFile).parent_path().string()));
  return *engine;
}

class TScriptCmd : public TBatchCmd {
public:
  TScriptCmd(TCliContext& cli, std::shared_ptr<std::unique_ptr<TScriptEngine>> engine)
      : TBatchCmd(cli, "script", "Run a Python script that makes a graph",
                  "SCRIPT FILE|NAME [param=VALUE] [timeout=SECONDS]\r\n"
                  "Runs a script file, or a script of the script folders by its name, and adds\r\n"
                  "the graph of its ValuesX and ValuesY to the current diagram. PARAM is what\r\n"
                  "the script reads in Param (an opener's file name). What the script prints\r\n"
                  "goes to standard output. TIMEOUT stops the script after that many seconds,\r\n"
                  "as Ctrl+C does, with a KeyboardInterrupt raised inside it (a sleep or read it\r\n"
                  "waits in returns). A script that has not stopped 3 seconds later is left to\r\n"
                  "end on its own: the command fails, and the next script waits for it."),
        m_engine(std::move(engine)) {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("A script file or name is expected.");
    const TKeyValues kv(args, 2, {"param", "timeout"}, "script");
    const double timeout = kv.Float("timeout").value_or(0);
    if (!(timeout >= 0) || !std::isfinite(timeout)) throw ECurvellaError::Plain("timeout must be 0 or more seconds.");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");

    TScriptEngine& engine = SharedEngine(*m_engine, m_cli.ProgramFileName());
    TScript script;
    std::error_code ec;
    if (std::filesystem::is_regular_file(args[1], ec)) {
      script = ReadScript(std::filesystem::absolute(args[1], ec).string());
    } else if (const TScript* found = engine.FindScript(args[1])) {
      script = *found;
    } else {
      return console.Refuse("No script file or script named \"" + args[1] + "\".");
    }

    bool failed = false;
    engine.OnError = [&](const TScript*, const std::string& message) {
      failed = true;
      m_cli.WriteErrorText(message);
    };
    TPyScriptHost& host = engine.Host();
    host.SetOutput([this](std::string_view text) { m_cli.WriteScriptOutput(text); });
    TGraph* graph = nullptr;
    {
      TInterruptScope interrupt;
      TScriptLimit limit(timeout);
      graph = engine.RunScript(script, *plot, kv.Text("param"), &limit);
      // Stopped while it waited for a script before it that was left running.
      if (!graph && !failed && limit.Stopped) {
        failed = true;
        m_cli.WriteErrorText("The script was stopped before it started.");
      }
    }
    host.SetOutput(nullptr);
    engine.OnError = nullptr;
    m_cli.FlushOutput();
    return failed && !graph ? TCmdResult::Refused : TCmdResult::Done;
  }

private:
  std::shared_ptr<std::unique_ptr<TScriptEngine>> m_engine;
};

class TScriptsCmd : public TBatchCmd {
public:
  TScriptsCmd(TCliContext& cli, std::shared_ptr<std::unique_ptr<TScriptEngine>> engine)
      : TBatchCmd(cli, "scripts", "List the scripts of the script folders",
                  "SCRIPTS\r\n"
                  "One line per script: its name, \"plotter\" or \"opener\", and its file, separated\r\n"
                  "by tabs (a control character in a name or file is written as a blank). The\r\n"
                  "user's folder ($XDG_DATA_HOME/Curvella/scripts) comes first, then the folder\r\n"
                  "\"scripts\" beside the program."),
        m_engine(std::move(engine)) {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    for (const TScript& s : SharedEngine(*m_engine, m_cli.ProgramFileName()).Scripts())
      console.Write(s.Name + "\t" + (s.Opener ? "opener" : "plotter") + "\t" + ReplaceControlChars(s.FileName));
    return TCmdResult::Done;
  }

private:
  std::shared_ptr<std::unique_ptr<TScriptEngine>> m_engine;
};

}  // namespace

void RegisterScriptBatchCommands(TConsole& console, TCliContext& cli) {
  // One engine for both commands, made by the first that needs it.
  auto engine = std::make_shared<std::unique_ptr<TScriptEngine>>();
  console.Register(std::make_unique<TScriptCmd>(cli, engine));
  console.Register(std::make_unique<TScriptsCmd>(cli, engine));
}

}  // namespace curvella
