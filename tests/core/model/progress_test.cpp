// Long reads and writes report to the program's progress and stop cleanly
// when it is cancelled: nothing half-read joins the project, no error is
// shown, and a cancelled save leaves the old file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "core/base/texts.h"
#include "core/calc/formula.h"
#include "core/model/plots.h"
#include "core/model/project_file.h"
#include "core/readers/file_readers.h"
#include "core/undo/history.h"
#include "model_world.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// Records every report; raises ECancelled at the step numbered CancelAt (counted from 1).
class TRecordingProgress : public IProgress {
public:
  // One Start call: its text and total, and every done value passed to Step until the next Start.
  struct TStage {
    std::string Text;
    uint64_t Total;
    std::vector<uint64_t> Steps;
  };
  std::vector<TStage> Stages;
  // 0 never cancels. Steps are counted across all stages, so a cancel can fall in a later file.
  int CancelAt = 0;

  void Start(const std::string& text, uint64_t total) override { Stages.push_back({text, total, {}}); }
  void Step(uint64_t done) override {
    Stages.back().Steps.push_back(done);
    // m_steps advances only while CancelAt is set, and the throw comes after the step is recorded,
    // so the cancelling step still appears in Steps.
    if (CancelAt > 0 && ++m_steps == CancelAt) throw ECancelled();
  }

private:
  int m_steps = 0;
};

// Like TModelWorld, but with the standard readers for real files on disk, a recording progress
// wired into the services, one diagram made up front, and a temporary folder.
struct TProgressWorld {
  TKavHistory history;
  TScriptedPrompts prompts;
  TFileReaders readers;
  TRecordingProgress progress;
  TPlots plots;
  TTempDir dir;

  // plots is declared after the members MakeServices points to, so they already exist when its
  // initialiser runs.
  TProgressWorld() : plots(MakeServices()) {
    RegisterStandardReaders(readers);
    plots.AddPlot();
  }
  TModelServices MakeServices() {
    TModelServices s;
    s.History = &history;
    s.Prompts = &prompts;
    s.Readers = &readers;
    s.Progress = &progress;
    return s;
  }
  TPlot& Plot() { return *plots.Items(0); }
};

// About `lines` lines of two numbers: more than one read block for a few hundred thousand.
std::string Lines(size_t lines) {
  std::string s;
  for (size_t i = 0; i < lines; ++i) s += std::to_string(i) + " " + std::to_string(i * 0.5) + "\n";
  return s;
}

// Empty and one-element vectors pass, and equal neighbours count as ascending.
bool Ascending(const std::vector<uint64_t>& v) {
  for (size_t i = 1; i < v.size(); ++i)
    if (v[i] < v[i - 1]) return false;
  return true;
}

}  // namespace

// Each file gets its own stage, whose total is the file's size in bytes and whose steps rise to
// exactly that size. The 300000-line file must report more than twice.
TEST(Progress, ReadingReportsEachFileUpToItsSize) {
  TProgressWorld w;
  const std::string small = w.dir.Write("small.txt", "1 2\n3 4\n");
  const std::string big = w.dir.Write("big.txt", Lines(300000));
  const std::vector<std::string> files{small, big};
  w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(nullptr, std::string()), &files);
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  ASSERT_EQ(w.progress.Stages.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto& stage = w.progress.Stages[i];
    EXPECT_EQ(stage.Text, TxtFmt("Progress_ReadFile", {files[i]}));
    EXPECT_EQ(stage.Total, std::filesystem::file_size(files[i]));
    ASSERT_FALSE(stage.Steps.empty());
    EXPECT_TRUE(Ascending(stage.Steps));
    EXPECT_EQ(stage.Steps.back(), stage.Total);
  }
  EXPECT_GT(w.progress.Stages[1].Steps.size(), 2u) << "a big file reports more than once";
}

// ECancelled leaves AddGraph but keeps the graph already added, along with its command and its
// chart series. The half-read file adds nothing and last.txt is never started.
TEST(Progress, CancelStopsTheWholeAddAndKeepsTheFilesReadBefore) {
  TProgressWorld w;
  const std::string first = w.dir.Write("first.txt", "1 2\n3 4\n");
  const std::string big = w.dir.Write("big.txt", Lines(300000));
  const std::string last = w.dir.Write("last.txt", "5 6\n");
  const std::vector<std::string> files{first, big, last};
  // Steps: first.txt reports once or twice; cancel inside big.txt.
  w.progress.CancelAt = 4;
  EXPECT_THROW(w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(nullptr, std::string()), &files), ECancelled);
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_EQ(w.Plot().GraphAt(0)->ValueCount(), 2u);
  ASSERT_EQ(w.progress.Stages.size(), 2u) << "the file after the cancelled one is not opened";
  EXPECT_EQ(w.progress.Stages[1].Text, TxtFmt("Progress_ReadFile", {big}));
  EXPECT_TRUE(w.prompts.errors.empty());
  EXPECT_TRUE(w.prompts.questions.empty()) << "a cancel is not a failure to ask about";
  EXPECT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.Plot().Chart().SeriesCount(), 1u);
}

