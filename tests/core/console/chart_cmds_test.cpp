// The chart commands: what each changes in the chart model, that each is one
// undo step which Undo takes back whole, what they refuse without changing
// anything, and that a project keeps their changes.
#include <gtest/gtest.h>

#include <functional>

#include "console_world.h"
#include "core/chart/chart.h"
#include "core/console/chart_cmds.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/project_file.h"
#include "core/undo/history.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// Everything a command may change, compared as a whole.
struct TSnapshot {
  // x holds the chart's BottomAxis and y its LeftAxis, in that order, as Take fills them.
  TChartAxis x, y;
  TChartLegend legend;
  TChartTitle title, sub, foot, subFoot;
  std::vector<TSeriesFormat> lines;
  int factorX = 0, factorY = 0;
  // The defaulted equality compares every member, so if Undo leaves any axis, title, series format
  // or factor different, the comparison fails.
  bool operator==(const TSnapshot&) const = default;
};

// The factors come from the plot, not from the chart. Series formats are copied in chart order, so
// a step that reorders series also counts as a change.
TSnapshot Take(const TPlot& plot) {
  const TChart& c = plot.Chart();
  TSnapshot s{c.BottomAxis, c.LeftAxis, c.Legend, c.Title, c.SubTitle, c.Foot, c.SubFoot, {}, plot.FactorX, plot.FactorY};
  for (size_t i = 0; i < c.SeriesCount(); ++i) s.lines.push_back(c.SeriesAt(i)->Format());
  return s;
}

// b is added after a, so b is the current graph that "style" without graph= changes.
struct TWorld : TConsoleWorld {
  TGraph* a;
  TGraph* b;
  TWorld() {
    a = Add("a", {1, 2, 3}, {1, 10, 100});
    b = Add("b", {1, 2, 3}, {3, 2, 1});
  }
  // Goes through model.Plot(), the current plot, which is the one the commands change in these
  // tests.
  TChart& Chart() { return model.Plot().Chart(); }
};

}  // namespace

