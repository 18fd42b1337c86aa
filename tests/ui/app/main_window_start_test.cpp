// Start-up, exit and the settings file: the command-line project, the first
// diagram, settings written at exit and read at the next start.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/settings/prop_saver.h"
#include "support/temp_dir.h"
#include "ui/app/recent_list.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

// The example project is read from the source tree through CURVELLA_SOURCE_DIR; the first test
// expects it to hold two tabs, the first named Resonance.
const std::string kExample = std::string(CURVELLA_SOURCE_DIR) + "/examples/example.cprj";

// The project path goes in as the only start argument. Loading it must show the full path after
// "Curvella - " in the title and leave the first tab current. It must also show no box.
TEST(MainWindowStart, ProjectArgumentOpensWithFirstTabActiveAndUnmodified) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start({QString::fromStdString(kExample)});
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Curvella - ") + QString::fromStdString(kExample));
  // ASSERT rather than EXPECT, so the tab checks below never index a tab that is not there.
  ASSERT_EQ(w.Tabs()->count(), 2);
  EXPECT_EQ(w.Tabs()->currentIndex(), 0);
  EXPECT_EQ(w.Tabs()->tabText(0), QStringLiteral("Resonance"));
  // The current plot is the project's first item, and the graph list holds exactly one row for
  // each graph of that item.
  EXPECT_EQ(w.CurrentPlot(), w.Project()->Items(0));
  EXPECT_EQ(w.GraphList()->count(), static_cast<int>(w.Project()->Items(0)->GraphCount()));
  // The first graph is current, so the line toolbar and the point count show it.
  ASSERT_NE(w.CurrentGraph(), nullptr);
  EXPECT_EQ(w.CurrentGraph(), w.Project()->Items(0)->GraphAt(0));
  // Panel 2 carries the current graph's value count with a leading space. Panel 1 stays empty
  // because loading does not set the modified mark.
  EXPECT_EQ(w.PanelText(2), QStringLiteral(" Points: %1").arg(w.CurrentGraph()->ValueCount()));
  EXPECT_EQ(w.PanelText(1), QString());  // no "Modified"
  EXPECT_EQ(world.Prompts.BoxCount(), 0u);
}

// A path that does not exist is not treated as an error. Start falls back to a fresh project with
// one "Diagram 1" tab, the bare title, no box, and panel 0 counting zero graphs.
TEST(MainWindowStart, MissingFileArgumentGivesDiagram1WithoutMessage) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start({QStringLiteral("/no/such/project.cprj")});
  ASSERT_EQ(w.Tabs()->count(), 1);
  EXPECT_EQ(w.Tabs()->tabText(0), QStringLiteral("Diagram 1"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Curvella"));
  EXPECT_EQ(world.Prompts.BoxCount(), 0u);
  EXPECT_EQ(w.PanelText(0), QStringLiteral("Graphs: 0"));
}

// Unlike a missing file, a file that exists but does not parse gives exactly one error, and that
// error names the file. The window still ends up with a fresh, usable project.
TEST(MainWindowStart, BrokenProjectArgumentShowsTheLoadErrorAndLeavesANewProject) {
  TWindowWorld world;
  // The file goes into the world's temporary folder; the returned full path is what the error text
  // is searched for.
  const std::string broken = world.Dir.Write("broken.cprj", "<not a project");
  TwndCurvellaMain& w = world.Start({QString::fromStdString(broken)});
  ASSERT_EQ(world.Prompts.Errors.size(), 1u);
  EXPECT_NE(world.Prompts.Errors[0].find("broken.cprj"), std::string::npos);
  ASSERT_EQ(w.Tabs()->count(), 1);
  EXPECT_EQ(w.Tabs()->tabText(0), QStringLiteral("Diagram 1"));
  EXPECT_NE(w.CurrentPlot(), nullptr);
}

TEST(MainWindowStart, UndoAndRedoStartDisabledWithPlainCaptions) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  // With an empty undo history, Undo is disabled and its "caption" property is the bare word.
  // After AddGraph it becomes "Undo " plus the translated Undo_AddGraph text, while Redo stays
  // plain because nothing was undone.
  EXPECT_FALSE(w.Action("actnEditUndo")->isEnabled());
  EXPECT_EQ(w.Action("actnEditUndo")->property("caption").toString(), QStringLiteral("Undo"));
  world.AddGraph("A");
  EXPECT_TRUE(w.Action("actnEditUndo")->isEnabled());
  EXPECT_EQ(w.Action("actnEditUndo")->property("caption").toString(),
            QStringLiteral("Undo ") + QString::fromStdString(Txt("Undo_AddGraph")));
  EXPECT_EQ(w.Action("actnEditRedo")->property("caption").toString(), QStringLiteral("Redo"));
}

