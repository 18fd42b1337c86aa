#include "core/undo/chart_commands.h"

#include <gtest/gtest.h>

#include "chart_samples.h"
#include "core/chart/chart.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// A formatting dialog as the core sees it: the first Preview makes the
// command, every Preview writes the controls, OK records it.
class TDialogSession {
public:
  TDialogSession(TKavHistory& history, std::function<std::unique_ptr<TKavUndoCommand>()> make)
      : m_history(history), m_make(std::move(make)) {}
  void Preview(const std::function<void()>& write) {
    if (!m_command) m_command = m_make();
    write();
  }
  void Ok(const std::function<void()>& write) {
    Preview(write);
    m_history.Append(std::move(m_command));
  }
  void Cancel() {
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
  void SelectAnnotation(TAnnotationTool* tool) override { selected = tool; }
  void ClearSelection() override { selected = nullptr; }
  TAnnotationTool* selected = nullptr;
};

TAnnotationTool* AddNote(TChart& chart, const std::string& text) {
  auto note = std::make_unique<TAnnotationTool>();
  note->Text = text;
  return static_cast<TAnnotationTool*>(chart.AddTool(std::move(note)));
}

}  // namespace

TEST(ChartFormatCommand, TwoPreviewsAndOkAreOneStepBackToTheStart) {
  TKavHistory history;
  TChart chart;
  const TChartAxis start = chart.LeftAxis;
  TDialogSession dialog(history, [&] { return std::make_unique<TChartFormatCommand>(chart, chart.LeftAxis); });
  dialog.Preview([&] { chart.LeftAxis.Title.Caption = "first"; });
  dialog.Preview([&] { chart.LeftAxis.SetMinMax(1, 2); });
  dialog.Ok([&] { chart.LeftAxis.Grid.Color = 0x0000FF; });
  ASSERT_EQ(history.Count(), 1u);
  EXPECT_EQ(history.UndoCommand()->Title(), "format axis");
  TChartAxis edited = chart.LeftAxis;

  int changes = 0;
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
  TDialogSession dialog(history, [&] { return std::make_unique<TChartFormatCommand>(chart, chart.Legend); });
  dialog.Preview([&] { chart.Legend.Alignment = TLegendAlignment::laBottom; });
  dialog.Cancel();
  EXPECT_EQ(chart.Legend, start);
  EXPECT_EQ(history.Count(), 0u);
}

TEST(ChartFormatCommand, KindsAndTitles) {
  TChart chart;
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
  selector.SelectAnnotation(b);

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
  DeleteAnnotation(chart, *other, nullptr, nullptr);
  EXPECT_EQ(chart.ToolCount(), 0u);
}