// Each case gets a fresh world. The command must print only an empty line and add exactly one
// history step. Undo must restore the whole snapshot, and Redo must bring the change back so that
// the same check passes again.
TEST(ChartCommands, EachChangesTheModelAsOneUndoStep) {
  struct TCase {
    const char* line;
    std::function<void(TWorld&)> check;
  };
  const TCase cases[] = {
      {"title \"Resonance curve\" sub='Sample 4'",
       [](TWorld& w) {
         EXPECT_EQ(w.Chart().Title.Lines, (std::vector<std::string>{"Resonance curve"}));
         EXPECT_EQ(w.Chart().SubTitle.Lines, (std::vector<std::string>{"Sample 4"}));
       }},
      {"title Two words\\nand a line",
       [](TWorld& w) { EXPECT_EQ(w.Chart().Title.Lines, (std::vector<std::string>{"Two words", "and a line"})); }},
      // The foot and subfoot keep their lines from the bottom up.
      {"caption first=\"top\\nbottom\" second=s",
       [](TWorld& w) {
         EXPECT_EQ(w.Chart().Foot.Lines, (std::vector<std::string>{"bottom", "top"}));
         EXPECT_EQ(w.Chart().SubFoot.Lines, (std::vector<std::string>{"s"}));
       }},
      {"axis y title=\"Amplitude, V\" log=yes base=2 min=1e-3 max=1e3 step=10 invert=yes format=0.00 grid=minor",
       [](TWorld& w) {
         const TChartAxis& y = w.Chart().LeftAxis;
         EXPECT_EQ(y.Title.Caption, "Amplitude, V");
         EXPECT_TRUE(y.Logarithmic);
         EXPECT_EQ(y.LogarithmicBase, 2);
         // Giving both min and max clears both Automatic flags. "min=auto" sets a flag back, as
         // the next case shows for X.
         EXPECT_FALSE(y.AutomaticMinimum || y.AutomaticMaximum);
         EXPECT_EQ(y.Minimum, 1e-3);
         EXPECT_EQ(y.Maximum, 1e3);
         EXPECT_EQ(y.Increment, 10);
         EXPECT_TRUE(y.Inverted);
         EXPECT_EQ(y.AxisValuesFormat, "0.00");
         EXPECT_TRUE(y.Grid.Visible && y.MinorGrid.Visible);
         // A command on Y must leave the bottom axis equal to TChartAxis(true), the value the
         // fresh world's bottom axis is expected to have.
         EXPECT_EQ(w.Chart().BottomAxis, TChartAxis(true)) << "the other axis stays";
       }},
      {"axis X min=auto max=5 grid=none",
       [](TWorld& w) {
         const TChartAxis& x = w.Chart().BottomAxis;
         EXPECT_TRUE(x.AutomaticMinimum);
         EXPECT_FALSE(x.AutomaticMaximum);
         EXPECT_EQ(x.Maximum, 5);
         EXPECT_FALSE(x.Grid.Visible || x.MinorGrid.Visible);
       }},
      // The axis and its factor change as one step.
      {"axis x title=kHz factor=1e3",
       [](TWorld& w) {
         // The factor is stored as a power of ten: 1e3 gives FactorX 3, and 0.001 gives FactorY
         // -3. A factor that is not such a power, like 1e4, is refused in the next test.
         EXPECT_EQ(w.model.Plot().FactorX, 3);
         EXPECT_EQ(w.Chart().BottomAxis.Title.Caption, "kHz");
       }},
      {"axis y factor=0.001", [](TWorld& w) { EXPECT_EQ(w.model.Plot().FactorY, -3); }},
      {"legend off", [](TWorld& w) { EXPECT_FALSE(w.Chart().Legend.Visible); }},
      {"legend place=bottom title=\"Runs\\nMay\"",
       [](TWorld& w) {
         const TChartLegend& l = w.Chart().Legend;
         EXPECT_EQ(l.Alignment, TLegendAlignment::laBottom);
         // "bottom" sets ResizeChart. "inside" instead uses laRight with ResizeChart off, so the
         // legend does not shrink the chart to make room.
         EXPECT_TRUE(l.ResizeChart);
         EXPECT_EQ(l.TitleLines, (std::vector<std::string>{"Runs", "May"}));
       }},
      {"legend place=inside",
       [](TWorld& w) {
         EXPECT_EQ(w.Chart().Legend.Alignment, TLegendAlignment::laRight);
         EXPECT_FALSE(w.Chart().Legend.ResizeChart);
       }},
      // Without graph= the current graph (the last added); a hex colour sets line and series colour.
      {"style color=#ff8000 width=2 line=dash marker=circle size=6 legend=no",
       [](TWorld& w) {
         const TSeriesFormat& f = w.b->Series().Format();
         EXPECT_EQ(f.Color, RgbColor(255, 128, 0));
         EXPECT_EQ(f.LinePen.Color, RgbColor(255, 128, 0));
         EXPECT_EQ(f.LinePen.Width, 2);
         EXPECT_EQ(f.LinePen.Style, TPenStyle::psDash);
         EXPECT_TRUE(f.Pointer.Visible);
         EXPECT_EQ(f.Pointer.Style, TPointerStyle::psCircle);
         EXPECT_EQ(f.Pointer.HorizSize, 6);
         EXPECT_FALSE(f.ShowInLegend);
         // a keeps the default width of 1, so the change reached only b.
         EXPECT_EQ(w.a->Series().Format().LinePen.Width, 1) << "only the current graph";
       }},
      {"style graph=a color=red line=none marker=none",
       [](TWorld& w) {
         const TSeriesFormat& f = w.a->Series().Format();
         EXPECT_EQ(f.Color, RgbColor(255, 0, 0));
         EXPECT_FALSE(f.LinePen.Visible);
         EXPECT_FALSE(f.Pointer.Visible);
       }},
      {"style graph=1,2 width=3",
       [](TWorld& w) {
         // graph=1,2 picks graphs by their 1-based position in a comma list: 1 is a and 2 is b.
         EXPECT_EQ(w.a->Series().Format().LinePen.Width, 3);
         EXPECT_EQ(w.b->Series().Format().LinePen.Width, 3);
       }},
      // Sizes keep their proportion to the labels' size (8 becomes 12: all grow by half).
      {"font family=\"DejaVu Sans\" size=12",
       [](TWorld& w) {
         const TChart fresh;
         EXPECT_EQ(w.Chart().LeftAxis.LabelsFont.Size, 12);
         // The labels go from 8 to 12, so every size is scaled by 3/2 in integer arithmetic. For
         // example, a fresh title size of 10 would become 15.
         EXPECT_EQ(w.Chart().Title.Font.Size, fresh.Title.Font.Size * 3 / 2);
         EXPECT_EQ(w.Chart().Legend.Font.Name, "DejaVu Sans");
         EXPECT_EQ(w.Chart().SubFoot.Font.Name, "DejaVu Sans");
       }},
  };
  for (const TCase& c : cases) {
    TWorld w;
    const TSnapshot before = Take(w.model.Plot());
    // Positions are counted before the command, so "one step" means exactly steps + 1, whatever
    // the world's setup recorded.
    const int steps = w.model.history.Position();
    EXPECT_EQ(w.Run(c.line), (TLines{""})) << c.line;
    c.check(w);
    EXPECT_EQ(w.model.history.Position(), steps + 1) << c.line << ": one step";
    w.model.history.Undo();
    // EXPECT_TRUE on == is used because TSnapshot has no printer for gtest to show on failure.
    EXPECT_TRUE(Take(w.model.Plot()) == before) << c.line << ": undo takes it all back";
    w.model.history.Redo();
    c.check(w);
  }
}

