/*
 * Holds the command-line program's state. It builds the project with its history, readers, random
 * generator and read advisor, tracks which diagram and graph are current, and answers every model
 * prompt without asking anyone. The current diagram and each diagram's current graph are kept as
 * pointers; PlotsNotify drops or moves them as the project changes, and CurrentPlot and
 * CurrentGraph check them again before use. Standard output is buffered, and it is flushed before
 * each message on standard error so the two keep their order. The first failure of standard output
 * is kept as an errno value for OutputError.
 */
#include "cli/cli_context.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>

#include "core/base/error.h"
#include "core/console/console_cmd.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/project_file.h"
#include "core/settings/prop_saver.h"
#include "core/settings/version_info.h"
#include "core/time/time_zone.h"

#ifndef CURVELLA_VERSION
// Used when the build defines no version.
#define CURVELLA_VERSION "0.0.0"
#endif

namespace curvella {

namespace {

// Dates like 01/03/2024 read month first where the user's locale is the US one.
bool LocaleMonthFirst() {
  // The first of these variables that is set and not empty decides, and empty ones are skipped.
  // Only a value beginning with en_US gives month first, so en_US.UTF-8 does and en_GB.UTF-8 does
  // not.
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return std::strncmp(v, "en_US", 5) == 0;
  return false;
}

}  // namespace

// m_plots comes last in the declaration order, so the history, readers, random generator and
// advisor it gets pointers to are already built when it is constructed.
TCliContext::TCliContext(std::ostream& out, std::ostream& err)
    : m_out(out),
      m_err(err),
      m_readAdvisor(m_readerSettings, nullptr,
                    [this](const std::string& text) {
                      // One warning line per note.
                      size_t start = 0;
                      // Splits only on CR LF. A note "a\r\nb" gives the lines "warning: a" and
                      // "warning: b"; the part after the last CR LF is always written, even when
                      // it is empty.
                      for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
                        WriteMessage("warning: " + text.substr(start, end - start));
                      WriteMessage("warning: " + text.substr(start));
                    }),
      m_plots(TModelServices{&m_history, this, &m_readers, &m_random, nullptr, &m_readAdvisor}) {
  RegisterStandardReaders(m_readers);
  m_readerSettings.SystemMonthFirst = LocaleMonthFirst();
  // The month-first default is set before the settings are handed to the readers.
  m_readers.SetSettings(&m_readerSettings);
  m_diagnostics.Connect([this](const std::string& line) { WriteLine(line); });
  // The listener is registered before NewProject, so the graphs that project gets later reach
  // PlotsNotify.
  m_plots.RegisterListener(this);
  NewProject();
}

// Removed here so that the project, a member destroyed after this body runs, keeps no pointer to
// this object.
TCliContext::~TCliContext() { m_plots.UnregisterListener(this); }

// ---------------------------------------------------------------- current diagram and graph

TPlot* TCliContext::CurrentPlot() {
  // The stored pointer is used only while the project still lists it. Otherwise the first diagram
  // becomes current, or none when the project has no diagrams.
  if (m_currentPlot && m_plots.IndexOf(m_currentPlot) >= 0) return m_currentPlot;
  m_currentPlot = m_plots.Count() ? m_plots.Items(0) : nullptr;
  return m_currentPlot;
}

TGraph* TCliContext::CurrentGraph() {
  TPlot* plot = CurrentPlot();
  if (!plot) return nullptr;
  auto it = m_currentGraphs.find(plot);
  // The remembered graph counts only while the diagram still holds it.
  if (it != m_currentGraphs.end() && plot->IndexOfGraph(it->second) >= 0) return it->second;
  // A loaded diagram starts at its first graph, as the main window's graph list does.
  const int index = plot->CurrentGraphIndex;
  // Out-of-range indexes fall through: index 2 in a diagram of 2 graphs gives graph 0, and an
  // empty diagram gives null.
  if (index >= 0 && static_cast<size_t>(index) < plot->GraphCount()) return plot->GraphAt(index);
  return plot->IsEmpty() ? nullptr : plot->GraphAt(0);
}

TGraphArray TCliContext::SelectedGraphs() {
  TPlot* plot = CurrentPlot();
  // Without a current diagram the result is an empty array.
  return plot ? plot->SelectedGraphsOr(CurrentGraph()) : TGraphArray();
}

void TCliContext::SetCurrentPlot(TPlot* plot) { m_currentPlot = plot; }

// Always returns true: nothing here can refuse the change.
bool TCliContext::MakeCurrentPlot(TPlot* plot) {
  SetCurrentPlot(plot);
  return true;
}

// Only stored; PictureWidth and PictureHeight return the values.
bool TCliContext::SetPictureSize(int width, int height) {
  m_pictureWidth = width;
  m_pictureHeight = height;
  return true;
}

void TCliContext::SetCurrentGraph(TGraph* graph) {
  // A graph without a diagram is ignored. The diagram's CurrentGraphIndex is kept in step, so
  // CurrentGraph's fallback finds the same graph.
  if (!graph || !graph->Plot()) return;
  TPlot* plot = graph->Plot();
  m_currentGraphs[plot] = graph;
  plot->CurrentGraphIndex = plot->IndexOfGraph(graph);
}

void TCliContext::Select(const TGraphArray& graphs) {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  TChart& chart = plot->Chart();
  chart.ClearSelection();
  // The graphs are expected to belong to the current diagram, since their series are selected in
  // its chart.
  for (TGraph* g : graphs) chart.SelectSeries(&g->Series());
  // The last graph becomes current. An empty list only clears the selection and leaves the current
  // graph as it was.
  if (!graphs.empty()) SetCurrentGraph(graphs.back());
}

void TCliContext::PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) {
  switch (event) {
    case TPlotsEvent::peGraphAdded:
      // A graph added outside a project load becomes current and the selection is cleared; graphs
      // read while loading leave the current graph alone.
      if (plot && graph && !m_plots.Loading) {
        SetCurrentGraph(graph);
        plot->Chart().ClearSelection();
      }
      break;
    case TPlotsEvent::peGraphDeleted:
      if (plot) GraphDeletedFrom(plot, graph);
      break;
    case TPlotsEvent::pePlotDeleted:
      // A null plot stands for all diagrams: every remembered graph is dropped and the current
      // diagram is forgotten, so CurrentPlot falls back to the first diagram.
      if (plot) m_currentGraphs.erase(plot);
      else m_currentGraphs.clear();
      if (plot == m_currentPlot || !plot) m_currentPlot = nullptr;
      break;
    case TPlotsEvent::peProjectReset:
    case TPlotsEvent::peProjectLoaded:
      // Reset and load drop every pointer into the old project; CurrentPlot then picks the first
      // diagram on its next use.
      m_currentGraphs.clear();
      m_currentPlot = nullptr;
      break;
    default:
      break;
  }
}