// Each world lives in its own scope, so the first window and its settings file are gone before the
// second starts. A MRUWorspacesLen of 0 hides the recent formats submenu, while default settings
// leave it shown.
TEST(MainWindowStart, RecentFormatsLengthZeroHidesTheMenu) {
  {
    TWindowWorld world("[PREFERENCES]\r\nMRUWorspacesLen=0\r\n");
    world.Start();
    QMenu* formats = world.W().findChild<QMenu*>(QStringLiteral("mnuRecentFormats"));
    ASSERT_NE(formats, nullptr);
    EXPECT_FALSE(formats->menuAction()->isVisible());
  }
  {
    TWindowWorld world;
    world.Start();
    EXPECT_TRUE(world.W().findChild<QMenu*>(QStringLiteral("mnuRecentFormats"))->menuAction()->isVisible());
  }
}

TEST(MainWindowStart, ScriptsShownAndTag999ActionsHidden) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  // The Scripts menu and its action are shown. actnToolUnitTest is hidden while
  // actnToolPreferences stays visible, so the hiding is per action, not per menu.
  EXPECT_TRUE(w.Menu("mnuScripts")->menuAction()->isVisible());
  EXPECT_TRUE(w.Action("actnScripts")->isVisible());
  EXPECT_FALSE(w.Action("actnToolUnitTest")->isVisible());
  EXPECT_TRUE(w.Action("actnToolPreferences")->isVisible());
}

