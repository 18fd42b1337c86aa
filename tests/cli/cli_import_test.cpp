// curvella-cli's import commands end to end: add with the reader settings as
// options or from the settings file, table files with column pairs in place of
// the open-table window, and files read as clipboard text.
#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace {

// The source folder comes from a compile-time string macro, joined to the example's path by
// literal concatenation.
const std::string kDecay = CURVELLA_SOURCE_DIR "/examples/data/decay.csv";

}  // namespace

TEST(CliImport, AddTakesTheReaderSettingsAsOptions) {
  TTempDir dir;
  // The file is separated by semicolons, uses decimal commas and ends its lines with CRLF.
  const std::string semi = dir.Write("semi.csv", "0;1,5\r\n1;2,5\r\n2;3,5\r\n");
  // The first line looks like data, so only skip=1 drops it: the expected output starts at "3 4".
  const std::string head = dir.Write("head.txt", "2 2\n3 4\n5 6\n");
  // The first line's "2,5" is dropped under dec=point and read as 2.5 under the automatic default.
  const std::string mixed = dir.Write("mixed.txt", "1 2,5\n2 3\n3 4\n");
  struct TCase {
    std::string commands;
    std::string out;
  };
  // Option names match regardless of case (SEP), and dec= accepts comma, "," or auto with the same
  // result.
  const TCase cases[] = {
      {"add " + semi + " sep=\";\" dec=comma", "0\t1.5\n1\t2.5\n2\t3.5\n"},
      {"add " + semi + " SEP=\";\" dec=,", "0\t1.5\n1\t2.5\n2\t3.5\n"},
      {"add " + semi + " sep=\";\" dec=auto", "0\t1.5\n1\t2.5\n2\t3.5\n"},
      {"add " + head + " skip=1", "3\t4\n5\t6\n"},
      {"add " + mixed + " dec=point", "2\t3\n3\t4\n"},
      {"add " + mixed, "1\t2.5\n2\t3\n3\t4\n"},
  };
  for (const TCase& c : cases) {
    // values prints the current graph's points, one tab-separated x and y pair per line.
    const TCliRun r = RunCli({"-c", c.commands + "; values"});
    EXPECT_EQ(r.status, 0) << c.commands << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.commands;
  }

  // The options hold for their own command only: decimal commas do not stay.
  const TCliRun once = RunCli({"-c", "add " + semi + " sep=\";\" dec=comma; add " + semi + " dec=point"});
  EXPECT_EQ(once.status, 1);
  EXPECT_NE(once.err.find("-c 1, command 2: add " + semi + " dec=point: Error while reading data from"), std::string::npos)
      << once.err;

  // Each message must appear between ": " and a newline, and standard output stays empty.
  // trace.TR1 does not exist, so its refusal rests on the name alone.
  const struct {
    std::string commands, message;
  } refused[] = {
      {"add " + semi + " dec=x", "\"dec=x\": expected point, comma or auto."},
      {"add " + semi + " skip=-1", "skip= must be 0 or more."},
      {"add " + semi + " separator=;", "Unknown parameter \"separator=\" for add; known: sep, dec, skip."},
      {"add trace.TR1 skip=1", "sep=, dec= and skip= apply to text data files; trace.TR1 is an analyser trace."},
  };
  for (const auto& c : refused) {
    const TCliRun r = RunCli({"-c", c.commands + "; graphs"});
    EXPECT_EQ(r.status, 1) << c.commands;
    EXPECT_EQ(r.out, "") << c.commands;
    EXPECT_NE(r.err.find(": " + c.message + "\n"), std::string::npos) << c.commands << "\n" << r.err;
  }
}

