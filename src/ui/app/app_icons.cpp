/*
 * Works out the icon of each main-window command and tool-window button from two tables. The order
 * tried is: our own drawing from the compiled-in resource, then the theme's picture (the symbolic
 * variant first), then our drawing named like that theme icon, and last a badge drawn from the
 * caption's initials. SourceOf returns the choice as a string ("theme:…", a ":/icons/….svg" path
 * or "badge:…"), and IconOf builds the QIcon from that string. Own drawings are painted by
 * TSvgIconEngine at the size asked for and kept in QPixmapCache. Theme lookups use whatever theme
 * is set when they run, which SetUpIconTheme may change.
 */
#include "ui/app/app_icons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

// The resource sits in a static library: register it by hand, once.
static void InitOwnIconsResource() { Q_INIT_RESOURCE(curvella_icons); }

namespace curvella::ui {

namespace {

void EnsureOwnIcons() {
  // The static's initializer runs only on the first call, and C++11 makes that thread-safe, so
  // Q_INIT_RESOURCE runs once; the comma expression just yields true for the bool.
  static const bool done = (InitOwnIconsResource(), true);
  (void)done;
}

// The order follows the action table. Adwaita's "edit-select" is a text cursor, not a
// pointer picking graphs, so that one is ours although it carries the theme's name;
// its "folder-open" is the folder of "document-open", so Add From Folder is ours too.
const TActionIconDef kIcons[] = {
    {"actnProjectNew", "document-new", nullptr},
    {"actnProjectLoad", "document-open", nullptr},
    {"actnProjectSave", "document-save", nullptr},
    {"actnProjectSaveAs", "document-save-as", nullptr},
    {"actnProjectExit", "application-exit", nullptr},
    {"actnDiagNew", "tab-new", nullptr},
    {"actnDiagRename", nullptr, "diagram-rename"},
    {"actnDiagDelete", nullptr, "diagram-delete"},
    {"actnDiagSaveAs", nullptr, "diagram-save-project"},
    {"actnDiagSaveImg", "image-x-generic", nullptr},
    {"actnDiagPrint", "document-print", nullptr},
    {"actnDiagPrintWithPreview", "document-print-preview", nullptr},
    {"actnDiagPrinterSetup", "document-page-setup", nullptr},
    {"actnEditUndo", "edit-undo", nullptr},
    {"actnEditRedo", "edit-redo", nullptr},
    {"actnEditCut", "edit-cut", nullptr},
    {"actnEditCopy", "edit-copy", nullptr},
    {"actnEditPaste", "edit-paste", nullptr},
    {"actnEditPasteTable", nullptr, "table-paste"},
    {"actnEditCopyFormat", nullptr, "format-copy"},
    {"actnEditPasteFormat", nullptr, "format-paste"},
    {"actnEditSelect", nullptr, "edit-select"},
    {"actnEditSelectAll", "edit-select-all", nullptr},
    {"actnEditSelectInverse", nullptr, "select-invert"},
    {"actnEditSelectNone", nullptr, "select-none"},
    {"actnEditDelete", "edit-delete", nullptr},
    {"actnEditDeleteAll", "edit-clear-all", nullptr},
    {"actnAdd", nullptr, "add-file"},
    {"actnAddTable", nullptr, "table"},
    {"actnAddFolder", nullptr, "add-folder"},
    {"actnAddRandom", nullptr, "random-sample"},
    {"actnAddFormula", nullptr, "formula"},
    {"actnAddFormula1", nullptr, "formula-parametric"},
    {"actnAddManual", nullptr, "add-manual"},
    {"actnGrTitle", nullptr, "graph-title"},
    {"actnGrLineProp", nullptr, "line-properties"},
    {"actnGrFormula", nullptr, "formula-edit"},
    {"actnGrHide", "view-conceal", nullptr},
    {"actnGrVisibility", "view-reveal", nullptr},
    {"actnGrBringToFront", "go-top", nullptr},
    {"actnGrSendToBack", "go-bottom", nullptr},
    {"actnGrMoveUp", "go-up", nullptr},
    {"actnGrMoveDown", "go-down", nullptr},
    {"actnGrDuplicate", nullptr, "graph-duplicate"},
    {"actnGrExport", nullptr, "graph-export"},
    {"actnGrOpenExternal", nullptr, "open-external"},
    {"actnGrOpenInternal", "text-x-generic", nullptr},
    {"actnFindMax", nullptr, "find-max"},
    {"actnFindMin", nullptr, "find-min"},
    {"actnFindMinMaxDelta", nullptr, "find-delta"},
    {"actnFindMean", nullptr, "find-mean"},
    {"actnFindDeviations", nullptr, "find-deviation"},
    {"actnFindAllan", nullptr, "find-allan"},
    {"actnFindCombined1", nullptr, "find-combined"},
    {"actnFindAddSelected", nullptr, "find-add-selected"},
    {"actnFindCloseAll", nullptr, "find-close-all"},
    {"actnFindIntegral", nullptr, "find-integral"},
    {"actnModAxesSwap", nullptr, "axes-swap"},
    {"actnModFlip", nullptr, "flip"},
    {"actnModFlipX", nullptr, "flip-x"},
    {"actnModFlipY", nullptr, "flip-y"},
    {"actnModOffset", nullptr, "offset"},
    {"actnModScale", nullptr, "scale"},
    {"actnModNormalize", nullptr, "normalize"},
    {"actnModInverse", nullptr, "invert"},
    {"actnModDespike", nullptr, "despike"},
    {"actnModTrim", nullptr, "trim"},
    {"actnModTrimVisible", nullptr, "trim-visible"},
    {"actnPlotDeriv", nullptr, "derivative"},
    {"actnPlotDeriv2", nullptr, "derivative-second"},
    {"actnPlotSum", nullptr, "graphs-sum"},
    {"actnPlotDiff", nullptr, "graphs-difference"},
    {"actnPlotProduct", nullptr, "graphs-product"},
    {"actnPlotQuot", nullptr, "graphs-quotient"},
    {"actnPlotEnvelopeTop", nullptr, "envelope-top"},
    {"actnPlotEnvelopeBot", nullptr, "envelope-bottom"},
    {"actnPlotVariance", nullptr, "allan-variance"},
    {"actnPlotFit", nullptr, "curve-fit"},
    {"actnFmtTitle", nullptr, "format-title"},
    {"actnFmtSubtitle", nullptr, "format-subtitle"},
    {"actnFmtFoot", nullptr, "format-foot"},
    {"actnFmtSubfoot", nullptr, "format-subfoot"},
    {"actnFmtLegend", nullptr, "format-legend"},
    {"actnFmtFrame", nullptr, "format-frame"},
    {"actnFmtAxisX", nullptr, "format-axis-x"},
    {"actnFmtAxisY", nullptr, "format-axis-y"},
    {"actnFmtTitleX", nullptr, "format-title-x"},
    {"actnFmtTitleY", nullptr, "format-title-y"},
    {"actnFmtSavePlotSettings", nullptr, "format-save"},
    {"actnFmtLoadPlotSettings", nullptr, "format-load"},
    {"actnFmtSavePlotSettingsDefault", nullptr, "format-save-default"},
    {"actnFmtResetDefault", nullptr, "format-reset-default"},
    {"actnLimitsX", nullptr, "limits-x"},
    {"actnLimitsY", nullptr, "limits-y"},
    {"actnLimitAxesBoth", nullptr, "limits-both"},
    {"actnLimitAuto", nullptr, "limits-auto"},
    {"actnLimitAutoX", nullptr, "limits-auto-x"},
    {"actnLimitAutoY", nullptr, "limits-auto-y"},
    {"actnLimitFitSelected", nullptr, "fit-selection"},
    {"actnLimitZoomInX", nullptr, "zoom-in-x"},
    {"actnLimitZoomOutX", nullptr, "zoom-out-x"},
    {"actnLimitZoomInY", nullptr, "zoom-in-y"},
    {"actnLimitZoomOutY", nullptr, "zoom-out-y"},
    {"actnToolToogleHintValues", nullptr, "point-hints"},
    {"actnToolAddNote", nullptr, "annotation"},
    {"actnToolTitlePresets", nullptr, "title-presets"},
    {"actnToolTitlePresetsAddTo", nullptr, "title-presets-add"},
    {"actnToolPreferences", "preferences-system", nullptr},
    {"actnToolKeyboardShortcuts", "input-keyboard", nullptr},
    {"actnToolUnitTest", nullptr, "unit-test"},
    {"actnHelp", "help-browser", nullptr},
    {"actnHelpBugrep", "mail-send", nullptr},
    {"actnHelpCheckUpdates", "software-update-available", nullptr},
    {"actnHelpWww", "web-browser", nullptr},
    {"actnHelpAbout", "help-about", nullptr},
    {"actnResSelectNextPlot", "go-next", nullptr},
    {"actnResSelectPrevPlot", "go-previous", nullptr},
    {"actnScripts", nullptr, "scripts"},
    {"actnConsole", "utilities-terminal", nullptr},
};

// The tool windows' buttons. Copy, Paste and Help show what the commands of those
// names show; the rest are drawings of limits, picks and script kinds.
const TActionIconDef kToolIcons[] = {
    {"search.actnLeftGraph", nullptr, "limit-graph-left"},
    {"search.actnRightGraph", nullptr, "limit-graph-right"},
    {"search.actnBothGraph", nullptr, "limit-graph-both"},
    {"search.actnLeftVisible", nullptr, "limit-visible-left"},
    {"search.actnRightVisible", nullptr, "limit-visible-right"},
    {"search.actnBothVisible", nullptr, "limit-visible-both"},
    {"search.actnCopy", "edit-copy", nullptr},
    {"search.actnPaste", "edit-paste", nullptr},
    {"search.actnClear", nullptr, "limits-clear"},
    {"search.actnPick", nullptr, "pick-point"},
    {"search.actnPickBoth", nullptr, "pick-points"},
    {"search.actnLayout", nullptr, "table-transpose"},
    {"search.actnHelp", "help-browser", nullptr},
    {"scripts.execute", "media-playback-start", nullptr},
    {"scripts.output", nullptr, "script-output"},
    {"scripts.plotters", nullptr, "script-plotter"},
    {"scripts.openers", nullptr, "script-opener"},
};

// Linear search that compares characters (string_view against const char*). The first match wins,
// so a duplicate Action further down is never found. Returns null when the name is absent.
const TActionIconDef* FindIn(std::span<const TActionIconDef> table, std::string_view name) {
  for (const auto& d : table)
    if (name == d.Action) return &d;
  return nullptr;
}

// Searches the command table only; tool names go to FindIn with kToolIcons directly.
const TActionIconDef* FindIconDef(std::string_view action) { return FindIn(kIcons, action); }

// "flip-x" becomes ":/icons/flip-x.svg". The resource is registered first so that QFile::exists
// and QSvgRenderer can see it. The path is not checked for existence here.
QString OwnPath(const QString& name) {
  EnsureOwnIcons();
  return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

// Draws the SVG at the size asked for, so 16-pixel menus and 24-pixel toolbars
// both get a sharp picture; needs no icon-engine plugin.
class TSvgIconEngine : public QIconEngine {
public:
  // Only the resource path is kept; each cache miss opens the SVG again.
  explicit TSvgIconEngine(QString path) : m_path(std::move(path)) {}

  // The rect is scaled by the device's pixel ratio: a 16x16 rect at ratio 2 is drawn as a 32x32
  // pixmap tagged with ratio 2, so it fills the rect sharply. A painter with no device uses ratio
  // 1.0.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = pixmap(rect.size() * ratio, mode, state);
    pm.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, pm);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    // The key holds the path, the pixel size and the mode but not the state, so On and Off share
    // one entry. Example: "curvella-icon::/icons/flip.svg:24x24:0". An entry the cache has evicted
    // is simply drawn again.
    const QString key = QStringLiteral("curvella-icon:%1:%2x%3:%4")
                            .arg(m_path).arg(size.width()).arg(size.height()).arg(int(mode));
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    // Starts fully transparent so that anything the drawing leaves uncovered stays see-through.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(m_path);
    {
      // The painter lives in its own scope so it has finished before the image becomes a pixmap.
      QPainter p(&image);
      // Square drawings stay square in a rectangle that is not.
      const int side = std::min(size.width(), size.height());
      // For 32x24 the side is 24, the x offset (32-24)/2 = 4 and the y offset 0.
      renderer.render(&p, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
    }
    pm = QPixmap::fromImage(image);
    // Disabled, Active and Selected get the style's generated variant, for example greyed out.
    // Without an application or a style, the plain drawing is used. The result is cached, so the
    // style works once per key.
    if (mode != QIcon::Normal && qApp && QApplication::style()) {
      QStyleOption option;
      option.palette = QApplication::palette();
      pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    QPixmapCache::insert(key, pm);
    return pm;
  }

  // High-density screens ask for the logical size and a scale: draw at device pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // 16x16 at scale 1.5 asks for a 24x24 pixmap and tags it with ratio 1.5.
    QPixmap pm = pixmap(size * scale, mode, state);
    pm.setDevicePixelRatio(scale);
    return pm;
  }

  // A vector drawing fills any size, so the requested size is returned unchanged.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  // The copy shares nothing but the path; both copies reach the same cache entries because the
  // keys depend on the path.
  QIconEngine* clone() const override { return new TSvgIconEngine(m_path); }
  QString key() const override { return QStringLiteral("curvella-svg"); }

private:
  QString m_path;
};

// Takes initials from at most the first two words that begin with a letter; words that start
// otherwise are skipped and not counted. "Add From Folder" gives "AF" and "3D view" gives "V". An
// empty caption gives a bare rounded square.
QIcon Badge(const QString& caption) {
  QString letters;
  for (const QString& word : caption.split(QChar(' '), Qt::SkipEmptyParts)) {
    if (word.front().isLetter()) letters += word.front().toUpper();
    if (letters.size() == 2) break;
  }
  QIcon icon;
  // Three fixed sizes; QIcon picks the nearest and scales it for any other size.
  for (int size : {16, 24, 32}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A, 0x6F, 0xA5));
    // A square inset by one pixel with a corner radius of size/5, which is 3.2 at 16 pixels.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont f;
    // setPixelSize takes an int: at 24 pixels two letters get 24*0.42 → 10 and one letter gets
    // 24*0.6 → 14.
    f.setPixelSize(size * (letters.size() > 1 ? 0.42 : 0.6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    icon.addPixmap(pm);
  }
  return icon;
}

// The theme's monochrome picture first: Adwaita draws most actions only so, and
// a toolbar of one kind reads better than a mix of styles.
QString ThemeName(const QString& name) {
  // "edit-copy" tries "edit-copy-symbolic", then "edit-copy". It returns empty when the theme has
  // neither.
  const QString symbolic = name + QStringLiteral("-symbolic");
  if (QIcon::hasThemeIcon(symbolic)) return symbolic;
  if (QIcon::hasThemeIcon(name)) return name;
  return {};
}

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const TActionIconDef> ActionIconTable() { return kIcons; }

// A theme that is set and is not "hicolor" counts as the desktop's choice and is left alone.
// Otherwise the system data folders named "icons" are added to the search path. Adwaita is then
// chosen if any search folder holds it; if none does, the theme stays unchanged.
void SetUpIconTheme() {
  EnsureOwnIcons();
  const QString theme = QIcon::themeName();
  if (!theme.isEmpty() && theme != QStringLiteral("hicolor")) return;
  // Platforms without a desktop (offscreen, minimal) search no system folder.
  QStringList paths = QIcon::themeSearchPaths();
  // Folders already in the search list are not added twice.
  for (const QString& dir :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
    if (!paths.contains(dir)) paths << dir;
  QIcon::setThemeSearchPaths(paths);
  // Reads the list just set; the first folder with an "Adwaita" subfolder decides.
  for (const QString& dir : QIcon::themeSearchPaths())
    if (QDir(dir + QStringLiteral("/Adwaita")).exists()) {
      QIcon::setThemeName(QStringLiteral("Adwaita"));
      return;
    }
}

namespace {

// A table entry with Own always wins. Otherwise the entry's Theme is used, or designIcon when the
// name is not in the table at all; a listed entry ignores designIcon. The own drawing from the
// entry is not checked for existence here.
QString SourceOf(const TActionIconDef* def, std::string_view name, const char* designIcon) {
  if (def && def->Own) return OwnPath(QString::fromLatin1(def->Own));
  const char* theme = def ? def->Theme : designIcon;
  if (theme) {
    const QString themeName = QString::fromLatin1(theme);
    const QString found = ThemeName(themeName);
    if (!found.isEmpty()) return QStringLiteral("theme:") + found;
    // A theme name the installed theme lacks, such as "edit-copy", becomes ":/icons/edit-copy.svg"
    // if the resource has that file.
    if (QFile::exists(OwnPath(themeName))) return OwnPath(themeName);
  }
  // The badge string carries the action or tool name; IconOf draws the badge from the caption
  // instead.
  return QStringLiteral("badge:") + QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

QIcon IconOf(const QString& source, const QString& caption) {
  // mid(6) strips the six characters of "theme:".
  if (source.startsWith(QStringLiteral("theme:"))) return QIcon::fromTheme(source.mid(6));
  // Resource paths start with ":/"; anything else (the "badge:" strings) becomes a badge.
  if (source.startsWith(QStringLiteral(":/"))) return QIcon(new TSvgIconEngine(source));
  return Badge(caption);
}

}  // namespace

QString ActionIconSource(std::string_view action, const char* designIcon) {
  return SourceOf(FindIconDef(action), action, designIcon);
}

QIcon ActionIcon(std::string_view action, const QString& caption, const char* designIcon) {
  return IconOf(ActionIconSource(action, designIcon), caption);
}

std::span<const TActionIconDef> ToolIconTable() { return kToolIcons; }

// Tools have no design-time theme name, so an unlisted tool goes straight to the badge.
QString ToolIconSource(std::string_view tool) { return SourceOf(FindIn(kToolIcons, tool), tool, nullptr); }

QIcon ToolIcon(std::string_view tool) {
  // The caption is the tool name itself, which has no blanks, so a badge shows one letter:
  // "search.actnX" gives "S".
  return IconOf(ToolIconSource(tool), QString::fromUtf8(tool.data(), static_cast<int>(tool.size())));
}

// Unlike SourceOf's own-drawing branch, this checks that the file exists, and returns a null QIcon
// when it does not.
QIcon OwnIcon(const QString& name) {
  const QString path = OwnPath(name);
  return QFile::exists(path) ? QIcon(new TSvgIconEngine(path)) : QIcon();
}

}  // namespace curvella::ui