// One world is started twice. Stop writes the settings file, the file is then read directly with
// TPropSaver, and the second Start must restore every change made before the first Stop.
TEST(MainWindowStart, SettingsWrittenAtExitAreReadAtNextStart) {
  TWindowWorld world;
  {
    TwndCurvellaMain& w = world.Start();
    // Recent lists put the newest entry first: two is added after one, so the list reads back as
    // two, one.
    w.RecentProjects().Add("/data/one.cprj");
    w.RecentProjects().Add("/data/two.cprj");
    w.RecentGraphs().Add("/data/trace.txt");
    world.App->Preferences.TitlePresets = {"Voltage, V", "Time, s"};
    w.Action("actnToolToogleHintValues")->trigger();  // on by default: now off
    w.Toolbar("ToolbarSearch")->hide();
    w.Toolbar("ToolbarEdit")->actions().first()->setVisible(false);  // the Undo button only
    w.DataTableDock()->hide();
    // The geometry is set last. Only its size is compared after the restart, not its position.
    w.setGeometry(40, 50, 900, 640);
    world.Stop();
  }
  const TPropSaver saved(world.SettingsFile(), true);
  // The recent list is read with a limit of 10. Language is written although it was never changed:
  // 1033, the English locale id, is what an untouched start stores.
  EXPECT_EQ(saved.ReadRecentList("MRU_PROJECTS", 10), (std::vector<std::string>{"/data/two.cprj", "/data/one.cprj"}));
  EXPECT_FALSE(saved.ReadBool("PREFERENCES", "ShowHintValues", true));
  EXPECT_EQ(saved.ReadInteger("PREFERENCES", "Language", 0), 1033);
  EXPECT_TRUE(saved.SectionExists("TOOLBARS"));
  EXPECT_TRUE(saved.SectionExists("TOOLBARS_ITEMS"));
  EXPECT_TRUE(saved.SectionExists("KAVDOCK"));
  EXPECT_TRUE(saved.SectionExists("TITLE_PRESETS"));
  // The toolbar, toolbar item, dock and title preset sections must all exist after an ordinary
  // exit.
  EXPECT_FALSE(saved.SectionExists("SHORTCUTS"));  // only the keyboard setup writes it

  // The same world starts again, so this window reads the file the first Stop wrote.
  TwndCurvellaMain& w = world.Start();
  EXPECT_EQ(w.RecentProjects().Items(), (std::vector<std::string>{"/data/two.cprj", "/data/one.cprj"}));
  EXPECT_EQ(w.RecentGraphs().Items(), (std::vector<std::string>{"/data/trace.txt"}));
  EXPECT_EQ(world.App->Preferences.TitlePresets, (std::vector<std::string>{"Voltage, V", "Time, s"}));
  EXPECT_FALSE(w.Action("actnToolToogleHintValues")->isChecked());
  EXPECT_TRUE(w.Toolbar("ToolbarSearch")->isHidden());
  EXPECT_FALSE(w.Toolbar("ToolbarEdit")->actions().first()->isVisible());
  // Only the first Edit toolbar button stays hidden while the second remains visible, so the
  // hidden state is kept per button, not per toolbar.
  EXPECT_TRUE(w.Toolbar("ToolbarEdit")->actions().at(1)->isVisible());
  EXPECT_TRUE(w.DataTableDock()->isHidden());
  EXPECT_EQ(w.geometry().size(), QSize(900, 640));
}

// A size remembered from a larger screen (or the first size on a small or
// scaled one) is fitted to the desktop, so no edge of the window is out of reach.
TEST(MainWindowStart, ARememberedSizeLargerThanTheDesktopIsFittedToIt) {
  TWindowWorld world;
  // The available geometry of the primary screen is the target size; it leaves out the areas the
  // desktop reserves.
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  {
    TwndCurvellaMain& w = world.Start();
    // The size exceeds the desktop by 700 by 500, so it must be shrunk when the window next
    // starts.
    w.setGeometry(300, 200, desktop.width() + 700, desktop.height() + 500);
    world.Stop();
  }
  TwndCurvellaMain& w = world.Start();
  // The fitted size equals the available desktop size exactly, not merely something smaller.
  EXPECT_EQ(w.geometry().size(), desktop.size());
  // Moved from (300, 200) to the desktop's corner (give or take the frame).
  EXPECT_LE(w.frameGeometry().left(), desktop.left() + 1);
  EXPECT_LE(w.frameGeometry().top(), desktop.top() + 1);
}

TEST(MainWindowStart, AFloatingDataTableClosedWithTheWindowComesBackFloating) {
  TWindowWorld world;
  {
    TwndCurvellaMain& w = world.Start();
    // The dock is shown first and then floated, so it is visible as a separate window when the
    // main window closes.
    w.DataTableDock()->show();
    w.DataTableDock()->setFloating(true);
    Pump(50);
    ASSERT_TRUE(w.DataTableDock()->isVisible());
    // close() returning true means the window accepted closing, the same path as Exit.
    EXPECT_TRUE(w.close());  // as Exit or the window's close box does
    // Then the program quits, which closes the windows still open.
    QApplication::closeAllWindows();
    Pump(50);
    world.Stop();
  }
  TwndCurvellaMain& w = world.Start();
  // The dock must come back both floating and visible, even though the later program-wide close
  // also reached the floating dock window.
  EXPECT_TRUE(w.DataTableDock()->isFloating());
  EXPECT_TRUE(w.DataTableDock()->isVisible());
}

