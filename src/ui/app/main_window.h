// The desktop program's main window TwndCurvellaMain: diagram tabs, the graph
// list and line toolbar, menus and toolbars built from the action table, the
// status bar, keyboard dispatch through the shortcut tables, the docked data
// table, and the settings read at start and written at exit.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "core/chart/print_settings.h"
#include "core/model/graph_array.h"
#include "core/model/plots.h"
#include "core/settings/settings_types.h"
#include "core/settings/shortcut_table.h"
#include "ui/app/action_table.h"
#include "ui/dialogs/format_dialog.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QPrinter;
class QSpinBox;
class QTabWidget;
class QToolBar;

namespace curvella {
class TPropSaver;
class TProjectCommands;
class IReadAdvisor;
struct TReaderClass;
class TScriptEngine;
}  // namespace curvella

namespace curvella::ui {

class TAppContext;
class IWindowPrompts;
class IChartPage;
class TRecentList;
class TKavColorButton;
class TKavLineStyleButton;
class TtoolwndDataTable;
class TConsoleHost;
class TWndScripts;
class TProgressWindow;

class TwndCurvellaMain : public QMainWindow {
  Q_OBJECT
public:
  // args: the command-line arguments after the program name. prompts: the
  // boxes and file dialogs (null: real Qt dialogs).
  TwndCurvellaMain(TAppContext& app, QStringList args, IWindowPrompts* prompts = nullptr, QWidget* parent = nullptr);
  ~TwndCurvellaMain() override;

  // ---- state the commands, the console and tests read ----------------------
  TAppContext& App() const { return m_app; }
  TPlots* Project() const { return m_plots.get(); }
  TPlot* CurrentPlot() const;
  IChartPage* CurrentPage() const;
  IChartPage* PageOf(const TPlot* plot) const;
  TGraph* CurrentGraph() const;
  // The graphs whose lines are selected, else the current graph alone.
  TGraphArray SelectedGraphs() const;
  QAction* Action(std::string_view name) const;
  // Runs an action as its menu item would; false when unknown or disabled.
  bool ExecuteAction(std::string_view name);
  const TKeyboardShortCutArray& ShortCuts() const { return m_shortCuts; }
  QString PanelText(int panel) const;
  // The command-line project is opened a moment after the window shows.
  bool StartupPending() const { return m_startTimer.isActive(); }
  QTabWidget* Tabs() const { return m_tabs; }
  QComboBox* GraphList() const { return m_cbxGraph; }
  TtoolwndDataTable* DataTable() const { return m_dataTable; }
  // The console, once opened (null before).
  TConsoleHost* Console() const { return m_console.get(); }
  TWndScripts* ScriptsWindow() const;
  // Made by the first Show Scripts List (null before).
  TScriptEngine* ScriptEngine() const { return m_scriptEngine.get(); }
  QDockWidget* DataTableDock() const { return m_dataTableDock; }
  QMenu* Menu(const std::string& name) const;
  QToolBar* Toolbar(const std::string& name) const;
  QMenu* FactorMenu(bool axisX) const { return axisX ? m_mnuFactorX : m_mnuFactorY; }
  TRecentList& RecentProjects() const { return *m_mruProjects; }
  TRecentList& RecentGraphs() const { return *m_mruGraphs; }
  TRecentList& RecentFormats() const { return *m_mruWorkspaces; }
  int FactorX() const { return m_factorX; }
  int FactorY() const { return m_factorY; }
  // The text of the status balloon while it is up; empty otherwise.
  QString StatusInfoText() const;

