// The scripts window offscreen: its list, icons and status bar, running the
// selected script by key, button and for an opener, and where output and
// errors go with "Show script output" on and off.
#include "ui/tools/scripts_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/scripting/script_engine.h"
#include "core/undo/history.h"
#include "support/temp_dir.h"
#include "ui/app/app_icons.h"
#include "ui/tools/log_window.h"

using namespace curvella;
using namespace curvella::ui;
using curvella::test::TTempDir;

namespace {

// Builds a temporary script folder with a plotter at the top, an opener in the subfolder "more"
// and a script with no type that raises, then adds one plot. The fake services count commands and
// file dialogs, collect error messages instead of showing boxes, and return chosenFile from the
// dialog.
struct TScriptsWorld {
  TScriptsWorld() {
    std::filesystem::create_directories(dir.Path() / "more");
    // Produces 63 X values from 0 to 6.2 in steps of 0.1 and their sines, then prints the count.
    dir.Write("wave.py",
              "\"\"\"\ntype: plotter\nname: Wave\n\"\"\"\nimport math\n"
              "ValuesX.Value = [i / 10 for i in range(63)]\n"
              "ValuesY.Value = [math.sin(x) for x in ValuesX.Value]\n"
              "print('Wave: %d points' % len(ValuesX.Value))\n");
    // Y[0] is the length of the path the opener received, so a test can tell which file it ran
    // with.
    dir.Write("more/reader.py",
              "\"\"\"\ntype: opener\nname: Reader\n\"\"\"\n"
              "ValuesX.Value = [1, 2]\nValuesY.Value = [len(Param.Value), 0]\nprint('read', Param.Value)\n");
    // With no type line it is listed with the same icon as the plotter and is hidden along with
    // the plotters.
    dir.Write("broken.py", "\"\"\"\nname: Broken\n\"\"\"\nprint('about to fail')\nraise RuntimeError('broken on purpose')\n");
    plot = plots.AddPlot();
    TScriptsWindowServices services;
    services.CurrentPlot = [this] { return plot; };
    // Runs the work at once, so a script has finished by the time the triggering call returns.
    services.RunCommand = [this](const std::function<void()>& work) {
      ++commands;
      work();
    };
    services.ShowError = [this](const std::string& m) { boxes.push_back(m); };
    services.AskOpenFile = [this]() -> std::optional<std::string> {
      ++dialogs;
      return chosenFile;
    };
    // With no parent, the destructor must delete the window itself; the output window is found by
    // name and deleted as well so the next test starts without one.
    window = new TWndScripts(engine, services, nullptr);
    window->show();
  }
  ~TScriptsWorld() {
    delete window;
    delete TWndLog::Find("LogWnd_Scripts");
  }

  // Needs exactly one item with exactly this text; a failed ASSERT only returns from this helper.
  void Select(const QString& name) {
    const auto items = window->List()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    window->List()->setCurrentItem(items[0]);
  }
  QString Output() const {
    TWndLog* log = TWndLog::Find("LogWnd_Scripts");
    // An empty string when no output window has been created yet.
    return log ? log->Box()->toPlainText() : QString();
  }

  TTempDir dir;
  TKavHistory history;
  TPlots plots{TModelServices{&history}};
  TPlot* plot;
  // Declared after dir so the folder exists and its path is valid when the engine is built.
  TScriptEngine engine{{dir.Path().string()}};
  TWndScripts* window;
  std::vector<std::string> boxes;
  std::optional<std::string> chosenFile;
  int commands = 0, dialogs = 0;
};

// With CURVELLA_DOC_IMAGES set: the scripts window with the output window beside it.
void SavePicture(TWndScripts& scripts, QWidget& log, const char* file) {
  const char* folder = std::getenv("CURVELLA_DOC_IMAGES");
  if (!folder) return;
  const QImage a = scripts.grab().toImage(), b = log.grab().toImage();
  // Places the two grabs side by side with a 12 px grey gap; a 460 px and a 640 px wide window
  // give a 1112 px picture as tall as the taller one.
  QImage out(a.width() + b.width() + 12, std::max(a.height(), b.height()), QImage::Format_RGB32);
  out.fill(QColor(0xd0, 0xd0, 0xd0));
  QPainter p(&out);
  p.drawImage(0, 0, a);
  p.drawImage(a.width() + 12, 0, b);
  p.end();
  out.save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(file));
}

