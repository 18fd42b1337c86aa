// The help pages against the built main window: every menu path a page names
// ("Modify › Trim...") is a path of the window's menus in the page's language.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "core/base/language.h"
#include "support/source_text.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

const std::filesystem::path kSource = CURVELLA_SOURCE_DIR;

// A menu entry as it reads: no access-key marks, no shortcut after the tab.
QString Shown(const QString& text) { return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')); }

// Every visible entry of a menu and its submenus, as the paths "Menu › Entry › ...".
void AddPaths(const QMenu* menu, const QString& prefix, std::set<QString>& paths) {
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible() || Shown(a->text()).isEmpty()) continue;
    const QString path = prefix + QStringLiteral(" › ") + Shown(a->text());
    paths.insert(path);
    if (a->menu()) AddPaths(a->menu(), path, paths);
  }
}

std::set<QString> MenuPaths(const TwndCurvellaMain& w) {
  std::set<QString> paths;
  for (const QAction* top : w.menuBar()->actions()) {
    if (!top->menu() || !top->isVisible()) continue;
    paths.insert(Shown(top->text()));
    AddPaths(top->menu(), Shown(top->text()), paths);
  }
  return paths;
}

// The <span class="menu"> texts of a language's pages, with the page each is on.
std::multimap<QString, std::string> PageMenuPaths(const char* language) {
  std::multimap<QString, std::string> found;
  static const QRegularExpression span(QStringLiteral("<span class=\"menu\">(.*?)</span>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "help" / language)) {
    if (entry.path().extension() != ".html") continue;
    const QString page = QString::fromStdString(curvella::test::ReadSourceText(entry.path()));
    for (auto it = span.globalMatch(page); it.hasNext();) {
      QString path = it.next().captured(1).simplified();
      path.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      found.emplace(path, entry.path().filename().string());
    }
  }
  return found;
}

void ExpectPagesNameTheMenus(const char* language, const TwndCurvellaMain& w) {
  const std::set<QString> paths = MenuPaths(w);
  ASSERT_GT(paths.size(), 100u);
  const auto named = PageMenuPaths(language);
  ASSERT_GT(named.size(), 20u) << language;
  for (const auto& [path, page] : named)
    EXPECT_TRUE(paths.count(path)) << language << "/" << page << " names \"" << path.toStdString()
                                   << "\", which no menu shows";
}

TEST(HelpPages, EveryMenuPathOfThePagesIsOneOfTheWindowsMenus) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  ExpectPagesNameTheMenus("en", w);
  struct TRussian {
    TRussian() { TLanguage::Instance().LoadFile(kSource / "langs" / "ru.lng"); }
    ~TRussian() { TLanguage::Instance().ResetToEnglish(); }
  } russian;
  ExpectPagesNameTheMenus("ru", w);
}

}  // namespace
}  // namespace curvella::ui::test
