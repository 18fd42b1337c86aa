// The main window's actions, menus, toolbars, context menus, factor menus,
// languages and the texts derived from the translated hints.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/model/plot.h"
#include "ui/app/app_context.h"
#include "ui/app/app_icons.h"
#include "ui/app/chart_page.h"
#include "ui/app/key_codes.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/app/recent_list.h"
#include "ui/controls/color_button.h"
#include "ui/controls/form_text.h"
#include "ui/controls/interface_locale.h"
#include "ui/controls/line_style_button.h"

namespace curvella::ui {

// Index: actions, menus, toolbars, context menus, factor menus, languages,
// texts and shortcuts in the menus.

namespace {
// The chart menu's "Title..." bound to editing the selected annotation, which is no action.
constexpr const char* kEditAnnotationItem = "=EditAnnotation";


// The English a menu or item caption is translated from: a language change
// translates it anew.
constexpr const char* kSourceText = "sourceText";
// Builds the main window's actions, menu bar, toolbars, context menus, factor menus and language
// menu, and retranslates their texts when the interface language changes. CreateActions fills
// m_actions from ActionTable, and the later builders look actions up by name through Action, so it
// runs first. CreateFactorMenus must precede CreateMenus and CreateContextMenus, which insert its
// menus. Captions built from English keep that English in the kSourceText or caption property,
// which LanguageChanged reads to translate them anew. Context menus hold proxies that forward to
// the real actions, and PrepareChartContextMenu shows and binds items for the selected chart part.
template <class T>
T* Captioned(T* object, std::string_view english) {
  // The English is stored rather than the translated text, because LanguageChanged retitles every
  // menu and action carrying this property through FormText.
  object->setProperty(kSourceText, Qs(std::string(english)));
  return object;
}

// Items of a menu: an action name, "|" for a separator.
void AddItems(QMenu* menu, const TwndCurvellaMain& w, std::initializer_list<const char*> items) {
  for (const char* item : items) {
    // Any entry other than "|" adds the shared action itself, so it shows the same state in every
    // menu that lists it.
    if (std::string_view(item) == "|") menu->addSeparator();
    else menu->addAction(w.Action(item));
  }
}

// A context-menu item standing for an action: it may be hidden there without
// hiding the action in the main menus.
QAction* AddProxy(QMenu* menu, QAction* target) {
  // The proxy is owned by the menu and copies the action's object name, which
  // PrepareChartContextMenu matches against action names to show it.
  auto* proxy = new QAction(menu);
  proxy->setObjectName(target->objectName());
  // SyncProxies reads this property back to tell proxies from the menu's own items.
  proxy->setProperty("target", QVariant::fromValue(static_cast<QObject*>(target)));
  // Triggering forwards to the target instead of adding the target itself, so hiding the proxy
  // leaves the action visible elsewhere.
  QObject::connect(proxy, &QAction::triggered, target, [target] { target->trigger(); });
  menu->addAction(proxy);
  return proxy;
}

void SyncProxies(QMenu* menu) {
  // Items without a target property are skipped; proxies take the target's current text, icon and
  // enabled state.
  for (QAction* a : menu->actions()) {
    auto* target = qobject_cast<QAction*>(a->property("target").value<QObject*>());
    if (!target) continue;
    a->setText(target->text());
    a->setIcon(target->icon());
    a->setEnabled(target->isEnabled());
  }
}

// Name is the object name, Tag the power-of-ten exponent stored as the action's data, and Caption
// the English text.
struct TFactorItem {
  const char* Name;
  int Tag;
  const char* Caption;
};

// Ordered from the largest factor to the smallest; LanguageChanged turns each '*' into a
// multiplication sign, so "Kilo (*1000)" shows as Kilo (×1000).
const TFactorItem kFactorItems[] = {
    {"itFactorExa", 18, "Exa (*1e18)"},        {"itFactorPeta", 15, "Peta (*1e15)"},
    {"itFactorTera", 12, "Tera (*1e12)"},      {"itFactorGiga", 9, "Giga (*1e9)"},
    {"itFactorMega", 6, "Mega (*1e6)"},        {"itFactorKilo", 3, "Kilo (*1000)"},
    {"itFactorHecto", 2, "Hecto (*100)"},      {"itFactorDeca", 1, "Deca (*10)"},
    {"itFactorNone", 0, "None (*1)"},          {"itFactorDeci", -1, "Deci (*0,1)"},
    {"itFactorCenti", -2, "Centi (*0,01)"},    {"itFactorMilli", -3, "Milli (*0,001)"},
    {"itFactorMicro", -6, "Micro (*1e-6)"},    {"itFactorNano", -9, "Nano (*1e-9)"},
    {"itFactorPico", -12, "Pico (*1e-12)"},    {"itFactorFemto", -15, "Femto (*1e-15)"},
    {"itFactorAtto", -18, "Atto (*1e-18)"},
};

}  // namespace

// ===========================================================================
// actions
// ===========================================================================

void TwndCurvellaMain::CreateActions() {
  // The icon theme must be ready before any ActionIcon call below.
  SetUpIconTheme();
  for (const auto& def : ActionTable()) {
    const QString caption = QString::fromUtf8(def.Caption);
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(def.Name));
    // The untranslated caption serves toolbar labels and ApplyShortCutsToMenu until
    // LanguageChanged replaces it with the translated short hint or caption.
    a->setProperty("caption", caption);
    a->setProperty("tag", def.Tag);
    a->setIcon(ActionIcon(def.Name, caption, def.Icon));
    a->setCheckable(def.Flags & afCheck);
    // An action is enabled only when the table gives it a handler and does not flag it disabled.
    a->setEnabled(def.Handler && !(def.Flags & afDisabled));
    a->setVisible(!(def.Flags & afHidden));
    // NoRole keeps Qt from moving items such as Exit or About into the application menu on macOS
    // by text heuristics.
    a->setMenuRole(QAction::NoRole);
    a->setIconVisibleInMenu(true);
    connect(a, &QAction::triggered, this, [this, &def] { RunAction(def); });
    // Keyed by the table's name; a repeated name would replace the earlier action in the map.
    m_actions[def.Name] = a;
  }
}

