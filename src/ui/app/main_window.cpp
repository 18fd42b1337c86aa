#include "ui/app/main_window.h"
#include "ui/app/console_host.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/model/project_commands.h"
#include "core/model/project_file.h"
#include "core/readers/delimited_advice.h"
#include "core/readers/table_reader.h"
#include "core/scripting/script_engine.h"
#include "core/settings/prop_saver.h"
#include "core/settings/version_info.h"
#include "core/undo/graph_commands.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/progress_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/app/recent_list.h"
#include "ui/controls/dialogs_on_top.h"
#include "ui/controls/plain_text_guard.h"
#include "ui/dialogs/open_table.h"
#include "ui/dialogs/preferences.h"
#include "ui/tools/data_table.h"
#include "ui/tools/scripts_window.h"

namespace curvella::ui {

// Index: creation (the start-up order), destruction and close, running
// actions, project files and added files.

// ===========================================================================
// creation
// ===========================================================================

TwndCurvellaMain::TwndCurvellaMain(TAppContext& app, QStringList args, IWindowPrompts* prompts, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_args(std::move(args)) {
  setObjectName(QStringLiteral("wndCurvellaMain"));
  setWindowTitle(kAppTitle);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
  if (!prompts) {
    m_ownPrompts = std::make_unique<TQtUserPrompts>(this);
    prompts = m_ownPrompts.get();
  }
  m_progress = std::make_unique<TProgressWindow>(this);
  m_guardedPrompts = std::make_unique<TProgressAwarePrompts>(*prompts, *m_progress);
  m_prompts = m_guardedPrompts.get();
  // A table reader asks this window's open-table window for its columns.
  m_app.ReaderSettings.ConfigureTable = [this](TTableDataReader& reader, std::vector<TTableGraph>& graphs) {
    if (!m_app.OpenTable.Loaded()) m_app.OpenTable.Open(TPropSaver(m_app.Paths.SettingsFile, true));
    // Time spent in the window is no work: the progress window waits its delay anew.
    m_progress->Hide();
    const bool ok = TwndOpenTable::Execute(this, reader, graphs, m_app.OpenTable, m_app.SaveStates, *m_prompts);
    m_progress->Hide();
    return ok;
  };

  // The window's controls: tabs with the charts, actions, menus, toolbars, status bar.
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("Tabs"));
  m_tabs->setTabPosition(QTabWidget::South);
  m_tabs->setUsesScrollButtons(true);
  m_tabs->setDocumentMode(true);
  m_tabs->tabBar()->setExpanding(false);
  m_tabs->installEventFilter(this);
  m_tabs->tabBar()->installEventFilter(this);
  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { RunGuarded([&] { TabsChange(i); }); });
  connect(m_tabs->tabBar(), &QTabBar::tabBarDoubleClicked, this,
          [this](int i) { RunGuarded([&] { TabsDblClick(i); }); });
  setCentralWidget(m_tabs);
  CreateActions();
  CreateFactorMenus();
  CreateMenus();
  CreateToolbars();
  CreateContextMenus();
  CreateStatusBar();

  // Keys reach the window before its controls.
  qApp->installEventFilter(this);
  InstallPlainTextGuard(*qApp);
  InstallDialogsOnTop(*qApp);
  setAcceptDrops(true);

  TModelServices services;
  services.Progress = m_progress.get();
  services.History = &m_app.History;
  services.Prompts = m_prompts;
  services.Readers = &m_app.Readers;
  services.Random = &m_app.Random;
  m_readAdvisor = std::make_unique<TDelimitedReadAdvisor>(
      m_app.ReaderSettings,
      // After the read and its boxes are over.
      [this] { QMetaObject::invokeMethod(this, [this] { OpenPreferences(TwndPreferences::kPageFiles); }, Qt::QueuedConnection); },
      [this](const std::string& text) { ShowStatusInfo(Qs(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); });
  services.ReadAdvisor = m_readAdvisor.get();
  m_plots = std::make_unique<TPlots>(services);
  m_projectCommands = std::make_unique<TProjectCommands>(*m_plots, m_app.Preferences, *m_prompts);
  AssignProjectEvents();
  m_plots->RegisterListener(&m_pageReleaser);

  m_app.History.OnChanged = [this](TKavHistory&, TKavUndoCommand*, TKavUndoCommand*) { HistoryChanged(); };
  // Every change a user makes is an undo step, so a step is what makes the project unsaved.
  m_app.History.OnStateChanged = [this](TKavHistory&) {
    if (!m_plots || m_plots->Modified) return;
    m_plots->Modified = true;
    UpdateModifiedPanel();
  };
  m_app.History.OnUndone = [this](TKavHistory&, TKavUndoCommand& cmd) {
    HistoryUndone(dynamic_cast<TGraphAppendCommand*>(&cmd) != nullptr);
    SyncFactors();
  };
  m_app.History.OnRedone = [this](TKavHistory&, TKavUndoCommand&) { SyncFactors(); };
  HistoryChanged();

  m_app.ChartForms.OnFormatLoaded = [this](const std::string& f) { m_mruWorkspaces->Add(f); };
  m_app.ChartForms.OnFormatSaved = [this](const std::string& f) { m_mruWorkspaces->Add(f); };

  m_dataTable = new TtoolwndDataTable(*m_plots, this);
  m_dataTableDock = new QDockWidget(this);  // its caption comes with the language
  m_dataTableDock->setObjectName(QStringLiteral("toolwndDataTable"));
  m_dataTableDock->setWidget(m_dataTable);
  connect(m_dataTableDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) ShowDataTableGraph();
  });

  ReadSettings();
  m_reserved = ReservedShortCuts();
  CopySharedShortCuts();
  LanguageChanged();

  for (const auto& def : ActionTable())
    if (def.Tag == 999) m_actions[def.Name]->setVisible(false);
  // The web commands need the addresses the build was given.
  if (TWebAddresses::Program().UpdateText.empty() || TWebAddresses::Program().Site.empty()) {
    m_actions["actnHelpCheckUpdates"]->setVisible(false);
    m_actions["actnHelpWww"]->setVisible(false);
  }

  m_plots->AddPlot();
  m_startTimer.setSingleShot(true);
  connect(&m_startTimer, &QTimer::timeout, this, [this] { OpenCommandLineProject(); });
  m_startTimer.start(200);
}

