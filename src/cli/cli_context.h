// curvella-cli's world: the project with its history, readers and random
// generator, the current diagram and graph, the selection, the answers to the
// model's questions, and the two output streams. It is the console context and
// the model's prompts.
#pragma once

#include <cerrno>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/random.h"
#include "core/console/console_context.h"
#include "core/console/diagnostic_writer.h"
#include "core/model/plots.h"
#include "core/model/user_prompts.h"
#include "core/readers/delimited_advice.h"
#include "core/readers/file_readers.h"
#include "core/settings/atomic_file.h"
#include "core/undo/history.h"

namespace curvella {

// A main-window action that needs no window.
struct TCliAction {
  const char* Name;  // without "actn"
  const char* Description;
  void (*Run)(class TCliContext& cli);
};

class TCliContext : public IConsoleContext, public IUserPrompts, public IPlotsListener {
public:
  TCliContext(std::ostream& out, std::ostream& err);
  ~TCliContext() override;
  TCliContext(const TCliContext&) = delete;
  TCliContext& operator=(const TCliContext&) = delete;

  // ---- IConsoleContext
  TPlots& Project() override { return m_plots; }
  TPlot* CurrentPlot() override;
  TGraph* CurrentGraph() override;
  TGraphArray SelectedGraphs() override;
  bool ExecuteAction(const std::string& name) override;
  bool MakeCurrentPlot(TPlot* plot) override;
  bool SetPictureSize(int width, int height) override;
  void WriteLine(const std::string& line) override;
  void WriteErrorLine(const std::string& line) override;
  void WriteErrorText(std::string_view text) override;
  TDiagnosticWriter& Diagnostics() override { return m_diagnostics; }
  std::string ProgramFileName() override;
  std::string ProgramVersion() override;
  std::string ProgramDate() override;

  // ---- IUserPrompts: questions are answered "no", all reported on stderr
  bool AskYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  std::optional<std::string> InputText(const std::string& prompt, const std::string& initial) override;

  // ---- IPlotsListener: new graphs become current, as with SelectJustAdded
  void PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) override;

  TKavHistory& History() { return m_history; }
  // What the readers obey; commands may answer a table reader's Configure here.
  TReaderSettings& ReaderSettings() { return m_readerSettings; }
  const TFileReaders& Readers() const { return m_readers; }
  // The reader settings of the program's settings file (a missing file leaves
  // the defaults; one that does not read is said once on standard error).
  void LoadReaderSettings(const std::string& settingsFile);
  TRandom& Random() { return m_random; }

  void SetCurrentPlot(TPlot* plot);
  void SetCurrentGraph(TGraph* graph);
  // Selects the graphs of the current diagram in that order; the last becomes current.
  void Select(const TGraphArray& graphs);

  // A new project with one empty diagram.
  void NewProject();
  // Replaces the project by the file's (compressed when named ".cprjz"); after
  // a failure the project is new again and the error passes on.
  void OpenProject(const std::string& fileName);
  // An empty name saves under the project's own name; a new project has none.
  // `force` (force=yes of a command) replaces a read-only file, as --force does for all.
  void SaveProject(const std::string& fileName, bool force = false);
  void SetForce(bool force) { m_force = force; }
  TWriteProtected WriteProtectedFiles(bool force = false) const {
    return m_force || force ? TWriteProtected::Replace : TWriteProtected::Refuse;
  }
  // Runs a save; when it refused a read-only file, the error says how to replace it.
  static void WithForceHint(const std::function<void()>& save);

  // Whether an error box was "shown" since the last call.
  bool TakeErrorShown();

  // Put before the first line of every message on standard error (where the
  // running command came from, and its text); empty for none.
  void SetMessagePrefix(std::string prefix) { m_messagePrefix = std::move(prefix); }
  // Text for standard output as it is, its lines ended by '\n'.
  void WriteOutput(std::string_view text);
  // What a script prints: standard output, or standard error while that
  // carries data only (a pipe, or -q).
  void WriteScriptOutput(std::string_view text);
  void SetScriptOutputToErr(bool toErr) { m_scriptOutputToErr = toErr; }
  // The reader of standard output went away (a closed pipe): what is still
  // written there is dropped, and that is no failure.
  bool OutputClosed() const { return m_outErrno == EPIPE; }
  // The size `size` set for pictures; 0 by 0 until then.
  int PictureWidth() const { return m_pictureWidth; }
  int PictureHeight() const { return m_pictureHeight; }
  // Hands what standard output holds to the system; false when a write to it
  // has failed, with the system's reason in OutputError().
  bool FlushOutput();
  std::string OutputError() const;

  static const std::vector<TCliAction>& Actions();

private:
  void WriteLines(std::ostream& stream, std::string_view text);
  // A message on standard error, after what standard output holds so far.
  void WriteMessage(std::string_view text);
  void GraphDeletedFrom(TPlot* plot, TGraph* graph);

  std::ostream& m_out;
  std::ostream& m_err;
  TKavHistory m_history;
  TReaderSettings m_readerSettings;
  TFileReaders m_readers;
  TRandom m_random;
  TDiagnosticWriter m_diagnostics;
  // Says which option would read a refused text file, and what a read left out.
  TDelimitedReadAdvisor m_readAdvisor;
  TPlots m_plots;
  TPlot* m_currentPlot = nullptr;
  std::map<const TPlot*, TGraph*> m_currentGraphs;
  bool m_errorShown = false;
  bool m_loadingProject = false;
  bool m_force = false;
  std::string m_messagePrefix;
  int m_outErrno = 0;
  bool m_scriptOutputToErr = false;
  int m_pictureWidth = 0, m_pictureHeight = 0;
};

}  // namespace curvella
