// Show Scripts List in the real window: one scripts window, scripts from the
// folder beside the program, a graph added to the current diagram, Cancel in
// the progress window stopping a script that never ends or sleeps, the program
// live while a script runs, and a script that will not stop left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "core/base/texts.h"
#include "core/scripting/script_engine.h"
#include "ui/app/progress_window.h"
#include "ui/tools/log_window.h"
#include "ui/tools/scripts_window.h"
#include "window_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {

// ASSERT_EQ inside a void helper ends only the helper, so a name that is not found exactly once is
// a failure and leaves the current item unchanged.
void Select(TWndScripts& w, const QString& name) {
  const auto items = w.List()->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  w.List()->setCurrentItem(items[0]);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Empty when the scripts log window does not exist yet, for example before any script has run.
QString ScriptOutput() {
  TWndLog* log = TWndLog::Find("LogWnd_Scripts");
  return log ? log->Box()->toPlainText() : QString();
}

// The scripts window of a started main window with the scripts given, the
// progress window without its delay.
struct TScriptsWorld {
  // No scripts of the user running the tests.
  struct TUserData {
    // XDG_DATA_HOME points at an empty temporary folder, so the scripts window lists only the
    // test's own scripts; userData is declared before world, so the variable is set before the
    // window starts and cleared only after it is destroyed.
    TUserData() { setenv("XDG_DATA_HOME", Dir.Path().string().c_str(), 1); }
    ~TUserData() { unsetenv("XDG_DATA_HOME"); }
    curvella::test::TTempDir Dir;
  };

  // The scripts are written into world.Dir's scripts folder before Start, then the scripts window
  // is opened through its command; scripts stays nullptr if the command opened nothing.
  explicit TScriptsWorld(const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(world.Dir.Path() / "scripts");
    for (const auto& [name, text] : files) world.Dir.Write("scripts/" + name, text);
    world.Start();
    world.W().Progress().ShowDelayMs = 0;
    EXPECT_TRUE(world.W().ExecuteAction("actnScripts"));
    scripts = world.W().ScriptsWindow();
  }
  // The shared scripts log window is deleted so the next test's ScriptOutput starts empty; this
  // destructor body runs before the members, world among them, are destroyed.
  ~TScriptsWorld() { delete TWndLog::Find("LogWnd_Scripts"); }
  void Run(const QString& name) {
    Select(*scripts, name);
    scripts->ExecuteSelected();
  }

  TUserData userData;
  TWindowWorld world;
  TWndScripts* scripts = nullptr;
};

// The header names the script "Line" for the list; setting both value arrays makes the run add one
// graph with three points.
const char* const kLine = "\"\"\"\nname: Line\n\"\"\"\nValuesX.Value = [0, 1, 2]\nValuesY.Value = [5, 6, 7]\n";

}  // namespace

