/*
 * Tests the undo steps for chart edits. A TChartFormatCommand copies one chart element when it is
 * built: an axis, legend, title, one line series or a list of them, or an annotation, or larger
 * groups through ForChart, ForFrame, ForAxes and ForMove. Undo puts that copy back and Redo
 * restores the edited state. TKavHistory holds the recorded steps and drives Undo and Redo. The
 * tests check that each step comes back exactly and carries its title, and that deleting or adding
 * an annotation keeps its place, the selection and ownership. A command must exist before the edit
 * it undoes, a rule that TDialogSession models for dialogs and RecordChartStep wraps around a
 * single action.
 */
#include "core/undo/chart_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "chart_samples.h"
#include "core/chart/chart.h"
#include "core/chart/multi_selector.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// A formatting dialog as the core sees it: the first Preview makes the
// command, every Preview writes the controls, OK records it.
class TDialogSession {
public:
  // make is called lazily at the first Preview, so the command captures the element before any
  // control writes into it.
  TDialogSession(TKavHistory& history, std::function<std::unique_ptr<TKavUndoCommand>()> make)
      : m_history(history), m_make(std::move(make)) {}
  void Preview(const std::function<void()>& write) {
    if (!m_command) m_command = m_make();
    write();
  }
  void Ok(const std::function<void()>& write) {
    Preview(write);
    // The command moves into the history and m_command becomes null, so a later Cancel does
    // nothing.
    m_history.Append(std::move(m_command));
  }
  void Cancel() {
    // Undo puts back the state captured at the first Preview; without a Preview there is no
    // command and nothing to restore.
    if (m_command) m_command->Undo();
    m_command.reset();
  }

private:
  TKavHistory& m_history;
  std::function<std::unique_ptr<TKavUndoCommand>()> m_make;
  std::unique_ptr<TKavUndoCommand> m_command;
};

class TSelector : public IAnnotationSelector {
public:
  // Stores the selection so tests can check what delete, undo and redo select.
  void SelectAnnotation(TAnnotationTool* tool) override { selected = tool; }
  void ClearSelection() override { selected = nullptr; }
  TAnnotationTool* selected = nullptr;
};

TAnnotationTool* AddNote(TChart& chart, const std::string& text) {
  auto note = std::make_unique<TAnnotationTool>();
  note->Text = text;
  // AddTool returns the stored tool through its base type; the cast holds because an annotation
  // was just added.
  return static_cast<TAnnotationTool*>(chart.AddTool(std::move(note)));
}

}  // namespace

TEST(ChartFormatCommand, TwoPreviewsAndOkAreOneStepBackToTheStart) {
  TKavHistory history;
  TChart chart;
  const TChartAxis start = chart.LeftAxis;
  // All three writes fall into the one command made at the first Preview, so a single history
  // entry covers them.
  TDialogSession dialog(history, [&] { return std::make_unique<TChartFormatCommand>(chart, chart.LeftAxis); });
  dialog.Preview([&] { chart.LeftAxis.Title.Caption = "first"; });
  dialog.Preview([&] { chart.LeftAxis.SetMinMax(1, 2); });
  dialog.Ok([&] { chart.LeftAxis.Grid.Color = 0x0000FF; });
  ASSERT_EQ(history.Count(), 1u);
  EXPECT_EQ(history.UndoCommand()->Title(), "format axis");
  TChartAxis edited = chart.LeftAxis;

  int changes = 0;
  // Counts change notifications, to show that one undo reports exactly one change.
  chart.OnChanged = [&] { ++changes; };
  history.Undo();
  EXPECT_EQ(chart.LeftAxis, start);
  EXPECT_EQ(changes, 1);
  history.Redo();
  EXPECT_EQ(chart.LeftAxis, edited);
}

TEST(ChartFormatCommand, CancelAfterPreviewRestoresAndRecordsNothing) {
  TKavHistory history;
  TChart chart;
  VaryLooks(chart, 1);
  const TChartLegend start = chart.Legend;
  // Cancel restores the legend, and nothing is appended to the history.
  TDialogSession dialog(history, [&] { return std::make_unique<TChartFormatCommand>(chart, chart.Legend); });
  dialog.Preview([&] { chart.Legend.Alignment = TLegendAlignment::laBottom; });
  dialog.Cancel();
  EXPECT_EQ(chart.Legend, start);
  EXPECT_EQ(history.Count(), 0u);
}

