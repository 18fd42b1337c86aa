// The engine: how a line is split and dispatched, the help listing, the
// service commands and the history.
#include "core/console/console.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console_world.h"
#include "core/console/standard_cmds.h"
#include "core/settings/prop_saver.h"

using namespace curvella;
using namespace curvella::test;

// Every command is listed sorted by name, padded to 16 columns, with its one-line description. The
// output ends with an empty line, as all command output does when it succeeds.
TEST(ConsoleHelp, ListsEveryCommandSortedWithNamesPaddedTo16) {
  TConsoleWorld w;
  const TLines expected = {
      "Using:",
      "HELP [command]",
      "",
      "Command list:",
      "add             Add graph from file.",
      "adev            Allan deviation of selected graphs over averaging times.",
      "axis            Format the X or Y axis of the current diagram.",
      "caption         Set the captions under the current diagram.",
      "clh             Clear history.",
      "cls             Clear console.",
      "diagram         Make a diagram current, or add one.",
      "exec            Execute program command.",
      "fit             Fit a model formula to the selected graph.",
      "font            Set the font of every text of the current diagram.",
      "help            Help on commands.",
      "hist            List history.",
      "legend          Show, hide or place the legend of the current diagram.",
      "marks           On or off point markers for graphs.",
      "max             Maximize result of previous command.",
      "min             Minimize result of previous command.",
      "overlap         Calculate overlap of graphs.",
      "plot            Plot result of previous command.",
      "regularity      Plot regularity line of selected graphs.",
      "setPoint        Set value of graph point.",
      "size            Set the size of the pictures exported from now on.",
      "sort            Sort selected graph.",
      "style           Set the line and markers of graphs.",
      "title           Set the title and the subtitle of the current diagram.",
      "ver             Show program version.",
      "where           Show current dir.",
      "",
  };
  EXPECT_EQ(w.Run("help"), expected);
}

// Names shorter than 16 are padded with blanks to 16. A name of 16 or more characters gets no
// separator and runs into the description. The first letter is made upper case and a full stop is
// added unless there is one: "abc" becomes "Abc.", "Done." stays as it is, and "" becomes ".".
TEST(ConsoleHelp, HelpLineFormat) {
  struct TCase {
    const char* name;
    const char* description;
    const char* line;
  };
  const TCase cases[] = {
      {"x", "abc", "x               Abc."},
      {"go", "Done.", "go              Done."},
      {"sixteen_chars_16", "wide", "sixteen_chars_16Wide."},
      {"a_name_longer_than_16", "text", "a_name_longer_than_16Text."},
      {"e", "", "e               ."},
  };
  for (const TCase& c : cases) EXPECT_EQ(HelpLine(c.name, c.description), c.line) << c.name;
}

// The keyword is looked up in either case, and the help shows it in upper case, like SETPOINT in
// its usage and example lines.
TEST(ConsoleHelp, OnOneCommand) {
  TConsoleWorld w;
  const TLines setPoint = {"Set value of graph point.",
                           "",
                           "Using:",
                           "SETPOINT X|Y index value",
                           "  X or Y - Point coord to be set.",
                           "  INDEX  - Unity based index of point.",
                           "  VALUE  - New point coord value.",
                           "",
                           "Example:",
                           "SETPOINT Y 5 25.6",
                           "Set Y value of 5-th point to value 25.6.",
                           ""};
  EXPECT_EQ(w.Run("help setpoint"), setPoint);
  EXPECT_EQ(w.Run("HELP SETPOINT"), setPoint);
  // A keyword of a class without a name has no help of its own.
  EXPECT_EQ(w.Run("help min"), (TLines{"No additional help available on command MIN", ""}));
  EXPECT_EQ(w.Run("help nothing"), (TLines{"No additional help available on command NOTHING", ""}));
  // Without a help text the description stands in.
  EXPECT_EQ(w.Run("help add"), (TLines{"Add graph from file.", ""}));
  EXPECT_EQ(w.Run("help overlap").front(), "Command calculates overlap of two of selected graphs.");
  const TLines regularity = w.Run("help regularity");
  EXPECT_EQ(regularity.front(),
            "Plot regularity line of selected graphs. Regularity shows distance between adjacent points: "
            "X[i] - X[i-1]. For normal regular graph regularity should be straight line parallel to the X axis.");
}