// Menus, submenus, view items, the dock caption and the toolbars' customize
// menus come from the active language, at start and after every change.
TEST(MainWindowLanguage, CaptionsFollowTheActiveLanguage) {
  // The settings select 1031, and the language file is written after the world exists but before
  // Start, so the first start already finds it. Its Forms entries map English captions to German,
  // and Constants supplies the graph name item.
  TWindowWorld world("[PREFERENCES]\nLanguage=1031\n");
  world.Dir.Write("langs/de.lng",
                  "[Language]\nLangId=1031\n[Constants]\nToolbar_GraphName=Graphname\n[Forms]\nProject=Projekt\n"
                  "View=Ansicht\nLegend=Legende\nData table=Datentabelle\nZ-order=Z-Reihenfolge\n"
                  "Factor of X-axis=Faktor der X-Achse\nTitle presets=Titelvorlagen\n");
  TwndCurvellaMain& w = world.Start();
  // The index counts only actions that carry a submenu, so index 0 of mnuGraph is its first
  // submenu, not its first item.
  auto submenu = [&](const char* menu, int index) {
    std::vector<QMenu*> found;
    for (QAction* a : w.Menu(menu)->actions())
      if (a->menu()) found.push_back(a->menu());
    return found.at(index)->title();
  };
  // Reads the Customize button menu of the graph toolbar and returns the text of the entry named
  // cbxGraph. An empty string comes back when no such entry exists, which then fails the
  // comparison.
  auto graphNameItem = [&] {
    QMenu* customize = w.Toolbar("ToolbarGraph")->findChild<QToolButton*>(QStringLiteral("Customize"))->menu();
    for (QAction* a : customize->actions())
      if (a->objectName() == QLatin1String("cbxGraph")) return a->text();
    return QString();
  };
  // The `when` text labels each failure with the phase it happened in: at start, after switching
  // to English, or after switching back.
  auto expectCaptions = [&](bool german, const char* when) {
    auto pick = [german](const char* de, const char* en) { return QString::fromUtf8(german ? de : en); };
    EXPECT_EQ(w.Menu("mnuProject")->title(), pick("Projekt", "Project")) << when;
    EXPECT_EQ(w.Menu("mnuView")->title(), pick("Ansicht", "View")) << when;
    EXPECT_EQ(w.Menu("mnuView")->findChild<QAction*>(QStringLiteral("Legend"))->text(), pick("Legende", "Legend")) << when;
    EXPECT_EQ(submenu("mnuGraph", 0), pick("Z-Reihenfolge", "Z-order")) << when;
    EXPECT_EQ(w.FactorMenu(true)->title(), pick("Faktor der X-Achse", "Factor of X-axis")) << when;
    // findChild without a name returns the first QMenu child of the chart context menu, which is
    // expected to be the title presets submenu.
    EXPECT_EQ(w.ChartContextMenu()->findChild<QMenu*>()->title(), pick("Titelvorlagen", "Title presets")) << when;
    EXPECT_EQ(w.DataTableDock()->windowTitle(), pick("Datentabelle", "Data table")) << when;
    EXPECT_EQ(graphNameItem(), pick("Graphname", "Graph name")) << when;
  };
  expectCaptions(true, "at start");
  // Switching at run time must retranslate every caption checked above, in both directions.
  TLanguage::Instance().SetActiveLanguage(TLanguage::kEnglishLocaleId);
  expectCaptions(false, "changed to English");
  TLanguage::Instance().SetActiveLanguage(1031);
  expectCaptions(true, "changed back");
  world.Stop();
  // The active language belongs to TLanguage::Instance(), not to the world, so German would stay
  // active for later tests without this reset.
  TLanguage::Instance().ResetToEnglish();
}