void TCliContext::GraphDeletedFrom(TPlot* plot, TGraph* graph) {
  auto it = m_currentGraphs.find(plot);
  TGraph* current = it != m_currentGraphs.end() ? it->second : nullptr;
  // The first graph becomes current when the deletion names no graph, when it removed the current
  // graph, or when the remembered graph is gone. Otherwise only the index is renewed, because
  // graphs after the deleted one move down a place.
  if (!graph || current == graph || plot->IndexOfGraph(current) < 0) {
    // As the main window does after a deletion: the first graph becomes current.
    m_currentGraphs.erase(plot);
    // -1 marks a diagram without graphs.
    plot->CurrentGraphIndex = plot->IsEmpty() ? -1 : 0;
    if (!plot->IsEmpty()) m_currentGraphs[plot] = plot->GraphAt(0);
  } else {
    plot->CurrentGraphIndex = plot->IndexOfGraph(current);
  }
}

// ---------------------------------------------------------------- project

void TCliContext::NewProject() {
  // The fresh diagram becomes current, and Modified is cleared after it is added, so a new project
  // counts as unchanged.
  m_plots.Reset();
  m_currentPlot = m_plots.AddPlot();
  m_plots.Modified = false;
}

void TCliContext::OpenProject(const std::string& fileName) {
  // What the loader reports while it goes on (a graph's line format it could
  // not read) is a warning: the project opens and the commands run.
  m_loadingProject = true;
  try {
    LoadProject(m_plots, fileName, IsCompressedName(fileName));
  } catch (...) {
    m_loadingProject = false;
    NewProject();
    throw;
  }
  m_loadingProject = false;
  // A file without diagrams still leaves one diagram to work on, and the first diagram becomes
  // current.
  if (m_plots.Count() == 0) m_plots.AddPlot();
  m_currentPlot = m_plots.Items(0);
}

void TCliContext::SaveProject(const std::string& fileName, bool force) {
  if (fileName.empty() && m_plots.IsNew)
    throw ECurvellaError::Plain("The project has no file name; use \"save FILE\".");
  // Without a name, the project's own name and compression are reused; with a name, compression
  // follows the name's ending.
  const std::string name = fileName.empty() ? m_plots.FileName : fileName;
  const bool compressed = fileName.empty() ? m_plots.Compressed : IsCompressedName(fileName);
  WithForceHint([&] { WriteProjectFile(m_plots, nullptr, name, compressed, WriteProtectedFiles(force)); });
  // Name, compression and saved state change only after the write returns; a failed write throws
  // first and leaves all of them as they were.
  m_plots.IsNew = false;
  m_plots.Compressed = compressed;
  m_plots.FileName = name;
  m_plots.ProjectSaved();
}

void TCliContext::WithForceHint(const std::function<void()>& save) {
  try {
    save();
  } catch (const ECurvellaError& e) {
    // Only a read-only refusal gets the hint; every other error passes on unchanged.
    if (e.ConstName() != "Err_FileReadOnly") throw;
    throw ECurvellaError::Plain(std::string(e.what()) + " --force, or force=yes on the command, replaces it.");
  }
}