  // Adds files to the current diagram in one request; a null class picks the
  // reader by extension. Cancelling keeps the files read before.
  void AddGraphFiles(const std::vector<std::string>& files, const TReaderClass* readerClass);
  // False when the load failed (its message was shown) or was cancelled; either
  // leaves a new empty project.
  bool LoadProjectFile(const std::string& fileName);
  // The window of long work, which the project reports to.
  TProgressWindow& Progress() const { return *m_progress; }
  void ShowStatusInfo(const QString& text);
  // Edits the text of the current diagram's selected annotation; the text dialog comes with the formatting dialogs.
  void EditSelectedAnnotation();
  // Applies a factor item's power of ten to the X or Y axis of the current diagram.
  void SetFactor(bool axisX, int factor);
  // Shows the menus and the window's chart context menu as for that element.
  void PrepareChartContextMenu();
  QMenu* ChartContextMenu() const { return m_menuChartContext; }
  // The folder dialog of Add From Folder, given the folder it starts in; tests replace it.
  std::function<QString(const QString& start)> ChooseFolder;
  // The PDF file to print into when no printer is set up; tests replace it.
  std::function<QString()> ChoosePrintFile;
  // Starts the external viewer without a shell; tests replace it.
  std::function<bool(const QString& program, const QStringList& args)> StartDetached;
  // The program's printer, made at first use (tests point it at a PDF file).
  QPrinter& Printer();
  // The remembered print settings (CHART_PRINT), read at first use.
  const TPrintSettings& PrintSettings();
  // A search window's point pick is in progress.
  bool PointPickingActive() const;
  // The preferences window on a page (TwndPreferences::TPage); -1: the page it was last closed on.
  void OpenPreferences(int page = -1);

  // ---- action handlers (the action table points at these) -----------------
  void DoNothing() {}
  void actnProjectNewExecute();
  void actnProjectLoadExecute();
  void actnProjectSaveExecute();
  void actnProjectSaveAsExecute();
  void actnProjectExitExecute();
  void actnDiagNewExecute();
  void actnDiagRenameExecute();
  void actnDiagDeleteExecute();
  void actnDiagSaveAsExecute();
  void actnDiagSaveImgExecute();
  void actnDiagPrintExecute();
  void actnDiagPrintWithPreviewExecute();
  void actnDiagPrinterSetupExecute();
  void actnEditUndoExecute();
  void actnEditRedoExecute();
  void actnEditCutExecute() {}
  void actnEditCopyExecute();
  void actnEditPasteExecute();
  void actnEditPasteTableExecute();
  void actnEditCopyFormatExecute();
  void actnEditPasteFormatExecute();
  void actnEditSelectExecute();
  void actnEditSelectAllExecute();
  void actnEditSelectInverseExecute();
  void actnEditDeleteExecute();
  void actnEditDeleteAllExecute();
  void actnAddExecute();
  void actnAddTableExecute();
  void actnAddFolderExecute();
  void actnAddRandomExecute();
  void actnAddFormulaExecute();
  void actnGrTitleExecute();
  void actnGrLinePropExecute();
  void actnGrFormulaExecute();
  void actnGrHideExecute();
  void actnGrVisibilityExecute();
  void actnGrOpenExternalExecute();
  void actnGrOpenInternalExecute();
  void actnFindExecute();
  void actnFindAddSelectedExecute();
  void actnFindCloseAllExecute();
  void actnModAxesSwapExecute();
  void actnModFlipXExecute();
  void actnModFlipYExecute();
  void actnModDialogExecute();
  void actnModTrimVisibleExecute();
  void actnPlotDerivExecute();
  void actnPlotDeriv2Execute();
  void actnPlotCombineExecute();
  void actnPlotEnvelopeExecute();
  void actnPlotVarianceExecute();
  void actnPlotFitExecute();
  void actnFmtDialogExecute();
  void actnFmtSavePlotSettingsExecute();
  void actnFmtLoadPlotSettingsExecute();
  void actnFmtSavePlotSettingsDefaultExecute();
  void actnFmtResetDefaultExecute();
  void actnLimitsDialogExecute();
  void actnLimitAutoExecute();
  void actnLimitAutoXExecute();
  void actnLimitAutoYExecute();
  void actnLimitFitSelectedExecute();
  void actnLimitZoomExecute();
  void actnToolToogleHintValuesExecute();
  void actnToolAddNoteExecute();
  void actnToolTitlePresetsExecute();
  void actnToolTitlePresetsAddToExecute();
  void actnToolPreferencesExecute();
  void actnToolKeyboardShortcutsExecute();
  void actnToolUnitTestExecute();
  void actnHelpExecute();
  void actnHelpBugrepExecute();
  void actnHelpCheckUpdatesExecute();
  void actnHelpWwwExecute();
  void actnHelpAboutExecute();
  void actnResSelectNextPlotExecute();
  void actnResSelectPrevPlotExecute();
  void actnScriptsExecute();
  void actnConsoleExecute();

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // ---- start-up pieces (main_window.cpp, main_window_ui.cpp) ---------------
  void CreateActions();
  void CreateMenus();
  void CreateToolbars();
  void CreateContextMenus();
  void CreateFactorMenus();
  void CreateStatusBar();
  void SetUpLanguages();
  void LanguageChanged();
  void ApplyShortCutsToMenu();
  void CopySharedShortCuts();
  void RunAction(const TActionDef& def);
  void RunGuarded(const std::function<void()>& work);
  // One project load with the progress window; see LoadProjectFile.
  bool RunProjectLoad(const std::function<void()>& load);
  void ShowNotAvailable(const QString& feature);
  void OpenCommandLineProject();
  void DestroyProject();
  QMenu* BuildFactorMenu(bool axisX, const QString& title);
  void TitlePresetsPopup();
  void ViewMenuPopup();
  void ViewToggle(std::string_view item, bool on);
  void SetActionCaption(const std::string& name, const QString& caption);