TEST(ChartFormatCommand, KindsAndTitles) {
  TChart chart;
  // A title that is not part of chart gets an empty step title.
  TChartTitle detached;
  TLineSeries s1(nullptr), s2(nullptr);
  TAnnotationTool note;
  struct Case {
    std::unique_ptr<TChartFormatCommand> command;
    TChartFormatKind kind;
    const char* title;
  };
  Case cases[] = {
      {std::make_unique<TChartFormatCommand>(chart, chart.Title), TChartFormatKind::Title, "format title"},
      {std::make_unique<TChartFormatCommand>(chart, chart.SubTitle), TChartFormatKind::Title, "format subtitle"},
      {std::make_unique<TChartFormatCommand>(chart, chart.Foot), TChartFormatKind::Title, "format first caption"},
      {std::make_unique<TChartFormatCommand>(chart, chart.SubFoot), TChartFormatKind::Title, "format second caption"},
      {std::make_unique<TChartFormatCommand>(chart, detached), TChartFormatKind::Title, ""},
      {std::make_unique<TChartFormatCommand>(chart, chart.Legend), TChartFormatKind::Legend, "format legend"},
      {std::make_unique<TChartFormatCommand>(chart, chart.BottomAxis), TChartFormatKind::Axis, "format axis"},
      {std::make_unique<TChartFormatCommand>(chart, s1), TChartFormatKind::Series, "format graph line"},
      {std::make_unique<TChartFormatCommand>(chart, std::vector<TLineSeries*>{&s1, &s2}),
       TChartFormatKind::SeriesList, "format graph line"},
      {std::make_unique<TChartFormatCommand>(chart, note), TChartFormatKind::Annotation, "format annotation"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.command->Kind(), c.kind) << c.title;
    EXPECT_EQ(c.command->Title(), c.title);
  }
}

TEST(ChartFormatCommand, SeveralLinesEachGetTheirOwnCopyButNotTheirTitles) {
  TChart chart;
  TLineSeries a(nullptr), b(nullptr), c(nullptr);
  Vary(a, 1);
  Vary(b, 2);
  Vary(c, 3);
  const TSeriesFormat fa = a.Format(), fb = b.Format(), fc = c.Format();
  // The command copies each line's format at construction, so the later edits are undone line by
  // line.
  TChartFormatCommand command(chart, std::vector<TLineSeries*>{&a, &b, &c});
  for (TLineSeries* s : {&a, &b, &c}) {
    s->Format().LinePen.Width = 9;
    s->Format().Pointer.Visible = true;
  }
  a.SetTitle("renamed meanwhile");
  command.Undo();
  EXPECT_EQ(a.Format(), fa);
  EXPECT_EQ(b.Format(), fb);
  EXPECT_EQ(c.Format(), fc);
  EXPECT_EQ(a.Title(), "renamed meanwhile") << "the title follows the graph, not the format step";
  command.Redo();
  EXPECT_EQ(b.Format().LinePen.Width, 9);
}

