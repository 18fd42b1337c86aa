// Commands of the Project, Diagram, Tools and Help menus and the reserved ones.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTabWidget>
#include <QUrl>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/model/plot.h"
#include "core/model/project_commands.h"
#include "core/scripting/script_engine.h"
#include "core/settings/prop_saver.h"
#include "core/settings/version_info.h"
#include "ui/app/app_context.h"
#include "ui/app/bug_report.h"
#include "ui/app/chart_output.h"
#include "ui/app/chart_page.h"
#include "ui/app/console_host.h"
#include "ui/app/main_window.h"
#include "ui/app/progress_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/app/recent_list.h"
#include "ui/app/text_list_editor.h"
#include "ui/app/update_check.h"
#include "ui/controls/help_topic.h"
#include "ui/controls/window_place.h"
#include "ui/dialogs/about_window.h"
#include "ui/tools/console_window.h"
#include "ui/tools/scripts_window.h"

namespace curvella::ui {

// Index: shared helpers, Project, Diagram, Tools, Help, reserved and others.

// ===========================================================================
// shared helpers
// ===========================================================================

void TwndCurvellaMain::NotAvailableHere() {
  // With no running action the caption is empty. A trailing "..." is dropped, so "Unit test..."
  // becomes "Unit test".
  QString caption = QString::fromUtf8(m_runningAction ? m_runningAction->Caption : "");
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  ShowNotAvailable(caption.trimmed());
}

// The plot whose tab context menu was opened comes first; otherwise the current plot is used.
TPlot* TwndCurvellaMain::TargetPlot() const { return m_tabsContextPlot ? m_tabsContextPlot : CurrentPlot(); }

// ===========================================================================
// Project
// ===========================================================================

void TwndCurvellaMain::actnProjectNewExecute() {
  // The project is reset only when SaveRequest returns true.
  if (m_projectCommands->SaveRequest()) m_plots->Reset();
}

void TwndCurvellaMain::actnProjectLoadExecute() {
  if (!m_projectCommands->SaveRequest()) return;
  bool opened = false;
  // `opened` is captured by reference. The file goes to the recent list only when the load ran and
  // Open reported success.
  if (RunProjectLoad([&] { opened = m_projectCommands->Open(); }) && opened) m_mruProjects->Add(m_plots->FileName);
}

void TwndCurvellaMain::actnProjectSaveExecute() {
  // The recent list is updated only after a successful save.
  if (m_projectCommands->Save()) m_mruProjects->Add(m_plots->FileName);
}

void TwndCurvellaMain::actnProjectSaveAsExecute() {
  if (m_projectCommands->SaveAs()) m_mruProjects->Add(m_plots->FileName);
}

void TwndCurvellaMain::actnProjectExitExecute() { close(); }

// ===========================================================================
// Diagram
// ===========================================================================

void TwndCurvellaMain::actnDiagNewExecute() { m_plots->AddPlot(); }

void TwndCurvellaMain::actnDiagRenameExecute() {
  if (TPlot* plot = TargetPlot()) plot->EditTitle();
}

void TwndCurvellaMain::actnDiagDeleteExecute() {
  TPlot* plot = TargetPlot();
  // Deletion asks for confirmation and names the plot's title in the question.
  if (plot && m_prompts->AskYesNo(TxtFmt("Plot_DeleteConfirm", {plot->Title()}))) m_plots->DeletePlot(plot);
}

void TwndCurvellaMain::actnDiagSaveAsExecute() {
  // Unlike Rename and Delete, this uses the current plot and ignores the tab context plot.
  if (TPlot* plot = CurrentPlot()) m_projectCommands->SaveAs(plot);
}

void TwndCurvellaMain::actnDiagSaveImgExecute() {
  if (IChartPage* page = CurrentPage()) SaveDiagramImage(this, m_app, *page, *m_prompts);
}
void TwndCurvellaMain::actnDiagPrintExecute() { PrintDiagram(false); }
void TwndCurvellaMain::actnDiagPrintWithPreviewExecute() { PrintDiagram(true); }
void TwndCurvellaMain::actnDiagPrinterSetupExecute() { SetUpPrinter(); }

// ===========================================================================
// Tools
// ===========================================================================

void TwndCurvellaMain::actnToolToogleHintValuesExecute() {
  const bool on = Action("actnToolToogleHintValues")->isChecked();
  // The checked state of the toggle is applied to every open chart page.
  for (auto& [plot, page] : m_pages) page->SetPointHints(on);
}

void TwndCurvellaMain::actnToolTitlePresetsExecute() {
  QString caption = Action("actnToolTitlePresets")->property("caption").toString();
  // The last three characters are dropped without checking for "...", unlike NotAvailableHere.
  caption.chop(3);
  std::vector<std::string> lines = m_app.Preferences.TitlePresets;
  // The editor works on a copy, and the presets are replaced only when it is accepted.
  if (TwndEnterText::Execute(this, caption, lines)) m_app.Preferences.TitlePresets = lines;
}

void TwndCurvellaMain::actnToolTitlePresetsAddToExecute() {
  AddTitlePreset(m_app.Preferences.TitlePresets, SelectedTitleText());
}

void TwndCurvellaMain::actnToolUnitTestExecute() { NotAvailableHere(); }

// ===========================================================================
// Help
// ===========================================================================

void TwndCurvellaMain::actnHelpExecute() {
  // If the index topic cannot be opened, the message gives the path where it was looked for.
  if (!OpenHelpTopic("index.html")) m_prompts->ShowInfo(TxtFmt("Err_FileNotFound", {HelpTopicPath("index.html").string()}));
}

void TwndCurvellaMain::actnHelpBugrepExecute() {
  const TVersionInfo& version = TVersionInfo::Program();
  const QString body = BugReportBody(kAppTitle, version.FileVersion(), ShortDate(version.FileDate()),
                                     OperatingSystemText());
  QDesktopServices::openUrl(MailUrl(Qs(TWebAddresses::Program().SupportMail), kAppTitle + " bugreport", body));
}

void TwndCurvellaMain::actnHelpCheckUpdatesExecute() {
  const TWebAddresses& web = TWebAddresses::Program();
  const TVersionInfo& version = TVersionInfo::Program();
  // The check runs synchronously. The wait cursor is restored before any message appears, so no
  // dialog shows a busy cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TUpdateCheckResult result = CheckForUpdates(QUrl(Qs(web.UpdateText)), version.FileVersionNumbers());
  QApplication::restoreOverrideCursor();
  switch (result.Outcome) {
    case TUpdateOutcome::NoInfo:
      m_prompts->ShowError(Txt("Update_NoUrl"));
      break;
    case TUpdateOutcome::NotNewer:
      m_prompts->ShowInfo(Txt("Update_NoNew"));
      break;
    case TUpdateOutcome::Newer: {
      const auto& p = result.Published->n;
      const auto& o = version.FileVersionNumbers()->n;
      // The message gets the four published version numbers first, then the four numbers of the
      // running program.
      if (m_prompts->AskYesNo(TxtFmt("Update_Available", {p[0], p[1], p[2], p[3], o[0], o[1], o[2], o[3]})))
        QDesktopServices::openUrl(QUrl(Qs(DownloadPageAddress(web.Site, TLanguage::Instance().Active().localeId))));
      break;
    }
  }
}

void TwndCurvellaMain::actnHelpWwwExecute() {
  QDesktopServices::openUrl(QUrl(Qs(SiteAddress(TWebAddresses::Program().Site, TLanguage::Instance().Active().localeId))));
}

void TwndCurvellaMain::actnHelpAboutExecute() {
  TwndAbout about(TVersionInfo::Program(), TWebAddresses::Program(), this);
  about.exec();
}

// ===========================================================================
// reserved and others
// ===========================================================================

void TwndCurvellaMain::actnResSelectNextPlotExecute() {
  // The index wraps around: with 3 tabs, moving on from index 2 gives 0.
  if (m_tabs->count() > 0) m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count());
}