TEST(CliImport, TheBundledExampleIsAddedWithOptionsOrWithTheSettingsFile) {
  TTempDir dir;
  // A graphs line holds the number, title, point count, kind, source and "*" for the current
  // graph. decay.csv gives 301 points.
  const std::string graphs = "1\tdecay\t301\tdata\t" + kDecay + "\t*\n";
  const TCliRun withOptions = RunCli({"-c", "add " + kDecay + " sep=\";\"; graphs"});
  EXPECT_EQ(withOptions.status, 0) << withOptions.err;
  EXPECT_EQ(withOptions.out, graphs);

  // The desktop program's settings file: its reader settings apply unless --no-settings.
  dir.Write("config/Curvella/curvella.ini", "[PREFERENCES]\r\nValueSeparators=;\r\nDecimalSeparator=2\r\n");
  TCliRunOptions settings;
  // The CLI looks for Curvella/curvella.ini under this folder.
  settings.env = {"XDG_CONFIG_HOME=" + (dir.Path() / "config").string()};
  const TCliRun fromSettings = RunCli({"-c", "add " + kDecay + "; graphs"}, settings);
  EXPECT_EQ(fromSettings.status, 0) << fromSettings.err;
  EXPECT_EQ(fromSettings.out, graphs);

  // Without them the semicolons are recognised on their own.
  const TCliRun without = RunCli({"--no-settings", "-c", "add " + kDecay + "; graphs"}, settings);
  EXPECT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(without.out, graphs);

  // An option wins over the settings file for its command.
  const std::string comma = dir.Write("comma.txt", "1;0,5\n2;1,5\n");
  // dec=comma reads "0,5" as 0.5 whatever the settings file says.
  const TCliRun option = RunCli({"-c", "add " + comma + " dec=comma; values"}, settings);
  EXPECT_EQ(option.status, 0) << option.err;
  EXPECT_EQ(option.out, "1\t0.5\n2\t1.5\n");
}

