// Long work in the real window: the progress window comes up, Cancel stops the
// work without a message, and the window cannot be closed under it.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTabWidget>
#include <QTimer>

#include "core/base/texts.h"
#include "core/calc/formula.h"
#include "core/model/project_file.h"
#include "ui/app/progress_window.h"
#include "window_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

namespace {

std::string Lines(size_t lines) {
  std::string s;
  for (size_t i = 0; i < lines; ++i) s += std::to_string(i) + " " + std::to_string(i * 0.5) + "\n";
  return s;
}

// Once the progress window is up: try to close the main window and to start
// another command, then press Cancel.
struct TCancelWhenShown {
  bool Shown = false;
  bool CloseRefused = false;
  bool CommandRan = true;
  bool HintsChecked = false;
  QString Label;
  void Arm(TWindowWorld& world) {
    QTimer::singleShot(0, [this, &world] {
      QProgressDialog* d = world.W().Progress().Dialog();
      if (!d) return;
      Shown = true;
      Label = d->labelText();
      CloseRefused = !world.W().close();
      world.W().ExecuteAction("actnDiagNew");
      HintsChecked = world.W().Action("actnToolToogleHintValues")->isChecked();
      CommandRan = world.W().ExecuteAction("actnToolToogleHintValues");
      d->cancel();
    });
  }
};

}  // namespace

// Every expectation below holds only if the timer queued by Arm fired while the work ran; Shown
// guards the others, since a handler that found no dialog leaves every field at its start value.
TEST(MainWindowProgress, CancelStopsAddingFilesAndTheWindowStaysUsable) {
  TWindowWorld world;
  world.Start();
  // With no show delay the progress dialog exists from the start of the work, so the single timer
  // queued by Arm finds it on its only try.
  world.W().Progress().ShowDelayMs = 0;
  const std::string big = world.Dir.Write("big.txt", Lines(400000));
  const std::string small = world.Dir.Write("small.txt", "1 2\n3 4\n");

  TCancelWhenShown cancel;
  cancel.Arm(world);
  // The big file comes first so the cancel lands while it is read; zero graphs afterwards shows
  // the small file queued behind it was skipped too, not just the one being read.
  world.W().AddGraphFiles({big, small}, nullptr);
  EXPECT_TRUE(cancel.Shown);
  // The label must be Progress_ReadFile formatted with the big file's path, that is, the dialog
  // names the file being read at the moment Cancel is pressed.
  EXPECT_EQ(cancel.Label, QString::fromStdString(TxtFmt("Progress_ReadFile", {big})));
  EXPECT_TRUE(cancel.CloseRefused);
  EXPECT_TRUE(world.W().isVisible());
  EXPECT_EQ(world.W().Tabs()->count(), 1) << "no command starts inside another one's work";
  EXPECT_FALSE(cancel.CommandRan);
  EXPECT_EQ(world.W().Action("actnToolToogleHintValues")->isChecked(), cancel.HintsChecked);
  EXPECT_EQ(world.Plot().GraphCount(), 0u) << "neither the cancelled file nor the next one is added";
  EXPECT_EQ(world.Prompts.BoxCount(), 0u);
  // Dialog() is nullptr once the cancelled work has returned, so the progress window does not
  // outlive its command.
  EXPECT_EQ(world.W().Progress().Dialog(), nullptr);

  // The next command runs as usual, and its window goes when it ends.
  world.W().AddGraphFiles({small, big}, nullptr);
  // Arm's timer has already fired, so nothing cancels this run; the small file now comes first and
  // GraphAt(1) is the big file with its 400000 rows.
  EXPECT_EQ(world.Plot().GraphCount(), 2u);
  EXPECT_EQ(world.Plot().GraphAt(1)->ValueCount(), 400000u);
  EXPECT_EQ(world.W().Progress().Dialog(), nullptr);
  EXPECT_EQ(world.Prompts.BoxCount(), 0u);
}

