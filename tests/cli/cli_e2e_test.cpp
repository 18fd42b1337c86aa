// curvella-cli end to end: files made here go through the built program, and
// its output, errors and exit status are checked as a script would see them.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace {

// A line that ends with ": " and the message (the command's place and text come first).
bool HasLineEnding(const std::string& text, const std::string& message) {
  // True only when the message follows ": " and is followed directly by a newline, so the expected
  // text must be the whole tail of an error line.
  return text.find(": " + message + "\n") != std::string::npos;
}

}  // namespace

TEST(CliUsage, HelpListsEveryCommandAndTheActionsExecRuns) {
  const TCliRun r = RunCli({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("Usage: curvella-cli [PROJECT] [-c COMMANDS | -f FILE]... [-o OUTPUT]", 0), 0u);
  const char* commands[] = {"add",     "axis",    "caption", "clh",      "cls",     "derive",   "diagram",
                            "diagrams", "exec",   "export",  "find",     "font",    "format",   "formula",
                            "graphs",  "help",    "hist",    "legend",   "marks",   "max",      "min",
                            "modify",  "new",     "open",    "overlap",  "paste",   "plot",     "random",
                            "redo",    "regularity", "save", "select",   "setPoint", "size",    "sort",
                            "style",   "table",   "title",   "undo",     "values",  "ver",      "where"};
  for (const char* name : commands) {
    // "  name", blanks up to 16 characters, a description of one line.
    std::string head = std::string("\n  ") + name;
    // Padding keeps a name from matching a longer one that starts with it: "\n  diagram" plus 9
    // blanks cannot match the line of "diagrams", where an "s" follows.
    head.append(16 - std::string(name).size(), ' ');
    const size_t at = r.out.find(head);
    ASSERT_NE(at, std::string::npos) << name;
    const size_t end = r.out.find('\n', at + 1);
    // head begins with a newline, so searching from at + 1 finds the end of this entry's line; the
    // text between the padding and that end is the description, which must be longer than 5
    // characters.
    EXPECT_GT(end - (at + head.size()), 5u) << name << " has no description";
    // A second match past the first means the command is listed twice.
    EXPECT_EQ(r.out.find(head, at + 1), std::string::npos) << name << " is listed twice";
  }
  // The actions exec runs are listed on their own lines, indented by two blanks and followed by a
  // blank.
  for (const char* action : {"ModAxesSwap", "ModFlipX", "ModFlipY", "PlotDeriv", "ProjectSave", "EditUndo"})
    EXPECT_NE(r.out.find(std::string("\n  ") + action + " "), std::string::npos) << action;
}

// Usage errors give status 2, an empty stdout and the usage text on stderr: an unknown option, -c
// or --file with no argument, two project files, or -o given twice.
TEST(CliUsage, BadUsageExitsWith2) {
  const std::vector<std::vector<std::string>> cases = {
      {"-x"}, {"-c"}, {"--file"}, {"one.cprj", "two.cprj"}, {"-o", "a.cprj", "-o", "b.cprj"}};
  for (const auto& args : cases) {
    const TCliRun r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err.find("Usage: curvella-cli"), std::string::npos) << args[0];
  }
}

TEST(CliFailures, ErrorsRefusalsAndUnknownCommandsExitWith1) {
  struct TCase {
    const char* commands;
    const char* message;
  };
  const TCase cases[] = {
      {"foo", "Unknown command or function: foo"},
      {"sort", "Plot is empty."},
      {"formula \"Y = X\" min=0 max=1 points=2; setPoint y 1 abc", "'abc' is not a valid floating point value"},
      {"add /no/such/file.txt", "Error while reading data from /no/such/file.txt"},
      {"exec GrTitle", "Unknown command name."},
      {"formula \"Y = X\"; modify offset bad=1", "Unknown parameter \"bad=1\" for modify offset; known: dir, kind, value."},
      {"table data.csv 1:2", "Error while reading data from data.csv"},
      {"open /no/such/project.cprj", "Error while loading project \"/no/such/project.cprj\":"},
  };
  for (const TCase& c : cases) {
    // Without --keep-going each run stops at its failing command; the status is 1 and the message
    // must end a stderr line.
    const TCliRun r = RunCli({"-c", c.commands});
    EXPECT_EQ(r.status, 1) << c.commands;
    EXPECT_TRUE(HasLineEnding(r.err, c.message)) << c.commands << "\nstderr: " << r.err;
  }
}