TEST(ScriptsWindow, ListsScriptsByNameWithTheirKindAndFile) {
  TScriptsWorld w;
  QListWidget* list = w.window->List();
  // Scripts are sorted by name, not by folder or file, and the first one starts selected.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "Broken");
  EXPECT_EQ(list->item(1)->text(), "Reader");
  EXPECT_EQ(list->item(2)->text(), "Wave");
  EXPECT_EQ(list->currentRow(), 0) << "the first script is selected";
  EXPECT_EQ(list->item(0)->sizeHint().height(), 24);
  EXPECT_NE(list->item(1)->icon().cacheKey(), list->item(2)->icon().cacheKey()) << "opener and plotter icons differ";
  // The untyped Broken shares the plotter icon, while the opener gets its own.
  EXPECT_EQ(list->item(0)->icon().cacheKey(), list->item(2)->icon().cacheKey());
  EXPECT_EQ(w.window->CountPanel()->text(), "Scripts: 3");
  // The file panel shows the selected script's full path, including its subfolder.
  EXPECT_EQ(w.window->FilePanel()->text().toStdString(), (w.dir.Path() / "broken.py").string());
  w.Select("Reader");
  EXPECT_EQ(w.window->FilePanel()->text().toStdString(), (w.dir.Path() / "more" / "reader.py").string());
  EXPECT_TRUE(w.window->ShowOutputAction()->isChecked());

  // The category buttons filter the list.
  w.window->ShowPlottersAction()->setChecked(false);
  // Unchecking plotters leaves only the opener, so the untyped script counts as a plotter.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Reader");
  EXPECT_EQ(w.window->CountPanel()->text(), "Scripts: 1");
  w.window->ShowPlottersAction()->setChecked(true);
  EXPECT_EQ(list->count(), 3);
}

