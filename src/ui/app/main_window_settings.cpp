// The main window's part of the settings file: read in FormCreate's order at
// start, written in FormDestroy's order at exit, with the toolbar and docking
// layouts.
#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QToolBar>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/settings/prop_saver.h"
#include "core/settings/settings_sections.h"
#include "core/time/time_zone.h"
#include "ui/app/app_context.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/app/recent_list.h"
#include "ui/controls/data_folder.h"
#include "ui/controls/help_topic.h"

namespace curvella::ui {

namespace {

TSize ScreenSize() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // The full primary screen is used; 1920×1080 is the fallback when no screen is reported.
  return s ? TSize{s->size().width(), s->size().height()} : TSize{1920, 1080};
}

TSize DesktopSize() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // The available geometry leaves out areas such as taskbars, so a window fitted to it stays fully
  // usable.
  return s ? TSize{s->availableGeometry().width(), s->availableGeometry().height()} : TSize{1920, 1080};
}

const char* AreaName(Qt::ToolBarArea area) {
  // AreaName and AreaOf are inverses. An unknown name, or a toolbar in no area, maps to Top.
  switch (area) {
    case Qt::LeftToolBarArea: return "Left";
    case Qt::RightToolBarArea: return "Right";
    case Qt::BottomToolBarArea: return "Bottom";
    default: return "Top";
  }
}

Qt::ToolBarArea AreaOf(const std::string& name) {
  if (name == "Left") return Qt::LeftToolBarArea;
  if (name == "Right") return Qt::RightToolBarArea;
  if (name == "Bottom") return Qt::BottomToolBarArea;
  return Qt::TopToolBarArea;
}

// The toolbar's own items (buttons and controls), without separators and the customisation button.
QList<QAction*> ToolbarButtons(QToolBar* tb) {
  QList<QAction*> out;
  for (QAction* a : tb->actions())
    if (!a->isSeparator() && !a->property("customize").toBool()) out << a;
  return out;
}

}  // namespace

// ===========================================================================
// reading
// ===========================================================================

// A file that did not read is copied aside at once, so the message can name the
// copy; then settings are saved over it. One that cannot be copied is left alone.
bool TwndCurvellaMain::SettingsReadable(const TPropSaver& saver) {
  // An empty load error means the file read fine.
  if (saver.LoadError().empty()) return true;
  std::string copy;
  try {
    copy = KeepUnreadableCopy(saver.FileName());
  } catch (const std::exception&) {
    // A copy that failed leaves an empty name, which both the message text and the result below
    // depend on.
    copy.clear();
  }
  // The message is shown once per run, even though reading and writing both call this.
  if (!m_settingsProblemShown) {
    m_settingsProblemShown = true;
    m_prompts->ShowError(copy.empty() ? TxtFmt("Err_SettingsUnreadable", {saver.FileName(), saver.LoadError()})
                                      : TxtFmt("Err_SettingsKeptAside", {saver.FileName(), saver.LoadError(), copy}));
  }
  // The result is true only when an unreadable file was copied aside. ReadSettings ignores it;
  // WriteSettings stops on false.
  return !copy.empty();
}

