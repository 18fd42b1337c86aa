// Show Scripts List in the real window: one scripts window, scripts from the
// folder beside the program, a graph added to the current diagram, and Cancel
// in the progress window stopping a script that never ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimer>

#include "core/base/texts.h"
#include "ui/app/progress_window.h"
#include "ui/tools/log_window.h"
#include "ui/tools/scripts_window.h"
#include "window_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {

void Select(TWndScripts& w, const QString& name) {
  const auto items = w.List()->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  w.List()->setCurrentItem(items[0]);
}

}  // namespace

TEST(ScriptsCommand, CancelInterruptsAnEndlessScriptAndTheProgramGoesOn) {
  curvella::test::TTempDir userData;  // no scripts of the user running the tests
  setenv("XDG_DATA_HOME", userData.Path().string().c_str(), 1);
  TWindowWorld world;
  std::filesystem::create_directories(world.Dir.Path() / "scripts");
  world.Dir.Write("scripts/loop.py", "\"\"\"\nname: Loop\n\"\"\"\nprint('looping')\nwhile True:\n    pass\n");
  world.Dir.Write("scripts/line.py", "\"\"\"\nname: Line\n\"\"\"\nValuesX.Value = [0, 1, 2]\nValuesY.Value = [5, 6, 7]\n");
  world.Start();
  world.W().Progress().ShowDelayMs = 0;

  ASSERT_TRUE(world.W().ExecuteAction("actnScripts"));
  TWndScripts* scripts = world.W().ScriptsWindow();
  ASSERT_NE(scripts, nullptr);
  EXPECT_TRUE(scripts->isVisible());
  EXPECT_EQ(scripts->List()->count(), 2);
  scripts->showMinimized();
  ASSERT_TRUE(world.W().ExecuteAction("actnScripts"));
  EXPECT_EQ(world.W().ScriptsWindow(), scripts) << "opened again, the same window comes back";
  EXPECT_FALSE(scripts->isMinimized());

  bool shown = false, closeRefused = false;
  QString label;
  QTimer::singleShot(0, [&] {
    QProgressDialog* d = world.W().Progress().Dialog();
    if (!d) return;
    shown = true;
    label = d->labelText();
    closeRefused = !world.W().close();
    d->cancel();
  });
  Select(*scripts, "Loop");
  scripts->ExecuteSelected();
  EXPECT_TRUE(shown);
  EXPECT_EQ(label, "Running script Loop");
  EXPECT_TRUE(closeRefused);
  EXPECT_EQ(world.W().Progress().Dialog(), nullptr);
  EXPECT_EQ(world.Plot().GraphCount(), 0u);
  EXPECT_EQ(world.Prompts.BoxCount(), 0u) << "the interrupt is told in the output window, not in a box";
  TWndLog* log = TWndLog::Find("LogWnd_Scripts");
  ASSERT_NE(log, nullptr);
  const QString out = log->Box()->toPlainText();
  EXPECT_TRUE(out.startsWith("looping\nERROR:\nTraceback (most recent call last):\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("KeyboardInterrupt")) << out.toStdString();

  Select(*scripts, "Line");
  scripts->ExecuteSelected();
  ASSERT_EQ(world.Plot().GraphCount(), 1u);
  EXPECT_EQ(world.W().CurrentGraph(), world.Plot().GraphAt(0)) << "the new graph is selected";
  EXPECT_EQ(world.Plot().GraphAt(0)->ValuesY(), (TValueArray{5, 6, 7}));

  scripts->close();
  Pump();
  EXPECT_EQ(world.W().ScriptsWindow(), nullptr);
  unsetenv("XDG_DATA_HOME");
}