QMenu* TwndCurvellaMain::Menu(const std::string& name) const {
  const auto it = m_menus.find(name);
  // Returns null for an unknown menu name.
  return it == m_menus.end() ? nullptr : it->second;
}

QToolBar* TwndCurvellaMain::Toolbar(const std::string& name) const {
  // Linear search by object name; returns null when no toolbar matches.
  for (QToolBar* t : m_toolbars)
    if (t->objectName() == Qs(name)) return t;
  return nullptr;
}

// ===========================================================================
// menus
// ===========================================================================

void TwndCurvellaMain::CreateMenus() {
  auto add = [this](const char* name, const char* title) {
    // The title is translated now while Captioned keeps the English; the menu is registered in
    // m_menus for Menu().
    QMenu* m = Captioned(menuBar()->addMenu(FormText(title)), title);
    m->setObjectName(QString::fromLatin1(name));
    m->setToolTipsVisible(true);
    m_menus[name] = m;
    return m;
  };
  QMenu* m = add("mnuProject", "Project");
  AddItems(m, *this, {"actnProjectNew", "actnProjectLoad", "actnProjectSave", "actnProjectSaveAs", "|",
                      "actnDiagNew", "actnDiagRename", "actnDiagDelete", "actnDiagSaveAs", "actnDiagSaveImg", "|",
                      "actnDiagPrint", "actnDiagPrintWithPreview", "actnDiagPrinterSetup", "|", "actnProjectExit"});
  // The recent projects list sits in the Project menu relative to the Exit item. A chosen file
  // loads only when SaveRequest returns true, so declining keeps the current project.
  m_mruProjects = std::make_unique<TRecentList>(m, Action("actnProjectExit"), [this](const std::string& f) {
    RunGuarded([&] {
      if (m_projectCommands->SaveRequest()) LoadProjectFile(f);
    });
  });

  m = add("mnuEdit", "Edit");
  AddItems(m, *this, {"actnEditUndo", "actnEditRedo", "|", "actnEditCut", "actnEditCopy", "actnEditPaste",
                      "actnEditPasteTable", "|", "actnEditCopyFormat", "actnEditPasteFormat", "|", "actnEditSelect",
                      "actnEditSelectAll", "actnEditSelectInverse", "|", "actnEditDelete", "actnEditDeleteAll"});

  m = add("mnuView", "View");
  const char* toggles[] = {"Title", "Subtitle", "First caption", "Second caption", "|", "Legend", "Frame", "|",
                           "X-axis", "X-axis grid", "Y-axis", "Y-axis grid", "|", "Data table"};
  // The English name doubles as the toggle's object name, its key in m_viewToggles and the name
  // passed to ViewToggle.
  for (const char* t : toggles) {
    if (std::string_view(t) == "|") {
      m->addSeparator();
      continue;
    }
    QAction* a = Captioned(m->addAction(FormText(t)), t);
    a->setCheckable(true);
    a->setObjectName(QString::fromLatin1(t));
    m_viewToggles[t] = a;
    connect(a, &QAction::triggered, this, [this, t](bool on) { RunGuarded([&] { ViewToggle(t, on); }); });
  }
  m->addSeparator();
  m_mnuToolbars = Captioned(m->addMenu(FormText("Toolbars")), "Toolbars");
  m_mnuToolbars->setObjectName(QStringLiteral("mnuToolbars"));
  // The submenu is rebuilt on each opening; clear leaves the toggle actions alive because each
  // toolbar owns its own.
  connect(m_mnuToolbars, &QMenu::aboutToShow, this, [this] {
    m_mnuToolbars->clear();
    // A fixed order; each item shows its toolbar's caption in the language now active.
    for (const char* name : {"ToolbarAdd", "ToolbarEdit", "ToolbarGraph", "ToolbarLimits", "ToolbarModify",
                             "ToolbarPlot", "ToolbarProject", "ToolbarSearch", "ToolbarTools"})
      if (QToolBar* t = Toolbar(name)) {
        // Refreshing the window title from the English caption makes the item's text follow the
        // current language.
        t->setWindowTitle(FormText(Ss(t->property("caption").toString())));
        m_mnuToolbars->addAction(t->toggleViewAction());
      }
  });
  connect(m, &QMenu::aboutToShow, this, [this] { ViewMenuPopup(); });

  m = add("mnuAdd", "Add");
  AddItems(m, *this, {"actnAdd", "actnAddFolder", "actnAddTable", "actnAddRandom", "actnAddFormula",
                      "actnAddFormula1", "actnAddManual"});
  // Recent graph files get no anchor item. A chosen file is added to the current plot with
  // DelimitedReader parameters, and nothing happens without a plot.
  m_mruGraphs = std::make_unique<TRecentList>(m, nullptr, [this](const std::string& f) {
    RunGuarded([&] {
      if (TPlot* plot = CurrentPlot())
        plot->AddGraphFromFile(std::make_unique<TGraphAppendParams>(DelimitedReader(), f), f);
    });
  });

  m = add("mnuGraph", "Graph");
  AddItems(m, *this, {"actnGrTitle", "actnGrLineProp", "actnGrFormula", "|", "actnGrHide", "actnGrVisibility"});
  QMenu* zorder = Captioned(m->addMenu(FormText("Z-order")), "Z-order");
  AddItems(zorder, *this, {"actnGrBringToFront", "actnGrMoveUp", "actnGrMoveDown", "actnGrSendToBack"});
  zorder->menuAction()->setVisible(false);
  AddItems(m, *this, {"|", "actnGrDuplicate", "|", "actnGrExport", "|", "actnGrOpenExternal", "actnGrOpenInternal"});

  m = add("mnuFind", "Find");
  AddItems(m, *this, {"actnFindMax", "actnFindMin", "actnFindMean", "actnFindMinMaxDelta", "|", "actnFindIntegral",
                      "|", "actnFindDeviations"});
  Captioned(m->addMenu(FormText("Frequency stability analysis")), "Frequency stability analysis")->menuAction()->setVisible(false);
  AddItems(m, *this, {"|", "actnFindAllan", "|", "actnFindCombined1", "|", "actnFindAddSelected", "actnFindCloseAll"});

  m = add("mnuModify", "Modify");
  AddItems(m, *this, {"actnModAxesSwap", "|", "actnModOffset", "actnModFlip", "actnModFlipX", "actnModFlipY", "|",
                      "actnModScale", "actnModNormalize", "actnModInverse", "|", "actnModDespike", "|",
                      "actnModTrim", "actnModTrimVisible"});

  m = add("mnuPlot", "Plot");
  AddItems(m, *this, {"actnPlotDeriv", "actnPlotDeriv2", "|", "actnPlotSum", "actnPlotDiff", "actnPlotProduct",
                      "actnPlotQuot", "|", "actnPlotEnvelopeTop", "actnPlotEnvelopeBot", "|"});
  Captioned(m->addMenu(FormText("Frequency stability analysis")), "Frequency stability analysis")->menuAction()->setVisible(false);
  AddItems(m, *this, {"actnPlotVariance", "|", "actnPlotFit"});

  m = add("mnuFormat", "Format");
  AddItems(m, *this, {"actnFmtTitle", "actnFmtSubtitle", "actnFmtFoot", "actnFmtSubfoot", "|", "actnFmtFrame",
                      "actnFmtLegend", "|", "actnFmtAxisX", "actnFmtAxisY", "|"});
  // These are the same X and Y factor menus that the status bar's factor panels open.
  m->addMenu(m_mnuFactorX);
  m->addMenu(m_mnuFactorY);
  AddItems(m, *this, {"|", "actnFmtSavePlotSettings", "actnFmtLoadPlotSettings", "actnFmtSavePlotSettingsDefault",
                      "actnFmtResetDefault"});
  m_mnuRecentFormats = Captioned(m->addMenu(FormText("Recently Used Formats")), "Recently Used Formats");
  m_mnuRecentFormats->setObjectName(QStringLiteral("mnuRecentFormats"));
  // A choice from recently used formats loads that format through LoadRecentFormat.
  m_mruWorkspaces = std::make_unique<TRecentList>(m_mnuRecentFormats, nullptr, [this](const std::string& f) {
    RunGuarded([&] { LoadRecentFormat(f); });
  });

  m = add("mnuLimits", "Limits");
  AddItems(m, *this, {"actnLimitsX", "actnLimitsY", "|", "actnLimitAxesBoth", "actnLimitAuto", "actnLimitFitSelected",
                      "|", "actnLimitAutoX", "actnLimitZoomInX", "actnLimitZoomOutX", "|", "actnLimitAutoY",
                      "actnLimitZoomInY", "actnLimitZoomOutY"});

  m = add("mnuTools", "Tools");
  AddItems(m, *this, {"actnToolToogleHintValues", "|", "actnToolAddNote", "actnConsole", "|"});
  // Left empty here for SetUpLanguages to fill, so CreateMenus must run before it.
  m_mnuLangs = Captioned(m->addMenu(FormText("Language")), "Language");
  m_mnuLangs->setObjectName(QStringLiteral("mnuLangs"));
  AddItems(m, *this, {"|", "actnToolTitlePresets", "actnToolPreferences", "actnToolKeyboardShortcuts", "|",
                      "actnToolUnitTest"});

  m = add("mnuScripts", "Scripts");
  AddItems(m, *this, {"actnScripts"});

  m = add("mnuHelp", "Help");
  AddItems(m, *this, {"actnHelp", "|", "actnHelpBugrep", "actnHelpCheckUpdates", "actnHelpWww", "|", "actnHelpAbout"});
}