// Runs for plain and compressed files. For a file of S bytes, the single stage has a total of 2S
// and the read ends with a step equal to S. upper_bound finds the first step above S, and the step
// before it must be S. A load cancelled at the first step must leave no diagrams, Loading off and
// the history enabled again.
TEST(Progress, ProjectLoadReportsAndACancelledLoadAddsNothing) {
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    TProgressWorld w;
    constexpr size_t kPoints = 200000;
    TValueArray x(kPoints), y(kPoints);
    for (size_t i = 0; i < x.size(); ++i) x[i] = i * 0.25, y[i] = 1.0 / (i + 1);
    TGraphAppendParams params(&x, &y, "", "g");
    w.Plot().AppendGraph(params);
    const std::string file = (w.dir.Path() / (compressed ? "p.cprjz" : "p.cprj")).string();
    WriteProjectFile(w.plots, nullptr, file, compressed);

    w.progress.Stages.clear();
    LoadProject(w.plots, file, compressed);
    ASSERT_EQ(w.plots.Count(), 1u);
    EXPECT_EQ(w.plots.Items(0)->GraphAt(0)->ValueCount(), kPoints);
    // One bar: reading the file is its first half, taking the values out of the text the second.
    ASSERT_EQ(w.progress.Stages.size(), 1u);
    const auto& stage = w.progress.Stages[0];
    const uint64_t size = std::filesystem::file_size(file);
    EXPECT_EQ(stage.Text, TxtFmt("Progress_LoadProject", {file}));
    EXPECT_EQ(stage.Total, 2 * size);
    EXPECT_TRUE(Ascending(stage.Steps));
    EXPECT_LE(stage.Steps.back(), stage.Total);
    const auto firstScan = std::upper_bound(stage.Steps.begin(), stage.Steps.end(), size);
    ASSERT_NE(firstScan, stage.Steps.begin());
    EXPECT_EQ(*(firstScan - 1), size) << "the reading half ends at the file size";
    EXPECT_GT(stage.Steps.end() - firstScan, 2) << "one big graph reports while its values are read";

    w.progress.Stages.clear();
    w.progress.CancelAt = 1;
    w.plots.Modified = true;
    EXPECT_THROW(LoadProject(w.plots, file, compressed), ECancelled);
    EXPECT_EQ(w.plots.Count(), 0u);
    EXPECT_FALSE(w.plots.Loading);
    EXPECT_TRUE(w.history.Enabled);
    EXPECT_TRUE(w.prompts.errors.empty());
  }
}

// The old file is written first so the test can see it survive the cancel. The save stage counts
// points, so its total is kPoints, and after a cancel at step 3 that file must be the only entry
// in the folder.
TEST(Progress, ACancelledSaveLeavesTheOldFileAndTheProjectModified) {
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    TProgressWorld w;
    const std::string file = (w.dir.Path() / (compressed ? "p.cprjz" : "p.cprj")).string();
    w.dir.Write(compressed ? "p.cprjz" : "p.cprj", "the old file");
    constexpr size_t kPoints = 300000;
    TValueArray x(kPoints), y(kPoints);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i), y[i] = i * 2.0;
    TGraphAppendParams params(&x, &y, "", "g");
    w.Plot().AppendGraph(params);
    w.plots.Modified = true;
    w.plots.IsNew = false;
    w.plots.FileName = file;

    w.progress.CancelAt = 3;
    EXPECT_THROW(WriteProjectFile(w.plots, nullptr, file, compressed), ECancelled);
    EXPECT_EQ(ReadAll(file), "the old file");
    EXPECT_TRUE(w.plots.Modified);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(w.dir.Path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
    ASSERT_EQ(w.progress.Stages.size(), 1u);
    EXPECT_EQ(w.progress.Stages[0].Text, TxtFmt("Progress_SaveProject", {file}));
    EXPECT_EQ(w.progress.Stages[0].Total, kPoints);

    // Uncancelled, the points are counted up to near the total.
    w.progress.Stages.clear();
    w.progress.CancelAt = 0;
    WriteProjectFile(w.plots, nullptr, file, compressed);
    EXPECT_NE(ReadAll(file), "the old file");
    EXPECT_TRUE(Ascending(w.progress.Stages[0].Steps));
    // The last step may trail the total by less than 1 << 16 = 65536, so with 300000 points it
    // must be at least 234464.
    EXPECT_GE(w.progress.Stages[0].Steps.back() + (1 << 16), kPoints);
  }
}

// The stage is titled with the Y expression without "Y =", and its total is the point count. A
// cancel at the second step adds no graph and shows no error.
TEST(Progress, FormulaReportsItsPointsAndACancelledOneAddsNothing) {
  TProgressWorld w;
  // {Min, Max, Step, Points, UseStep}: 10^6 points, enough pieces that the
  // calling thread reports several however the threads share them.
  const TFormulaParams formula{"a = 3; Y = sin(X)*exp(-X/a)", {0, 30, 0, 1000000, false}};
  w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(std::make_unique<TFormulaParams>(formula)), nullptr);
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  ASSERT_EQ(w.progress.Stages.size(), 1u);
  EXPECT_EQ(w.progress.Stages[0].Text, TxtFmt("Progress_Compute", {"sin(X)*exp(-X/a)"}));
  EXPECT_EQ(w.progress.Stages[0].Total, 1000000u);
  EXPECT_GT(w.progress.Stages[0].Steps.size(), 3u);
  EXPECT_TRUE(Ascending(w.progress.Stages[0].Steps));

  w.progress.CancelAt = 2;
  EXPECT_THROW(
      w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(std::make_unique<TFormulaParams>(formula)), nullptr),
      ECancelled);
  EXPECT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_TRUE(w.prompts.errors.empty());

  // Arrays handed in keep what they held.
  TValueArray x{1, 2}, y{3, 4};
  w.progress.CancelAt = 0;
  // This progress has its own step count starting at zero, so CancelAt 1 stops ComputeFormula at
  // its first report, and x and y must keep their old values.
  TRecordingProgress cancelling;
  cancelling.CancelAt = 1;
  EXPECT_THROW(ComputeFormula(formula, x, y, nullptr, &cancelling), ECancelled);
  EXPECT_EQ(x, (TValueArray{1, 2}));
  EXPECT_EQ(y, (TValueArray{3, 4}));
}