// ===========================================================================
// destruction and close
// ===========================================================================

TwndCurvellaMain::~TwndCurvellaMain() {
  m_destroying = true;
  qApp->removeEventFilter(this);
  // The scripts window reports to the engine, which goes before the window's children.
  delete m_scriptsWindow;
  // A window closed without the close request still takes its project down
  // while the tabs exist.
  DestroyProject();
  m_app.ReaderSettings.ConfigureTable = nullptr;
  m_app.History.OnChanged = nullptr;
  m_app.History.OnStateChanged = nullptr;
  m_app.History.OnUndone = nullptr;
  m_app.History.OnRedone = nullptr;
  m_app.ChartForms.OnFormatLoaded = nullptr;
  m_app.ChartForms.OnFormatSaved = nullptr;
  try {
    WriteSettings();
  } catch (const std::exception& e) {
    m_prompts->ShowError(e.what());
  }
  if (m_languageListener) TLanguage::Instance().RemoveLanguageChangedListener(m_languageListener);
}

void TwndCurvellaMain::closeEvent(QCloseEvent* event) {
  if (!m_plots) return QMainWindow::closeEvent(event);
  // Long work is running under the progress window: it must end (or be cancelled) first.
  if (m_progress->InsideWork()) {
    event->ignore();
    return;
  }
  bool allowed = false;
  RunGuarded([&] { allowed = m_projectCommands->SaveRequest(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  // Once the window is closed its floating docks are hidden, and so they would be at the next start.
  m_closingLayout = saveState();
  DestroyProject();
  event->accept();
}

void TwndCurvellaMain::DestroyProject() {
  if (!m_plots) return;
  // Search windows stop listening before the project goes.
  actnFindCloseAllExecute();
  for (auto& [plot, page] : m_pages) page->Detach();
  // The diagrams go through the events, so tabs and tool windows let go of
  // them; the project's own destructor announces nothing.
  m_plots->Clear();
  m_dataTable->DetachProject();
  m_projectCommands.reset();
  m_plots.reset();
}

// ===========================================================================
// running actions
// ===========================================================================

QAction* TwndCurvellaMain::Action(std::string_view name) const {
  const auto it = m_actions.find(std::string(name));
  return it == m_actions.end() ? nullptr : it->second;
}

bool TwndCurvellaMain::ExecuteAction(std::string_view name) {
  QAction* a = Action(name);
  if (!a || !a->isEnabled() || m_progress->InsideWork()) return false;
  a->trigger();
  return true;
}

void TwndCurvellaMain::RunGuarded(const std::function<void()>& work) {
  try {
    TProgressOperation operation(*m_progress);
    work();
  } catch (const ECancelled&) {
    // The user stopped it; the work left things as they were or says so itself.
  } catch (const std::exception& e) {
    // The application's error handler: the message in an error box.
    m_prompts->ShowError(e.what());
  }
}

void TwndCurvellaMain::RunAction(const TActionDef& def) {
  if (!def.Handler || !m_plots || m_progress->InsideWork()) return;
  // A button's hint hides the panels until the mouse leaves it, which a command's dialog may keep from happening.
  statusBar()->clearMessage();
  const TActionDef* outer = m_runningAction;
  m_runningAction = &def;
  RunGuarded([&] { (this->*def.Handler)(); });
  m_runningAction = outer;
}

void TwndCurvellaMain::ShowNotAvailable(const QString& feature) {
  m_prompts->ShowInfo(NotAvailableText(Ss(feature)));
}

// ===========================================================================
// project files and added files
// ===========================================================================

void TwndCurvellaMain::OpenCommandLineProject() {
  if (m_args.isEmpty() || !m_plots) return;
  const QFileInfo info(m_args.first());
  if (!info.exists() || !info.isFile()) return;
  // Not from inside another command's long work: try again when it is over.
  if (m_progress->InsideWork()) {
    m_startTimer.start(200);
    return;
  }
  RunGuarded([&] { LoadProjectFile(Ss(info.absoluteFilePath())); });
}

bool TwndCurvellaMain::RunProjectLoad(const std::function<void()>& load) {
  TProgressOperation operation(*m_progress);
  try {
    load();
    return true;
  } catch (const ECancelled&) {
  } catch (const std::exception& e) {
    m_prompts->ShowError(e.what());
  }
  // A failed or cancelled load leaves a new empty project, not a part of the file.
  m_plots->Reset();
  return false;
}

bool TwndCurvellaMain::LoadProjectFile(const std::string& fileName) {
  return RunProjectLoad([&] { LoadProject(*m_plots, fileName, IsCompressedName(fileName)); });
}

void TwndCurvellaMain::AddGraphFiles(const std::vector<std::string>& files, const TReaderClass* readerClass) {
  TPlot* plot = CurrentPlot();
  if (!plot || files.empty()) return;
  TProgressOperation operation(*m_progress);
  try {
    plot->AddGraph(std::make_unique<TGraphAppendParams>(readerClass, std::string()), &files);
  } catch (const ECancelled&) {
    // The file being read is dropped; those read before stay, each its own undo step.
  }
}

}  // namespace curvella::ui
