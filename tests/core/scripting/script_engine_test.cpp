// Scripts found, named and run without a window: headers, folders, results
// turned into graphs, Python errors with their tracebacks, and a script that
// never ends stopped from outside.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "core/base/progress.h"
#include "core/model/graph.h"
#include "core/model/user_prompts.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/scripting/py_script_host.h"
#include "core/scripting/script.h"
#include "core/scripting/script_engine.h"
#include "core/undo/history.h"
#include "support/temp_dir.h"

using namespace curvella;
using curvella::test::TTempDir;

namespace {

// ---- headers and folders ---------------------------------------------------

TEST(ScriptHeader, NameAndTypeFromTheLeadingStringLiteral) {
  struct TCase {
    const char* file;
    const char* text;
    const char* name;
    bool opener;
  };
  const TCase cases[] = {
      {"plot.py", "\"\"\"\ntype: plotter\nname: Damped Sine\n\"\"\"\nValuesX.Value = []\n", "Damped Sine", false},
      {"open.py", "'''\n  TYPE:   OPENER  \n  Name:  My Reader \n'''\n", "My Reader", true},
      {"Type.py", "\"\"\"\ntype:Opener\n\"\"\"\n", "Type", true},
      {"bare.py", "ValuesX.Value = [1]\n", "bare", false},
      // Only the first of each key counts; other types are plotters.
      {"twice.py", "\"\"\"\ntype: filter\nname: First\ntype: opener\nname: Second\n\"\"\"\n", "First", false},
      // The key must open the line.
      {"inline.py", "# name: Not this\n", "inline", false},
      // Control characters (tabs, DEL, U+0085) would split a listing's columns or lines: each becomes a blank.
      {"tabs.py", "\"\"\"\nname: A\tB\x01" "C\x7f\xc2\x85" "D \xd0\x94\xd0\xbe\xd0\xbc\n\"\"\"\n", "A B C  D \xd0\x94\xd0\xbe\xd0\xbc",
       false},
      {"file\tname.py", "", "file name", false},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    const TScript s = ReadScript(dir.Write(c.file, c.text));
    EXPECT_EQ(s.Name, c.name) << c.file;
    EXPECT_EQ(s.Opener, c.opener) << c.file;
    EXPECT_EQ(s.FileName, (dir.Path() / c.file).string());
  }
}

// The header is looked for at the file's start only: listing the scripts must
// not read a huge file (or one that is one endless line) whole.
TEST(ScriptHeader, OnlyTheFirstPartOfTheFileIsRead) {
  TTempDir dir;
  const std::string file = (dir.Path() / "huge.py").string();
  {
    std::ofstream out(file, std::ios::binary);
    out << "\"\"\"\ntype: opener\n\"\"\"\nx = 1  # ";
    out.seekp(64 << 20);  // a sparse file: 64 MiB without a line end
    out << "\nname: Far away\n";
  }
  const TScript s = ReadScript(file);
  EXPECT_EQ(s.Name, "huge") << "a name after the first lines does not count";
  EXPECT_TRUE(s.Opener);

  // The lines of a header beyond a long first line are still found while they lie near the start.
  const TScript near = ReadScript(dir.Write("near.py", std::string(2000, '#') + "\nname: Near\n"));
  EXPECT_EQ(near.Name, "Near");
}

TEST(ScriptFolders, SubfoldersAtAnyDepthSortedPerFolderUserFirst) {
  TTempDir user, program;
  std::filesystem::create_directories(user.Path() / "b" / "deep");
  std::filesystem::create_directories(program.Path() / "tools");
  user.Write("z.py", "");
  user.Write("b/deep/a.py", "\"\"\"\nname: Deep\n\"\"\"\n");
  user.Write("b/notes.txt", "");
  user.Write("b/script.pyc", "");
  program.Write("tools/one.py", "");
  program.Write("a.py", "");
  std::filesystem::create_directories(program.Path() / "folder.py");  // a folder is no script

  const auto scripts = FindScripts({user.Path().string(), "/nonexistent/folder", program.Path().string()});
  std::vector<std::string> names;
  for (const TScript& s : scripts) names.push_back(s.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Deep", "z", "a", "one"}));

  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(ScriptFolders("/opt/curvella"),
            (std::vector<std::string>{"/data/home/Curvella/scripts", "/opt/curvella/scripts"}));
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(ScriptFolders("/opt/curvella").front(), "/home/u/.local/share/Curvella/scripts");
  // Installed: no "scripts" beside the program, the shipped ones under the prefix's share folder.
  TTempDir prefix;
  std::filesystem::create_directories(prefix.Path() / "bin");
  std::filesystem::create_directories(prefix.Path() / "share" / "curvella" / "scripts");
  EXPECT_EQ(ScriptFolders((prefix.Path() / "bin").string()).back(),
            (prefix.Path() / "share" / "curvella" / "scripts").string());
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", oldHome.c_str(), 1);
}

// ---- running ----------------------------------------------------------------

// One interpreter serves the whole test program; each test gets a fresh engine
// and project around it, as a program's later runs would.
// Answers the question whether to abandon a script that does not stop.
class TAnswers : public IUserPrompts {
public:
  bool AskYesNo(const std::string& text) override {
    Questions.push_back(text);
    return Yes;
  }
  void ShowError(const std::string& text) override { ADD_FAILURE() << "error box: " << text; }
  std::optional<std::string> InputText(const std::string&, const std::string&) override { return std::nullopt; }
  bool Yes = true;
  std::vector<std::string> Questions;
};

class ScriptRun : public ::testing::Test {
protected:
  ScriptRun() : plots(TModelServices{&history}) {
    plot = plots.AddPlot();
    engine.OnError = [this](const TScript*, const std::string& m) { errors.push_back(m); };
  }

  TGraph* Run(const std::string& code, std::optional<std::string> param = {}, IProgress* progress = nullptr) {
    const std::string file = dir.Write("s" + std::to_string(++count) + ".py", code);
    errors.clear();
    return engine.RunScript(ReadScript(file), *plot, param, progress);
  }

  std::string AllErrors() const {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
  }

  TTempDir dir;
  TKavHistory history;
  TPlots plots;
  TPlot* plot;
  TAnswers answers;
  TScriptEngine engine{{}, &answers};
  std::vector<std::string> errors;
  int count = 0;
};

TEST_F(ScriptRun, ListsAndNumbersBecomeAGraph) {
  TGraph* g = Run("ValuesX.Value = [0, 1.5, 2**60]\nValuesY.Value = (3, -4, 5.25)\n");
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_TRUE(errors.empty()) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 1.5, 1152921504606846976.0}));
  EXPECT_EQ(g->ValuesY(), (TValueArray{3, -4, 5.25}));
  EXPECT_EQ(plot->GraphCount(), 1u);
  EXPECT_EQ(g->Title(), "s1") << "named after the script";
}