// Without --keep-going the unknown command 2 stops the run before values, so nothing is printed;
// with it, values still prints the points (0,0) and (1,2) of Y = 2*X, but the status stays 1. The
// error line names the first -c argument, the command's number in it and its text before the
// message.
TEST(CliFailures, ProcessingStopsAtAFailureUnlessKeepGoing) {
  const std::string commands = "formula \"Y = 2*X\" min=0 max=1 points=2; foo; values";
  const TCliRun stop = RunCli({"-c", commands});
  EXPECT_EQ(stop.status, 1);
  EXPECT_EQ(stop.out, "");
  const TCliRun go = RunCli({"--keep-going", "-c", commands});
  EXPECT_EQ(go.status, 1);
  EXPECT_EQ(go.out, "0\t0\n1\t2\n");
  EXPECT_EQ(go.err, "-c 1, command 2: foo: Unknown command or function: foo\n");
}

TEST(CliCommands, SemicolonsInsideQuotesStayInTheFormula) {
  // The quoted formula keeps its semicolon, so only three commands run; step 0.5 over 0..1 gives 3
  // points with Y = 2*X, and the listing shows the graph under the expression k*X.
  const TCliRun r = RunCli({"-c", "formula \"k = 2; Y = k*X\" min=0 max=1 step=0.5; graphs; values"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\tk*X\t3\tformula\tk*X\t*\n0\t0\n0.5\t1\n1\t2\n");
}

TEST(CliCommands, FilesThenStandardInput) {
  TTempDir dir;
  const std::string script = dir.Write("script.txt",
                                       "# a comment line\n"
                                       "formula \"Y = X\" min=1 max=3 points=3\r\n"
                                       "\n"
                                       "modify scale dir=y factor=10; values\n");
  // The -c and -f sources run in the order given, so the diagram listing comes first; the comment
  // line, the blank line and the CR of the CRLF ending are skipped, and scaling Y by 10 turns 1,
  // 2, 3 into 10, 20, 30.
  const TCliRun fromFile = RunCli({"-c", "diagrams", "-f", script});
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_EQ(fromFile.out, "1\tDiagram 1\t0\t*\n1\t10\n2\t20\n3\t30\n");

  // Standard input is read only when there is neither -c nor -f.
  const std::string input = "formula \"Y = -X\" min=0 max=1 points=2\nvalues\n";
  // Y = -X at X = 0 prints as -0, a negative zero.
  EXPECT_EQ(RunCli({}, input).out, "0\t-0\n1\t-1\n");
  // With -c given, the input stays unread and only the diagram is listed.
  EXPECT_EQ(RunCli({"-c", "diagrams"}, input).out, "1\tDiagram 1\t0\t*\n");

  const TCliRun missing = RunCli({"-f", (dir.Path() / "none.txt").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read command file"), std::string::npos);
}

TEST(CliCommands, AddModifyDeriveFindAndUndo) {
  TTempDir dir;
  const std::string a = dir.Write("a.txt", "1 1\n2 4\n3 9\n4 16\n5 25\n");
  const std::string b = dir.Write("b.csv", "1\t10\n2\t20\n3\t30\n4\t40\n5\t50\n");
  // Selecting 2 then 1 makes diff compute b - a point by point, 10-1 = 9 up to 50-25 = 25. On the
  // trimmed a, MinMaxDelta over X 1..4 sees Y -16 and -9, so Delta is 7 and Midrange (-9 + -16) /
  // 2 = -12.5. Redo brings back the offset before the axes are swapped.
  const TCliRun r = RunCli({"-c",
                            "add " + a + "; add " + b + "; graphs; select 2,1; graphs; derive diff; values;"
                            "select 1; modify offset dir=y kind=max; values;"
                            "modify trim left=2.5 right=4; values 1;"
                            "find Max; find MinMaxDelta 1 4; undo; undo; values 1; redo; values 1;"
                            "exec ModAxesSwap; values 1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected =
      // the two files, the second current
      "1\ta\t5\tdata\t" + a + "\t\n" +
      "2\tb\t5\tdata\t" + b + "\t*\n" +
      // selected in the order 2, 1
      "1\ta\t5\tdata\t" + a + "\t*\n" +
      "2\tb\t5\tdata\t" + b + "\t*\n" +
      // b - a, the new graph being current
      "1\t9\n2\t16\n3\t21\n4\t24\n5\t25\n" +
      // a moved down by its maximum
      "1\t-24\n2\t-21\n3\t-16\n4\t-9\n5\t0\n" +
      // trimmed to 3..4 (2.5 is a tie: the point right of the bound stays)
      "3\t-16\n4\t-9\n5\t0\n" +
      "Graph\tX @ Y_max\tY_max\tIndex\n"
      "a\t5\t0\t3\n"
      "Graph\tY_max\tY_min\tDelta\tMidrange\n"
      "a\t-9\t-16\t7\t-12.5\n" +
      // two undo steps: trim and offset
      "1\t1\n2\t4\n3\t9\n4\t16\n5\t25\n" +
      "1\t-24\n2\t-21\n3\t-16\n4\t-9\n5\t0\n" +
      "-24\t1\n-21\t2\n-16\t3\n-9\t4\n0\t5\n";
  EXPECT_EQ(r.out, expected);
}

TEST(CliCommands, OverlapPlotAndMaxWriteTheirDiagnostics) {
  const TCliRun r = RunCli({"-c",
                            "formula \"Y = X\" min=0 max=10 points=11; formula \"Y = 10 - X\" min=0 max=10 points=11;"
                            "overlap min=2 max=5; max; plot; graphs; values 3; max"});
  // The overlap over X 2..5 gives four points, and max takes the larger Y of the two graphs at
  // each, 8, 7, 6, 5; its result is graph 3, titled max(overlap) and current. The final max,
  // command 8, fails, so the status is 1 while the earlier output remains.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "4 point(s) calculated.\n"
            "4 point(s) processed.\n"
            "1\tX\t11\tformula\tX\t\n"
            "2\t10 - X\t11\tformula\t10 - X\t\n"
            "3\t\t4\tdata\tmax(overlap)\t*\n"
            "2\t8\n3\t7\n4\t6\n5\t5\n");
  EXPECT_EQ(r.err, "-c 1, command 8: max: There is no valid data to process.\n");
}

TEST(CliCommands, FormatFilesCarryTheChartAppearance) {
  TTempDir dir;
  const std::string ini = dir.Write("v.ini", "[VERSION]\r\nVersion=1.1\r\n\r\n[LEFT_AXIS]\r\nTitleText=Volts\r\n");
  const std::string xml = (dir.Path() / "v.xml").string();
  const std::string ini2 = (dir.Path() / "v2.ini").string();
  const TCliRun r =
      RunCli({"-c", "format load " + ini + "; format save " + xml + "; new; format load " + xml + "; format save " + ini2});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadAll(xml).find("<Text>Volts</Text>"), std::string::npos);
  EXPECT_NE(ReadAll(ini2).find("\r\nTitleText=Volts\r\n"), std::string::npos);

  const TCliRun missing = RunCli({"-c", "format load " + (dir.Path() / "none.xml").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("not found"), std::string::npos) << missing.err;
}

TEST(CliProject, PointMarkersAreSavedWithTheProject) {
  TTempDir dir;
  const std::string file = (dir.Path() / "m.cprj").string();
  // Counts the visible point markers in the saved project; "marks" shows them on the current graph
  // only, and toggling after "marks all" leaves one, so toggle changes a single graph.
  auto visibleMarkers = [&](const std::string& marks) {
    const TCliRun r = RunCli({"-c", "formula \"Y = X\" min=0 max=1 points=2; formula \"Y = 2*X\" min=0 max=1 points=2;" +
                                        marks + "; save " + file});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string text = ReadAll(file);
    size_t n = 0;
    for (size_t at = text.find("<Pointer Visible=\"true\""); at != std::string::npos;
         at = text.find("<Pointer Visible=\"true\"", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(visibleMarkers("marks"), 1u) << "the current graph only";
  EXPECT_EQ(visibleMarkers("marks all"), 2u);
  EXPECT_EQ(visibleMarkers("marks all; marks toggle"), 1u);
  EXPECT_EQ(visibleMarkers("marks all; marks all off"), 0u);
}

TEST(CliProject, SaveReopenAndCompareValues) {
  TTempDir dir;
  const std::string data = dir.Write("d.txt", "0 0.1\n1 0.2\n2 0.30000000000000004\n3 1e-300\n");
  const std::string plain = (dir.Path() / "p.cprj").string();
  const std::string packed = (dir.Path() / "p.cprjz").string();
  const std::string values = "diagram 1; values 1; values 2; diagram 2; values 1";

  // The data need 17 significant digits and reach 1e-300, which values prints as 1E-300. The save
  // command writes the packed file and -o the plain one, and reopening each must reproduce the
  // listing and then the first run's values character for character.
  const TCliRun first = RunCli({"-c", "add " + data + "; exec PlotDeriv; diagram new \"Second one\";"
                                      "random points=7 ymin=-1 ymax=1; save " + packed + ";" + values,
                                "-o", plain});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_TRUE(std::filesystem::exists(plain));
  ASSERT_TRUE(std::filesystem::exists(packed));
  EXPECT_NE(first.out.find("0.30000000000000004\n3\t1E-300\n"), std::string::npos) << first.out;

  for (const std::string& file : {plain, packed}) {
    const TCliRun again = RunCli({file, "-c", "diagrams; graphs; " + values});
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string listing = "1\tDiagram 1\t2\t*\n"
                                "2\tSecond one\t1\t\n"
                                "1\td\t4\tdata\t" + data + "\t*\n"
                                "2\tDerivative(d)\t4\tdata\tDerivative(d)\t\n";
    // Every value comes back to the last bit.
    EXPECT_EQ(again.out, listing + first.out) << file;
  }

  // exec ProjectSave writes under the project's own name.
  const TCliRun saved = RunCli({plain, "-c", "diagram 2; modify scale dir=y factor=0; exec ProjectSave"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  const TCliRun check = RunCli({plain, "-c", "diagram 2; values"});
  ASSERT_EQ(check.status, 0) << check.err;
  size_t lines = 0;
  for (size_t at = check.out.find('\n'); at != std::string::npos; at = check.out.find('\n', at + 1)) {
    // substr(at - 2, 2) takes the two characters before each line end, so each of the 7 random
    // points must have Y 0 after the scale by 0 saved through ProjectSave.
    EXPECT_EQ(check.out.substr(at - 2, 2), "\t0") << check.out;
    ++lines;
  }
  EXPECT_EQ(lines, 7u);

  // A new project has no name to save under.
  const TCliRun unnamed = RunCli({"-c", "exec ProjectSave"});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_EQ(unnamed.err, "-c 1, command 1: exec ProjectSave: The project has no file name; use \"save FILE\".\n");
}

TEST(CliProject, LimitAutoMakesBothAxesAutomaticAgain) {
  TTempDir dir;
  const std::string fixed = dir.Write("fixed.cprj",
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
      "<CurvellaProject Version=\"1\"><Plot Title=\"P\"><AxesLimits>"
      "<X MinAuto=\"false\" Min=\"1\" MaxAuto=\"false\" Max=\"2\" Step=\"0\"/>"
      "<Y MinAuto=\"false\" Min=\"3\" MaxAuto=\"false\" Max=\"4\" Step=\"0\"/>"
      "</AxesLimits></Plot></CurvellaProject>\r\n");
  const std::string out = (dir.Path() / "auto.cprj").string();
  // The project fixes the minimum and maximum of both axes; LimitAutoX makes only X automatic,
  // while LimitAuto leaves no MinAuto="false" on either axis.
  const TCliRun run = RunCli({fixed, "-c", "exec LimitAutoX", "-o", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadAll(out);
  EXPECT_NE(text.find("<X MinAuto=\"true\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Y MinAuto=\"false\""), std::string::npos) << text;
  const std::string both = (dir.Path() / "both.cprj").string();
  ASSERT_EQ(RunCli({fixed, "-c", "exec LimitAuto", "-o", both}).status, 0);
  EXPECT_EQ(ReadAll(both).find("MinAuto=\"false\""), std::string::npos);
}

TEST(CliProject, WarningsWhileAProjectOpensAreReportedAndTheCommandsRun) {
  TTempDir dir;
  const std::string good = (dir.Path() / "good.cprj").string();
  ASSERT_EQ(RunCli({"-c", "formula \"Y = X\" min=0 max=1 points=2; save " + good}).status, 0);
  // A graph line whose point size is no number: the graph loads, its line format is reported.
  std::string text = ReadAll(good);
  const size_t at = text.find("HSize=\"");
  ASSERT_NE(at, std::string::npos);
  // at + 7 is just past the opening quote of HSize=", so the value gets a leading x and is no
  // longer a number.
  text.insert(at + 7, "x");
  const std::string bad = dir.Write("bad.cprj", text);
  const std::string out = (dir.Path() / "out.cprj").string();

  const TCliRun atStart = RunCli({bad, "-c", "values", "-o", out});
  EXPECT_EQ(atStart.status, 0) << atStart.err;
  EXPECT_EQ(atStart.out, "0\t0\n1\t1\n");
  // A project named on the command line reports its warning under the program's name and the file,
  // then the commands run, the status is 0 and -o is still written; through open, the warning
  // carries the command's place instead.
  EXPECT_EQ(atStart.err.rfind("curvella-cli: " + bad + ": warning: Error while loading settings of graph \"X\".", 0),
            0u)
      << atStart.err;
  EXPECT_TRUE(std::filesystem::exists(out));

  const TCliRun byCommand = RunCli({"-c", "open " + bad + "; values"});
  EXPECT_EQ(byCommand.status, 0) << byCommand.err;
  EXPECT_EQ(byCommand.out, "0\t0\n1\t1\n");
  EXPECT_EQ(byCommand.err.rfind("-c 1, command 1: open " + bad + ": warning: Error while loading settings", 0), 0u)
      << byCommand.err;
}
