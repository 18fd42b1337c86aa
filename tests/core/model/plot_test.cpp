/*
 * Tests TPlot's graph list through a TModelWorld: graphs added from fake files and from ready
 * arrays, deleting graphs, grouping modifications into undo commands, and renaming the diagram.
 * FakeFiles() maps a name to its point count, or to -1 to make the reader throw, and TOtherReader
 * negates Y, so a test can tell which reader read a file. Problems reach TScriptedPrompts, which
 * records questions and errors and answers Yes unless an answer was queued. Titles and
 * SeriesTitles let tests check that the graph list and the chart's series stay in the same order.
 */
#include <gtest/gtest.h>

#include "model_world.h"
#include "core/undo/graph_commands.h"

using namespace curvella;
using namespace curvella::test;

namespace {
// Passing nullptr as the reader class lets each file's extension choose its reader, as the
// extension test below checks.
std::unique_ptr<TGraphAppendParams> FileRequest() { return std::make_unique<TGraphAppendParams>(nullptr, ""); }
std::vector<std::string> Titles(const TPlot& p) {
  std::vector<std::string> t;
  for (size_t i = 0; i < p.GraphCount(); ++i) t.push_back(p.GraphAt(i)->Title());
  return t;
}
// Read from the chart rather than the graphs, so a test can compare the series order with the
// graph order.
std::vector<std::string> SeriesTitles(const TPlot& p) {
  std::vector<std::string> t;
  for (size_t i = 0; i < p.Chart().SeriesCount(); ++i) t.push_back(p.Chart().SeriesAt(i)->Title());
  return t;
}
}  // namespace

// One point reads without error but is too few to plot. With a single file the failure is shown
// once through ShowError instead of being asked as a question. The message joins the read error
// header, the file's title and the reason.
TEST(PlotAddGraph, SingleFileWithOnePointShowsOneErrorWithBothTexts) {
  TModelWorld w;
  FakeFiles()["/d/one.fake"] = 1;
  TGraph* g = w.Plot().AddGraphFromFile(FileRequest(), "/d/one.fake");
  EXPECT_EQ(g, nullptr);
  EXPECT_TRUE(w.Plot().IsEmpty());
  EXPECT_EQ(w.Plot().Chart().SeriesCount(), 0u);
  EXPECT_TRUE(w.prompts.questions.empty());
  ASSERT_EQ(w.prompts.errors.size(), 1u);
  EXPECT_EQ(w.prompts.errors[0],
            "Error while reading data from /d/one.fake\r\rone\r\n\r\nToo few points for plotting.");
  EXPECT_EQ(w.history.Count(), 0u) << "a failed append leaves no command";
  EXPECT_EQ(w.history.UndoCommand(), nullptr);
}

// With several files, a failure that is not the last becomes a Yes/No question about going on. The
// queued false stops before c, so only a is added, its graph is returned, and one history command
// holds it.
TEST(PlotAddGraph, SecondOfThreeFailsAndNoStops) {
  TModelWorld w;
  FakeFiles() = {{"/d/a.fake", 3}, {"/d/b.fake", -1}, {"/d/c.fake", 4}};
  const std::vector<std::string> names{"/d/a.fake", "/d/b.fake", "/d/c.fake"};
  w.prompts.answers.push_back(false);
  TGraph* last = w.Plot().AddGraph(FileRequest(), &names);
  ASSERT_EQ(w.prompts.questions.size(), 1u);
  EXPECT_EQ(w.prompts.questions[0],
            "Error while reading data from /d/b.fake\r\rcannot read /d/b.fake\r\rTry to open remaining files?");
  EXPECT_TRUE(w.prompts.errors.empty());
  EXPECT_EQ(Titles(w.Plot()), std::vector<std::string>{"a"});
  EXPECT_EQ(last, w.Plot().GraphAt(0));
  EXPECT_EQ(w.history.Count(), 1u);
}

