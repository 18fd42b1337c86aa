/*
 * Exercises the console window offscreen through a small world that joins a console, its window
 * and a context whose WriteLine and ClearOutput forward straight to that window. Each test builds
 * a fresh world, drives the command line or output with QTest key events, then reads back the
 * command line text or the output's plain text. Settings are checked by writing one world into an
 * empty prop saver and reading it into a second world.
 */
#include "ui/tools/console_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "core/console/console.h"
#include "core/console/diagnostic_writer.h"
#include "core/model/plots.h"
#include "core/settings/prop_saver.h"
#include "core/undo/history.h"

using namespace curvella;
using namespace curvella::ui;

namespace {

// A context whose output goes to the window, as the desktop program's does.
struct TWindowContext : IConsoleContext {
  TKavHistory history;
  TPlots plots{TModelServices{&history, nullptr, nullptr, nullptr}};
  TDiagnosticWriter diagnostics;
  // WriteLine and ClearOutput dereference this pointer unchecked, so nothing may write through the
  // context until TConsoleWorld's constructor has set it.
  TConsoleWindow* window = nullptr;
  TPlots& Project() override { return plots; }
  // The first plot if there is one, else null; these tests add no plot, so commands see null.
  TPlot* CurrentPlot() override { return plots.Count() ? plots.Items(0) : nullptr; }
  TGraph* CurrentGraph() override { return nullptr; }
  TGraphArray SelectedGraphs() override { return {}; }
  // Always reports the action as not handled.
  bool ExecuteAction(const std::string&) override { return false; }
  void WriteLine(const std::string& line) override { window->AppendLine(QString::fromStdString(line)); }
  void ClearOutput() override { window->ClearOutput(); }
  TDiagnosticWriter& Diagnostics() override { return diagnostics; }
  std::string ProgramFileName() override { return "curvella"; }
  std::string ProgramVersion() override { return "0.1"; }
  std::string ProgramDate() override { return "12.12.2026"; }
};

// Member order matters: the context is built first, the console takes a reference to it, and the
// window takes the console and the context's diagnostics, so none of them sees an unbuilt object.
struct TConsoleWorld {
  TWindowContext context;
  TConsole console{context};
  TConsoleWindow window{console, context.diagnostics};
  TConsoleWorld() {
    RegisterStandardCommands(console);
    context.window = &window;
  }
  // Splitting on newlines lets a test look for one whole output line; an empty output yields a
  // single empty string.
  QStringList Lines() const { return window.Output()->toPlainText().split('\n'); }
};

}  // namespace

TEST(ConsoleWindow, EnterRunsTheLineAndUpDownWalkTheHistory) {
  TConsoleWorld w;
  w.window.show();
  // The spaces around the name are trimmed, as the error text below and the history recall at Up
  // show the bare name.
  QTest::keyClicks(w.window.CommandLine(), "  nosuchcmd  ");
  QTest::keyClick(w.window.CommandLine(), Qt::Key_Return);
  EXPECT_TRUE(w.window.CommandLine()->text().isEmpty());
  EXPECT_TRUE(w.Lines().contains("Unknown command or function: nosuchcmd")) << w.window.Output()->toPlainText().toStdString();
  QTest::keyClicks(w.window.CommandLine(), "ver");
  QTest::keyClick(w.window.CommandLine(), Qt::Key_Return);
  // Up recalls the newest entry first, a second Up the older one, and Down steps back toward the
  // newest.
  QTest::keyClick(w.window.CommandLine(), Qt::Key_Up);
  EXPECT_EQ(w.window.CommandLine()->text(), "ver");
  QTest::keyClick(w.window.CommandLine(), Qt::Key_Up);
  EXPECT_EQ(w.window.CommandLine()->text(), "nosuchcmd");
  QTest::keyClick(w.window.CommandLine(), Qt::Key_Down);
  EXPECT_EQ(w.window.CommandLine()->text(), "ver");
}

TEST(ConsoleWindow, AnEmptyConsoleSaysWhereToStartAndLongLinesWrap) {
  TConsoleWorld w;
  w.window.resize(320, 300);
  w.window.show();
  EXPECT_TRUE(w.window.CommandLine()->placeholderText().contains("help")) << "a hint on the empty command line";
  EXPECT_TRUE(w.window.Output()->toPlainText().isEmpty()) << "the hint is no output";
  QTest::keyClicks(w.window.CommandLine(), "help");
  QTest::keyClick(w.window.CommandLine(), Qt::Key_Return);
  // Lets the output lay out the help text before widths are measured.
  QApplication::processEvents();
  int widest = 0;
  for (const QString& line : w.Lines()) widest = std::max(widest, w.window.Output()->fontMetrics().horizontalAdvance(line));
  // Unless some line is wider than the viewport, a zero scroll maximum would prove nothing about
  // wrapping.
  ASSERT_GT(widest, w.window.Output()->viewport()->width()) << "a help line wider than the window";
  EXPECT_EQ(w.window.Output()->horizontalScrollBar()->maximum(), 0) << "nothing runs off the right edge";
}

TEST(ConsoleWindow, TypingInTheOutputGoesToTheCommandLine) {
  TConsoleWorld w;
  w.window.show();
  w.window.Output()->setFocus();
  // Keys sent to the focused output land on the command line; after the Backspace it still holds
  // "he" and the output stays empty.
  QTest::keyClicks(w.window.Output(), "he");
  QTest::keyClick(w.window.Output(), Qt::Key_Backspace);
  EXPECT_EQ(w.window.CommandLine()->text(), "he");
  EXPECT_TRUE(w.window.Output()->toPlainText().isEmpty());
}

TEST(ConsoleWindow, DiagnosticLinesOnlyWhileShownAndSettingsRoundTrip) {
  TConsoleWorld w;
  // Only the line written while the window is shown is captured, with no trailing newline.
  w.context.diagnostics.Write("before");
  w.window.show();
  w.context.diagnostics.Write("while shown");
  w.window.hide();
  w.context.diagnostics.Write("after");
  EXPECT_EQ(w.window.Output()->toPlainText(), "while shown");

  // The history entry is written under the CONSOLE section's History key; a second world reading
  // it back restores both the width and the one entry.
  w.console.History().Add("sort");
  w.window.setGeometry(100, 120, 500, 300);
  TPropSaver s = TPropSaver::CreateEmpty();
  w.window.WriteSettings(s);
  EXPECT_EQ(s.ReadStrings("CONSOLE", "History", {}), std::vector<std::string>{"sort"});
  TConsoleWorld other;
  other.window.ReadSettings(s);
  EXPECT_EQ(other.window.width(), 500);
  EXPECT_EQ(other.console.History().Count(), 1u);
}

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed so the tests need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