// ===========================================================================
// toolbars
// ===========================================================================

void TwndCurvellaMain::CreateToolbars() {
  // Row groups toolbars into lines of the top area; Shown false creates the toolbar hidden.
  struct TBar {
    const char* Name;
    const char* Title;
    int Row;
    std::initializer_list<const char*> Items;
    bool Shown = true;
  };
  // Two rows of a 1280-pixel window at first; Limits waits in View > Toolbars on a
  // row of its own (its commands are in the Limits menu and the chart's context menu).
  const TBar bars[] = {
      {"ToolbarProject", "Project", 1,
       {"actnProjectNew", "actnProjectLoad", "actnProjectSave", "|", "actnDiagNew", "actnDiagSaveAs", "|",
        "actnDiagPrint", "|", "actnDiagSaveImg"}},
      {"ToolbarAdd", "Add", 1, {"actnAdd", "actnAddTable", "actnAddFolder", "|", "actnAddRandom", "|", "actnAddFormula"}},
      {"ToolbarEdit", "Edit", 1,
       {"actnEditUndo", "actnEditRedo", "|", "actnEditCut", "actnEditCopy", "actnEditPaste", "actnEditPasteTable", "|",
        "actnEditCopyFormat", "actnEditPasteFormat", "|", "actnEditSelect", "|", "actnEditDelete",
        "actnEditDeleteAll"}},
      {"ToolbarSearch", "Search", 1, {"actnFindMax", "actnFindMin", "actnFindMinMaxDelta"}},
      {"ToolbarTools", "Tools", 1, {"actnToolPreferences"}},
      {"ToolbarGraph", "Graph", 2,
       {"actnGrTitle", "actnGrLineProp", "actnGrFormula", "|", "cbxGraph", "|", "seLineWidth", "|", "butLineColor",
        "butLineStyle", "|", "actnGrHide", "actnGrVisibility"}},
      {"ToolbarModify", "Modify", 2,
       {"actnModOffset", "actnModFlip", "|", "actnModScale", "actnModNormalize", "actnModInverse", "|",
        "actnModDespike", "|", "actnModTrim", "actnModTrimVisible"}},
      {"ToolbarPlot", "Plot", 2, {"actnPlotSum", "actnPlotDiff", "actnPlotProduct", "actnPlotQuot"}},
      {"ToolbarLimits", "Limits", 3,
       {"actnLimitAxesBoth", "actnLimitAuto", "actnLimitFitSelected", "|", "actnLimitAutoX", "actnLimitZoomInX",
        "actnLimitZoomOutX", "|", "actnLimitAutoY", "actnLimitZoomInY", "actnLimitZoomOutY"},
       false},
  };
  // A break is added whenever the row number changes, so bars must be listed in row order. Graph
  // starts row 2 after Tools, and Limits starts a third row.
  int row = 1;
  for (const TBar& bar : bars) {
    if (bar.Row != row) {
      addToolBarBreak(Qt::TopToolBarArea);
      row = bar.Row;
    }
    // The title is translated now, while the English caption goes into the property for
    // LanguageChanged and the Toolbars submenu.
    auto* tb = new QToolBar(FormText(bar.Title), this);
    tb->setObjectName(QString::fromLatin1(bar.Name));
    tb->setProperty("caption", QString::fromLatin1(bar.Title));
    tb->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, tb);
    // Hidden after being added, so it still appears, unchecked, in View > Toolbars.
    if (!bar.Shown) tb->hide();
    m_toolbars.push_back(tb);
    // Each toolbar gets its own checklist menu with one checkable item per button or control.
    auto* customize = new QMenu(tb);
    for (const char* entry : bar.Items) {
      const std::string_view name(entry);
      if (name == "|") {
        tb->addSeparator();
        continue;
      }
      QWidget* w = nullptr;
      QString label;
      // Four names build widgets instead of action buttons and keep them in members that
      // UpdateStatus loads.
      if (name == "cbxGraph") {
        m_cbxGraph = new QComboBox(tb);
        m_cbxGraph->setObjectName(QStringLiteral("cbxGraph"));
        m_cbxGraph->setFixedWidth(200);
        // activated fires only on a user choice, while currentIndexChanged below fires on any
        // change, programmatic ones included.
        connect(m_cbxGraph, &QComboBox::activated, this, [this](int i) { RunGuarded([&] { CbxGraphChange(i); }); });
        // The list also moves on its own (first graph added, current one deleted):
        // the data table and the line toolbar follow it whatever moved it.
        connect(m_cbxGraph, &QComboBox::currentIndexChanged, this, [this] { CurrentGraphMoved(); });
        w = m_cbxGraph;
        label = TxtQ("Toolbar_GraphName");
      } else if (name == "seLineWidth") {
        m_seLineWidth = new QSpinBox(tb);
        m_seLineWidth->setObjectName(QStringLiteral("seLineWidth"));
        // The start value is set before connecting, so it reaches no handler.
        m_seLineWidth->setRange(1, 20);
        m_seLineWidth->setValue(1);
        connect(m_seLineWidth, &QSpinBox::valueChanged, this, [this](int v) { RunGuarded([&] { LineWidthChange(v); }); });
        w = m_seLineWidth;
        label = TxtQ("Toolbar_GraphWidth");
      } else if (name == "butLineColor") {
        m_butLineColor = new TKavColorButton(tb);
        m_butLineColor->setObjectName(QStringLiteral("butLineColor"));
        connect(m_butLineColor, &TKavColorButton::ColorChanged, this,
                [this](std::uint32_t c) { RunGuarded([&] { LineColorChange(c); }); });
        w = m_butLineColor;
        label = TxtQ("Toolbar_GraphColor");
      } else if (name == "butLineStyle") {
        m_butLineStyle = new TKavLineStyleButton(tb);
        m_butLineStyle->setObjectName(QStringLiteral("butLineStyle"));
        connect(m_butLineStyle, &TKavLineStyleButton::StyleChanged, this,
                [this](int s, bool d) { RunGuarded([&] { LineStyleChange(s, d); }); });
        w = m_butLineStyle;
        label = TxtQ("Toolbar_GraphStyle");
      } else {
        QAction* a = Action(name);
        auto* button = new QToolButton(tb);
        // setDefaultAction makes the button mirror its action's icon, text, enabled state and
        // triggering.
        button->setDefaultAction(a);
        button->setAutoRaise(true);
        button->setIconSize(tb->iconSize());
        w = button;
        label = a->property("caption").toString();
      }
      // The button's own item in the toolbar, so it can be hidden there alone.
      QAction* own = tb->addWidget(w);
      // The widget's toolbar action takes the entry name, which its checklist item shares.
      own->setObjectName(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
      QAction* check = customize->addAction(label);
      check->setObjectName(own->objectName());  // a language change finds its caption again by this name
      check->setCheckable(true);
      check->setChecked(true);
      // These two connections keep item and button in step; setChecked emits toggled only on a
      // real change, so they do not loop.
      connect(check, &QAction::toggled, own, &QAction::setVisible);
      connect(own, &QAction::visibleChanged, check, [check, own] { check->setChecked(own->isVisible()); });
    }
    // A narrow down-arrow button ends each toolbar and opens its checklist; LanguageChanged finds
    // it by the Customize name.
    auto* more = new QToolButton(tb);
    more->setObjectName(QStringLiteral("Customize"));
    more->setMenu(customize);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setAutoRaise(true);
    more->setArrowType(Qt::DownArrow);
    more->setFixedWidth(14);
    // Hides the style's menu indicator, so the arrow type draws the only arrow.
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    more->setToolTip(bar.Name == std::string_view("ToolbarTools") ? QString() : TxtQ("KavToolbar_Customize"));
    // The flag marks this toolbar action for LanguageChanged, which refreshes the button's
    // tooltip.
    tb->addWidget(more)->setProperty("customize", true);
  }
}