TEST(ChartFormatCommand, AnnotationAndTitle) {
  TChart chart;
  TAnnotationTool* note = AddNote(chart, "before");
  // Captures the text and Active state before the edits below.
  TChartFormatCommand noteCmd(chart, *note);
  note->Text = "after";
  note->Active = false;
  noteCmd.Undo();
  EXPECT_EQ(note->Text, "before");
  EXPECT_TRUE(note->Active);

  chart.Foot.Lines = {"a", "b"};
  TChartFormatCommand footCmd(chart, chart.Foot);
  chart.Foot.Lines = {"b", "a"};
  chart.Foot.Transparent = false;
  // Swap exchanges the stored copy with the current Foot, bringing back the original lines and
  // Transparent setting.
  footCmd.Swap();
  EXPECT_EQ(chart.Foot.Lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(chart.Foot.Transparent);
}

TEST(ChartDelAnnotationCommand, DeleteUndoRedoRestoresPlaceAndSelection) {
  TKavHistory history;
  TChart chart;
  TAnnotationTool* a = AddNote(chart, "a");
  TAnnotationTool* b = AddNote(chart, "b");
  TAnnotationTool* c = AddNote(chart, "c");
  TSelector selector;
  // b starts selected, so the deletion's effect on the selection can be seen.
  selector.SelectAnnotation(b);

  // Removes b from index 1, clears the selection because b was selected, and records one step.
  DeleteAnnotation(chart, *b, &selector, &history);
  ASSERT_EQ(chart.ToolCount(), 2u);
  EXPECT_EQ(chart.ToolAt(0), a);
  EXPECT_EQ(chart.ToolAt(1), c);
  EXPECT_EQ(selector.selected, nullptr);
  ASSERT_EQ(history.Count(), 1u);
  EXPECT_EQ(history.UndoCommand()->Title(), "delete annotation");

  history.Undo();
  ASSERT_EQ(chart.ToolCount(), 3u);
  EXPECT_EQ(chart.ToolAt(1), b) << "back at its old place";
  EXPECT_EQ(b->Text, "b");
  EXPECT_EQ(selector.selected, b);

  history.Redo();
  EXPECT_EQ(chart.ToolCount(), 2u);
  EXPECT_EQ(selector.selected, nullptr);
  // After a redo, a second undo still returns the list to a, b, c order.
  history.Undo();
  EXPECT_EQ(chart.Annotations(), (std::vector<TAnnotationTool*>{a, b, c}));
}

TEST(ChartDelAnnotationCommand, TheCommandOwnsOnlyWhatIsOutOfTheChart) {
  // Run under the sanitizer build, these catch a double free or a leak.
  TChart chart;
  TAnnotationTool* note = AddNote(chart, "x");
  {
    TKavHistory history;
    DeleteAnnotation(chart, *note, nullptr, &history);
    history.Undo();
    history.Clear();  // the tool is back in the chart; releasing the step keeps it
  }
  ASSERT_EQ(chart.ToolCount(), 1u);
  EXPECT_EQ(static_cast<TAnnotationTool*>(chart.ToolAt(0))->Text, "x");
  {
    TKavHistory history;
    history.Enabled = false;  // not recorded: the deletion still happens
    DeleteAnnotation(chart, *note, nullptr, &history);
  }
  EXPECT_EQ(chart.ToolCount(), 0u);
  TAnnotationTool* other = AddNote(chart, "y");
  // Without a history, the annotation is simply removed.
  DeleteAnnotation(chart, *other, nullptr, nullptr);
  EXPECT_EQ(chart.ToolCount(), 0u);
}

namespace {

// What the whole-chart step must bring back, the lines' formats included.
struct TLooks {
  // Copies every element the whole-chart step covers, plus each series' format and visibility in
  // series order.
  explicit TLooks(const TChart& c)
      : frame(c.Frame), bottom(c.BottomAxis), left(c.LeftAxis), legend(c.Legend), title(c.Title), foot(c.SubFoot),
        wall(c.BackWallColor), gradient(c.BackGradient) {
    for (size_t i = 0; i < c.SeriesCount(); ++i) {
      lines.push_back(c.SeriesAt(i)->Format());
      shown.push_back(c.SeriesAt(i)->Visible);
    }
  }
  // The defaulted comparison makes any difference in any member break equality.
  bool operator==(const TLooks&) const = default;
  TChartPen frame;
  TChartAxis bottom, left;
  TChartLegend legend;
  TChartTitle title, foot;
  TColor wall;
  TTeeGradient gradient;
  std::vector<TSeriesFormat> lines;
  std::vector<bool> shown;
};

}  // namespace

TEST(ChartFormatCommand, WholeChartStepPutsBackEveryElementAndEveryLine) {
  TKavHistory history;
  TChart chart;
  TLineSeries a(nullptr), b(nullptr);
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  const TLooks before(chart);
  // RecordChartStep returns what the action returns, and every change inside the action, line
  // formats and visibility included, becomes one step whose title comes from the name given to
  // ForChart.
  EXPECT_TRUE(RecordChartStep(&history, TChartFormatCommand::ForChart(chart, "TChart_UndoLoadFormat"), [&] {
    VaryLooks(chart, 3);
    chart.BackWallColor = 0x123456;
    chart.BackGradient.Visible = !chart.BackGradient.Visible;
    Vary(b, 4);
    a.Visible = false;
    return true;
  }));
  const TLooks after(chart);
  ASSERT_NE(after, before);
  ASSERT_EQ(history.Count(), 1u);
  EXPECT_EQ(history.UndoCommand()->Title(), "load diagram format");
  history.Undo();
  EXPECT_EQ(TLooks(chart), before);
  history.Redo();
  EXPECT_EQ(TLooks(chart), after);
  // a and b are declared after chart and destroyed first, so they are taken out of it here.
  chart.RemoveSeries(&a);
  chart.RemoveSeries(&b);
}

TEST(ChartFormatCommand, StepsThatChangeNothingOrFailAreNotRecorded) {
  TKavHistory history;
  TChart chart;
  const TLooks before(chart);
  // Reported but not real (a paste of the same format), and refused.
  EXPECT_TRUE(RecordChartStep(&history, TChartFormatCommand::ForChart(chart, "TChart_UndoPasteFormat"),
                              [] { return true; }));
  // A false return refuses the step.
  EXPECT_FALSE(RecordChartStep(&history, TChartFormatCommand::ForFrame(chart), [&] {
    chart.Frame.Width = 7;
    return false;
  }));
  EXPECT_EQ(history.Count(), 0u);
  // Resets the frame changed by the refused action, so the next case starts from the saved looks.
  chart.Frame = before.frame;
  // Failing half-way: what was done is put back and the error passes on.
  EXPECT_THROW(RecordChartStep(&history, TChartFormatCommand::ForAxes(chart, "TChart_UndoLimits"),
                               [&]() -> bool {
                                 chart.LeftAxis.SetMinMax(1, 2);
                                 throw std::runtime_error("bad file");
                               }),
               std::runtime_error);
  EXPECT_EQ(TLooks(chart), before);
  EXPECT_EQ(history.Count(), 0u);
}

TEST(ChartFormatCommand, MovingAShapeAndAddingAnAnnotationAreSteps) {
  TKavHistory history;
  TChart chart;
  TSelector selector;
  TAnnotationTool* note = AddNote(chart, "peak");
  // The note already exists; the command records its addition, Undo removes it, and Redo adds it
  // back and selects it.
  history.Append(std::make_unique<TChartAddAnnotationCommand>(chart, *note, &selector));
  EXPECT_EQ(history.UndoCommand()->Title(), "add annotation");
  history.Undo();
  EXPECT_TRUE(chart.Annotations().empty());
  history.Redo();
  ASSERT_EQ(chart.Annotations().size(), 1u);
  EXPECT_EQ(selector.selected, note);

  TDragShape shape;
  shape.Annotation = note;
  // ForMove captures the shape's current place; Changes reports true once the note has moved.
  auto move = TChartFormatCommand::ForMove(chart, shape);
  note->Left = 200;
  note->Top = 90;
  ASSERT_TRUE(move->Changes());
  history.Append(std::move(move));
  EXPECT_EQ(history.UndoCommand()->Title(), "move");
  history.Undo();
  EXPECT_NE(note->Left, 200);

  shape = {};
  // A legend shape: undo switches CustomPosition back off.
  shape.Legend = &chart.Legend;
  move = TChartFormatCommand::ForMove(chart, shape);
  chart.Legend.CustomPosition = true;
  chart.Legend.Left = 40;
  history.Append(std::move(move));
  history.Undo();
  EXPECT_FALSE(chart.Legend.CustomPosition);
  // A shape with nothing set yields no command.
  EXPECT_EQ(TChartFormatCommand::ForMove(chart, TDragShape{}), nullptr);
}