  // ---- project events and views (main_window_events.cpp) -------------------
  void AssignProjectEvents();
  void PlotAdded(TPlot* plot);
  void PlotDeleted(TPlot* plot);
  void PlotTitleChanged(TPlot* plot);
  void GraphAdded(TPlot* plot, TGraph* graph);
  void GraphDeleted(TPlot* plot, TGraph* graph);
  void GraphTitleChanged(TPlot* plot, TGraph* graph);
  void GraphChanged(TPlot* plot, TGraph* graph);
  void ProjectSaved();
  void ProjectLoaded();
  void ProjectReset();
  void HistoryChanged();
  void SyncFactors();
  void HistoryUndone(bool graphAppend);
  void TabsChange(int index);
  void TabsContextMenu(const QPoint& globalPos, int tabIndex);
  void TabsDblClick(int tabIndex);
  void CbxGraphChange(int index);
  void ChartSelected(IChartPage* page);
  void ChartDoubleClick(IChartPage* page);
  void ChartRightButtonUp(const QPoint& globalPos);
  void LineWidthChange(int width);
  void LineColorChange(std::uint32_t color);
  void LineStyleChange(int style, bool smallDots);
  void SettleSelection();
  void MakeCurrentGraph(TGraph* graph);
  void CurrentGraphMoved();
  bool HandleKey(QObject* watched, QKeyEvent* event);
  void ShowDataTableGraph();
  void UpdateCaption();

  // ---- status bar (main_window_status.cpp) ---------------------------------
  void UpdateStatus(int parts = 0);
  void UpdateModifiedPanel();
  QString FactorText(char axis, int factor) const;
  void CloseStatusInfo();

  // ---- settings (main_window_settings.cpp) ----------------------------------
  void ReadSettings();
  void WriteSettings();
  // Whether settings may be saved to the file: it reads, or what did not read
  // is now kept aside as NAME.bad. Says why once per run.
  bool SettingsReadable(const TPropSaver& saver);
  std::vector<TToolbarItems> ToolbarItems() const;
  void ApplyToolbarItems(const std::vector<TToolbarItems>& items);
  void ReadToolbarPositions(const TPropSaver& saver);
  void WriteToolbarPositions(TPropSaver& saver) const;

  // ---- command helpers (commands_*.cpp) ---------------------------------------
  bool HasGraphs() const;
  TPlot* TargetPlot() const;
  void NotAvailableHere();
  bool SelectedIsLine() const;
  void ApplyToLines(const std::function<void(TLineSeries&)>& change);
  // One undo step over both axes; the chart is told afterwards.
  void ChangeLimits(const std::function<void(TChart&)>& change);
  bool DeleteSelectedGraphs();
  void RunCombine(bool ordering, const std::function<void(const TGraphArray&)>& operation);
  void CopyFormat(bool paste);
  std::string SelectedTitleText() const;
  void SetSelectedTitleText(const std::string& text);
  void PasteWithReader(bool table);
  void LoadRecentFormat(const std::string& fileName);
  // Formatting dialogs (commands_format.cpp).
  TFormatContext FormatContext();
  void FormatSelectedLines();
  // A chart change from a menu, the toolbar or a key: one undo step that puts
  // the whole appearance back. change reports whether it changed anything.
  bool ChangeChart(TPlot* plot, const char* undoTitle, const std::function<bool(TChart&)>& change);
  // Print (commands_print.cpp): direct or through the print window; the setup.
  void PrintDiagram(bool preview);
  bool EnsurePrintTarget(QPrinter& printer);
  void SetUpPrinter();
  void StorePrintSettings(const TPrintSettings& settings);
  static const TReaderClass* DelimitedReader();

