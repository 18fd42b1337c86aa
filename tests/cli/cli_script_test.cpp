// curvella-cli's scripts end to end: the script folders (the user's first,
// subfolders included), the two example scripts, results that are refused or
// partly dropped, tracebacks, values that must not outlive their run, an
// endless or sleeping script stopped by its time limit, and one that ignores
// the stop left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace {

// The example scripts are read from the source tree, and the opener below is run by its path with
// the sample files beside it.
const std::string kExamples = CURVELLA_SOURCE_DIR "/scripts/examples";

// The given entries replace the test process's environment, so the only user script folder is
// Curvella/scripts under this temporary data folder.
TCliRun RunWithData(const TTempDir& data, const std::vector<std::string>& args) {
  return RunCli(args, TCliRunOptions{{}, {"XDG_DATA_HOME=" + data.Path().string()}, {}, -1});
}

}  // namespace

// The listing has one line per script, with name, type and path separated by tabs. The user's
// scripts come first, then the examples. A script whose docstring sets no name is listed by its
// file stem ("plain"), and one without TYPE is a plotter.
TEST(CliScript, UserScriptsInSubfoldersComeBeforeTheProgramsExamples) {
  TTempDir data;
  std::filesystem::create_directories(data.Path() / "Curvella" / "scripts" / "lab" / "old");
  // The docstring header sets the type and the shown name. The body writes the length of the
  // parameter text into the first Y value, which proves below that param= reached the script.
  data.Write("Curvella/scripts/lab/old/ramp.py",
             "\"\"\"\nTYPE: OPENER\nname: Ramp reader\n\"\"\"\nValuesX.Value = [0, 1]\nValuesY.Value = [len(Param.Value), 1]\n");
  data.Write("Curvella/scripts/plain.py", "ValuesX.Value = [0]\nValuesY.Value = [0]\n");

  const TCliRun list = RunWithData(data, {"-c", "scripts"});
  ASSERT_EQ(list.status, 0) << list.err;
  const std::string user = (data.Path() / "Curvella" / "scripts").string();
  // rfind at position 0 matches only at the start, so the output must begin with both user scripts
  // and then the first example.
  EXPECT_EQ(list.out.rfind("Ramp reader\topener\t" + user + "/lab/old/ramp.py\nplain\tplotter\t" + user +
                               "/plain.py\nDamped sine\tplotter\t",
                           0),
            0u)
      << list.out;
  EXPECT_NE(list.out.find("Two-column data (TCD)\topener\t"), std::string::npos) << list.out;

  // A tab in a name, a line end in a file name: still one line of three columns per script.
  data.Write("Curvella/scripts/odd\nfile.py", "\"\"\"\nname: two\tcolumns\n\"\"\"\n");
  const TCliRun odd = RunWithData(data, {"-c", "scripts"});
  ASSERT_EQ(odd.status, 0) << odd.err;
  // The tab of the name and the line end of the file name are each printed as a blank.
  EXPECT_NE(odd.out.find("\ntwo columns\tplotter\t" + user + "/odd file.py\nplain\t"), std::string::npos) << odd.out;

  // A script by its name, letter case aside, with its parameter.
  const TCliRun run = RunWithData(data, {"-c", "script \"ramp READER\" param=abc; values"});
  // With param=abc the first Y is len("abc") = 3, so the values read 0 3 and 1 1.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0\t3\n1\t1\n");
}