// Defaults written over a settings file that could not be read would lose what
// it held: it is reported once, kept as NAME.bad, and then written as usual.
TEST(MainWindowStart, AnUnreadableSettingsFileIsReportedOnceAndKeptAside) {
  // A key line followed by 64 NUL bytes. The reader rejects it, and the message is expected to
  // mention "Illegal symbol".
  const std::string broken = "Language=1049\r\n" + std::string(64, '\0');
  TWindowWorld world(broken);
  world.Start();
  // A recent project is added so that the file written at Stop has content to check afterwards.
  world.W().RecentProjects().Add("/data/one.cprj");
  world.Stop();
  ASSERT_EQ(world.Prompts.Errors.size(), 1u);
  const std::string& shown = world.Prompts.Errors[0];
  EXPECT_NE(shown.find("The settings file \"" + world.SettingsFile() + "\" could not be read"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Illegal symbol"), std::string::npos) << shown;
  EXPECT_NE(shown.find("kept as \"" + world.SettingsFile() + ".bad\""), std::string::npos) << shown;
  // The .bad file holds exactly the original bytes. The settings file is then written as usual,
  // holding the new recent list.
  EXPECT_EQ(curvella::test::ReadAll(world.SettingsFile() + ".bad"), broken);
  EXPECT_EQ(TPropSaver(world.SettingsFile()).ReadRecentList("MRU_PROJECTS", 10),
            std::vector<std::string>{"/data/one.cprj"});
}

// What cannot be copied aside (here a folder in its place) is said once and left alone.
TEST(MainWindowStart, ASettingsNameThatIsNoFileIsReportedOnceAndLeftAlone) {
  TWindowWorld world;
  // A directory at the settings path cannot be copied aside. One error says the file is left
  // unchanged, the directory stays, and no .bad file appears.
  std::filesystem::create_directory(world.SettingsFile());
  world.Start();
  world.Stop();
  ASSERT_EQ(world.Prompts.Errors.size(), 1u);
  EXPECT_NE(world.Prompts.Errors[0].find("leaves the file unchanged"), std::string::npos) << world.Prompts.Errors[0];
  EXPECT_TRUE(std::filesystem::is_directory(world.SettingsFile()));
  EXPECT_FALSE(std::filesystem::exists(world.SettingsFile() + ".bad"));
}

TEST(MainWindowStart, ShortcutsSectionReplacesTheDefaults) {
  // The test expects the stored value 16462 to show as Ctrl+N. The entry for an action that does
  // not exist is dropped, which leaves one shortcut.
  TWindowWorld world("[SHORTCUTS]\r\nactnDiagNew=16462\r\nactnNoSuchCommand=65\r\n");
  TwndCurvellaMain& w = world.Start();
  ASSERT_EQ(w.ShortCuts().size(), 1u);
  EXPECT_EQ(w.ShortCuts()[0].Action, "actnDiagNew");
  EXPECT_EQ(w.Action("actnDiagNew")->text(), QStringLiteral("New Diagram\tCtrl+N"));
  // actnProjectNew shows no shortcut, because the section replaces the default list instead of
  // merging with it.
  EXPECT_EQ(w.Action("actnProjectNew")->text(), QStringLiteral("New Project"));
  // Select All has no entry in the section, so no shortcut is copied for tool windows and the
  // value stays 0.
  EXPECT_EQ(world.App->Preferences.ShortCutSelectAll, 0);
}

TEST(MainWindowStart, SharedShortcutsAreCopiedForToolWindows) {
  TWindowWorld world;
  world.Start();
  const TPreferences& p = world.App->Preferences;
  // Without a SHORTCUTS section the default shortcuts are used, and these four are copied into
  // Preferences for the tool windows. The values are compared as stored numbers.
  EXPECT_EQ(p.ShortCutSelectAll, 16449);
  EXPECT_EQ(p.ShortCutSelectNone, 8257);
  EXPECT_EQ(p.ShortCutSelectInverse, 32833);
  EXPECT_EQ(p.ShortCutCopy, 16451);
}

}  // namespace
}  // namespace curvella::ui::test