TEST(ScriptsWindow, NoTwoToolbarButtonsLookAlike) {
  TScriptsWorld w;
  std::vector<std::pair<QString, QImage>> pictures;
  // Collects every toolbar action that has an icon, rendered at 16 by 16, and compares each pair.
  for (QToolBar* bar : w.window->findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (!a->icon().isNull()) pictures.emplace_back(a->text(), a->icon().pixmap(16, 16).toImage());
  ASSERT_EQ(pictures.size(), 4u) << "execute, output, plotters, openers";
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_NE(pictures[i].second, pictures[j].second)
          << pictures[i].first.toStdString() << " and " << pictures[j].first.toStdString();
}

TEST(ScriptsWindow, EnterRunsTheSelectedScriptAndItsOutputShows) {
  TScriptsWorld w;
  w.Select("Wave");
  // Return on the list runs the selection through RunCommand once; point 10 has X of 1.0, hence
  // sin(1.0).
  QTest::keyClick(w.window->List(), Qt::Key_Return);
  EXPECT_EQ(w.commands, 1);
  ASSERT_EQ(w.plot->GraphCount(), 1u);
  const TGraph* g = w.plot->GraphAt(0);
  EXPECT_EQ(g->Title(), "Wave");
  EXPECT_EQ(g->ValueCount(), 63u);
  EXPECT_DOUBLE_EQ(g->ValueY(10), std::sin(1.0));
  TWndLog* log = TWndLog::Find("LogWnd_Scripts");
  ASSERT_NE(log, nullptr);
  // The output window is created and shown by the first text that arrives.
  EXPECT_TRUE(log->isVisible()) << "text arrived, so the window shows itself";
  EXPECT_EQ(log->windowTitle(), "Script output");
  EXPECT_EQ(w.Output(), "Wave: 63 points\n");

  // A failing script: its traceback goes to the same window, and no graph is added.
  w.Select("Broken");
  w.window->ExecuteAction()->trigger();
  EXPECT_EQ(w.plot->GraphCount(), 1u);
  const QString out = w.Output();
  // The failing script's print comes first, then an ERROR: line and the traceback, all in the same
  // window; with output on, no box is shown.
  EXPECT_TRUE(out.startsWith("Wave: 63 points\nabout to fail\nERROR:\nTraceback (most recent call last):\n")) << out.toStdString();
  EXPECT_TRUE(out.contains("RuntimeError: broken on purpose\n")) << out.toStdString();
  EXPECT_TRUE(w.boxes.empty());
}

// The picture for the documentation: the two example scripts and a failing one.
TEST(ScriptsWindow, Picture) {
  if (!std::getenv("CURVELLA_DOC_IMAGES")) GTEST_SKIP() << "CURVELLA_DOC_IMAGES names no folder";
  SetUpIconTheme();
  TTempDir dir;
  dir.Write("fit.py", "\"\"\"\nname: Exponential fit\n\"\"\"\nimport math\nprint('fitting...')\n"
                      "k = math.log(-1.0)\n");
  const std::string examples = CURVELLA_SOURCE_DIR "/scripts/examples";
  TKavHistory history;
  TPlots plots{TModelServices{&history}};
  TPlot* plot = plots.AddPlot();
  TScriptEngine engine{{dir.Path().string(), examples}};
  TScriptsWindowServices services;
  services.CurrentPlot = [&] { return plot; };
  services.AskOpenFile = [&]() -> std::optional<std::string> { return examples + "/sample.tcd"; };
  auto* window = new TWndScripts(engine, services, nullptr);
  window->resize(460, 260);
  window->show();
  for (const char* name : {"Damped sine", "Two-column data (TCD)", "Exponential fit"}) {
    window->List()->setCurrentItem(window->List()->findItems(name, Qt::MatchExactly).front());
    window->ExecuteSelected();
  }
  window->List()->setCurrentRow(0);
  // Two graphs, as the failing fit adds none.
  EXPECT_EQ(plot->GraphCount(), 2u);
  TWndLog* log = TWndLog::Find("LogWnd_Scripts");
  ASSERT_NE(log, nullptr);
  log->resize(640, 260);
  SavePicture(*window, *log, "scripts_window.png");
  // There is no world here, so both windows are deleted by hand.
  delete window;
  delete log;
}

TEST(ScriptsWindow, WithoutOutputErrorsGoToABoxAndOutputIsDropped) {
  TScriptsWorld w;
  // With output off, the error goes to ShowError, printed text is dropped and no output window is
  // ever created, even after Wave prints.
  w.window->ShowOutputAction()->setChecked(false);
  w.Select("Broken");
  w.window->ExecuteAction()->trigger();
  ASSERT_EQ(w.boxes.size(), 1u);
  EXPECT_NE(w.boxes[0].find("RuntimeError: broken on purpose"), std::string::npos) << w.boxes[0];
  EXPECT_EQ(w.Output(), "") << "nothing printed reaches a window";
  w.Select("Wave");
  // The keypad Enter runs the selection just as Return does.
  QTest::keyClick(w.window->List(), Qt::Key_Enter);
  EXPECT_EQ(w.plot->GraphCount(), 1u);
  EXPECT_EQ(TWndLog::Find("LogWnd_Scripts"), nullptr);
}

TEST(ScriptsWindow, AnOpenerAsksForItsFileAndRunsEvenWhenCancelled) {
  TScriptsWorld w;
  w.Select("Reader");
  w.chosenFile = "/data/run7.dat";
  w.window->ExecuteSelected();
  EXPECT_EQ(w.dialogs, 1);
  ASSERT_EQ(w.plot->GraphCount(), 1u);
  // The 14-character path "/data/run7.dat" gives Y[0] of 14.
  EXPECT_EQ(w.plot->GraphAt(0)->ValueY(0), 14.0);
  w.chosenFile.reset();
  // The dialog is asked again each run; cancelling it keeps the previously chosen file.
  w.window->ExecuteSelected();
  EXPECT_EQ(w.dialogs, 2);
  ASSERT_EQ(w.plot->GraphCount(), 2u) << "the script ran with the file chosen before";
  EXPECT_EQ(w.plot->GraphAt(1)->ValueY(0), 14.0);
  EXPECT_EQ(w.Output(), "read /data/run7.dat\nread /data/run7.dat\n");

  // No selection: nothing runs.
  w.window->List()->clearSelection();
  // With nothing selected, neither the dialog nor any script runs.
  w.window->ExecuteSelected();
  EXPECT_EQ(w.dialogs, 2);
  EXPECT_EQ(w.plot->GraphCount(), 2u);
}

}  // namespace