TEST(CliScript, TheExamplesPlotAndOpenTheirOwnFormat) {
  const TCliRun sine = RunCli({"-c", "script \"Damped sine\"; graphs; values"});
  ASSERT_EQ(sine.status, 0) << sine.err;
  EXPECT_EQ(sine.out.rfind("Damped sine: 2001 points, decay 4\n1\tDamped sine\t2001\t", 0), 0u) << sine.out.substr(0, 200);
  EXPECT_NE(sine.out.find("\n0.25\t0.9394130628134758\n"), std::string::npos) << "exp(-1/16) at the first crest";

  const TCliRun tcd = RunCli({"-c", "script " + kExamples + "/two_column_opener.py param=" + kExamples +
                                        "/sample.tcd; values"});
  ASSERT_EQ(tcd.status, 0) << tcd.err;
  // The values are printed at full precision, so the third shows as 26.200000000000003 and not as
  // 26.2.
  EXPECT_EQ(tcd.out.rfind(kExamples + "/sample.tcd: 9 points (Oven temperature)\n0\t21.5\n0.5\t23\n1\t26.200000000000003\n", 0),
            0u)
      << tcd.out;

  TTempDir dir;
  const std::string bad = dir.Write("bad.tcd", "TCD 1\n---\n1 2\n3\n");
  const TCliRun broken = RunCli({"-c", "script " + kExamples + "/two_column_opener.py param=" + bad + "; graphs"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("FormatError: " + bad + ", line 4: two columns expected"), std::string::npos) << broken.err;
  EXPECT_EQ(broken.out, "");
}

TEST(CliScript, RefusedAndPartlyDroppedResults) {
  TTempDir dir;
  struct TCase {
    std::string code;
    int status;
    std::string err;  // part of standard error
    std::string out;  // values of the graph made, if any
  };
  // A count mismatch refuses the whole result. A value of the wrong type is dropped together with
  // its partner: 30 goes with 'x'. Counts are compared as given, before any drop, so 2 X against 3
  // Y is refused even though dropping 'x' would make them equal. numpy int64 and float32 arrays
  // are accepted, and 2**40 prints as 1099511627776. A dict is refused by its type.
  const TCase cases[] = {
      {"ValuesX.Value = [1, 2, 3]\nValuesY.Value = [1, 2, 3, 4]\n", 1,
       "The count of X values (3) differs from the count of Y values (4).", ""},
      {"ValuesX.Value = [10, 20, 30]\nValuesY.Value = [1, 2, 'x']\n", 0,
       "Y: wrong value type at index 2 (str), expected float. Value skipped.", "10\t1\n20\t2\n"},
      {"ValuesX.Value = [1, 2]\nValuesY.Value = [1, 2, 'x']\n", 1,
       "The count of X values (2) differs from the count of Y values (3).", ""},
      {"import numpy as np\nValuesX.Value = np.arange(3, dtype=np.int64) * 2**40\nValuesY.Value = np.float32([0.5, 1, 2])\n",
       0, "", "0\t0.5\n1099511627776\t1\n2199023255552\t2\n"},
      {"ValuesX.Value = {1: 2}\nValuesY.Value = [1]\n", 1, "Wrong type of result value X (dict), expected list.", ""},
  };
  int n = 0;
  for (const TCase& c : cases) {
    const std::string file = dir.Write("case" + std::to_string(++n) + ".py", c.code);
    const TCliRun r = RunCli({"-c", "script " + file + "; values"});
    EXPECT_EQ(r.status, c.status) << c.code << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.code << r.err;
    // A refused result makes no graph, so values must leave standard output empty.
    if (c.status == 0) EXPECT_EQ(r.out, c.out) << c.code;
    else EXPECT_EQ(r.out, "") << c.code;
  }
}

TEST(CliScript, AnExceptionGivesItsTracebackAndNoGraph) {
  TTempDir dir;
  const std::string file = dir.Write("fail.py", "print('started')\nValuesX.Value = [1]\nValuesY.Value = [1]\n"
                                                "raise ValueError('no data in ' + str(Param.Value))\n");
  // --keep-going lets graphs run after the failing script. It prints nothing, so the X and Y set
  // before the raise made no graph.
  const TCliRun r = RunCli({"--keep-going", "-c", "script " + file + " param=x.dat; graphs"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "started\n") << "the output before the error, and no graph";
  // Param.Value carries param=x.dat into the exception's message.
  EXPECT_NE(r.err.find("Traceback (most recent call last):\n  File \"" + file + "\", line 4, in <module>\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("ValueError: no data in x.dat"), std::string::npos) << r.err;
}

TEST(CliScript, WithQuietOrIntoAPipeWhatAScriptPrintsGoesToStandardError) {
  TTempDir dir;
  const std::string file = dir.Write("talk.py", "print('made two points')\nValuesX.Value = [1, 2]\nValuesY.Value = [3, 4]\n");
  const std::string commands = "script " + file + "; values";
  // Here standard output is a file that RunCli reads back, so the print stays in it, ahead of the
  // values.
  const TCliRun plain = RunCli({"-c", commands});
  EXPECT_EQ(plain.out, "made two points\n1\t3\n2\t4\n") << "into a file it stays in standard output";
  const TCliRun quiet = RunCli({"-q", "-c", commands});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "1\t3\n2\t4\n");
  EXPECT_EQ(quiet.err, "made two points\n");

  int fds[2];
  // With a pipe as standard output the script's print goes to standard error, as it does with -q.
  ASSERT_EQ(pipe(fds), 0);
  TCliRunOptions piped;
  piped.stdoutFd = fds[1];
  const TCliRun r = RunCli({"-c", commands}, piped);
  // RunCli has returned the exit status, so the program has ended and its few bytes wait in the
  // pipe for the single read below. A failed read (-1) is clamped to an empty string.
  close(fds[1]);
  std::string data(256, '\0');
  data.resize(static_cast<size_t>(std::max<ssize_t>(0, read(fds[0], data.data(), data.size()))));
  close(fds[0]);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(data, "1\t3\n2\t4\n");
  EXPECT_EQ(r.err, "made two points\n");
}

TEST(CliScript, NoValuesStayFromTheRunBefore) {
  TTempDir dir;
  const std::string plot = dir.Write("plot.py", "ValuesX.Value = [1, 2]\nValuesY.Value = [3, 4]\n");
  const std::string nothing = dir.Write("nothing.py", "print('nothing made')\n");
  // The second script sets neither X nor Y. If values of the first run remained, they would form a
  // second graph and graphs would list two.
  const TCliRun r = RunCli({"-c", "script " + plot + "; script " + nothing + "; graphs"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "nothing made\n1\tplot\t2\tdata\tplot\t*\n") << "one graph only";
}

TEST(CliScript, AnEndlessLoopIsStoppedAndTheNextScriptRuns) {
  TTempDir dir;
  const std::string loop = dir.Write("loop.py", "n = 0\nwhile True:\n    n += 1\n");
  // min(n, 1) works only because n, set by the stopped loop, is still defined in the interpreter's
  // globals. The expected X of 1 means n was at least 1.
  const std::string plot = dir.Write("plot.py", "ValuesX.Value = [min(n, 1)]\nValuesY.Value = [7]\n");
  const TCliRun r = RunCli({"--keep-going", "-c", "script " + loop + " timeout=0.2; script " + plot + "; values"});
  EXPECT_EQ(r.status, 1) << "the stopped script counts as failed";
  EXPECT_NE(r.err.find(loop + "\", line "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("KeyboardInterrupt"), std::string::npos) << r.err;
  // The interpreter goes on, with what the loop left in its globals.
  EXPECT_EQ(r.out, "1\t7\n");
}

TEST(CliScript, AScriptBlockedInASleepIsStoppedAndOneThatIgnoresTheStopIsLeftBehind) {
  TTempDir dir;
  // flush=True puts 'sleeping' out before the interrupt, so it reaches standard output ahead of
  // the values.
  const std::string sleep = dir.Write("sleep.py", "import time\nprint('sleeping', flush=True)\ntime.sleep(600)\n");
  // The script catches each KeyboardInterrupt and sleeps on. It ends only when its 5 seconds are
  // over, and its result is then dropped.
  const std::string stubborn = dir.Write("stubborn.py",
                                         "import time\n"
                                         "end = time.monotonic() + 5\n"
                                         "while time.monotonic() < end:\n"
                                         "    try:\n"
                                         "        time.sleep(0.1)\n"
                                         "    except KeyboardInterrupt:\n"
                                         "        print('ignored')\n"
                                         "ValuesX.Value = [0]\nValuesY.Value = [0]\n");
  const std::string plot = dir.Write("plot.py", "ValuesX.Value = [1]\nValuesY.Value = [7]\n");

  const TCliRun slept = RunCli({"--keep-going", "-c", "script " + sleep + " timeout=0.3; script " + plot + "; values"});
  EXPECT_EQ(slept.status, 1);
  EXPECT_NE(slept.err.find("line 3, in <module>\n    time.sleep(600)\nKeyboardInterrupt"), std::string::npos)
      << slept.err;
  EXPECT_EQ(slept.out, "sleeping\n1\t7\n");

  // Left behind after 3 seconds. A script after it waits until it has ended (the second one's time runs
  // out while it waits), and its own result is all there is.
  const TCliRun left = RunCli({"--keep-going", "-c", "script " + stubborn + " timeout=0.3; script " + plot +
                                                         " timeout=0.5; script " + plot + "; values"});
  // The first plot's timeout=0.5 is spent waiting for the stubborn script, so command 2 fails
  // without running. The third plot has no timeout, and it gives the only values, 1 7.
  EXPECT_EQ(left.status, 1);
  EXPECT_NE(left.err.find("Script stubborn does not stop after the interrupt; it was left to end on its own and its "
                          "result is dropped."),
            std::string::npos)
      << left.err;
  EXPECT_NE(left.err.find("command 2: script " + plot + " timeout=0.5: The script was stopped before it started."),
            std::string::npos)
      << left.err;
  EXPECT_EQ(left.out, "ignored\n1\t7\n");
}