void TCliContext::LoadReaderSettings(const std::string& settingsFile) {
  const TPropSaver saver(settingsFile, true);
  // Only read here: the desktop program keeps such a file aside before it writes over it.
  if (!saver.LoadError().empty())
    WriteMessage("curvella-cli: warning: the settings file \"" + settingsFile + "\" could not be read: " +
                 saver.LoadError() + " The default reader settings apply.");
  // The settings are loaded even after a read error, and the UTC choice they hold is then applied
  // to time handling.
  m_readerSettings.Load(saver);
  SetTimeInUtc(m_readerSettings.TimeInUtc);
}

// ---------------------------------------------------------------- output and prompts

void TCliContext::WriteLines(std::ostream& stream, std::string_view text) {
  // Messages of the model use CR, LF or CR LF between lines.
  size_t start = 0;
  // Each CR, LF or CR LF ends a line, and lines are written ended by '\n'. For example,
  // "a\r\nb\rc" gives a, b and c, while "a\n" gives a followed by an empty line.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    stream << text.substr(start, i - start) << '\n';
    // Skips the LF of a CR LF pair, so the pair does not also end a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  stream << text.substr(start) << '\n';
}

void TCliContext::WriteMessage(std::string_view text) {
  // Both streams often end on one terminal: the message comes after the output it follows.
  FlushOutput();
  // The prefix goes only before the text's first line; lines after a break get none.
  if (m_messagePrefix.empty()) WriteLines(m_err, text);
  else WriteLines(m_err, m_messagePrefix + std::string(text));
  m_err.flush();
}

// Standard output is written in large blocks: a line each would cost a system
// call each (ten million points of "values").
void TCliContext::WriteLine(const std::string& line) {
  WriteLines(m_out, line);
  // Only the first failure is kept: m_outErrno keeps its first value, or EIO when the stream
  // failed with errno at zero.
  if (!m_out && m_outErrno == 0) m_outErrno = errno ? errno : EIO;
}

void TCliContext::WriteOutput(std::string_view text) {
  m_out << text;
  if (!m_out && m_outErrno == 0) m_outErrno = errno ? errno : EIO;
}

void TCliContext::WriteScriptOutput(std::string_view text) {
  // When script output goes to standard error, standard output is flushed first so that the two
  // streams keep their order.
  if (!m_scriptOutputToErr) {
    WriteOutput(text);
    return;
  }
  FlushOutput();
  m_err << text;
  m_err.flush();
}

void TCliContext::WriteErrorLine(const std::string& line) { WriteMessage(line); }
void TCliContext::WriteErrorText(std::string_view text) { WriteMessage(text); }

bool TCliContext::FlushOutput() {
  if (m_out) {
    // errno is cleared so that a failure records this flush's own reason rather than an older one.
    errno = 0;
    m_out.flush();
  }
  // This also records a failure from an earlier write that left the stream bad.
  if (!m_out && m_outErrno == 0) m_outErrno = errno ? errno : EIO;
  return static_cast<bool>(m_out);
}

// When no failure was recorded, the text for EIO is returned.
std::string TCliContext::OutputError() const { return std::strerror(m_outErrno ? m_outErrno : EIO); }

bool TCliContext::AskYesNo(const std::string& text) {
  // Every question gets "no", and it is logged on standard error so the answer can be seen.
  WriteMessage("Question answered \"no\": " + text);
  return false;
}

void TCliContext::ShowError(const std::string& text) {
  // During OpenProject an error becomes a warning and does not set the flag that TakeErrorShown
  // reports.
  if (m_loadingProject) {
    WriteMessage("warning: " + text);
    return;
  }
  m_errorShown = true;
  WriteMessage(text);
}

std::optional<std::string> TCliContext::InputText(const std::string& prompt, const std::string&) {
  // There is no one to type, so every input request is cancelled and reported.
  WriteMessage("Input cancelled: " + prompt);
  return std::nullopt;
}

// Reading the flag also resets it, so each shown error is reported once.
bool TCliContext::TakeErrorShown() {
  const bool shown = m_errorShown;
  m_errorShown = false;
  return shown;
}

// ---------------------------------------------------------------- program file

std::string TCliContext::ProgramFileName() {
  char buf[4096];
  // readlink adds no terminating zero, so its length n builds the string. When the link cannot be
  // read, the plain program name is used.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("curvella-cli");
}

std::string TCliContext::ProgramVersion() { return TVersionInfo::Program().FileVersion(); }

std::string TCliContext::ProgramDate() {
  struct stat st {};
  // Empty when the file cannot be examined. Otherwise the file's modification time is given in
  // local time as day.month.year, ten characters, which fit in the 16-byte buffer.
  if (stat(ProgramFileName().c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &tm);
  return text;
}

// ---------------------------------------------------------------- actions

bool TCliContext::ExecuteAction(const std::string& name) {
  for (const TCliAction& action : Actions()) {
    // The first entry whose name matches by SameText runs, and the search stops. An unknown name
    // runs nothing and returns false.
    if (SameText(action.Name, name)) {
      action.Run(*this);
      return true;
    }
  }
  return false;
}

}  // namespace curvella
