// curvella-cli's command sources and command text end to end: -c and -f in the
// order given, standard input, comments, tabs, byte-order marks, open quotes,
// where an error is said to have happened, and output that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace {

const std::string kLine = "formula \"Y = X\" min=0 max=1 points=2";

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

TEST(CliSources, CommandTextsAndFilesRunInTheOrderGiven) {
  TTempDir dir;
  const std::string make = dir.Write("make.txt", kLine + "\n");
  const std::string scale = dir.Write("scale.txt", "modify scale dir=y factor=10\n");
  const TCliRun r = RunCli({"-f", make, "-c", "values", "-f", scale, "-c", "values"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0\t0\n1\t1\n0\t0\n1\t10\n");

  // "-f -" is standard input, in its place among the others.
  const TCliRun piped = RunCli({"-c", kLine, "-f", "-", "-c", "values"}, "modify scale dir=y factor=2\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, "0\t0\n1\t2\n");
}

TEST(CliSources, AFolderIsNoCommandFile) {
  TTempDir dir;
  const std::string folder = (dir.Path()).string();
  const TCliRun stop = RunCli({"-f", folder, "-c", kLine + "; values"});
  EXPECT_EQ(stop.status, 1);
  EXPECT_EQ(stop.out, "");
  EXPECT_EQ(stop.err, "curvella-cli: cannot read command file " + folder + ": Is a directory\n");

  const TCliRun go = RunCli({"--keep-going", "-f", folder, "-c", kLine + "; values"});
  EXPECT_EQ(go.status, 1);
  EXPECT_EQ(go.out, "0\t0\n1\t1\n");
}

TEST(CliSources, CommentsTabsAndQuotes) {
  struct TCase {
    std::string commands;
    int status;
    std::string out, err;
  };
  const TCase cases[] = {
      // A comment runs to the end of its line, over any ";".
      {"# values; values\n" + kLine + "; values", 0, "0\t0\n1\t1\n", ""},
      {kLine + "; # values; values\nvalues 1", 0, "0\t0\n1\t1\n", ""},
      {kLine + ";  \t# values\n", 0, "", ""},
      // A "#" that starts a word ends the command there, as in gnuplot.
      {kLine + "  # two points; values\nvalues 1 #first", 0, "0\t0\n1\t1\n", ""},
      {"diagram new Raw#1 # not the title\ndiagrams", 0, "1\tDiagram 1\t0\t\n2\tRaw#1\t0\t*\n", ""},
      {kLine + "; style color=#ff0000 # red; graphs", 0, "", ""},
      // "#" inside quotes or inside a word is text.
      {"diagram new \"#2\"; diagrams", 0, "1\tDiagram 1\t0\t\n2\t#2\t0\t*\n", ""},
      {kLine + "; select 1#; values", 1, "", "-c 1, command 2: select 1#: '1#' is not a valid integer value\n"},
      // A tab separates words like a blank; inside quotes it stays.
      {"formula\t\"Y = X\"\tmin=0\tmax=1 \t points=2;\tvalues\t1", 0, "0\t0\n1\t1\n", ""},
      {"diagram new \"a\tb\"; diagrams", 0, "1\tDiagram 1\t0\t\n2\ta\tb\t0\t*\n", ""},
      // A quote left open is a broken command up to the end of its line; the next line is a new command.
      {"formula \"Y = X min=0; values\nvalues", 1, "",
       "-c 1, command 1: formula \"Y = X min=0; values: The double quote is not closed (a quoted text ends on its "
       "line).\n"},
      {"diagrams; diagram new \"x", 1, "1\tDiagram 1\t0\t*\n",
       "-c 1, command 2: diagram new \"x: The double quote is not closed (a quoted text ends on its line).\n"},
  };
  for (const TCase& c : cases) {
    const TCliRun r = RunCli({"-c", c.commands});
    EXPECT_EQ(r.status, c.status) << c.commands << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.commands;
    EXPECT_EQ(r.err, c.err) << c.commands;
  }
}

TEST(CliSources, AByteOrderMarkStartsACommandFileOrStandardInput) {
  TTempDir dir;
  const std::string text = "\xEF\xBB\xBF" + kLine + "\r\nvalues\r\n";
  const std::string file = dir.Write("bom.txt", text);
  for (const TCliRun& r : {RunCli({"-f", file}), RunCli({"-f", "-"}, text), RunCli({}, text)}) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0\t0\n1\t1\n");
  }
  // Only at the start: later it is text of a command.
  const TCliRun late = RunCli({"-f", dir.Write("late.txt", "diagrams\n\xEF\xBB\xBFvalues\n")});
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(late.err, (dir.Path() / "late.txt").string() +
                          ":2: \xEF\xBB\xBFvalues: Unknown command or function: \xEF\xBB\xBFvalues\n");
}

TEST(CliSources, AnErrorNamesItsSourceAndItsCommand) {
  TTempDir dir;
  const std::string file = dir.Write("commands.txt", "# make one\n" + kLine + "\n\nmodify offset valu=3\n");
  const std::string crOnly = dir.Write("cr.txt", kLine + "\rfoo\r");
  const std::string unknownValu = "Unknown parameter \"valu=3\" for modify offset; known: dir, kind, value.";
  struct TCase {
    std::vector<std::string> args;
    std::string stdinText;
    std::string firstLine;
  };
  const TCase cases[] = {
      {{"-c", kLine + "; modify offset valu=3"}, "", "-c 1, command 2: modify offset valu=3: " + unknownValu},
      {{"-c", "diagrams", "-c", "# x\n\n diagrams ;foo"}, "", "-c 2, command 2: foo: Unknown command or function: foo"},
      {{"-f", file}, "", file + ":4: modify offset valu=3: " + unknownValu},
      {{"-f", crOnly}, "", crOnly + ":2: foo: Unknown command or function: foo"},
      {{}, kLine + "\r\n\r\n  sort; foo\n", "<stdin>:3: foo: Unknown command or function: foo"},
      {{"-f", "-"}, "foo", "<stdin>:1: foo: Unknown command or function: foo"},
      // A message of several lines (an error box of the model) is named once, on its first line.
      {{"-c", "add /no/such/file.txt"}, "",
       "-c 1, command 1: add /no/such/file.txt: Error while reading data from /no/such/file.txt"},
  };
  for (const TCase& c : cases) {
    const TCliRun r = RunCli(c.args, c.stdinText);
    EXPECT_EQ(r.status, 1) << c.firstLine;
    EXPECT_EQ(FirstLine(r.err), c.firstLine);
  }
  const TCliRun box = RunCli({"-c", "add /no/such/file.txt"});
  EXPECT_EQ(box.err.find("-c 1", 1), std::string::npos) << box.err;
}

TEST(CliOutput, AStandardOutputThatCannotBeWrittenFails) {
  struct TCase {
    std::vector<std::string> args;
    const char* reason;
  };
  const TCase cases[] = {
      {{"-c", kLine + "; values"}, "No space left on device"},
      {{"--help"}, "No space left on device"},
  };
  for (const TCase& c : cases) {
    TCliRunOptions full;
    full.stdoutPath = "/dev/full";
    const TCliRun r = RunCli(c.args, full);
    EXPECT_EQ(r.status, 1) << c.args.back();
    EXPECT_EQ(r.err, std::string("curvella-cli: cannot write to standard output: ") + c.reason + "\n");
  }

}

TEST(CliOutput, AReaderThatStopsReadingIsNoFailure) {
  // values | head: the rest of the output is dropped, the commands after it
  // still run, nothing is said and the run succeeds. Enough lines that some
  // are written before the project is saved.
  TTempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  TCliRunOptions closed;
  closed.stdoutFd = fds[1];
  const std::string saved = (dir.Path() / "p.cprj").string();
  const TCliRun r = RunCli({"-c", "formula \"Y = X\" min=0 max=1 points=100000; values; graphs; save " + saved}, closed);
  close(fds[1]);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::exists(saved));
}