TEST_F(ScriptRun, CountsThatDifferAddNoGraph) {
  EXPECT_EQ(Run("ValuesX.Value = [1, 2, 3]\nValuesY.Value = [1, 2, 3, 4]\n"), nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "The count of X values (3) differs from the count of Y values (4)."}));
  EXPECT_EQ(plot->GraphCount(), 0u);
}

TEST_F(ScriptRun, ABadElementDropsItsPointFromBothArrays) {
  TGraph* g = Run("ValuesX.Value = [10, 20, 30, 40]\nValuesY.Value = [1, 2, 'x', 4]\n");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"Y: wrong value type at index 2 (str), expected float. Value skipped."}));
  EXPECT_EQ(g->ValuesX(), (TValueArray{10, 20, 40})) << "X keeps step with Y";
  EXPECT_EQ(g->ValuesY(), (TValueArray{1, 2, 4}));

  // Elements are counted before dropping: two X against three Y is a count mismatch.
  EXPECT_EQ(Run("ValuesX.Value = [1, 2]\nValuesY.Value = [1, 2, 'x']\n"), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "The count of X values (2) differs from the count of Y values (3).");

  // Bools, ints beyond a double and None are no numbers; bad places in X and Y both go.
  g = Run("ValuesX.Value = [True, 1, 2, 3, 10**400]\nValuesY.Value = [1, None, 2, 3, 4]\n");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ValuesX(), (TValueArray{2, 3}));
  EXPECT_EQ(errors.size(), 3u) << AllErrors();
  EXPECT_NE(AllErrors().find("X: wrong value type at index 4 (int)"), std::string::npos) << AllErrors();

  // A flood of bad elements is summed up after the first twenty.
  EXPECT_EQ(Run("ValuesX.Value = ['a'] * 1000\nValuesY.Value = [0] * 1000\n"), nullptr);
  EXPECT_EQ(errors.size(), 21u);
  EXPECT_EQ(errors.back(), "X: 980 more values of a wrong type skipped.");
}