// Files as other programs write them: what was left out is said on stderr, and a
// file that does not read names the option that would read it.
TEST(CliImport, CommaFilesReadAndWhatIsLeftOutIsSaid) {
  TTempDir dir;
  const std::string nile = dir.Write("nile.csv", "\"year\",\"flow\"\n1871,1120\n1872,NA\n1873,963\n");
  const TCliRun r = RunCli({"-c", "add " + nile + "; values"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1871\t1120\n1873\t963\n");
  EXPECT_NE(r.err.find("warning: " + nile + ": 1 row without a number skipped (line 3)"), std::string::npos) << r.err;

  const std::string gaps = dir.Write("gaps.csv", "a,b\n,1\n2,3\n4,\n5,6\n");
  const TCliRun g = RunCli({"-c", "add " + gaps + "; values"});
  EXPECT_EQ(g.out, "2\t3\n5\t6\n");
  EXPECT_NE(g.err.find(gaps + ": 2 rows without a number skipped (first: line 2)"), std::string::npos) << g.err;

  // Decimal commas set by the user, a comma table in the file: the advice names the option.
  const std::string points = dir.Write("points.csv", "x,y\n0.5,1.5\n1.5,2.5\n2.5,3.5\n");
  // Forcing decimal commas on a file that uses commas as separators leaves too few points. The
  // error then suggests dec=point and says how many points it would give.
  const TCliRun refused = RunCli({"-c", "add " + points + " dec=comma"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Too few points for plotting."), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("The file reads with dec=point (3 points)."), std::string::npos) << refused.err;
}

TEST(CliImport, TableColumnsByTheHeadersNames) {
  TTempDir dir;
  const std::string file = dir.Write("flow.csv", "time,\"flow rate\",level\n0,1.5,7\n1,,8\n2,2.5,9\n");
  // Columns are picked by header name, including a quoted one with a space, by number, or with a
  // different case (LEVEL). Row "1,,8" has no flow, so the first graph gets 2 points and the
  // second 3.
  const TCliRun r = RunCli({"-c", "table " + file + " x=time y=\"flow rate\"; table " + file + " x=1 y=LEVEL; graphs; values 1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\tflow [time;flow rate]\t2\tdata\t" + file + "\t\n" +
                       "2\tflow [time;level]\t3\tdata\t" + file + "\t*\n" + "0\t1.5\n2\t2.5\n");
  const TCliRun unknown = RunCli({"-c", "table " + file + " x=time y=speed"});
  EXPECT_EQ(unknown.status, 1);
  // An unknown name is refused with a list of the header's names.
  EXPECT_NE(unknown.err.find("No column \"speed\" in " + file + ". Its columns: \"time\", \"flow rate\", \"level\"."),
            std::string::npos)
      << unknown.err;
}

TEST(CliImport, TableColumnsComputedFromTheLine) {
  TTempDir dir;
  // Line 3 has no flow, line 4 divides by zero: neither gives a point.
  const std::string file = dir.Write("flow.csv", "time,flow,level\n0,1.5,2\n1,,8\n2,2.5,0\n3,4,4\n");
  struct TCase {
    std::string args;
    int status;
    std::string out;  // graphs, then values of the new graph
    std::string err;
  };
  // $n stands for column n. Line "2,2.5,0" divides by zero and line "1,,8" has no flow, so '$2 /
  // $3' keeps two rows: 1.5/2 = 0.75 at x = 0*60 = 0, and 4/4 = 1 at x = 180. With y= alone, X is
  // generated as 1 to 4, giving sqrt of 2, 8, 0 and 4.
  const TCase cases[] = {
      {"x=time y='$2*1e3'", 0, "1\tflow [time;$2*1e3]\t3\n0\t1500\n2\t2500\n3\t4000\n", ""},
      {"x='$1 * 60' y='$2 / $3'", 0, "1\tflow [$1 * 60;$2 / $3]\t2\n0\t0.75\n180\t1\n", ""},
      {"x='$1' y=level", 0, "1\tflow [$1;level]\t4\n0\t2\n1\t8\n2\t0\n3\t4\n", ""},
      {"y='sqrt($3)'", 0, "1\tflow [sqrt($3)]\t4\n1\t1.4142135623730951\n2\t2.8284271247461903\n3\t0\n4\t2\n", ""},
      {"x=1 y='$2 +'", 1, "", "In \"$2 +\": "},
      {"x=1 y='$0 + 1'", 1, "", "\"$\" must be followed by a column number from 1 to 255."},
      {"x=1 y='$2 * k'", 1, "", "In \"$2 * k\": Unknown variable or constant"},
  };
  for (const TCase& c : cases) {
    const TCliRun r = RunCli({"-c", "table " + file + " " + c.args + "; graphs; values"});
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    std::string out = r.out;
    // Only the title and the count of the listing's line.
    if (const size_t tab = out.find("\tdata\t"); tab != std::string::npos) out.erase(tab, out.find('\n', tab) - tab);
    EXPECT_EQ(out, c.out) << c.args;
    // Successful cases must leave standard error empty: rows dropped by an expression bring no
    // warning, unlike add's skipped rows.
    if (c.err.empty()) EXPECT_EQ(r.err, "") << c.args;
    else EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
  }
}

TEST(CliImport, TableAddsAGraphPerColumnPair) {
  TTempDir dir;
  // The file is separated by spaces. skip=1 drops the "t u v" header, and the blank line between
  // rows is ignored.
  const std::string file = dir.Write("run.txt", "t u v\n0 1 2\n1 3 4\n\n2 5 6\n");
  // Pair 0:3 has X generated as 1, 2, 3 and is titled "run [3]". The single undo removes only the
  // second graph, leaving the first current.
  const TCliRun r = RunCli({"-c", "table " + file + " 1:2,0:3 skip=1; graphs; values 1; values 2; undo; graphs"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "1\trun [1;2]\t3\tdata\t" + file + "\t\n" +
            "2\trun [3]\t3\tdata\t" + file + "\t*\n" +
            "0\t1\n1\t3\n2\t5\n"
            "1\t2\n2\t4\n3\t6\n"
            // each graph has its own undo step
            "1\trun [1;2]\t3\tdata\t" + file + "\t*\n");
}

TEST(CliImport, TableSeparatorsDecimalCommaAndAPairWithTooFewPoints) {
  TTempDir dir;
  // Only the first row has a third column, so pair 1:3 gets one point and fails while 1:2 gets
  // three.
  const std::string file = dir.Write("c.csv", "0;1,5;9\r\n1;2,5\r\n2;3,5\r\n");
  // --keep-going runs on after the failed pair, so values prints the 1:2 graph, but the exit
  // status still reports the failure.
  const TCliRun r = RunCli({"--keep-going", "-c", "table " + file + " 1:3,1:2 sep=\";\" dec=,; values"});
  EXPECT_EQ(r.status, 1) << "the pair with one point is reported";
  EXPECT_EQ(r.out, "0\t1.5\n1\t2.5\n2\t3.5\n");
  EXPECT_NE(r.err.find("Error while reading data from " + file), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("c [1;3]"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Too few points for plotting."), std::string::npos) << r.err;
}

TEST(CliImport, TableRefusesColumnsTheModelCannotHold) {
  struct TCase {
    const char* pairs;
    const char* message;
  };
  // X may be 0 to 255, where 0 generates X, and Y 1 to 255. A single number is not a pair, and a
  // non-number fails as an integer.
  const TCase cases[] = {
      {"1:256", "Column pair \"1:256\": X must be 0 to 255 (0 generates X), Y 1 to 255."},
      {"1:0", "Column pair \"1:0\": X must be 0 to 255 (0 generates X), Y 1 to 255."},
      {"1:2,3", "Column pair \"3\" is not X:Y."},
      {"a:2", "'a' is not a valid integer value"},
  };
  for (const TCase& c : cases) {
    // t.txt does not exist, so the pairs are refused before any file is read, and standard error
    // must hold exactly this one prefixed line.
    const TCliRun r = RunCli({"-c", std::string("table t.txt ") + c.pairs});
    EXPECT_EQ(r.status, 1) << c.pairs;
    EXPECT_EQ(r.err, std::string("-c 1, command 1: table t.txt ") + c.pairs + ": " + c.message + "\n") << c.pairs;
  }
  const TCliRun unknown = RunCli({"-c", "table t.txt 1:2 skip=1 other=2"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("known: x, y, skip, sep, dec"), std::string::npos) << unknown.err;
}

TEST(CliImport, PasteMakesAGraphPerDataSectionWithItsLineFormat) {
  TTempDir dir;
  // Colours 0x00102030 and 0x00A0B0C0 are 1056816 and 10531008.
  const std::string text = dir.Write("clip.txt",
                                     "[PROPERTIES]\r\nColor=$00102030\r\nLinePen=1;1;4;$00102030;0\r\n"
                                     "PointerVisible=1\r\n\r\n[DATA]\r\n1\t10\r\n2\t20\r\n"
                                     "[PROPERTIES]\r\nColor=$00A0B0C0\r\n\r\n[DATA]\r\n5\r\n6\r\n7\r\n");
  const std::string project = (dir.Path() / "p.cprj").string();
  const TCliRun r = RunCli({"-c", "paste " + text + "; graphs; values 1; values 2; save " + project});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "1\t\t2\tdata\tClipboard\t\n"
            "2\t\t3\tdata\tClipboard\t*\n"
            "1\t10\n2\t20\n"
            "1\t5\n2\t6\n3\t7\n");
  const std::string saved = ReadAll(project);
  // The saved project stores colours as decimal numbers, and the pen's width of 4 comes from the
  // LinePen line.
  EXPECT_NE(saved.find("<Line Title=\"\" Color=\"1056816\" ShowInLegend=\"true\">\r\n"
                       "          <LinePen Visible=\"true\" Style=\"1\" Width=\"4\" Color=\"1056816\""),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<Line Title=\"\" Color=\"10531008\""), std::string::npos);
  // First and last find agreeing means there is at most one visible pointer, and the next check
  // makes it exactly one: the first section's PointerVisible=1.
  EXPECT_EQ(saved.find("<Pointer Visible=\"true\""), saved.rfind("<Pointer Visible=\"true\"")) << "first graph only";
  EXPECT_NE(saved.find("<Pointer Visible=\"true\""), std::string::npos);
}

TEST(CliImport, PasteOfBinaryEmptyOrMissingFilesFails) {
  TTempDir dir;
  // The length of 11 keeps the zero byte inside the string, and the control bytes after two valid
  // rows make the file read as binary.
  const std::string binary = dir.Write("bin.txt", std::string("1 2\n3 4\n\x02\x00\x01", 11));
  const std::string empty = dir.Write("empty.txt", "");
  const std::string missing = (dir.Path() / "none.txt").string();
  const struct {
    std::string file, message;
  } cases[] = {
      {binary, "Illegal symbol in input data (the data may be binary)."},
      {empty, "Clipboard does not contain data in an appropriate format"},
      {missing, missing},
  };
  for (const auto& c : cases) {
    const TCliRun r = RunCli({"-c", "paste " + c.file + "; graphs"});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << "\nstderr: " << r.err;
  }
}