// ===========================================================================
// context menus
// ===========================================================================

void TwndCurvellaMain::CreateContextMenus() {
  m_menuChartContext = new QMenu(this);
  m_menuChartContext->setObjectName(QStringLiteral("MenuChartContext"));
  QMenu* m = m_menuChartContext;
  // Own items carry no fixed command; bind later stores one in their data, and the click handler
  // reads it at click time.
  auto item = [&](const char* key, const char* text) {
    QAction* a = Captioned(m->addAction(FormText(text)), text);
    a->setObjectName(QString::fromLatin1(key));
    m_contextItems[key] = a;
    connect(a, &QAction::triggered, this, [this, a] {
      const QString bound = a->data().toString();
      // The sentinel runs EditSelectedAnnotation, an empty binding does nothing, and any other
      // string runs as an action name.
      if (bound == QLatin1String(kEditAnnotationItem)) RunGuarded([&] { EditSelectedAnnotation(); });
      else if (!bound.isEmpty()) ExecuteAction(Ss(bound));
    });
    return a;
  };
  auto separator = [&] { m->addSeparator()->setProperty("tag", 1); };
  item("itContextFormat", "Format...");
  item("itContextTitle", "Title...");
  AddProxy(m, Action("actnGrTitle"));
  // TitlePresetsPopup rebuilds this submenu on each opening.
  m_mnuTitlePresets = Captioned(new QMenu(FormText("Title presets"), m), "Title presets");
  m_contextItems["itContextTitlePresets"] = m->addMenu(m_mnuTitlePresets);
  connect(m_mnuTitlePresets, &QMenu::aboutToShow, this, [this] { TitlePresetsPopup(); });
  AddProxy(m, Action("actnGrLineProp"));
  AddProxy(m, Action("actnGrFormula"));
  separator();
  AddProxy(m, Action("actnEditCut"));
  AddProxy(m, Action("actnEditCopy"));
  AddProxy(m, Action("actnEditPaste"));
  separator();
  AddProxy(m, Action("actnEditCopyFormat"));
  AddProxy(m, Action("actnEditPasteFormat"));
  separator();
  item("itContextLimits", "Limits...");
  item("itContextAutoLimits", "Automatic limits");
  separator();
  // The context factor menu picks its axis when it opens, from the selected axis.
  m_contextItems["itContextFactor"] = m->addMenu(m_mnuFactorContext);
  separator();
  for (const char* a : {"actnAdd", "actnAddFolder", "actnAddTable", "actnAddFormula", "actnAddFormula1"})
    AddProxy(m, Action(a));

  m_menuTabsContext = new QMenu(this);
  m_menuTabsContext->setObjectName(QStringLiteral("MenuTabsContext"));
  // Tab menu proxies run their command through ExecuteAction. AddProxy's forwarding connection is
  // removed first so the action does not run twice.
  for (const char* a : {"actnDiagNew", "actnDiagDelete", "actnDiagRename"}) {
    QAction* proxy = AddProxy(m_menuTabsContext, Action(a));
    // The tab's diagram goes with the command run from this menu.
    disconnect(proxy, &QAction::triggered, nullptr, nullptr);
    connect(proxy, &QAction::triggered, this, [this, a] {
      ExecuteAction(a);
      // Reset once the command has run, so later commands no longer refer to the tab that was
      // right-clicked.
      m_tabsContextPlot = nullptr;
    });
  }
}