// An unknown keyword prints its message and an empty line, records the same message in errors, and
// returns Unknown. A line with nothing but blanks prints nothing and returns Empty.
TEST(ConsoleLine, UnknownKeywordEmptyLinesAndLetterCase) {
  TConsoleWorld w;
  w.context.lines.clear();
  EXPECT_EQ(w.console.ExecuteLine("foo bar"), TLineOutcome::Unknown);
  EXPECT_EQ(w.context.lines, (TLines{"Unknown command or function: foo", ""}));
  EXPECT_EQ(w.context.errors, (TLines{"Unknown command or function: foo"}));

  EXPECT_TRUE(w.Run("").empty());
  EXPECT_TRUE(w.Run("    ").empty());
  EXPECT_EQ(w.console.ExecuteLine("   "), TLineOutcome::Empty);
  // Runs of blanks make no empty words; keywords ignore letter case.
  EXPECT_EQ(w.Run("  hElP    min  "), (TLines{"No additional help available on command MIN", ""}));
}

// A failed command prints only its message, with no trailing empty line, and returns Failed. Run
// shows the same for a bad integer argument.
TEST(ConsoleLine, AnErrorIsWrittenWithoutTheEmptyLine) {
  TConsoleWorld w;
  w.Add("a", {0, 1}, {0, 1});
  w.context.lines.clear();
  EXPECT_EQ(w.console.ExecuteLine("setPoint y 1 abc"), TLineOutcome::Failed);
  EXPECT_EQ(w.context.lines, (TLines{"'abc' is not a valid floating point value"}));
  EXPECT_EQ(w.Run("setPoint y x1 2"), (TLines{"'x1' is not a valid integer value"}));
}

// Without the flag, quotes stay as letters and words split on blanks only. With the flag, double
// quotes group words and are removed, and "" gives an empty word. A single quote groups only at
// the start of a word or of the value after the first '='. In "a=b='c d'" it comes after the
// second '=', so it is a letter.
TEST(ConsoleLine, WordsAndQuotes) {
  EXPECT_EQ(SplitWords("  a  b c "), (TCmdArgs{"a", "b", "c"}));
  EXPECT_EQ(SplitWords("formula \"Y = X\" min=1"), (TCmdArgs{"formula", "\"Y", "=", "X\"", "min=1"}));
  EXPECT_EQ(SplitWords("formula \"Y = X\" min=1", true), (TCmdArgs{"formula", "Y = X", "min=1"}));
  EXPECT_EQ(SplitWords("title=\"a b\" \"\"", true), (TCmdArgs{"title=a b", ""}));
  // A single quote groups where a word or a value starts; inside a word it is a letter.
  EXPECT_EQ(SplitWords("table d y='$3 * 2' it's '\"q\" x' \"'\"", true),
            (TCmdArgs{"table", "d", "y=$3 * 2", "it's", "\"q\" x", "'"}));
  EXPECT_EQ(SplitWords("a='b c' a=b='c d'", true), (TCmdArgs{"a=b c", "a=b='c", "d'"}));
  // The third argument reports whether a quote is still open at the end of the line. The
  // apostrophe in "it's" opens none, so open ends false.
  bool open = false;
  SplitWords("fit \"Y = a*X a=1", true, &open);
  EXPECT_TRUE(open);
  SplitWords("fit \"Y = a*X\" a=1 it's", true, &open);
  EXPECT_FALSE(open);
}

// "ver" prints a path and a version line supplied by the test world. "cls" only counts a clear in
// the context. The history holds the trimmed "where", and "clh" empties it and resets Position to
// 0.
TEST(ConsoleService, VersionHistoryAndWhere) {
  TConsoleWorld w;
  EXPECT_EQ(w.Run("ver"), (TLines{"/opt/curvella/curvella", "1.2.3.4 (05.06.2024)", ""}));
  EXPECT_EQ(w.Run("where"), (TLines{std::filesystem::current_path().string(), ""}));
  w.Run("cls");
  EXPECT_EQ(w.context.clears, 1);

  w.console.Submit("ver");
  w.console.Submit("  where ");
  EXPECT_EQ(w.Run("hist"), (TLines{"Items: 2", "ver", "where", ""}));
  w.console.Submit("clh");
  EXPECT_EQ(w.console.History().Count(), 0u);
  EXPECT_EQ(w.console.History().Position(), 0u);
}