  // Charts let go of a diagram before it dies (the events come after).
  struct TPageReleaser : IPlotsListener {
    TwndCurvellaMain* Window;
    explicit TPageReleaser(TwndCurvellaMain* w) : Window(w) {}
    void PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) override;
  };

  TAppContext& m_app;
  QStringList m_args;
  TPageReleaser m_pageReleaser{this};
  std::unique_ptr<IWindowPrompts> m_ownPrompts;
  IWindowPrompts* m_prompts;
  std::unique_ptr<TProgressWindow> m_progress;  // outlives the project, which reports to it
  std::unique_ptr<IWindowPrompts> m_guardedPrompts;  // m_prompts: the boxes, taking the progress window down first
  std::unique_ptr<TPlots> m_plots;
  std::unique_ptr<TConsoleHost> m_console;
  std::unique_ptr<TScriptEngine> m_scriptEngine;  // made by the first Show Scripts List
  QPointer<TWndScripts> m_scriptsWindow;
  std::unique_ptr<TProjectCommands> m_projectCommands;
  std::shared_ptr<QPrinter> m_printer;  // shared: deleted where QPrinter is known
  std::optional<TPrintSettings> m_printSettings;
  bool m_printSettingsStored = false;

  std::unordered_map<std::string, QAction*> m_actions;
  const TActionDef* m_runningAction = nullptr;
  TKeyboardShortCutArray m_shortCuts;
  TKeyboardShortCutArray m_reserved;
  int m_preferencesPage = 0;  // remembered for the run
  std::unique_ptr<IReadAdvisor> m_readAdvisor;

  std::unordered_map<std::string, QMenu*> m_menus;
  std::vector<QToolBar*> m_toolbars;
  QMenu* m_menuChartContext = nullptr;
  QMenu* m_menuTabsContext = nullptr;
  std::unordered_map<std::string, QAction*> m_contextItems;
  QMenu* m_mnuTitlePresets = nullptr;
  QMenu* m_mnuFactorX = nullptr;
  QMenu* m_mnuFactorY = nullptr;
  QMenu* m_mnuFactorContext = nullptr;
  QMenu* m_mnuRecentFormats = nullptr;
  QMenu* m_mnuLangs = nullptr;
  QMenu* m_mnuToolbars = nullptr;
  std::unordered_map<std::string, QAction*> m_viewToggles;
  TPlot* m_tabsContextPlot = nullptr;

  QTabWidget* m_tabs = nullptr;
  std::unordered_map<const TPlot*, IChartPage*> m_pages;
  TPlot* m_activePlot = nullptr;
  QComboBox* m_cbxGraph = nullptr;
  QSpinBox* m_seLineWidth = nullptr;
  TKavColorButton* m_butLineColor = nullptr;
  TKavLineStyleButton* m_butLineStyle = nullptr;
  bool m_updatingLineControls = false;

  std::array<QLabel*, 7> m_panels{};
  QPointer<QWidget> m_balloon;
  QString m_balloonText;

  TtoolwndDataTable* m_dataTable = nullptr;
  QDockWidget* m_dataTableDock = nullptr;

  std::unique_ptr<TRecentList> m_mruProjects;
  std::unique_ptr<TRecentList> m_mruGraphs;
  std::unique_ptr<TRecentList> m_mruWorkspaces;

  bool m_factorMenuX = true;
  int m_factorX = 0;
  int m_factorY = 0;
  // Starts true so that the very first right click opens the menu too.
  bool m_chartPopupAllowed = true;

  QTimer m_startTimer;
  int m_languageListener = 0;
  bool m_destroying = false;
  bool m_settingsProblemShown = false;
  // The dock layout as it was before closing hid the floating docks.
  QByteArray m_closingLayout;
};

}  // namespace curvella::ui