void TwndCurvellaMain::PrepareChartContextMenu() {
  // Proxies first take their actions' current state, then every non-separator item is hidden; with
  // no current page the menu stays that way.
  SyncProxies(m_menuChartContext);
  for (QAction* a : m_menuChartContext->actions())
    if (!a->isSeparator()) a->setVisible(false);
  IChartPage* page = CurrentPage();
  if (!page) return;
  const int part = page->SelectedPart();
  auto show = [this](std::initializer_list<const char*> names) {
    // Own items are shown unconditionally, while a proxy shows only when its action is visible in
    // the main menus.
    for (const char* n : names) {
      if (auto it = m_contextItems.find(n); it != m_contextItems.end()) {
        it->second->setVisible(true);
        continue;
      }
      for (QAction* a : m_menuChartContext->actions())
        if (a->objectName() == QLatin1String(n)) a->setVisible(Action(n)->isVisible());
    }
  };
  auto bind = [this](const char* item, const char* action) {
    QAction* a = m_contextItems[item];
    a->setData(QString::fromLatin1(action));
    // A bound item is enabled when its action is, and always for the annotation sentinel, which
    // has no action.
    a->setEnabled(action == std::string_view(kEditAnnotationItem) || Action(action)->isEnabled());
  };
  // Any selected axis other than the bottom one is treated as the Y axis.
  const bool axisX = page->SelectedAxis() == &page->Plot()->Chart().BottomAxis;
  switch (part) {
    case cpBackground:
      // On the background the title item edits a selected annotation; without one, the add and
      // paste commands show.
      if (page->SelectedAnnotation()) {
        bind("itContextTitle", kEditAnnotationItem);
        show({"itContextTitle", "actnEditCopyFormat", "actnEditPasteFormat"});
      } else {
        show({"actnEditCopyFormat", "actnEditPasteFormat", "actnAdd", "actnAddFolder", "actnAddTable",
              "actnAddFormula", "actnAddFormula1", "actnEditPaste"});
      }
      break;
    case cpLegend:
    case cpTitle:
    case cpFoot:
    case cpSubtitle:
    case cpSubfoot: {
      // "Title..." opens the format of the element under the mouse.
      const char* fmt = part == cpLegend ? "actnFmtLegend" : part == cpFoot ? "actnFmtFoot"
                        : part == cpSubtitle ? "actnFmtSubtitle" : part == cpSubfoot ? "actnFmtSubfoot" : "actnFmtTitle";
      // A selected subfooter, for example, binds Title... to actnFmtSubfoot, and a plain title
      // falls through to actnFmtTitle.
      bind("itContextTitle", fmt);
      show({"itContextTitle", "actnEditCopyFormat", "actnEditPasteFormat", "itContextTitlePresets"});
      break;
    }
    case cpAxis:
    case cpAxisTitle:
      // Axis parts bind four items to the X or Y variants of their commands.
      bind("itContextFormat", axisX ? "actnFmtAxisX" : "actnFmtAxisY");
      bind("itContextLimits", axisX ? "actnLimitsX" : "actnLimitsY");
      bind("itContextAutoLimits", axisX ? "actnLimitAutoX" : "actnLimitAutoY");
      bind("itContextTitle", axisX ? "actnFmtTitleX" : "actnFmtTitleY");
      show({"itContextFormat", "itContextLimits", "itContextAutoLimits", "itContextTitle", "itContextTitlePresets",
            "actnEditCopyFormat", "actnEditPasteFormat", "itContextFactor"});
      break;
    case cpSeries:
      show({"actnGrLineProp", "actnGrTitle", "actnGrFormula", "actnEditCopyFormat", "actnEditPasteFormat",
            "actnEditCopy", "actnEditCut", "actnEditPaste"});
      break;
    case cpFrame:
      bind("itContextFormat", "actnFmtFrame");
      show({"itContextFormat", "actnEditCopyFormat", "actnEditPasteFormat", "actnEditPaste"});
      break;
    // Other parts leave every item hidden.
    default: break;
  }
}