TEST_F(ScriptRun, ASingleValueIsReportedAndCountsAsNothing) {
  EXPECT_EQ(Run("ValuesX.Value = 5\nValuesY.Value = 'abc'\n"), nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"Wrong type of result value X (int), expected list.",
                                              "Wrong type of result value Y (str), expected list."}));
}

TEST_F(ScriptRun, ArraysAreTakenWholeNumpyAndArrayModule) {
  TGraph* g = Run(
      "import array\n"
      "ValuesX.Value = array.array('i', [1, -2, 3])\n"
      "ValuesY.Value = memoryview(array.array('f', [0.5, 1.5, 2.5]))\n");
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{1, -2, 3}));
  EXPECT_EQ(g->ValuesY(), (TValueArray{0.5, 1.5, 2.5}));

  TPyScriptHost& host = engine.Host();
  if (!host.ExecuteText("import numpy")) GTEST_SKIP() << "numpy is not installed";
  g = Run(
      "import numpy as np\n"
      "x = np.linspace(0, 1, 5)\n"
      "ValuesX.Value = x\n"
      "ValuesY.Value = np.arange(10, dtype=np.int16)[::2]\n");  // a strided view
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_TRUE(errors.empty()) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 0.25, 0.5, 0.75, 1}));
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 2, 4, 6, 8}));

  // numpy scalars in a list, and an object array with a bad element.
  g = Run("import numpy as np\nValuesX.Value = [np.float64(1), np.int64(2), np.int32(3)]\n"
          "ValuesY.Value = np.array([1, 2, 'x'], dtype=object)\n");
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{1, 2}));
  EXPECT_EQ(errors, (std::vector<std::string>{"Y: wrong value type at index 2 (str), expected float. Value skipped."}));

  // Two dimensions or complex numbers are no list of numbers.
  EXPECT_EQ(Run("import numpy as np\nValuesX.Value = np.zeros((2, 2))\nValuesY.Value = np.zeros(2, complex)\n"),
            nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"Wrong type of result value X (numpy.ndarray), expected list.",
                                              "Wrong type of result value Y (numpy.ndarray), expected list."}));
}