TEST(MainWindowProgress, QuestionsAskedDuringTheWorkHaveNoProgressWindowOverThem) {
  TWindowWorld world;
  world.Start();
  world.W().Progress().ShowDelayMs = 0;
  const std::string big = world.Dir.Write("big.txt", Lines(400000));
  const std::string small = world.Dir.Write("small.txt", "1 2\n3 4\n");
  // The path is built inside the temporary folder but never written, so reading it fails and
  // brings up the one question counted below.
  const std::string missing = (world.Dir.Path() / "missing.txt").string();
  std::vector<bool> windowUp;
  // OnBox runs as each box is shown and records whether a progress dialog exists at that moment;
  // one false entry means the question came with the progress window hidden.
  world.Prompts.OnBox = [&] { windowUp.push_back(world.W().Progress().Dialog() != nullptr); };
  world.W().AddGraphFiles({big, missing, small}, nullptr);
  ASSERT_EQ(world.Prompts.Questions.size(), 1u);  // go on after the missing file?
  EXPECT_EQ(windowUp, std::vector<bool>{false});
  // Two graphs means the work went on past the failed file and read the small one after it.
  EXPECT_EQ(world.Plot().GraphCount(), 2u);
}

// A formula checks the floating-point flags when it is done; a division by
// zero in some event handler meanwhile is not the formula's fault.
TEST(MainWindowProgress, FaultFlagsRaisedWhileTheWindowRepaintsAreNotTheFormulas) {
  TWindowWorld world;
  world.Start();
  world.W().Progress().ShowDelayMs = 0;
  bool handlerRan = false;
  // The handler runs from the event loop turned during the formula's work; volatile forces the
  // division to happen at run time, so the divide-by-zero flag is really set while the formula
  // computes.
  QTimer::singleShot(0, [&] {
    volatile double zero = 0;
    volatile double inf = 1 / zero;
    (void)inf;
    handlerRan = true;
  });
  {
    // The operation lives only for this block, so the formula is computed under the progress
    // window and the work ends at the closing brace, before the checks.
    TProgressOperation operation(world.W().Progress());
    // Y = X*X over the 1000000 points that the ValueCount check below expects, enough work for the
    // queued timer to run in the middle of it.
    auto formula = std::make_unique<TFormulaParams>(TFormulaParams{"Y = X*X", {0, 1, 0, 1000000, false}});
    world.Plot().AddGraph(std::make_unique<TGraphAppendParams>(std::move(formula)), nullptr);
  }
  EXPECT_TRUE(handlerRan) << "the handler ran while the formula computed";
  // An empty Errors list shows the flag raised by the handler was not reported against the
  // formula; on failure the first error text is printed.
  EXPECT_TRUE(world.Prompts.Errors.empty()) << (world.Prompts.Errors.empty() ? "" : world.Prompts.Errors[0]);
  ASSERT_EQ(world.Plot().GraphCount(), 1u);
  EXPECT_EQ(world.Plot().GraphAt(0)->ValueCount(), 1000000u);
}

TEST(MainWindowProgress, ACancelledProjectLoadLeavesANewEmptyProject) {
  TWindowWorld world;
  world.Start();
  // The single graph of 300000 values is what the saved project carries and what the uncancelled
  // load must bring back.
  world.AddGraph("kept", 300000);
  const std::string file = (world.Dir.Path() / "big.cprj").string();
  WriteProjectFile(*world.W().Project(), nullptr, file, false);
  // Clearing Modified after the save marks the project as saved, so loading over it has no unsaved
  // changes to ask about and the box count stays zero.
  world.W().Project()->Modified = false;
  world.W().Progress().ShowDelayMs = 0;

  TCancelWhenShown cancel;
  cancel.Arm(world);
  // Cancelled mid-load, the window must fall back to a new project: one tab named "Diagram 1", no
  // graphs, the bare title and IsNew set.
  world.W().LoadProjectFile(file);
  EXPECT_TRUE(cancel.Shown);
  ASSERT_EQ(world.W().Tabs()->count(), 1);
  EXPECT_EQ(world.W().Tabs()->tabText(0), QStringLiteral("Diagram 1"));
  EXPECT_EQ(world.Plot().GraphCount(), 0u);
  EXPECT_EQ(world.W().windowTitle(), QStringLiteral("Curvella"));
  EXPECT_TRUE(world.W().Project()->IsNew);
  EXPECT_EQ(world.Prompts.BoxCount(), 0u);

  // Uncancelled, the same file loads.
  world.W().LoadProjectFile(file);
  EXPECT_EQ(world.Plot().GraphCount(), 1u);
  EXPECT_EQ(world.Plot().GraphAt(0)->ValueCount(), 300000u);
  EXPECT_EQ(world.W().windowTitle(), QStringLiteral("Curvella - ") + QString::fromStdString(file));
}