void TwndCurvellaMain::actnResSelectPrevPlotExecute() {
  // The count is added before subtracting 1 so the result is never negative: with 3 tabs, index 0
  // gives (0+3-1)%3 = 2.
  if (m_tabs->count() > 0) m_tabs->setCurrentIndex((m_tabs->currentIndex() + m_tabs->count() - 1) % m_tabs->count());
}

TWndScripts* TwndCurvellaMain::ScriptsWindow() const { return m_scriptsWindow; }

void TwndCurvellaMain::actnScriptsExecute() {
  // An existing scripts window is brought back from minimized, raised and focused instead of being
  // created again.
  if (m_scriptsWindow) {
    if (m_scriptsWindow->isMinimized()) m_scriptsWindow->showNormal();
    m_scriptsWindow->show();
    m_scriptsWindow->raise();
    m_scriptsWindow->activateWindow();
    return;
  }
  // The script engine is created once, on first use, and kept for later windows.
  if (!m_scriptEngine) m_scriptEngine = std::make_unique<TScriptEngine>(ScriptFolders(m_app.Paths.ProgramDir), m_prompts);
  TScriptsWindowServices services;
  services.CurrentPlot = [this] { return CurrentPlot(); };
  services.RunCommand = [this](const std::function<void()>& work) {
    // Commands from scripts are dropped while progress work is running, so they never start inside
    // it.
    if (!m_progress->InsideWork()) RunGuarded(work);
  };
  services.Progress = m_progress.get();
  services.ShowError = [this](const std::string& m) { m_prompts->ShowError(m); };
  // The window is parented to the main window and kept as a plain pointer, so later calls reuse
  // it.
  m_scriptsWindow = new TWndScripts(*m_scriptEngine, std::move(services), this);
  PlaceOverOwner(m_scriptsWindow, this);
  m_scriptsWindow->show();
}

void TwndCurvellaMain::actnConsoleExecute() {
  if (!m_console) {
    // The console is built once. Its window settings are read at that point, and its save
    // procedure is registered in the same step.
    m_console = std::make_unique<TConsoleHost>(*this);
    TPropSaver saver(m_app.Paths.SettingsFile, true);
    m_console->Window().ReadSettings(saver);
    m_app.SaveStates.RegisterSaveStateProcedure("CONSOLE", [this](TPropSaver& s) {
      if (m_console) m_console->Window().WriteSettings(s);
    });
  }
  m_console->Show();
}

}  // namespace curvella::ui