TEST(ScriptsCommand, TheProgramStaysLiveWhileAScriptSleepsAndCancelEndsIt) {
  TScriptsWorld w({{"sleep.py", "\"\"\"\nname: Sleep\n\"\"\"\nimport time\nprint('sleeping')\ntime.sleep(30)\n"},
                   {"line.py", kLine}});
  ASSERT_NE(w.scripts, nullptr);
  TWindowWorld& world = w.world;
  // Counts the event loop's turns; once the progress window is up for a while, presses Cancel.
  int ticks = 0;
  bool cancelled = false;
  QString label, outputBefore;
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    ++ticks;
    QProgressDialog* d = world.W().Progress().Dialog();
    // Ticks count only while an event loop turns, which happens inside Run; Cancel is pressed at
    // the first tick that is at least the twentieth and finds a dialog, so the window has stayed
    // live for about 20 turns of 10 ms.
    if (!d || cancelled || ticks < 20) return;
    cancelled = true;
    label = d->labelText();
    outputBefore = ScriptOutput();
    d->cancel();
  });
  ticker.start();
  const auto start = std::chrono::steady_clock::now();
  w.Run("Sleep");
  ticker.stop();
  EXPECT_TRUE(cancelled);
  EXPECT_GE(ticks, 20) << "the event loop ran while the script slept";
  // The script sleeps 30 s; finishing in under 10 s shows the cancel interrupted the sleep rather
  // than waiting it out.
  EXPECT_LT(SecondsSince(start), 10.0) << "the sleep was cut short";
  EXPECT_EQ(label, "Running script Sleep");
  EXPECT_EQ(outputBefore, "sleeping\n") << "output shows while the script runs";
  const QString out = ScriptOutput();
  // The output keeps what was printed before the cancel and then shows the interrupt as an error
  // with its traceback.
  EXPECT_TRUE(out.startsWith("sleeping\nERROR:\nTraceback (most recent call last):\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("time.sleep(30)\nKeyboardInterrupt")) << out.toStdString();
  EXPECT_EQ(world.Plot().GraphCount(), 0u);
  EXPECT_EQ(world.Prompts.BoxCount(), 0u);
  EXPECT_EQ(world.W().Progress().Dialog(), nullptr);

  // Line runs normally after the cancel and adds its graph.
  w.Run("Line");
  EXPECT_EQ(world.Plot().GraphCount(), 1u);
}

TEST(ScriptsCommand, AScriptThatWillNotStopIsLeftBehindAndTheProgramGoesOn) {
  TScriptsWorld w({{"stubborn.py",
                    "\"\"\"\nname: Stubborn\n\"\"\"\nimport time\nend = time.monotonic() + 2\n"
                    "while time.monotonic() < end:\n    try:\n        time.sleep(0.1)\n"
                    "    except KeyboardInterrupt:\n        print('ignored')\n"
                    "print('too late')\nValuesX.Value = [0]\nValuesY.Value = [0]\n"},
                   {"line.py", kLine}});
  ASSERT_NE(w.scripts, nullptr);
  TWindowWorld& world = w.world;
  ASSERT_NE(world.W().ScriptEngine(), nullptr);
  // After Cancel the engine waits this long for the script to stop; Stubborn catches
  // KeyboardInterrupt and keeps looping for about 2 s, so the 300 ms run out first.
  world.W().ScriptEngine()->StopTimeout = std::chrono::milliseconds(300);
  // Presses Cancel in the first progress window and notes what the windows say after it.
  bool cancelled = false, cancelOffered = false;
  std::vector<QString> labels;
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    QProgressDialog* d = world.W().Progress().Dialog();
    if (!d) return;
    // The first tick with a dialog presses Cancel; later ticks record each new label once and note
    // whether the dialog holds any push button.
    if (!cancelled) {
      cancelled = true;
      d->cancel();
      return;
    }
    if (labels.empty() || labels.back() != d->labelText()) labels.push_back(d->labelText());
    if (d->findChild<QPushButton*>()) cancelOffered = true;
  });
  ticker.start();
  const auto start = std::chrono::steady_clock::now();
  w.Run("Stubborn");
  // Stubborn runs for about 2 s, so returning within 1.8 s means the program stopped waiting for
  // it.
  EXPECT_LT(SecondsSince(start), 1.8) << "left behind, not waited for";
  ASSERT_EQ(world.Prompts.Questions.size(), 1u);
  // rfind with position 0 matches only at the start, making this a prefix test on the question
  // text.
  EXPECT_EQ(world.Prompts.Questions[0].rfind("Script Stubborn does not stop.", 0), 0u) << world.Prompts.Questions[0];
  EXPECT_EQ(labels, std::vector<QString>{"Stopping script Stubborn"});
  EXPECT_FALSE(cancelOffered) << "nothing to cancel while it stops";
  EXPECT_EQ(world.W().Progress().Dialog(), nullptr);
  EXPECT_FALSE(world.W().Progress().InsideWork());
  EXPECT_TRUE(world.W().ExecuteAction("actnToolToogleHintValues")) << "commands run again";

  // The next script waits for the one left behind, then runs; what that one made is dropped.
  labels.clear();
  w.Run("Line");
  ticker.stop();
  // Measured from before Stubborn started, more than 1.9 s means Line did not run until Stubborn's
  // 2 s loop had ended.
  EXPECT_GT(SecondsSince(start), 1.9);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "Script Line waits for the previous script to end");
  ASSERT_EQ(world.Plot().GraphCount(), 1u);
  EXPECT_EQ(world.Plot().GraphAt(0)->Title(), "Line");
  // Stubborn's late print and its values are dropped: the single graph is Line's and "too late"
  // never reaches the output.
  EXPECT_FALSE(ScriptOutput().contains("too late")) << ScriptOutput().toStdString();
  EXPECT_EQ(world.Prompts.Questions.size(), 1u);
}

TEST(ScriptsCommand, CancelInterruptsAnEndlessScriptAndTheProgramGoesOn) {
  curvella::test::TTempDir userData;  // no scripts of the user running the tests
  // Same empty user data folder as TUserData, set by hand here and cleared at the end of the test.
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
  // Minimized and then opened again, the same window must come back restored.
  scripts->showMinimized();
  ASSERT_TRUE(world.W().ExecuteAction("actnScripts"));
  EXPECT_EQ(world.W().ScriptsWindow(), scripts) << "opened again, the same window comes back";
  EXPECT_FALSE(scripts->isMinimized());

  bool shown = false, closeRefused = false;
  QString label;
  // A single zero-delay timer, as in Arm: it finds the dialog that Loop's endless run keeps up,
  // tries to close the main window, then cancels.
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
  // The graph the script adds becomes the main window's current graph.
  EXPECT_EQ(world.W().CurrentGraph(), world.Plot().GraphAt(0)) << "the new graph is selected";
  EXPECT_EQ(world.Plot().GraphAt(0)->ValuesY(), (TValueArray{5, 6, 7}));

  scripts->close();
  // The window is closed first and checked only after events are pumped, so the main window sees
  // the scripts window gone and ScriptsWindow returns nullptr.
  Pump();
  EXPECT_EQ(world.W().ScriptsWindow(), nullptr);
  unsetenv("XDG_DATA_HOME");
}