// Each line must be refused: exactly one error, an unchanged snapshot and no history step.
// Examples are log with min=0, base=1, min above max, and a factor of 1e4.
TEST(ChartCommands, ARefusalChangesNothing) {
  const char* const lines[] = {
      "title",
      "caption",
      "caption third=x",
      "axis",
      "axis x y",
      "axis z log=yes",
      "axis y log=maybe",
      "axis y base=1",
      "axis y min=5 max=1",
      "axis y min=0 max=1 log=yes",
      "axis y step=-1",
      "axis y factor=1e4",
      "axis y factor=abc",
      "axis y grid=some",
      "legend place=middle",
      "legend sideways",
      "style color=chartreuse",
      "style color=#12345g",
      "style width=0",
      "style line=wavy",
      "style marker=heart",
      "style graph=7",
      "style graph=nosuch",
      "font",
      "font size=0",
      "font family=\"\"",
      "size 100",
      "size 0 100",
      "diagram 2",
      "diagram",
  };
  for (const char* line : lines) {
    TWorld w;
    const TSnapshot before = Take(w.model.Plot());
    const int steps = w.model.history.Position();
    // The output is not checked here, only the count of errors, the snapshot and the history
    // position.
    w.Run(line);
    EXPECT_EQ(w.context.errors.size(), 1u) << line;
    EXPECT_TRUE(Take(w.model.Plot()) == before) << line;
    EXPECT_EQ(w.model.history.Position(), steps) << line;
  }
}

// A fresh chart already shows the legend and a linear X axis. Setting either one again must record
// nothing, so the position stays at 1, its value after the world's setup.
TEST(ChartCommands, AChangeToWhatIsThereRecordsNoStep) {
  TWorld w;
  w.Run("legend on");
  w.Run("axis x log=no");
  EXPECT_EQ(w.model.history.Position(), 1) << "the two graphs' steps only";
}

