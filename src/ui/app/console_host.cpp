#include "ui/app/console_host.h"

#include <QAction>
#include <QFileInfo>
#include <QTabWidget>

#include "core/chart/image_export.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/settings/version_info.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/main_window.h"
#include "ui/tools/console_window.h"
#include "ui/controls/window_place.h"

namespace curvella::ui {

TConsoleHost::TConsoleHost(TwndCurvellaMain& window) : m_main(window) {
  // Quotes group words, so titles of several words reach the chart commands whole.
  TConsoleOptions options;
  options.QuotedWords = true;
  m_console = std::make_unique<TConsole>(*this, options);
  RegisterStandardCommands(*m_console);
  m_window = std::make_unique<TConsoleWindow>(*m_console, m_main.App().Diagnostics, &m_main);
}

TConsoleHost::~TConsoleHost() = default;

void TConsoleHost::Show() {
  if (m_window->isMinimized()) m_window->showNormal();
  PlaceOverOwner(m_window.get(), &m_main);
  m_window->show();
  m_window->raise();
  m_window->activateWindow();
}

TPlots& TConsoleHost::Project() { return *m_main.Project(); }
TPlot* TConsoleHost::CurrentPlot() { return m_main.CurrentPlot(); }
TGraph* TConsoleHost::CurrentGraph() { return m_main.CurrentGraph(); }
TGraphArray TConsoleHost::SelectedGraphs() { return m_main.SelectedGraphs(); }

bool TConsoleHost::ExecuteAction(const std::string& name) {
  const std::string full = "actn" + name;
  QAction* action = m_main.Action(full);
  if (!action) return false;
  // A known but disabled command does nothing, as its menu item would.
  m_main.ExecuteAction(full);
  return true;
}

bool TConsoleHost::MakeCurrentPlot(TPlot* plot) {
  IChartPage* page = plot ? m_main.PageOf(plot) : nullptr;
  if (!page) return false;
  m_main.Tabs()->setCurrentWidget(page->Widget());
  return true;
}

void TConsoleHost::AxisFactorsChanged(TPlot& plot) {
  // SetFactor with the values the plot already has records nothing; it
  // brings the status bar and the chart page up to date.
  if (&plot != m_main.CurrentPlot()) return;
  m_main.SetFactor(true, plot.FactorX);
  m_main.SetFactor(false, plot.FactorY);
}

bool TConsoleHost::SetPictureSize(int width, int height) {
  // What Save Diagram as Image proposes next.
  TAppContext& app = m_main.App();
  TImageExportSettings& settings = app.ImageExport.Get(app.Paths.SettingsFile);
  settings.Width = width;
  settings.Height = height;
  settings.AsScreenSize = false;
  return true;
}

void TConsoleHost::WriteLine(const std::string& line) { m_window->AppendLine(QString::fromStdString(line)); }
void TConsoleHost::ClearOutput() { m_window->ClearOutput(); }
TDiagnosticWriter& TConsoleHost::Diagnostics() { return m_main.App().Diagnostics; }
std::string TConsoleHost::ProgramFileName() { return m_main.App().Paths.ProgramFile; }
std::string TConsoleHost::ProgramVersion() { return TVersionInfo::Program().FileVersion(); }

std::string TConsoleHost::ProgramDate() {
  const QFileInfo info(QString::fromStdString(m_main.App().Paths.ProgramFile));
  return info.lastModified().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

}  // namespace curvella::ui
