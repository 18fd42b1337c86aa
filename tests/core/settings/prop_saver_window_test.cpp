/*
 * Tests the window and toolbar helpers of TPropSaver. Window geometry is stored under a key built
 * from the window name, a Size or SizePos tag and the screen resolution, so each resolution keeps
 * its own values. Reads move a window back when too little of it would be left on the desktop.
 * Recent lists and toolbar states are written as numbered or name-prefixed lines and read back
 * into vectors the caller has already filled, keeping the caller's values wherever nothing is
 * stored. FitWindowToDesktop is checked on its own for windows larger than the desktop or hanging
 * over its edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/prop_saver.h"

using namespace curvella;

namespace {

// Two resolutions, so a value written under one can be checked as absent under the other.
constexpr TSize kSmallScreen{1280, 1024};
constexpr TSize kBigScreen{1920, 1080};

}  // namespace

TEST(PropSaverWindow, SizeIsKeptPerScreenResolution) {
  TPropSaver s;
  s.SetSection("STT_SOMESTATES");
  s.WriteWindowSize("Window", TWindowGeometry{10, 20, 800, 600}, kSmallScreen);
  // The key is the name, then Size, then the screen's width x height; the value holds only
  // width;height.
  EXPECT_EQ(s.ReadString("WindowSize1280x1024", ""), "800;600");

  TWindowGeometry w{5, 6, 640, 480};
  // No key for 1920x1080: the read returns false and the geometry is not touched.
  EXPECT_FALSE(s.ReadWindowSize("Window", w, kBigScreen));
  EXPECT_EQ(w, (TWindowGeometry{5, 6, 640, 480}));

  EXPECT_TRUE(s.ReadWindowSize("Window", w, kSmallScreen));
  EXPECT_EQ(w, (TWindowGeometry{5, 6, 800, 600}));  // the place is kept

  s.WriteString("WindowSize1920x1080", "700");
  // A value with one part is rejected, and Width keeps the 800 read before.
  EXPECT_FALSE(s.ReadWindowSize("Window", w, kBigScreen));
  EXPECT_EQ(w.Width, 800);
}

TEST(PropSaverWindow, SizePosRoundTripAndFallback) {
  TPropSaver s;
  s.WriteWindowSizePos("S", "Console", TWindowGeometry{100, 50, 400, 300}, kBigScreen);
  // SizePos text is in the order width;height;left;top.
  EXPECT_EQ(s.ReadString("S", "ConsoleSizePos1920x1080", ""), "400;300;100;50");

  TWindowGeometry w;
  // The last size is the desktop the place is checked against; 100,50 with 400x300 lies well
  // inside 1920x1040.
  EXPECT_TRUE(s.ReadWindowSizePos("S", "Console", w, kBigScreen, TSize{1920, 1040}));
  EXPECT_EQ(w, (TWindowGeometry{100, 50, 400, 300}));

  // Nothing stored for this screen: the size stays, the window goes to the given place.
  TWindowGeometry other{1, 2, 30, 40};
  // When nothing is found, the optional point moves the window there; the next call, without a
  // point, leaves the place as it is.
  EXPECT_FALSE(s.ReadWindowSizePos("S", "Console", other, kSmallScreen, TSize{1280, 984}, TPoint{70, 80}));
  EXPECT_EQ(other, (TWindowGeometry{70, 80, 30, 40}));
  EXPECT_FALSE(s.ReadWindowSizePos("S", "Console", other, kSmallScreen, TSize{1280, 984}));
  EXPECT_EQ(other, (TWindowGeometry{70, 80, 30, 40}));

  s.WriteString("S", "ConsoleSizePos1280x1024", "1;2;3");  // too few parts
  // Three parts are rejected just like a missing key.
  EXPECT_FALSE(s.ReadWindowSizePos("S", "Console", other, kSmallScreen, TSize{1280, 984}));
  EXPECT_EQ(other, (TWindowGeometry{70, 80, 30, 40}));
}

TEST(PropSaverWindow, SizePosKeepsTheWindowOnTheDesktop) {
  struct Case {
    int left, top, width, height;
    int expLeft, expTop;
  };
  const TSize desktop{1000, 700};
  // A side is moved back when fewer than 20 px of the window would be visible, placing it 20 px
  // from that edge. Left 990 on a 1000 desktop leaves 10 px, so it becomes 980; left -290 with
  // width 300 shows 10 px and becomes 20, while -280 shows exactly 20 and is kept.
  const Case cases[] = {
      {100, 100, 300, 200, 100, 100},   // inside
      {990, 100, 300, 200, 980, 100},   // beyond the right edge: desktop - 20
      {100, 695, 300, 200, 100, 680},   // below the bottom edge
      {-290, 100, 300, 200, 20, 100},   // only 10 px visible
      {-280, -180, 300, 200, -280, -180},  // 20 px visible: kept
      {100, -190, 300, 200, 100, 20},   // only 10 px visible at the top
      {-5000, -5000, 300, 200, 20, 20},  // far off to the left and top
  };
  for (const auto& c : cases) {
    TPropSaver s;
    // The stored text is built by hand in width;height;left;top order, under the 1920x1080 key
    // that kBigScreen selects.
    s.WriteString("S", "WSizePos1920x1080",
                  std::to_string(c.width) + ";" + std::to_string(c.height) + ";" + std::to_string(c.left) + ";" +
                      std::to_string(c.top));
    TWindowGeometry w;
    ASSERT_TRUE(s.ReadWindowSizePos("S", "W", w, kBigScreen, desktop));
    EXPECT_EQ(w.Left, c.expLeft) << c.left;
    EXPECT_EQ(w.Top, c.expTop) << c.top;
    EXPECT_EQ(w.Width, c.width);
  }
}

TEST(PropSaverWindow, RecentListIsCutToItsLength) {
  TPropSaver s;
  s.WriteRecentList("MRU_PROJECTS", {"/a/one.cprj", "/b/two.cprj", "/c/three.cprj"});
  // Items are numbered from 1 in list order.
  EXPECT_EQ(s.SectionKeys("MRU_PROJECTS"), (std::vector<std::string>{"Item1", "Item2", "Item3"}));
  // The length cuts the list from the end: 2 keeps the first two, 10 gives all three, and 0 gives
  // none.
  EXPECT_EQ(s.ReadRecentList("MRU_PROJECTS", 2), (std::vector<std::string>{"/a/one.cprj", "/b/two.cprj"}));
  EXPECT_EQ(s.ReadRecentList("MRU_PROJECTS", 10).size(), 3u);
  EXPECT_TRUE(s.ReadRecentList("MRU_PROJECTS", 0).empty());
  EXPECT_TRUE(s.ReadRecentList("MRU_GRAPHS", 10).empty());
}

TEST(PropSaverWindow, ToolbarItems) {
  TPropSaver s;
  s.WriteToolbarItems("TOOLBARS_ITEMS", {TToolbarItems{"tbAdd", {true, false, true}}, TToolbarItems{"tbEmpty", {}}});
  // Each flag becomes 1 or 0, separated by ';'; an empty list still writes the key, with an empty
  // value.
  EXPECT_EQ(s.ReadString("TOOLBARS_ITEMS", "tbAdd", ""), "1;0;1");
  EXPECT_EQ(s.ReadString("TOOLBARS_ITEMS", "tbEmpty", "-"), "");

  // A stored list with a bad piece x and a 5, to see how pieces map onto items.
  s.WriteString("TOOLBARS_ITEMS", "tbEdit", "0;x;5;0");
  std::vector<TToolbarItems> bars = {
      TToolbarItems{"tbAdd", {false, true, false, false}},  // one more item than stored: it keeps its state
      TToolbarItems{"tbEdit", {true, false, false}},         // more stored pieces than items
      TToolbarItems{"tbNone", {false, true}},                // nothing stored
      TToolbarItems{"tbEmpty", {false}},
  };
  s.ReadToolbarItems("TOOLBARS_ITEMS", bars);
  EXPECT_EQ(bars[0].Visible, (std::vector<bool>{true, false, true, false}));
  // Pieces are read by position: 0 hides, while both x and 5 show; the fourth piece has no item
  // and is dropped.
  EXPECT_EQ(bars[1].Visible, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(bars[2].Visible, (std::vector<bool>{false, true}));
  // tbEmpty's stored empty value changes nothing, so its one item stays false.
  EXPECT_EQ(bars[3].Visible, (std::vector<bool>{false}));
}

TEST(PropSaverWindow, Toolbars) {
  TToolbarState add;
  add.Name = "tbAdd";
  add.DockedTo = "DockTop";
  add.LastDock = "DockTop";
  add.Visible = false;
  add.DockRow = 1;
  add.DockPos = 250;
  add.FloatPos = TPoint{300, 400};
  TToolbarState panel;
  panel.Name = "dpLeft";
  panel.LastDock = "DockLeft";
  panel.Resizable = true;
  panel.DockedSize = TSize{200, 500};
  panel.FloatingSize = TSize{320, 240};
  panel.SplitSize = TSize{100, 150};

  TPropSaver s;
  s.WriteToolbars("TOOLBARS", {add, panel});
  // Each toolbar writes its lines in a fixed order, prefixed by its name; the three size lines
  // appear only for the Resizable one, and unset fields go out as empty or 0.
  EXPECT_EQ(s.SectionLines("TOOLBARS"),
            (std::vector<std::string>{"tbAdd_DockedTo=DockTop", "tbAdd_LastDock=DockTop", "tbAdd_Visible=0",
                                      "tbAdd_DockRowPos=1;250", "tbAdd_FloatXY=300;400", "dpLeft_DockedTo=",
                                      "dpLeft_LastDock=DockLeft", "dpLeft_Visible=1", "dpLeft_DockRowPos=0;0",
                                      "dpLeft_FloatXY=0;0", "dpLeft_DockedWH=200;500", "dpLeft_FloatingWH=320;240",
                                      "dpLeft_SplitWH=100;150"}));

  std::vector<TToolbarState> bars(3);
  bars[0].Name = "tbAdd";
  bars[1].Name = "dpLeft";
  bars[1].Resizable = true;
  bars[2].Name = "tbNew";
  bars[2].DockedTo = "DockBottom";
  bars[2].DockRow = 3;
  // Only toolbars named in the vector are filled, and only from keys found under their name.
  s.ReadToolbars("TOOLBARS", bars);
  EXPECT_EQ(bars[0].DockedTo, "DockTop");
  EXPECT_FALSE(bars[0].Visible);
  EXPECT_EQ(bars[0].DockRow, 1);
  EXPECT_EQ(bars[0].DockPos, 250);
  EXPECT_EQ(bars[0].FloatPos, (TPoint{300, 400}));
  // An empty stored DockedTo is applied, not treated as missing.
  EXPECT_EQ(bars[1].DockedTo, "");
  EXPECT_EQ(bars[1].LastDock, "DockLeft");
  EXPECT_EQ(bars[1].DockedSize, (TSize{200, 500}));
  EXPECT_EQ(bars[1].FloatingSize, (TSize{320, 240}));
  EXPECT_EQ(bars[1].SplitSize, (TSize{100, 150}));
  EXPECT_EQ(bars[2].DockedTo, "DockBottom");  // nothing stored: unchanged
  EXPECT_EQ(bars[2].DockRow, 3);
  // Visible was never set here and nothing is stored for tbNew, so true is what a TToolbarState
  // starts with.
  EXPECT_TRUE(bars[2].Visible);
}

// The main window's first or remembered size on a desktop too small for it
// (a scaled screen shows 800 x 500 of 1600 x 1000): it shrinks and lies wholly on it.
TEST(PropSaverWindow, AWindowLargerThanTheDesktopIsFittedToIt) {
  const TSize desktop{800, 500};
  // Each case gives the geometry before and after fitting to an 800 x 500 desktop.
  const struct {
    TWindowGeometry in, out;
  } cases[] = {
      {{0, 0, 1180, 780}, {0, 0, 800, 500}},
      {{300, 200, 1180, 300}, {0, 200, 800, 300}},
      {{600, 400, 400, 300}, {400, 200, 400, 300}},  // fits, but hangs over the edges
      {{-50, -20, 400, 300}, {0, 0, 400, 300}},
      {{10, 20, 400, 300}, {10, 20, 400, 300}},  // inside: unchanged
  };
  for (const auto& c : cases) {
    TWindowGeometry g = c.in;
    // Sizes above the desktop are cut to it, and the place moves so the whole window lies on it:
    // 600+400 exceeds 800, so left becomes 400, and 400+300 exceeds 500, so top becomes 200.
    FitWindowToDesktop(g, desktop);
    EXPECT_EQ(g, c.out) << c.in.Left << "," << c.in.Top << " " << c.in.Width << "x" << c.in.Height;
  }
  TWindowGeometry unknown{5, 5, 1180, 780};
  FitWindowToDesktop(unknown, TSize{0, 0});  // no screen known: left alone
  EXPECT_EQ(unknown, (TWindowGeometry{5, 5, 1180, 780}));
}
