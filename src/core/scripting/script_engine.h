// The program's scripts and how one is run: the list found in the script
// folders, the interpreter started on first use, the results checked and
// added to a diagram as a graph, and problems handed to one error handler.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scripting/script.h"

namespace curvella {

class IProgress;
class IUserPrompts;
class TGraph;
class TPlot;
class TPyScriptHost;
class TScriptRun;

class TScriptEngine {
public:
  // `prompts` shows the problems while no handler is set (may be null).
  explicit TScriptEngine(std::vector<std::string> folders, IUserPrompts* prompts = nullptr);
  ~TScriptEngine();
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;

  // Looks in the folders on the first request and while none was found.
  const std::vector<TScript>& Scripts();
  // A script by its file name, else by its name (letter case ignored when no exact match).
  const TScript* FindScript(const std::string& fileOrName);
  const std::vector<std::string>& Folders() const { return m_folders; }

  // (script or null, message).
  std::function<void(const TScript*, const std::string&)> OnError;
  void ReportError(const TScript* script, const std::string& message);

  // The interpreter; its start failing passes the error on.
  TPyScriptHost& Host();
  // The interpreter if it was started, else null.
  TPyScriptHost* StartedHost() const { return m_host.get(); }
  // Runs the script and adds its graph to the plot; null when it added none
  // (each reason reported). `param` is the opener's chosen file; without it
  // Param keeps its value.
  //
  // The script runs on the interpreter's thread; this thread waits for it,
  // passes its output on and steps the progress about every 50 ms (the desktop
  // program stays responsive there). A cancel interrupts the script, even in a
  // blocking call; while it stops the progress waits. A script that has not
  // stopped StopTimeout after the interrupt may be abandoned: the prompts ask
  // (no: ask again after twice the time), without prompts it is abandoned and
  // reported. An abandoned script's output and result are dropped; the next
  // script waits until it has ended. The model is touched on this thread only.
  TGraph* RunScript(const TScript& script, TPlot& plot, const std::optional<std::string>& param, IProgress* progress);

  std::chrono::milliseconds StopTimeout{3000};

private:
  // False when the run was abandoned.
  bool AwaitRun(TScriptRun& run, const TScript& script, IProgress* progress);

  std::vector<std::string> m_folders;
  IUserPrompts* m_prompts;
  std::vector<TScript> m_scripts;
  std::unique_ptr<TPyScriptHost> m_host;
};

}  // namespace curvella
