// The embedded CPython interpreter the scripts run in: the variables ValuesX,
// ValuesY and Param in "__main__", standard output and error sent to a sink,
// results read back as numbers, and a running script stopped on request.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/scripting/script_values.h"

namespace curvella {

class IProgress;

class TPyScriptHost {
public:
  // Starts the interpreter the first time a host is made in the process; it
  // then lives until the process ends (CPython cannot be started a second
  // time once extension modules such as numpy were loaded). One host at a time.
  TPyScriptHost();
  ~TPyScriptHost();
  TPyScriptHost(const TPyScriptHost&) = delete;
  TPyScriptHost& operator=(const TPyScriptHost&) = delete;

  // Where print() and tracebacks' stream output go; null discards them.
  void SetOutput(std::function<void(std::string_view)> sink);
  // Problems of a run: a Python error with its traceback, a bad result element.
  std::function<void(const std::string& message)> OnError;

  void SetParam(const std::string& value);
  // ValuesX.Value and ValuesY.Value back to None, so nothing stays from a run before.
  void ResetResults();

  // Runs the file's text in "__main__". While it runs, `progress` (may be
  // null) is stepped about every 50 ms; its ECancelled becomes a
  // KeyboardInterrupt raised inside the script. False after a Python error
  // (reported through OnError with its traceback; a cancel ends this way too).
  bool Execute(const std::string& fileName, IProgress* progress);
  // Runs a piece of code in "__main__" (benchmarks and tests set up values with it).
  bool ExecuteText(const std::string& code);

  // The Value of ValuesX ("X") or ValuesY ("Y") as numbers; problems are
  // reported under that name.
  TScriptValues Result(const char* variable, const char* name);

private:
  struct TImpl;
  std::unique_ptr<TImpl> m_impl;
};

}  // namespace curvella