TEST_F(ScriptRun, APythonErrorGivesItsTracebackAndNoGraph) {
  std::string output;
  engine.Host().SetOutput([&](std::string_view t) { output += t; });
  EXPECT_EQ(Run("print('before')\nValuesX.Value = [1]\nValuesY.Value = [1]\n\ndef f():\n    return 1 / 0\nf()\n"),
            nullptr);
  engine.Host().SetOutput(nullptr);
  EXPECT_EQ(output, "before\n");
  ASSERT_EQ(errors.size(), 1u);
  const std::string& tb = errors[0];
  EXPECT_EQ(tb.rfind("Traceback (most recent call last):", 0), 0u) << tb;
  EXPECT_NE(tb.find("s1.py\", line 7, in <module>"), std::string::npos) << tb;
  EXPECT_NE(tb.find("line 6, in f"), std::string::npos) << tb;
  EXPECT_NE(tb.find("ZeroDivisionError: division by zero"), std::string::npos) << tb;
  EXPECT_EQ(plot->GraphCount(), 0u);

  EXPECT_EQ(Run("def (:\n"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SyntaxError"), std::string::npos) << errors[0];

  // sys.exit() ends a script normally; another code is an error.
  EXPECT_NE(Run("import sys\nValuesX.Value = [1]\nValuesY.Value = [2]\nsys.exit()\n"), nullptr) << AllErrors();
  EXPECT_EQ(Run("import sys\nValuesX.Value = [1]\nValuesY.Value = [2]\nsys.exit(3)\n"), nullptr);
  EXPECT_NE(AllErrors().find("SystemExit: 3"), std::string::npos) << AllErrors();
}

TEST_F(ScriptRun, NoValuesStayFromTheRunBefore) {
  ASSERT_NE(Run("ValuesX.Value = [1, 2]\nValuesY.Value = [3, 4]\nkept = 7\n"), nullptr);
  EXPECT_EQ(Run("print(kept)\n"), nullptr);
  EXPECT_TRUE(errors.empty()) << AllErrors();
  EXPECT_EQ(plot->GraphCount(), 1u) << "a script that assigns nothing adds nothing";

  // A script that replaced a variable itself gets a fresh one next time.
  TGraph* g = Run("ValuesX = [5, 6]\nValuesY = [7, 8]\n");
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{5, 6}));
  EXPECT_EQ(Run("assert ValuesX.Value is None and ValuesY.Value is None\n"), nullptr);
  EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(ScriptRun, ParamReachesTheScriptAndKeepsItsValue) {
  const std::string code = "ValuesX.Value = [len(Param.Value)]\nValuesY.Value = [0]\n";
  TGraph* g = Run(code, "/data/file.abc");
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{14}));
  g = Run(code);  // a cancelled file dialog
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{14}));
}

TEST_F(ScriptRun, AModuleBesideTheScriptDoesNotShadowTheStandardLibrary) {
  // colorsys: a standard module nothing else here imports.
  dir.Write("colorsys.py", "raise ImportError('the copy beside the script was imported')\n");
  TGraph* g = Run("import colorsys\nValuesX.Value = [colorsys.rgb_to_hsv(0, 0, 1)[0]]\nValuesY.Value = [0]\n");
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{2.0 / 3.0}));
}

TEST_F(ScriptRun, ModulesBesideAScriptAreLoadedAfreshForEachRun) {
  TTempDir other;
  dir.Write("helper.py", "VALUE = 1\n");
  other.Write("helper.py", "VALUE = 2\n");
  const std::string code = "import helper\nValuesX.Value = [helper.VALUE]\nValuesY.Value = [0]\n";
  auto run = [&](const TTempDir& folder) -> double {
    errors.clear();
    TGraph* g = engine.RunScript(ReadScript(folder.Write("uses_helper.py", code)), *plot, {}, nullptr);
    return g && g->ValueCount() == 1 ? g->ValueX(0) : -1;
  };
  EXPECT_EQ(run(dir), 1) << AllErrors();
  EXPECT_EQ(run(other), 2) << "each script gets the helper beside it";
  dir.Write("helper.py", "VALUE = 3\n");
  EXPECT_EQ(run(dir), 3) << "an edited helper is read again";

  // Nothing of a run stays on the path or among the loaded modules; standard modules stay loaded.
  Run("import sys, json\nsys.path.append('/tmp/added-by-a-script')\nimport helper\n");
  EXPECT_TRUE(errors.empty()) << AllErrors();
  TGraph* g = Run("import sys\nValuesX.Value = [('helper' in sys.modules) + 0, ('json' in sys.modules) + 0,\n"
                  "  ('/tmp/added-by-a-script' in sys.path) + 0, sys.path.count(" +
                  std::string("'") + dir.Path().string() + "')]\nValuesY.Value = [0] * 4\n");
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 1, 0, 1})) << "only the running script's folder is on the path";
}