void TwndCurvellaMain::TitlePresetsPopup() {
  // Rebuilt on each opening from the preferences, so edited presets show next time.
  m_mnuTitlePresets->clear();
  QFont font = m_mnuTitlePresets->font();
  // Presets use a monospaced font 13 percent larger than the menu's own.
  font.setFamily(QStringLiteral("Courier New"));
  font.setPointSizeF(font.pointSizeF() * 1.13);
  for (const std::string& preset : m_app.Preferences.TitlePresets) {
    QAction* a = m_mnuTitlePresets->addAction(Qs(preset));
    a->setFont(font);
    // The preset is captured by value, so each item sets exactly the text it shows.
    connect(a, &QAction::triggered, this, [this, preset] { RunGuarded([&] { SetSelectedTitleText(preset); }); });
  }
  m_mnuTitlePresets->addSeparator();
  m_mnuTitlePresets->addAction(Action("actnToolTitlePresetsAddTo"));
  m_mnuTitlePresets->addAction(Action("actnToolTitlePresets"));
}

// ===========================================================================
// factor menus
// ===========================================================================

QMenu* TwndCurvellaMain::BuildFactorMenu(bool axisX, const QString& title) {
  // The group makes checking the factor items mutually exclusive.
  auto* menu = new QMenu(title, this);
  auto* group = new QActionGroup(menu);
  for (const TFactorItem& f : kFactorItems) {
    QAction* a = menu->addAction(QString::fromUtf8(f.Caption));
    a->setObjectName(QString::fromLatin1(f.Name));
    a->setProperty("caption", QString::fromUtf8(f.Caption));
    // The exponent, for example 3 for Kilo, is what SetFactor receives.
    a->setData(f.Tag);
    a->setCheckable(true);
    group->addAction(a);
    // The axis comes from m_factorMenuX, which aboutToShow sets for whichever of the three menus
    // opened last.
    connect(a, &QAction::triggered, this, [this, a] { SetFactor(m_factorMenuX, a->data().toInt()); });
  }
  connect(menu, &QMenu::aboutToShow, this, [this, menu, axisX] {
    bool forX = axisX;
    // The context menu follows the selected axis; if the selection is not an axis, it returns and
    // keeps the earlier axis and checks.
    if (menu == m_mnuFactorContext) {
      IChartPage* page = CurrentPage();
      if (!page || page->SelectedPart() != cpAxis) return;
      forX = page->SelectedAxis() == &page->Plot()->Chart().BottomAxis;
    }
    m_factorMenuX = forX;
    TPlot* plot = CurrentPlot();
    // Without a plot the None item (0) is checked.
    const int factor = plot ? (forX ? plot->FactorX : plot->FactorY) : 0;
    for (QAction* a : menu->actions()) a->setChecked(a->data().toInt() == factor);
  });
  return menu;
}