// With no queued answer the prompts say Yes, so reading goes on past b. d has 0 points and is the
// last file, so its failure is shown as an error box, since no file is left to ask about. The
// returned graph is the last one added, c.
TEST(PlotAddGraph, YesGoesOnAndTheLastFileErrorIsABox) {
  TModelWorld w;
  FakeFiles() = {{"/d/a.fake", 3}, {"/d/b.fake", -1}, {"/d/c.fake", 4}, {"/d/d.fake", 0}};
  const std::vector<std::string> names{"/d/a.fake", "/d/b.fake", "/d/c.fake", "/d/d.fake"};
  TGraph* last = w.Plot().AddGraph(FileRequest(), &names);
  EXPECT_EQ(w.prompts.questions.size(), 1u);
  EXPECT_EQ(w.prompts.errors.size(), 1u);
  EXPECT_EQ(Titles(w.Plot()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(last->Title(), "c");
  EXPECT_EQ(last->Source, "/d/c.fake");
  EXPECT_EQ(SeriesTitles(w.Plot()), (std::vector<std::string>{"a", "c"}));
}

TEST(PlotAddGraph, EachFileGetsTheReaderOfItsOwnExtension) {
  TModelWorld w;
  FakeFiles() = {{"/d/a.fake", 2}, {"/d/b.other", 2}};
  const std::vector<std::string> names{"/d/a.fake", "/d/b.other"};
  w.Plot().AddGraph(FileRequest(), &names);
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  EXPECT_EQ(w.Plot().GraphAt(0)->ValueY(1), 2.0);
  EXPECT_EQ(w.Plot().GraphAt(1)->ValueY(1), -2.0) << "the second file was read by its own reader";

  // A chosen reader class applies to every file.
  auto request = std::make_unique<TGraphAppendParams>(ReaderClassOf<TFakeReader>(), "");
  // Read with the chosen TFakeReader, b.other keeps the sign of its Y values.
  const std::vector<std::string> one{"/d/b.other"};
  w.Plot().AddGraph(std::move(request), &one);
  EXPECT_EQ(w.Plot().GraphAt(2)->ValueY(1), 2.0);
}

// y has one value fewer than x, so the graph takes the shorter length, 2. The given source and
// title are kept as passed.
TEST(PlotAddGraph, ReadyValuesAndGivenTitle) {
  TModelWorld w;
  TValueArray x{1, 2, 3}, y{4, 5};
  auto request = std::make_unique<TGraphAppendParams>(&x, &y, "Clipboard", "pasted");
  TGraph* g = w.Plot().AddGraph(std::move(request), nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Title(), "pasted");
  EXPECT_EQ(g->Source, "Clipboard");
  EXPECT_EQ(g->ValueCount(), 2u) << "cut to the shorter array";
  EXPECT_TRUE(w.plots.Modified);
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::peGraphAdded), 1u);
}