// Cancels at its third step, as a user pressing Cancel would.
class TCancelAfter : public IProgress {
public:
  explicit TCancelAfter(int steps) : m_left(steps) {}
  void Start(const std::string& text, std::uint64_t) override { Text = text; }
  void Step(std::uint64_t) override {
    ++Steps;
    if (--m_left <= 0) throw ECancelled();
  }
  std::string Text;
  int Steps = 0;

private:
  int m_left;
};

TEST_F(ScriptRun, AnEndlessLoopIsInterruptedAndTheHostStaysUsable) {
  TCancelAfter cancel(3);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("ValuesX.Value = [1]\nValuesY.Value = [1]\nwhile True:\n    pass\n", {}, &cancel), nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(cancel.Steps, 3);
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(cancel.Text, "Running script s1");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("KeyboardInterrupt"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("line 3, in <module>"), std::string::npos) << errors[0];
  EXPECT_EQ(plot->GraphCount(), 0u);

  // The script may catch the interrupt and end in its own way.
  TCancelAfter again(2);
  TGraph* g = Run("try:\n    while True:\n        pass\nexcept KeyboardInterrupt:\n    ValuesX.Value = [1]\n"
                  "    ValuesY.Value = [2]\n",
                  {}, &again);
  ASSERT_NE(g, nullptr) << AllErrors();

  EXPECT_NE(Run("ValuesX.Value = [1]\nValuesY.Value = [2]\n"), nullptr) << AllErrors();
}

// Steps and stage texts as the caller's side sees them, with the threads that called.
class TRecordingProgress : public IProgress {
public:
  explicit TRecordingProgress(int cancelAt = 0) : m_cancelAt(cancelAt) {}
  void Start(const std::string& text, std::uint64_t) override {
    Texts.push_back(text);
    Threads.insert(std::this_thread::get_id());
  }
  void Step(std::uint64_t) override {
    ++Steps;
    Threads.insert(std::this_thread::get_id());
    if (m_cancelAt && Steps >= m_cancelAt) throw ECancelled();
  }
  void Wait(const std::string& text) override {
    if (Texts.back() != text) Texts.push_back(text);
    Threads.insert(std::this_thread::get_id());
  }
  std::vector<std::string> Texts;
  std::set<std::thread::id> Threads;
  int Steps = 0;

private:
  int m_cancelAt;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A script blocked in a call (sleep, a read) gets the interrupt too; the
// program's side of the run, its output and problems, stay on the caller's thread.
TEST_F(ScriptRun, CancelEndsABlockingSleep) {
  std::string output;
  std::set<std::thread::id> threads;
  engine.Host().SetOutput([&](std::string_view t) {
    output += t;
    threads.insert(std::this_thread::get_id());
  });
  engine.OnError = [&](const TScript*, const std::string& m) {
    errors.push_back(m);
    threads.insert(std::this_thread::get_id());
  };
  TRecordingProgress progress(5);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("import time\nprint('sleeping', flush=True)\ntime.sleep(30)\n", {}, &progress), nullptr);
  EXPECT_LT(SecondsSince(start), 5.0);
  engine.Host().SetOutput(nullptr);
  EXPECT_EQ(progress.Steps, 5);
  EXPECT_EQ(output, "sleeping\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("line 3, in <module>"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("KeyboardInterrupt"), std::string::npos) << errors[0];
  threads.insert(progress.Threads.begin(), progress.Threads.end());
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});

  // Nothing of the interrupt is left over for the next run.
  EXPECT_NE(Run("import time\ntime.sleep(0.2)\nValuesX.Value = [1]\nValuesY.Value = [2]\n"), nullptr) << AllErrors();
}

// Ignores interrupts for a while, then hands back a point.
const char* const kStubborn =
    "import time\n"
    "end = time.monotonic() + %s\n"
    "while time.monotonic() < end:\n"
    "    try:\n"
    "        time.sleep(0.1)\n"
    "    except KeyboardInterrupt:\n"
    "        pass\n"
    "print('stubborn ends')\n"
    "ValuesX.Value = [1]\nValuesY.Value = [1]\n";