void TwndCurvellaMain::ReadSettings() {
  TPropSaver saver(m_app.Paths.SettingsFile, true);
  SettingsReadable(saver);
  TPreferences& prefs = m_app.Preferences;
  prefs.Load(saver);
  prefs.LoadStates(saver);

  m_app.ReaderSettings.Load(saver);
  const QString point = QLocale().decimalPoint();
  // Only the first character of the locale's decimal point is used, with '.' when it is empty. A
  // German locale, for example, gives ','.
  m_app.ReaderSettings.SystemDecimalSeparator = point.isEmpty() ? '.' : point.at(0).toLatin1();
  // Dates like 01/03/2024: month first where the locale writes its short dates so.
  m_app.ReaderSettings.SystemMonthFirst = QLocale().dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('M'));
  SetTimeInUtc(m_app.ReaderSettings.TimeInUtc);

  TLanguage& lang = TLanguage::Instance();
  // The language folder must be set before SetActiveLanguage looks up the stored locale id. A
  // missing key gives English.
  lang.SetFolder(ProgramDataFolder(m_app.Paths.ProgramDir, "langs"));
  SetHelpFolder(ProgramDataFolder(m_app.Paths.ProgramDir, "help"));
  try {
    lang.SetActiveLanguage(static_cast<int>(saver.ReadInteger(kSectionPreferences, "Language", TLanguage::kEnglishLocaleId)));
  } catch (const std::exception&) {
    // A language whose file is gone leaves English.
  }
  SetUpLanguages();
  Action("actnToolToogleHintValues")->setChecked(saver.ReadBool(kSectionPreferences, "ShowHintValues", true));

  const TActionKnown known = [this](const std::string& name) { return Action(name) != nullptr; };
  // Shortcut entries are kept only for actions that exist in this window. A file without the
  // section gets the default shortcuts.
  m_shortCuts = saver.SectionExists(kSectionShortcuts) ? LoadShortCuts(saver, kSectionShortcuts, known)
                                                       : LoadDefaultShortCuts(known);
  ApplyShortCutsToMenu();

  m_app.ChartForms.Read(saver, m_app.Paths.ProgramDir);
  // A maximized window skips the stored geometry. Otherwise the default of 1180×780 at the current
  // position is overwritten by stored values and then fitted to the desktop.
  if (saver.ReadBool(kSectionSomeStates, "WindowMaximized", false)) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    TWindowGeometry g{x(), y(), 1180, 780};
    saver.ReadWindowSizePos(kSectionSomeStates, "Window", g, ScreenSize(), DesktopSize());
    FitWindowToDesktop(g, DesktopSize());
    setGeometry(g.Left, g.Top, g.Width, g.Height);
  }

  prefs.LoadGeneral(saver);
  m_mruWorkspaces->SetMaxLength(prefs.MRUWorkspacesLen);
  m_mruProjects->SetMaxLength(prefs.MRUProjectsLen);
  m_mruGraphs->SetMaxLength(prefs.MRUGraphsLen);
  // A length below 1 hides the recent formats menu. The other lists are read only when their
  // length is positive.
  if (prefs.MRUWorkspacesLen < 1) m_mnuRecentFormats->menuAction()->setVisible(false);
  else m_mruWorkspaces->SetItems(saver.ReadRecentList(kSectionMruPlotSettings, prefs.MRUWorkspacesLen));
  if (prefs.MRUProjectsLen > 0) m_mruProjects->SetItems(saver.ReadRecentList(kSectionMruProjects, prefs.MRUProjectsLen));
  if (prefs.MRUGraphsLen > 0) m_mruGraphs->SetItems(saver.ReadRecentList(kSectionMruGraphs, prefs.MRUGraphsLen));

  std::vector<TToolbarItems> items = ToolbarItems();
  // The current button visibility serves as the template, so buttons without saved flags keep
  // their state.
  saver.ReadToolbarItems(kSectionToolbarsItems, items);
  ApplyToolbarItems(items);
  ReadToolbarPositions(saver);

  // The dock must be added before restoreState, which places only dock widgets the window already
  // has.
  addDockWidget(Qt::LeftDockWidgetArea, m_dataTableDock);
  const std::string layout = saver.ReadString(kSectionKavDock, "Layout", "");
  if (!layout.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout)));
}

// ===========================================================================
// writing
// ===========================================================================

void TwndCurvellaMain::WriteSettings() {
  TPropSaver saver(m_app.Paths.SettingsFile, true);
  // Defaults written over a file that could not be read would lose the user's whole configuration,
  // unless it was kept aside.
  if (!SettingsReadable(saver)) return;
  m_app.Preferences.SaveStates(saver);
  saver.WriteInteger(kSectionPreferences, "Language", TLanguage::Instance().Active().localeId);
  saver.WriteBool(kSectionPreferences, "ShowHintValues", Action("actnToolToogleHintValues")->isChecked());

  m_app.ChartForms.Write(saver);
  const bool maximized = isMaximized();
  saver.WriteBool(kSectionSomeStates, "WindowMaximized", maximized);
  // Geometry is written only for a normal window, so the stored normal size survives a session
  // ended maximized.
  if (!maximized) {
    const QRect g = geometry();
    saver.WriteWindowSizePos(kSectionSomeStates, "Window", TWindowGeometry{g.x(), g.y(), g.width(), g.height()},
                             ScreenSize());
  }
  saver.WriteRecentList(kSectionMruPlotSettings, m_mruWorkspaces->Items());
  saver.WriteRecentList(kSectionMruProjects, m_mruProjects->Items());
  saver.WriteRecentList(kSectionMruGraphs, m_mruGraphs->Items());
  saver.WriteToolbarItems(kSectionToolbarsItems, ToolbarItems());
  WriteToolbarPositions(saver);

  m_app.SaveStates.RunAll(saver);
  // When the window is already hidden, the layout taken at closing is written instead of the
  // hidden window's state.
  const QByteArray layout = m_closingLayout.isEmpty() || isVisible() ? saveState() : m_closingLayout;
  saver.WriteString(kSectionKavDock, "Layout", layout.toBase64().toStdString());
  m_app.ImageExport.WriteIfRead(saver);
  // Nothing reaches the file until Save.
  saver.Save();
}

// ===========================================================================
// toolbars
// ===========================================================================