void TwndCurvellaMain::CreateFactorMenus() {
  m_mnuFactorX = Captioned(BuildFactorMenu(true, FormText("Factor of X-axis")), "Factor of X-axis");
  m_mnuFactorX->setObjectName(QStringLiteral("mnuFactorX"));
  m_mnuFactorY = Captioned(BuildFactorMenu(false, FormText("Factor of Y-axis")), "Factor of Y-axis");
  m_mnuFactorY->setObjectName(QStringLiteral("mnuFactorY"));
  // Built for X, but its axis is chosen again at each opening.
  m_mnuFactorContext = Captioned(BuildFactorMenu(true, FormText("Factor")), "Factor");
  m_mnuFactorContext->setObjectName(QStringLiteral("mnuFactors"));
}

// ===========================================================================
// languages
// ===========================================================================

void TwndCurvellaMain::SetUpLanguages() {
  TLanguage& lang = TLanguage::Instance();
  m_mnuLangs->clear();
  auto* group = new QActionGroup(m_mnuLangs);
  // English comes first under its own locale id, followed by the languages found in the language
  // folder.
  std::vector<TLanguageInfo> langs{{TLanguage::kEnglishLocaleId, "English", {}}};
  for (auto& info : ListLanguageFiles(lang.Folder())) langs.push_back(std::move(info));
  for (const auto& info : langs) {
    QAction* a = m_mnuLangs->addAction(Qs(info.name));
    a->setCheckable(true);
    a->setData(info.localeId);
    a->setChecked(info.localeId == lang.Active().localeId);
    group->addAction(a);
    const int id = info.localeId;
    // The chosen id goes to TLanguage, whose change listener below updates the checks and texts.
    connect(a, &QAction::triggered, this, [this, id] { RunGuarded([&] { TLanguage::Instance().SetActiveLanguage(id); }); });
  }
  // Qt's own dialogs and buttons speak the interface language too.
  InstallQtTranslations();
  // Registered only once, so rebuilding the menu by calling this again adds no second listener.
  if (!m_languageListener)
    m_languageListener = lang.AddLanguageChangedListener([this] {
      for (QAction* a : m_mnuLangs->actions()) a->setChecked(a->data().toInt() == TLanguage::Instance().Active().localeId);
      InstallQtTranslations();
      LanguageChanged();
    });
}

