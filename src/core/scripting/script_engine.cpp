#include "core/scripting/script_engine.h"

#include <algorithm>

#include "core/base/progress.h"
#include "core/base/texts.h"
#include "core/model/user_prompts.h"
#include "core/scripting/py_script_host.h"
#include "core/scripting/script_values.h"

namespace curvella {

namespace {
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

TScriptEngine::TScriptEngine(std::vector<std::string> folders, IUserPrompts* prompts)
    : m_folders(std::move(folders)), m_prompts(prompts) {}

TScriptEngine::~TScriptEngine() = default;

const std::vector<TScript>& TScriptEngine::Scripts() {
  if (m_scripts.empty()) m_scripts = FindScripts(m_folders);
  return m_scripts;
}

const TScript* TScriptEngine::FindScript(const std::string& fileOrName) {
  const auto& all = Scripts();
  for (const TScript& s : all)
    if (s.FileName == fileOrName || s.Name == fileOrName) return &s;
  for (const TScript& s : all)
    if (Lower(s.Name) == Lower(fileOrName)) return &s;
  return nullptr;
}

void TScriptEngine::ReportError(const TScript* script, const std::string& message) {
  if (OnError) OnError(script, message);
  else if (m_prompts) m_prompts->ShowError(message);
}

TPyScriptHost& TScriptEngine::Host() {
  if (!m_host) m_host = std::make_unique<TPyScriptHost>();
  return *m_host;
}

TGraph* TScriptEngine::RunScript(const TScript& script, TPlot& plot, const std::optional<std::string>& param,
                                 IProgress* progress) {
  TPyScriptHost& host = Host();
  const TScript copy = script;  // the handler may rescan the list
  host.OnError = [this, &copy](const std::string& m) { ReportError(&copy, m); };
  struct TDisconnect {
    TPyScriptHost& Host;
    ~TDisconnect() { Host.OnError = nullptr; }
  } disconnect{host};
  if (param) host.SetParam(*param);
  host.ResetResults();
  if (progress) progress->Start(TxtFmt("Progress_RunScript", {copy.Name}), 0);
  if (!host.Execute(copy.FileName, progress)) return nullptr;
  TScriptValues x = host.Result("ValuesX", "X");
  TScriptValues y = host.Result("ValuesY", "Y");
  return AddScriptGraph(plot, copy.Name, std::move(x), std::move(y), [&](const std::string& m) { ReportError(&copy, m); });
}

}  // namespace curvella