std::vector<TToolbarItems> TwndCurvellaMain::ToolbarItems() const {
  std::vector<TToolbarItems> out;
  for (QToolBar* tb : m_toolbars) {
    TToolbarItems items{Ss(tb->objectName()), {}};
    // There is one flag per button, in toolbar order. ApplyToolbarItems matches flags to buttons
    // by position only.
    for (QAction* a : ToolbarButtons(tb)) items.Visible.push_back(a->isVisible());
    out.push_back(std::move(items));
  }
  return out;
}

void TwndCurvellaMain::ApplyToolbarItems(const std::vector<TToolbarItems>& items) {
  for (const auto& bar : items)
    if (QToolBar* tb = Toolbar(bar.Name)) {
      const QList<QAction*> buttons = ToolbarButtons(tb);
      // Only the shorter of the two counts is applied. Example: five saved flags on a seven-button
      // bar leave the last two buttons as they are.
      for (int i = 0; i < buttons.size() && i < static_cast<int>(bar.Visible.size()); ++i)
        buttons[i]->setVisible(bar.Visible[i]);
    }
}

void TwndCurvellaMain::WriteToolbarPositions(TPropSaver& saver) const {
  std::vector<TToolbarState> states;
  for (QToolBar* tb : m_toolbars) {
    TToolbarState s;
    s.Name = Ss(tb->objectName());
    const Qt::ToolBarArea area = toolBarArea(tb);
    s.LastDock = AreaName(area);
    // A floating bar stores an empty DockedTo but keeps its area in LastDock.
    s.DockedTo = tb->isFloating() ? "" : s.LastDock;
    s.Visible = !tb->isHidden();
    // Rows are the toolbars' lines in their dock, counted from the window edge.
    const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    // The lines are the distinct top (or left) edges of the docked bars in the same area, sorted.
    // The row is this bar's position among them. Example: top bars at y 0, 0 and 30 give lines {0,
    // 30}, and the bar at 30 gets row 1.
    std::vector<int> lines;
    for (QToolBar* other : m_toolbars)
      if (toolBarArea(other) == area && !other->isFloating())
        lines.push_back(horizontal ? other->geometry().top() : other->geometry().left());
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const int line = horizontal ? tb->geometry().top() : tb->geometry().left();
    s.DockRow = static_cast<int>(std::lower_bound(lines.begin(), lines.end(), line) - lines.begin());
    s.DockPos = horizontal ? tb->geometry().left() : tb->geometry().top();
    s.FloatPos = TPoint{tb->pos().x(), tb->pos().y()};
    states.push_back(std::move(s));
  }
  saver.WriteToolbars(kSectionToolbars, states);
}

void TwndCurvellaMain::ReadToolbarPositions(const TPropSaver& saver) {
  // Without the section, the layout that Qt already has stays.
  if (!saver.SectionExists(kSectionToolbars)) return;
  std::vector<TToolbarState> states;
  for (QToolBar* tb : m_toolbars) {
    TToolbarState s;
    s.Name = Ss(tb->objectName());
    // These defaults hold for bars absent from the file: each goes on Top in its own row, in
    // m_toolbars order. states stays parallel to m_toolbars, which the indices below rely on.
    s.DockedTo = s.LastDock = "Top";
    s.DockRow = static_cast<int>(states.size());
    states.push_back(std::move(s));
  }
  saver.ReadToolbars(kSectionToolbars, states);
  std::vector<size_t> order(states.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Floating bars go back to their last dock: Qt floats a toolbar only by dragging.
  auto area = [&](size_t i) {
    return static_cast<int>(AreaOf(states[i].DockedTo.empty() ? states[i].LastDock : states[i].DockedTo));
  };
  // The bars are sorted by area, row and position. The stable sort keeps m_toolbars order for
  // equal keys.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::tuple(area(a), states[a].DockRow, states[a].DockPos) <
           std::tuple(area(b), states[b].DockRow, states[b].DockPos);
  });
  // All bars are removed and then re-added in sorted order, because Qt lays toolbars out in the
  // order they are added.
  for (QToolBar* tb : m_toolbars) removeToolBar(tb);
  int lastArea = -1, lastRow = -1;
  for (size_t i : order) {
    QToolBar* tb = m_toolbars[i];
    const auto a = static_cast<Qt::ToolBarArea>(area(i));
    // A break is inserted only between rows of the same area. Example: Top row 0 A, Top row 1 B
    // and Left row 0 C give A, break, B, then C with no break.
    if (area(i) == lastArea && states[i].DockRow != lastRow) addToolBarBreak(a);
    addToolBar(a, tb);
    tb->setVisible(states[i].Visible);
    lastArea = area(i);
    lastRow = states[i].DockRow;
  }
}

}  // namespace curvella::ui