std::string Stubborn(const char* seconds) {
  std::string code = kStubborn;
  code.replace(code.find("%s"), 2, seconds);
  return code;
}

TEST_F(ScriptRun, AScriptThatDoesNotStopIsAbandonedAndTheNextOneWaitsForIt) {
  engine.StopTimeout = std::chrono::milliseconds(300);
  std::string output;
  engine.Host().SetOutput([&](std::string_view t) { output += t; });
  TRecordingProgress cancel(2);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(Stubborn("2"), {}, &cancel), nullptr);
  EXPECT_LT(SecondsSince(start), 1.5) << "abandoned, not waited for";
  ASSERT_EQ(answers.Questions.size(), 1u);
  EXPECT_EQ(answers.Questions[0].rfind("Script s1 does not stop.", 0), 0u) << answers.Questions[0];
  EXPECT_EQ(cancel.Texts, (std::vector<std::string>{"Running script s1", "Stopping script s1"}));
  EXPECT_TRUE(errors.empty()) << AllErrors();

  // The next script waits for the interpreter, then runs; the abandoned result and output are dropped.
  TRecordingProgress next;
  TGraph* g = Run("import time\ntime.sleep(0.3)\nValuesX.Value = [5]\nValuesY.Value = [6]\nprint('next')\n", {}, &next);
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_GT(SecondsSince(start), 1.9) << "it ran after the abandoned one ended";
  EXPECT_EQ(next.Texts, (std::vector<std::string>{"Script s2 waits for the previous script to end", "Running script s2"}));
  EXPECT_EQ(plot->GraphCount(), 1u);
  EXPECT_EQ(output, "next\n");
  engine.Host().SetOutput(nullptr);

  // Cancel while waiting drops the run before it starts.
  EXPECT_EQ(Run(Stubborn("1.5"), {}, &cancel), nullptr);
  TRecordingProgress drop(1);
  EXPECT_EQ(Run("ValuesX.Value = [5]\nValuesY.Value = [6]\n", {}, &drop), nullptr);
  EXPECT_EQ(drop.Texts, std::vector<std::string>{"Script s4 waits for the previous script to end"});
  EXPECT_TRUE(errors.empty()) << AllErrors();
  EXPECT_EQ(plot->GraphCount(), 1u);
  // Without a progress nothing is cancelled: this one waits its turn.
  EXPECT_NE(Run("ValuesX.Value = [5]\nValuesY.Value = [6]\n"), nullptr) << AllErrors();
}

TEST_F(ScriptRun, NotAbandoningKeepsWaitingAndTheResultCounts) {
  engine.StopTimeout = std::chrono::milliseconds(200);
  answers.Yes = false;
  TRecordingProgress cancel(1);
  TGraph* g = Run(Stubborn("1"), {}, &cancel);
  ASSERT_NE(g, nullptr) << AllErrors();
  EXPECT_GE(answers.Questions.size(), 1u);
  EXPECT_EQ(g->ValuesY(), (TValueArray{1}));
}

// Without anyone to ask (curvella-cli) a script that does not stop is abandoned, and says so.
TEST_F(ScriptRun, WithoutPromptsAStuckScriptIsAbandonedWithAMessage) {
  TScriptEngine alone{{}};
  alone.StopTimeout = std::chrono::milliseconds(200);
  alone.OnError = [&](const TScript*, const std::string& m) { errors.push_back(m); };
  TRecordingProgress cancel(1);
  EXPECT_EQ(alone.RunScript(ReadScript(dir.Write("stuck.py", Stubborn("1"))), *plot, {}, &cancel), nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{"Script stuck does not stop after the interrupt; it was left to end "
                                             "on its own and its result is dropped."});
  EXPECT_NE(Run("ValuesX.Value = [5]\nValuesY.Value = [6]\n"), nullptr) << AllErrors();
}

}  // namespace