// Until switchesPlots is set, "diagram new" adds a diagram but leaves the current one as it is,
// and "size" only prints a notice. After it is set, the new diagram becomes current and receives
// the next title.
TEST(ChartCommands, DiagramsAndPictureSizeGoThroughTheProgram) {
  TWorld w;
  // A program without tabs adds the diagram but cannot make another current.
  w.Run("diagram new \"Phase plot\"");
  EXPECT_EQ(w.model.plots.Count(), 2u);
  EXPECT_EQ(w.model.plots.Items(1)->Title(), "Phase plot");
  EXPECT_EQ(w.Run("size 1200 800"), (TLines{"Pictures have no size here.", ""}));

  w.context.switchesPlots = true;
  w.Run("diagram new");
  EXPECT_EQ(w.context.CurrentPlot(), w.model.plots.Items(2));
  w.Run("title Third");
  EXPECT_EQ(w.model.plots.Items(2)->Chart().Title.Lines, (std::vector<std::string>{"Third"}));
  // Diagram numbers are 1-based: "diagram 1" selects Items(0), and 4 is refused because only 3
  // exist.
  w.Run("diagram 1");
  EXPECT_EQ(w.context.CurrentPlot(), w.model.plots.Items(0));
  EXPECT_EQ(w.Run("diagram 4"), (TLines{"Diagram 4 does not exist; the project has 3 diagram(s).", ""}));
  w.Run("size 1200 800");
  EXPECT_EQ(w.context.pictureWidth, 1200);
  EXPECT_EQ(w.context.pictureHeight, 800);
}

// Covers titles, captions, a log axis with limits, a factor with inversion, the legend, a style
// and a font. These are saved to a file and loaded into a separate world, whose snapshot must
// equal the one taken before saving.
TEST(ChartCommands, AProjectKeepsWhatTheyChanged) {
  TTempDir dir;
  const std::string file = (dir.Path() / "p.cprj").string();
  TWorld w;
  for (const char* line :
       {"title Resonance sub=\"Sample 4\"", "caption first=one second=two",
        "axis y title=\"A, V\" log=yes min=1e-3 max=1e3 grid=minor format=0.0", "axis x factor=1e3 invert=yes",
        "legend place=bottom title=Runs", "style color=red width=2 marker=none line=dot", "font family=Serif size=10"})
    w.Run(line);
  // Checked first, so a refused line cannot make the round trip pass on values that were never
  // set.
  ASSERT_TRUE(w.context.errors.empty());
  const TSnapshot made = Take(w.model.Plot());
  WriteProjectFile(w.model.plots, nullptr, file, false);

  TConsoleWorld loaded;
  LoadProject(loaded.model.plots, file, false);
  EXPECT_TRUE(Take(loaded.model.Plot()) == made);
}

// '#' followed by 6 or 3 hex digits is accepted. In the short form each digit is doubled: "#0a0"
// gives green 0xaa = 170. A name such as "Dark-Blue" is also accepted. Five digits, hex without
// '#' and an empty text are refused.
TEST(ChartCommands, ColourTexts) {
  struct TCase {
    const char* text;
    bool ok;
    TColor color;
  };
  const TCase cases[] = {
      {"#FF0000", true, RgbColor(255, 0, 0)}, {"#0a0", true, RgbColor(0, 170, 0)},
      {"Dark-Blue", true, RgbColor(0, 0, 139)}, {"#12345", false, 0}, {"ff0000", false, 0}, {"", false, 0},
  };
  for (const TCase& c : cases) {
    TColor color = 0;
    EXPECT_EQ(ParseColorText(c.text, color), c.ok) << c.text;
    // The colour is compared only on success, because on failure the test makes no claim about
    // what is left in it.
    if (c.ok) EXPECT_EQ(color, c.color) << c.text;
  }
}

// The help for each chart command must contain "Using:" followed by the upper-case name, and
// "Example:" followed by the lower-case name indented by two blanks and then a blank.
TEST(ChartCommands, HelpGivesTheSyntaxAndAnExample) {
  TWorld w;
  for (const char* name : {"title", "caption", "axis", "legend", "style", "font", "size", "diagram"}) {
    const TLines lines = w.Run(std::string("help ") + name);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    EXPECT_NE(text.find("Using:\n" + UpperCase(name)), std::string::npos) << text;
    EXPECT_NE(text.find("Example:\n  " + std::string(name) + " "), std::string::npos) << text;
  }
}
