/*
 * Keeps the list of scripts and runs one through the embedded interpreter, turning its outcome
 * into a graph. RunScript starts a run on the host, and AwaitRun polls it every kWaitStep, passing
 * output on and stepping the progress. A cancel becomes an interrupt, then a wait that grows
 * before each question about abandoning. Problems go to OnError when set, else to the prompts.
 */
#include "core/scripting/script_engine.h"

#include <algorithm>
#include <chrono>

#include "core/base/progress.h"
#include "core/base/texts.h"
#include "core/model/user_prompts.h"
#include "core/scripting/py_script_host.h"
#include "core/scripting/script_values.h"

namespace curvella {

namespace {
// How often a waiting caller passes output on and steps its progress.
constexpr std::chrono::milliseconds kWaitStep{50};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

TScriptEngine::TScriptEngine(std::vector<std::string> folders, IUserPrompts* prompts)
    : m_folders(std::move(folders)), m_prompts(prompts) {}

TScriptEngine::~TScriptEngine() = default;

// An empty list is not kept, so folders without scripts are searched again on every call.
const std::vector<TScript>& TScriptEngine::Scripts() {
  if (m_scripts.empty()) m_scripts = FindScripts(m_folders);
  return m_scripts;
}

// An exact match anywhere wins over an earlier match that differs only in case.
const TScript* TScriptEngine::FindScript(const std::string& fileOrName) {
  const auto& all = Scripts();
  for (const TScript& s : all)
    if (s.FileName == fileOrName || s.Name == fileOrName) return &s;
  for (const TScript& s : all)
    if (Lower(s.Name) == Lower(fileOrName)) return &s;
  return nullptr;
}

// With neither a handler nor prompts the message is dropped.
void TScriptEngine::ReportError(const TScript* script, const std::string& message) {
  if (OnError) OnError(script, message);
  else if (m_prompts) m_prompts->ShowError(message);
}

// When the constructor throws, m_host stays null, so the next call tries again.
TPyScriptHost& TScriptEngine::Host() {
  if (!m_host) m_host = std::make_unique<TPyScriptHost>();
  return *m_host;
}

TGraph* TScriptEngine::RunScript(const TScript& script, TPlot& plot, const std::optional<std::string>& param,
                                 IProgress* progress) {
  TPyScriptHost& host = Host();
  const TScript copy = script;  // the handler may rescan the list
  const std::unique_ptr<TScriptRun> run = host.Start(copy.FileName, param);
  // An abandoned run gives no graph; AwaitRun has already reported it where there are no prompts.
  if (!AwaitRun(*run, copy, progress)) return nullptr;
  TScriptOutcome& outcome = run->Outcome();
  auto report = [&](const std::string& m) { ReportError(&copy, m); };
  for (const std::string& e : outcome.Errors) report(e);
  if (!outcome.Ok) return nullptr;
  return AddScriptGraph(plot, copy.Name, std::move(outcome.X), std::move(outcome.Y), report);
}

bool TScriptEngine::AwaitRun(TScriptRun& run, const TScript& script, IProgress* progress) {
  using TClock = std::chrono::steady_clock;
  TPyScriptHost& host = Host();
  bool waiting = run.State() == TScriptRun::TState::Waiting;
  if (progress) progress->Start(TxtFmt(waiting ? "Progress_WaitScript" : "Progress_RunScript", {script.Name}), 0);
  std::optional<TClock::time_point> interrupted;
  // Doubles after each "no": with 3000 ms the question comes 3 s, then 6 s, then 12 s after each
  // new start of the clock.
  auto patience = StopTimeout;
  try {
    while (!run.WaitDone(kWaitStep)) {
      host.PassOutput(run);
      if (!interrupted) {
        if (waiting && run.State() != TScriptRun::TState::Waiting) {
          waiting = false;
          if (progress) progress->Start(TxtFmt("Progress_RunScript", {script.Name}), 0);
        }
        // Without a progress there is no cancel, so the run is simply waited for.
        if (!progress) continue;
        try {
          progress->Step(0);
        } catch (const ECancelled&) {
          run.Interrupt();
          interrupted = TClock::now();
        }
        continue;
      }
      if (progress) progress->Wait(TxtFmt("Progress_StopScript", {script.Name}));
      if (TClock::now() - *interrupted < patience) continue;
      const bool leave = !m_prompts || m_prompts->AskYesNo(TxtFmt("Script_AskAbandon", {script.Name}));
      // It may have ended while the question was open.
      if (leave && !run.WaitDone(std::chrono::milliseconds(0))) {
        run.Abandon();
        if (!m_prompts) ReportError(&script, TxtFmt("Script_Abandoned", {script.Name}));
        return false;
      }
      // The user said no, or the run ended meanwhile and the next WaitDone sees it.
      interrupted = TClock::now();
      patience *= 2;
    }
  } catch (...) {
    // Leaving for any other reason: the script must not go on for nobody.
    run.Interrupt();
    run.Abandon();
    throw;
  }
  // Output written between the last poll and the end.
  host.PassOutput(run);
  return true;
}

}  // namespace curvella