// exec calls the action stored under that name in context.actions. An unknown name or no name at
// all prints "Unknown command name." and runs nothing, so saved stays at 1.
TEST(ConsoleService, ExecRunsAnActionByName) {
  TConsoleWorld w;
  int saved = 0;
  w.context.actions["ProjectSave"] = [&] { ++saved; };
  EXPECT_EQ(w.Run("exec ProjectSave"), (TLines{""}));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(w.Run("exec NoSuchAction"), (TLines{"Unknown command name.", ""}));
  EXPECT_EQ(w.Run("exec"), (TLines{"Unknown command name.", ""}));
  EXPECT_EQ(saved, 1);
}

// Submit first echoes the trimmed line and then the command's output. A blank line echoes just an
// empty line and is not stored in the history.
TEST(ConsoleSubmit, EchoesTrimmedTextAndSkipsHistoryForEmptyLines) {
  TConsoleWorld w;
  w.context.lines.clear();
  EXPECT_EQ(w.console.Submit("  help min  "), TLineOutcome::Done);
  EXPECT_EQ(w.context.lines, (TLines{"help min", "No additional help available on command MIN", ""}));
  w.context.lines.clear();
  EXPECT_EQ(w.console.Submit("   "), TLineOutcome::Empty);
  EXPECT_EQ(w.context.lines, (TLines{""}));
  EXPECT_EQ(w.console.History().Items(), (std::vector<std::string>{"help min"}));
}

// A duplicate is compared without regard to case, and only against the newest entry. Position ends
// equal to the count, one past the newest.
TEST(ConsoleHistory, SameCommandTwiceIsStoredOnce) {
  TConsoleWorld w;
  w.console.Submit("help");
  w.console.Submit("HELP");  // equal without regard to case
  w.console.Submit("ver");
  w.console.Submit("help");  // not the newest: stored again
  EXPECT_EQ(w.console.History().Items(), (std::vector<std::string>{"help", "ver", "help"}));
  EXPECT_EQ(w.console.History().Position(), 3u);
}

// After each Add, Position points one past the newest, so the first Up returns the newest. Up
// returns false at the oldest, leaving Position at 0. Down stops at the newest entry, index 2, not
// one past it.
TEST(ConsoleHistory, UpAndDownWalkTheEntries) {
  TConsoleHistory h;
  EXPECT_FALSE(h.Up());
  h.Add("a");
  h.Add("b");
  h.Add("c");
  EXPECT_FALSE(h.Down()) << "past the newest, Down has nowhere to go";
  EXPECT_EQ(h.Up(), "c");
  EXPECT_EQ(h.Up(), "b");
  EXPECT_EQ(h.Up(), "a");
  EXPECT_FALSE(h.Up());
  EXPECT_EQ(h.Position(), 0u);
  EXPECT_EQ(h.Down(), "b");
  EXPECT_EQ(h.Down(), "c");
  EXPECT_FALSE(h.Down()) << "Down stops at the last entry";
  EXPECT_EQ(h.Position(), 2u);
  // "C" equals the newest "c" without regard to case, so it is not stored, yet Position still
  // moves to one past the newest, 3.
  h.Add("C");  // a duplicate of the newest still moves past it
  EXPECT_EQ(h.Count(), 3u);
  EXPECT_EQ(h.Position(), 3u);
}

// With no HistoryLimit key the limit is 32. Reading with a limit of 2 keeps the two newest
// entries, "three" and "four", and sets Position to the count.
TEST(ConsoleHistory, SettingsKeepTheNewestUpToTheLimit) {
  TPropSaver settings;
  settings.WriteStrings("CONSOLE", "History", {"one", "two, with comma", "three", "four"});
  TConsoleHistory h;
  h.ReadSettings(settings);
  EXPECT_EQ(h.Limit(), 32);
  EXPECT_EQ(h.Count(), 4u);
  EXPECT_EQ(h.Position(), 4u);

  settings.WriteInteger("CONSOLE", "HistoryLimit", 2);
  h.ReadSettings(settings);
  EXPECT_EQ(h.Items(), (std::vector<std::string>{"three", "four"}));
  EXPECT_EQ(h.Position(), 2u);

  // The limit applies only on reading; writing stores every entry and no limit.
  for (int i = 0; i < 5; ++i) h.Add("cmd" + std::to_string(i));
  TPropSaver out;
  h.WriteSettings(out);
  EXPECT_EQ(out.ReadStrings("CONSOLE", "History", {}).size(), 7u);
  EXPECT_FALSE(out.KeyExists("CONSOLE", "HistoryLimit"));
}
