// The console opened from the main window runs its commands against the
// window's project and actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "core/chart/chart.h"
#include "core/chart/image_export.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/settings/shortcut_table.h"
#include "ui/app/action_table.h"
#include "ui/app/app_context.h"
#include "ui/app/console_host.h"
#include "ui/tools/console_window.h"
#include "window_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {
void Enter(TConsoleWindow& w, const char* line) {
  QTest::keyClicks(w.CommandLine(), line);
  QTest::keyClick(w.CommandLine(), Qt::Key_Return);
  Pump(50);
}
}  // namespace

// The Console is a command of the Tools menu, in the Tools category of the
// keyboard setup, with F12 as its key.
TEST(MainWindowConsole, OpensFromTheToolsMenuAndWithF12) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  QAction* console = w.Action("actnConsole");
  ASSERT_NE(console, nullptr);
  QMenu* tools = w.findChild<QMenu*>(QStringLiteral("mnuTools"));
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->actions().contains(console));
  EXPECT_STREQ(FindActionDef("actnConsole")->Category, "Tools");
  EXPECT_EQ(FirstShortCut(w.ShortCuts(), "actnConsole"), 123);
  EXPECT_EQ(console->property("shortcutText").toString(), QStringLiteral("F12"));
  // The key, delivered as the platform would.
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  Pump(20);
  ASSERT_NE(w.Console(), nullptr);
  EXPECT_TRUE(w.Console()->Window().isVisible());
}

TEST(MainWindowConsole, ExecRunsTheWindowsActionsAndCommandsSeeTheProject) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  world.AddGraph("a", 4, 2.0);
  ASSERT_TRUE(w.ExecuteAction("actnConsole"));
  ASSERT_NE(w.Console(), nullptr);
  TConsoleWindow& console = w.Console()->Window();
  EXPECT_TRUE(console.isVisible());

  Enter(console, "setPoint y 1 3.5");
  EXPECT_EQ(world.Plot().GraphAt(0)->ValueY(0), 3.5) << "indexes count from 1";

  // ProjectSave of a new project goes to the save dialog, which the fake cancels.
  const size_t before = world.Prompts.BoxCount();
  Enter(console, "exec ProjectSave");
  EXPECT_EQ(world.Prompts.BoxCount(), before) << "no error box";
  EXPECT_FALSE(console.Output()->toPlainText().contains("Unknown command name."));
  Enter(console, "exec NoSuchAction");
  EXPECT_TRUE(console.Output()->toPlainText().contains("Unknown command name."));

  // A second Console command brings back the same window.
  console.hide();
  ASSERT_TRUE(w.ExecuteAction("actnConsole"));
  EXPECT_EQ(&w.Console()->Window(), &console);
  EXPECT_TRUE(console.isVisible());
}

// The chart commands change the window's diagram as its dialogs do: one step
// each that Undo takes back, the factor shown in the status bar, diagrams
// made and chosen as tabs, the picture size the next Save as Image proposes.
TEST(MainWindowConsole, ChartCommandsAreUndoneAndFollowTheWindow) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  world.AddGraph("a", 4, 2.0);
  ASSERT_TRUE(w.ExecuteAction("actnConsole"));
  TConsoleWindow& console = w.Console()->Window();
  TChart& chart = world.Plot().Chart();

  Enter(console, "title \"Two words\" sub='Sample 4'");
  EXPECT_EQ(chart.Title.Lines, (std::vector<std::string>{"Two words"}));
  Enter(console, "style color=red width=2");
  EXPECT_EQ(world.Plot().GraphAt(0)->Series().Format().LinePen.Width, 2);
  Enter(console, "axis x factor=1e3");
  EXPECT_EQ(w.FactorX(), 3) << "the window's factor follows";
  ASSERT_TRUE(w.ExecuteAction("actnEditUndo"));
  EXPECT_EQ(world.Plot().FactorX, 0);
  EXPECT_EQ(w.FactorX(), 0);
  ASSERT_TRUE(w.ExecuteAction("actnEditUndo"));
  EXPECT_EQ(world.Plot().GraphAt(0)->Series().Format().LinePen.Width, 1);
  ASSERT_TRUE(w.ExecuteAction("actnEditUndo"));
  EXPECT_TRUE(chart.Title.Lines.empty() && chart.SubTitle.Lines.empty());

  Enter(console, "diagram new \"Second one\"");
  ASSERT_EQ(w.Project()->Count(), 2u);
  EXPECT_EQ(w.CurrentPlot(), w.Project()->Items(1));
  Enter(console, "diagram 1");
  EXPECT_EQ(w.CurrentPlot(), w.Project()->Items(0));
  EXPECT_EQ(w.Tabs()->currentIndex(), 0);

  Enter(console, "size 640 480");
  EXPECT_FALSE(console.Output()->toPlainText().contains("Pictures have no size here."));
  const TImageExportSettings& image = w.App().ImageExport.Get(w.App().Paths.SettingsFile);
  EXPECT_EQ(image.Width, 640);
  EXPECT_EQ(image.Height, 480);
}
