// The embedded CPython interpreter the scripts run in: the variables ValuesX,
// ValuesY and Param in "__main__", standard output and error collected for the
// caller, results read back as numbers, and a running script interrupted on
// request, even inside a blocking call.
//
// All Python work happens on one thread of the interpreter's own, so the
// caller's thread (the desktop program's GUI thread) never waits inside Python:
// it starts a run and looks at it while it goes on. Runs are served one at a
// time, in the order they were started.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scripting/script_values.h"

namespace curvella {

// What one run of a script gave back.
struct TScriptOutcome {
  bool Ok = false;                  // ran to its end; sys.exit() and sys.exit(0) count as that
  std::vector<std::string> Errors;  // the traceback, then the result's bad elements, in order
  TScriptValues X, Y;               // taken only from a run that went well
};

// One run of a script on the interpreter's thread. Any thread may use it; the
// interpreter keeps what it needs, so the handle may go before the run ends
// (which abandons it).
class TScriptRun {
public:
  enum class TState {
    Waiting,  // behind another run (one that was abandoned, say)
    Running,
    Done,
  };
  struct TData;
  explicit TScriptRun(std::shared_ptr<TData> data);
  ~TScriptRun();
  TScriptRun(const TScriptRun&) = delete;
  TScriptRun& operator=(const TScriptRun&) = delete;

  TState State() const;
  // Waits at most `timeout`; true once the run is done.
  bool WaitDone(std::chrono::milliseconds timeout);
  // What the script wrote to standard output and error since the last call.
  std::string TakeOutput();
  // Raises KeyboardInterrupt inside the script; a sleep, read or wait it is
  // blocked in returns at once. A run that has not started yet never starts.
  // A script may catch the interrupt, and a long call into a C library ends
  // before it is seen.
  void Interrupt();
  // Nobody waits for the run any more: what it writes and its outcome are
  // dropped, and the next run starts when it has ended.
  void Abandon();
  // Valid once done.
  TScriptOutcome& Outcome();

private:
  std::shared_ptr<TData> m_data;
};

class TPyScriptHost {
public:
  // Starts the interpreter's thread the first time a host is made in the
  // process; the interpreter then lives until the process ends (CPython cannot
  // be started a second time once extension modules such as numpy were loaded)
  // and serves every host. Throws std::runtime_error when it cannot start.
  TPyScriptHost();
  ~TPyScriptHost();
  TPyScriptHost(const TPyScriptHost&) = delete;
  TPyScriptHost& operator=(const TPyScriptHost&) = delete;

  // Where PassOutput sends print() and stream output; null discards it.
  void SetOutput(std::function<void(std::string_view)> sink);
  // Problems of ExecuteText and Result.
  std::function<void(const std::string& message)> OnError;

  // Queues a run of the file's text in "__main__": Param set first when
  // given, ValuesX.Value and ValuesY.Value back to None, the script's folder
  // on the module path after the standard library. When it ends, the modules
  // it loaded from that folder are forgotten and the path is put back, and
  // after a run that went well the results are read.
  std::unique_ptr<TScriptRun> Start(const std::string& fileName, const std::optional<std::string>& param);
  // Hands what the run wrote so far to the output sink, on the calling thread.
  void PassOutput(TScriptRun& run);

  // These wait for the interpreter (and so for any run before them): for
  // tests and benchmarks, not for the desktop program's thread.
  // Runs a piece of code in "__main__" (benchmarks and tests set up values with it).
  bool ExecuteText(const std::string& code);
  // The Value of ValuesX ("X") or ValuesY ("Y") as numbers; problems are
  // reported under that name.
  TScriptValues Result(const char* variable, const char* name);
  // ValuesX.Value and ValuesY.Value back to None.
  void ResetResults();

private:
  std::function<void(std::string_view)> m_sink;
};

}  // namespace curvella