// b is in the middle and selected, so undo must put both the graph and its series back at index 1,
// not at the end.
TEST(PlotDeleteGraph, UndoRestoresListAndSeriesPosition) {
  TModelWorld w;
  w.AddValues("a", {1, 2}, {1, 2});
  TGraph* b = w.AddValues("b", {1, 2}, {1, 2});
  w.AddValues("c", {1, 2}, {1, 2});
  w.Plot().Chart().SelectSeries(&b->Series());
  w.Plot().DeleteGraph(b);
  EXPECT_EQ(Titles(w.Plot()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(SeriesTitles(w.Plot()), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(w.Plot().Chart().SelectedSeries().empty()) << "a deleted line is no longer selected";
  EXPECT_EQ(w.history.UndoCommand()->Title(), "delete graph");

  w.history.Undo();
  EXPECT_EQ(Titles(w.Plot()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SeriesTitles(w.Plot()), (std::vector<std::string>{"a", "b", "c"}));
  w.history.Redo();
  EXPECT_EQ(Titles(w.Plot()), (std::vector<std::string>{"a", "c"}));
}

// The weak_ptr watches the graph's lifetime. Undoing the append leaves the command as its only
// owner, and DeleteGraph again hands it to a command, so only clearing the history releases it.
TEST(PlotDeleteGraph, GraphLivesWhileACommandHoldsIt) {
  TModelWorld w;
  TGraph* g = w.AddValues("g", {1, 2}, {1, 2});
  std::weak_ptr<TGraph> weak = g->shared_from_this();
  w.history.Undo();  // undo the append: the graph is out, held by the command
  EXPECT_TRUE(w.Plot().IsEmpty());
  ASSERT_FALSE(weak.expired());
  w.history.Redo();
  EXPECT_EQ(w.Plot().GraphCount(), 1u);
  w.Plot().DeleteGraph(g);
  EXPECT_FALSE(weak.expired());
  w.history.Clear();
  EXPECT_TRUE(weak.expired()) << "neither in a diagram nor held by a command";
}

// a is deleted first, so only the history still holds it. DeleteAllGraphs then sends one
// peGraphDeleted with a null graph, by which time the chart has no series left, and it empties the
// history, which drops a as well.
TEST(PlotDeleteGraph, DeleteAllGraphsTakesEveryLineOffTheChart) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {1, 2}, {1, 2});
  w.AddValues("b", {1, 2}, {1, 2});
  w.Plot().DeleteGraph(a);  // a now lives in the history only
  size_t seriesWhenAnnounced = 99;
  w.plots.OnGraphDeleted = [&](TPlots&, TPlot* p, TGraph* g) {
    if (!g) seriesWhenAnnounced = p->Chart().SeriesCount();
  };
  w.log.events.clear();
  w.Plot().DeleteAllGraphs();
  EXPECT_EQ(seriesWhenAnnounced, 0u);
  EXPECT_EQ(w.log.events, std::vector<TPlotsEvent>{TPlotsEvent::peGraphDeleted});
  EXPECT_EQ(w.history.Count(), 0u);
}

// One graph gives a plain command titled from the Undo_Offset text; three give a TKavCommandGroup
// with one command per graph. The values are changed after each call, so the undos show that each
// command kept the values from the moment it was made, and the redos bring the later ones back.
TEST(PlotModifyGraphs, OneGraphOneCommandThreeGraphsOneGroup) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {1, 2}, {1, 2});
  TGraph* b = w.AddValues("b", {1, 2}, {3, 4});
  TGraph* c = w.AddValues("c", {1, 2}, {5, 6});
  // The appends made by AddValues are cleared, so only ModifyGraphs commands are counted.
  w.history.Clear();

  w.Plot().ModifyGraphs({a}, "Undo_Offset");
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.At(0)->Title(), "graphs offset");
  EXPECT_EQ(dynamic_cast<TKavCommandGroup*>(w.history.At(0)), nullptr);
  a->SetValuesXY(TValueArray{1, 2}, TValueArray{10, 20});

  w.Plot().ModifyGraphs({a, b, c}, "Undo_Scale");
  ASSERT_EQ(w.history.Count(), 2u);
  auto* group = dynamic_cast<TKavCommandGroup*>(w.history.At(1));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 3u);
  EXPECT_EQ(group->Title(), "graphs scaling");
  for (TGraph* g : {a, b, c}) g->SetValuesXY(TValueArray{0}, TValueArray{0});

  w.history.Undo();
  EXPECT_EQ(a->ValuesY(), (TValueArray{10, 20}));
  EXPECT_EQ(c->ValuesY(), (TValueArray{5, 6}));
  w.history.Undo();
  EXPECT_EQ(a->ValuesY(), (TValueArray{1, 2}));
  w.history.Redo();
  w.history.Redo();
  EXPECT_EQ(b->ValuesY(), (TValueArray{0}));
  EXPECT_FALSE(w.history.IsGrouping());
}

// Undo brings back the default Diagram 1 title. Both the edit and its undo send
// pePlotTitleChanged, hence the count of two.
TEST(PlotTitle, EditTitleRecordsAndUndoes) {
  TModelWorld w;
  TPlot& p = w.Plot();
  w.prompts.inputs.push_back(std::string("Spectra"));
  EXPECT_TRUE(p.EditTitle());
  EXPECT_EQ(w.prompts.inputPrompts.back(), "Enter new diagram title");
  EXPECT_EQ(p.Title(), "Spectra");
  EXPECT_EQ(w.history.UndoCommand()->Title(), "rename diagram");
  w.history.Undo();
  EXPECT_EQ(p.Title(), "Diagram 1");
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::pePlotTitleChanged), 2u);
}