// ===========================================================================
// texts and shortcuts in the menus
// ===========================================================================

void TwndCurvellaMain::LanguageChanged() {
  // With no argument UpdateStatus refreshes every panel in the new language.
  UpdateStatus();
  // Every menu and action below the window that stores an English source is retranslated.
  for (QMenu* m : findChildren<QMenu*>())
    if (const QVariant source = m->property(kSourceText); source.isValid()) m->setTitle(FormText(Ss(source.toString())));
  for (QAction* a : findChildren<QAction*>())
    if (const QVariant source = a->property(kSourceText); source.isValid()) a->setText(FormText(Ss(source.toString())));
  for (QToolBar* tb : m_toolbars) tb->setWindowTitle(FormText(Ss(tb->property("caption").toString())));
  if (m_dataTableDock) m_dataTableDock->setWindowTitle(FormText("Data table"));
  const QChar times(0x00D7);
  // Factor captions are retranslated from their stored English, with each '*' turned into ×: "Deca
  // (*10)" gives Deca (×10).
  for (QMenu* menu : {m_mnuFactorX, m_mnuFactorY, m_mnuFactorContext})
    for (QAction* a : menu->actions()) a->setText(FormText(Ss(a->property("caption").toString())).replace(QChar('*'), times));
  for (const auto& def : ActionTable()) {
    QAction* a = m_actions[def.Name];
    const std::string_view hint(def.Hint);
    if (hint.empty()) {
      // A command without a hint is named by its caption alone.
      QString caption = FormText(def.Caption);
      a->setProperty("caption", caption);
      // A trailing ellipsis is dropped from the tooltip, so Print... shows as Print.
      if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
      a->setToolTip(caption);
      continue;
    }
    // The hint splits into a short part, used as caption and tooltip, and a long part shown as the
    // status tip.
    QString shortPart = FormText(HintShort(hint));
    const QString longPart = FormText(HintLong(hint));
    a->setProperty("caption", shortPart);
    if (shortPart.endsWith(QChar('.'))) shortPart.chop(3);
    a->setToolTip(shortPart);
    a->setStatusTip(longPart);
    // Both parts are also kept joined as short|long in the hint property.
    a->setProperty("hint", shortPart + QChar('|') + longPart);
  }
  // Every customize button except the Tools toolbar's gets the translated tooltip.
  for (QToolBar* tb : m_toolbars)
    for (QAction* a : tb->actions())
      if (a->property("customize").toBool())
        if (auto* w = tb->widgetForAction(a); w && tb->objectName() != QLatin1String("ToolbarTools"))
          w->setToolTip(TxtQ("KavToolbar_Customize"));
  HistoryChanged();
  // Runs after the captions are set, since it builds each menu text from the caption property.
  ApplyShortCutsToMenu();
  // The toolbars' customize menus name their items as the captions above do.
  static const std::unordered_map<std::string, const char*> kControlLabels{
      {"cbxGraph", "Toolbar_GraphName"},
      {"seLineWidth", "Toolbar_GraphWidth"},
      {"butLineColor", "Toolbar_GraphColor"},
      {"butLineStyle", "Toolbar_GraphStyle"}};
  // Checklist items are found by object name: an action name takes that action's new caption, a
  // control name its text key.
  for (QToolBar* tb : m_toolbars)
    if (auto* more = tb->findChild<QToolButton*>(QStringLiteral("Customize")); more && more->menu())
      for (QAction* check : more->menu()->actions()) {
        const std::string name = Ss(check->objectName());
        if (QAction* a = Action(name)) check->setText(a->property("caption").toString());
        else if (auto it = kControlLabels.find(name); it != kControlLabels.end()) check->setText(TxtQ(it->second));
      }
}

void TwndCurvellaMain::ApplyShortCutsToMenu() {
  // Qt shows the text after a tab in the shortcut column, so an action with a shortcut reads
  // caption, tab, shortcut text.
  for (auto& [name, a] : m_actions) {
    const TShortCut sc = FirstShortCut(m_shortCuts, name);
    const QString caption = a->property("caption").toString();
    a->setText(sc ? caption + QChar('\t') + ShortCutText(sc) : caption);
    // The shortcut text is also kept on its own, empty when there is none.
    a->setProperty("shortcutText", sc ? ShortCutText(sc) : QString());
  }
}

// Copies the first shortcut of four edit commands into the preferences.
void TwndCurvellaMain::CopySharedShortCuts() {
  TPreferences& p = m_app.Preferences;
  p.ShortCutSelectAll = FirstShortCut(m_shortCuts, "actnEditSelectAll");
  p.ShortCutSelectNone = FirstShortCut(m_shortCuts, "actnEditSelectNone");
  p.ShortCutSelectInverse = FirstShortCut(m_shortCuts, "actnEditSelectInverse");
  p.ShortCutCopy = FirstShortCut(m_shortCuts, "actnEditCopy");
}

}  // namespace curvella::ui
