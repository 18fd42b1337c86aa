/*
 * Tests TPlots, the project as a whole: default diagram titles, the order in which listeners are
 * called, and what Reset, deleting or clearing a diagram, saving and loading do to the history,
 * the Modified flag and the events sent. Each test builds its own TModelWorld, whose TEventLog is
 * registered in its constructor before any test listener.
 */
#include <gtest/gtest.h>

#include "model_world.h"

using namespace curvella;
using namespace curvella::test;

// The counter for default titles keeps running past explicitly titled diagrams and starts again
// only after Reset. A diagram created with a default title and then renamed has still used a
// number, so after three renamed ones the next is Diagram 4.
TEST(Plots, DefaultTitlesCountAcrossResetAndLoadLikeSequences) {
  TModelWorld w;
  EXPECT_EQ(w.plots.AddPlot()->Title(), "Diagram 1");
  EXPECT_FALSE(w.plots.Modified) << "the automatic first diagram does not modify the project";
  EXPECT_EQ(w.plots.AddPlot()->Title(), "Diagram 2");
  EXPECT_TRUE(w.plots.Modified);
  EXPECT_EQ(w.plots.AddPlot("Mine")->Title(), "Mine") << "a given title does not use the counter";
  EXPECT_EQ(w.plots.AddPlot()->Title(), "Diagram 3");

  w.plots.Reset();
  EXPECT_EQ(w.plots.Count(), 0u);
  EXPECT_FALSE(w.plots.Modified);
  EXPECT_EQ(w.plots.AddPlot()->Title(), "Diagram 1");

  // Loading creates each diagram with a default title, then sets the stored one.
  w.plots.Reset();
  for (const char* stored : {"A", "B", "C"}) w.plots.AddPlot()->SetTitle(stored);
  EXPECT_EQ(w.plots.AddPlot()->Title(), "Diagram 4");
}

// Registering a listener that is already there is ignored, and the listener registered last hears
// an event first: b (2) before a (1). The world's log still hears the event exactly once.
TEST(Plots, ListenersHearEveryChangeLastRegisteredFirst) {
  TModelWorld w;
  std::vector<int> order;
  struct TTagged : IPlotsListener {
    std::vector<int>* order;
    int tag;
    void PlotsNotify(TPlotsEvent, TPlot*, TGraph*) override { order->push_back(tag); }
  } a, b;
  a.order = b.order = &order;
  a.tag = 1;
  b.tag = 2;
  w.plots.RegisterListener(&a);
  w.plots.RegisterListener(&b);
  w.plots.RegisterListener(&a);  // already there: not twice
  w.plots.AddPlot();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  w.plots.UnregisterListener(&a);
  w.plots.UnregisterListener(&b);
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::pePlotAdded), 1u);
}

// Reset sends peProjectResetting first and peProjectReset last, calls OnProjectReset once, empties
// the history, and sets FileName, IsNew and Compressed as for a new project.
TEST(Plots, ResetSendsResettingThenResetAndEmptiesHistory) {
  TModelWorld w;
  w.AddValues("g", {1, 2}, {3, 4});
  w.plots.FileName = "/tmp/p.cprj";
  w.plots.IsNew = false;
  w.plots.Compressed = true;
  int resets = 0;
  w.plots.OnProjectReset = [&](TPlots&) { ++resets; };
  w.log.events.clear();
  w.plots.Reset();
  ASSERT_GE(w.log.events.size(), 2u);
  EXPECT_EQ(w.log.events.front(), TPlotsEvent::peProjectResetting);
  EXPECT_EQ(w.log.events.back(), TPlotsEvent::peProjectReset);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(w.history.Count(), 0u);
  EXPECT_TRUE(w.plots.IsNew);
  EXPECT_FALSE(w.plots.Compressed);
  EXPECT_TRUE(w.plots.FileName.empty());
}

// Clearing one diagram empties the whole history, including the append recorded in the other
// diagram. Deleting a diagram does the same and is announced by pePlotDeleting first and
// pePlotDeleted last.
TEST(Plots, DeletingOrClearingADiagramEmptiesTheHistory) {
  TModelWorld w;
  w.Plot();
  TPlot* second = w.plots.AddPlot();
  w.AddValues("g", {1, 2}, {3, 4});
  TValueArray x{1, 2}, y{1, 2};
  TGraphAppendParams params(&x, &y, "", "h");
  second->AppendGraph(params);
  ASSERT_EQ(w.history.Count(), 2u);
  w.plots.Items(0)->DeleteAllGraphs();
  EXPECT_EQ(w.history.Count(), 0u);
  EXPECT_TRUE(w.plots.Items(0)->IsEmpty());

  w.AddValues("g2", {1, 2}, {3, 4});
  ASSERT_EQ(w.history.Count(), 1u);
  w.log.events.clear();
  w.plots.DeletePlot(second);
  EXPECT_EQ(w.history.Count(), 0u);
  EXPECT_EQ(w.plots.Count(), 1u);
  ASSERT_GE(w.log.events.size(), 2u);
  EXPECT_EQ(w.log.events.front(), TPlotsEvent::pePlotDeleting);
  EXPECT_EQ(w.log.events.back(), TPlotsEvent::pePlotDeleted);
}

// ProjectSaved and ProjectLoaded each clear Modified and send their own event once.
TEST(Plots, SavedAndLoadedClearModified) {
  TModelWorld w;
  w.AddValues("g", {1, 2}, {3, 4});
  EXPECT_TRUE(w.plots.Modified);
  w.plots.ProjectSaved();
  EXPECT_FALSE(w.plots.Modified);
  w.Plot().SetTitle("renamed");
  EXPECT_TRUE(w.plots.Modified);
  w.plots.ProjectLoaded();
  EXPECT_FALSE(w.plots.Modified);
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::peProjectSaved), 1u);
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::peProjectLoaded), 1u);
}
