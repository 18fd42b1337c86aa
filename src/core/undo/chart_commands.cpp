/*
 * Undo steps for chart formatting, axis factors and tool deletion. A TChartFormatCommand holds
 * slots, each a pointer to a live element plus a copy taken at construction; Swap exchanges every
 * slot's live value with its copy and then tells the chart once, so the same call serves undo and
 * redo. RecordChartStep is the usual path: the command is built before an edit, the edit runs, and
 * the command is kept only if the edit reports a change and some slot now differs. Deleting a tool
 * instead moves ownership of the tool between the chart and the command.
 */
#include "core/undo/chart_commands.h"

#include <utility>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/chart/multi_selector.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

namespace curvella {

namespace {

// One formatted element and the detached copy of its appearance.
template <class T> class TValueSlot : public TChartFormatCommand::TSlot {
public:
  // The copy is taken here, so the command has to exist before the element is edited.
  explicit TValueSlot(T& target) : m_target(&target), m_copy(target) {}
  // Swapping twice restores both sides, which is why one Swap covers undo and redo.
  void Swap() override {
    T live = *m_target;
    *m_target = m_copy;
    m_copy = std::move(live);
  }
  bool Differs() const override { return !(*m_target == m_copy); }

private:
  T* m_target;
  T m_copy;
};

template <class T> std::unique_ptr<TChartFormatCommand::TSlot> Slot(T& target) {
  return std::make_unique<TValueSlot<T>>(target);
}

const char* TitleTextOf(const TChart& chart, const TChartTitle& title) {
  // Picks the text key by address among the chart's four titles; any other title gets nullptr and
  // with it an empty command title.
  if (&title == &chart.Title) return "TChart_UndoFormatTitle";
  if (&title == &chart.SubTitle) return "TChart_UndoFormatSubTitle";
  if (&title == &chart.Foot) return "TChart_UndoFormatFoot";
  if (&title == &chart.SubFoot) return "TChart_UndoFormatSubFoot";
  return nullptr;
}

}  // namespace

// ===========================================================================
// Format command
// ===========================================================================

TChartFormatCommand::TChartFormatCommand(TChart& chart, TChartFormatKind kind, const char* title)
    : TKavUndoCommand(title ? Txt(title) : std::string()), m_chart(chart), m_kind(kind) {}

TChartFormatCommand::TChartFormatCommand(TChart& chart, TLineSeries& series)
    : TChartFormatCommand(chart, std::vector<TLineSeries*>{&series}) {
  // The delegated list constructor sets SeriesList; the kind is overwritten here for a single
  // series.
  m_kind = TChartFormatKind::Series;
}

TChartFormatCommand::TChartFormatCommand(TChart& chart, const std::vector<TLineSeries*>& series)
    : TChartFormatCommand(chart, TChartFormatKind::SeriesList, "TChart_UndoFormatSeries") {
  for (TLineSeries* s : series) {
    // The slot keeps a raw pointer into this series' format, valid only as long as the series
    // lives.
    m_slots.push_back(Slot(s->Format()));
    // A graph taken out of its diagram must outlive the step that formats its line.
    if (TGraph* g = s->Graph())
      if (auto keep = g->weak_from_this().lock()) m_keepAlive.push_back(std::move(keep));
  }
}

TChartFormatCommand::TChartFormatCommand(TChart& chart, TChartTitle& title)
    : TChartFormatCommand(chart, TChartFormatKind::Title, TitleTextOf(chart, title)) {
  m_slots.push_back(Slot(title));
}

TChartFormatCommand::TChartFormatCommand(TChart& chart, TChartLegend& legend)
    : TChartFormatCommand(chart, TChartFormatKind::Legend, "TChart_UndoFormatLegend") {
  m_slots.push_back(Slot(legend));
}

TChartFormatCommand::TChartFormatCommand(TChart& chart, TChartAxis& axis)
    : TChartFormatCommand(chart, TChartFormatKind::Axis, "TChart_UndoFormatAxis") {
  m_slots.push_back(Slot(axis));
}

TChartFormatCommand::TChartFormatCommand(TChart& chart, TAnnotationTool& annotation)
    : TChartFormatCommand(chart, TChartFormatKind::Annotation, "TChart_UndoFormatNote") {
  m_slots.push_back(Slot(annotation));
}

TChartFormatCommand::~TChartFormatCommand() = default;

std::unique_ptr<TChartFormatCommand> TChartFormatCommand::ForFrame(TChart& chart) {
  std::unique_ptr<TChartFormatCommand> c(new TChartFormatCommand(chart, TChartFormatKind::Frame, "TChart_UndoFormatPen"));
  c->m_slots.push_back(Slot(chart.Frame));
  return c;
}

std::unique_ptr<TChartFormatCommand> TChartFormatCommand::ForAxes(TChart& chart, const char* title) {
  std::unique_ptr<TChartFormatCommand> c(new TChartFormatCommand(chart, TChartFormatKind::Axes, title));
  c->m_slots.push_back(Slot(chart.BottomAxis));
  c->m_slots.push_back(Slot(chart.LeftAxis));
  return c;
}

std::unique_ptr<TChartFormatCommand> TChartFormatCommand::ForChart(TChart& chart, const char* title) {
  std::unique_ptr<TChartFormatCommand> c(new TChartFormatCommand(chart, TChartFormatKind::Chart, title));
  // Covers every part of the chart's look a whole-chart format may change, each series' format and
  // visibility included, so one Swap restores them all.
  c->m_slots.push_back(Slot(chart.Frame));
  c->m_slots.push_back(Slot(chart.BackWallColor));
  c->m_slots.push_back(Slot(chart.BackWallTransparent));
  c->m_slots.push_back(Slot(chart.BackColor));
  c->m_slots.push_back(Slot(chart.BackGradient));
  c->m_slots.push_back(Slot(chart.BottomAxis));
  c->m_slots.push_back(Slot(chart.LeftAxis));
  c->m_slots.push_back(Slot(chart.Legend));
  for (TChartTitle* t : {&chart.Title, &chart.SubTitle, &chart.Foot, &chart.SubFoot}) c->m_slots.push_back(Slot(*t));
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    TLineSeries* s = chart.SeriesAt(i);
    c->m_slots.push_back(Slot(s->Format()));
    c->m_slots.push_back(Slot(s->Visible));
    if (TGraph* g = s->Graph())
      if (auto keep = g->weak_from_this().lock()) c->m_keepAlive.push_back(std::move(keep));
  }
  return c;
}

std::unique_ptr<TChartFormatCommand> TChartFormatCommand::ForMove(TChart& chart, const TDragShape& shape) {
  std::unique_ptr<TChartFormatCommand> c;
  // An annotation wins over a legend and a legend over a title; a shape with none of them gives no
  // command.
  if (shape.Annotation) c = std::make_unique<TChartFormatCommand>(chart, *shape.Annotation);
  else if (shape.Legend) c = std::make_unique<TChartFormatCommand>(chart, *shape.Legend);
  else if (shape.Title) c = std::make_unique<TChartFormatCommand>(chart, *shape.Title);
  else return nullptr;
  c->SetTitle(Txt("TChart_UndoMove"));
  return c;
}

void TChartFormatCommand::Swap() {
  for (auto& s : m_slots) s->Swap();
  // Changed comes once after all slots, so the chart hears of each undo or redo once.
  m_chart.Changed();
}

bool TChartFormatCommand::Changes() const {
  // RecordChartStep relies on this to drop steps that left everything as it was.
  for (const auto& s : m_slots)
    if (s->Differs()) return true;
  return false;
}

// ===========================================================================
// Tool commands
// ===========================================================================

TChartDelToolCommand::TChartDelToolCommand(TChart& chart, TChartTool& tool)
    : TKavUndoCommand(Txt("TChart_UndoDelAnnotation")),
      m_chart(chart),
      m_tool(&tool),
      m_index(chart.IndexOfTool(&tool)) {}

TChartDelToolCommand::~TChartDelToolCommand() = default;

void TChartDelToolCommand::Undo() {
  // Nothing to do while the tool is in the chart or nothing is held, so a second Undo does
  // nothing.
  if (m_inChart || !m_owned) return;
  m_chart.InsertTool(m_index, std::move(m_owned));
  m_inChart = true;
}

void TChartDelToolCommand::Redo() {
  // The index is looked up again, since other steps may have moved the tool; a tool no longer in
  // the chart leaves the command as it was.
  const int index = m_chart.IndexOfTool(m_tool);
  if (index < 0) return;
  m_index = index;
  // m_owned keeps what RemoveTool returned until Undo hands it back to InsertTool.
  m_owned = m_chart.RemoveTool(m_tool);
  m_inChart = false;
}

TChartDelAnnotationCommand::TChartDelAnnotationCommand(TChart& chart, TAnnotationTool& annotation,
                                                       IAnnotationSelector* selector)
    : TChartDelToolCommand(chart, annotation), m_selector(selector) {}

void TChartDelAnnotationCommand::Undo() {
  TChartDelToolCommand::Undo();
  // Selects only when Undo really put the annotation back.
  if (m_selector && m_inChart) m_selector->SelectAnnotation(static_cast<TAnnotationTool*>(m_tool));
}

void TChartDelAnnotationCommand::Redo() {
  TChartDelToolCommand::Redo();
  // The selection may still point to the annotation just removed.
  if (m_selector) m_selector->ClearSelection();
}

TChartAddAnnotationCommand::TChartAddAnnotationCommand(TChart& chart, TAnnotationTool& annotation,
                                                       IAnnotationSelector* selector)
    : TChartDelAnnotationCommand(chart, annotation, selector) {
  SetTitle(Txt("TChart_UndoAddAnnotation"));
  // Starts from whether the annotation is already in the chart; while the flag is set the
  // inherited Undo does nothing.
  m_inChart = chart.IndexOfTool(&annotation) >= 0;
}

TAxisFactorCommand::TAxisFactorCommand(TPlot& plot)
    : TKavUndoCommand(Txt("TChart_UndoFactor")), m_plot(plot), m_factorX(plot.FactorX), m_factorY(plot.FactorY) {}

void TAxisFactorCommand::Swap() {
  // Built before a factor change, the fields hold the old factors; swapping after it puts them
  // back and keeps the new ones for the next Swap.
  std::swap(m_plot.FactorX, m_factorX);
  std::swap(m_plot.FactorY, m_factorY);
  m_plot.Chart().Changed();
}

bool RecordChartStep(TKavHistory* history, std::unique_ptr<TChartFormatCommand> before,
                     const std::function<bool()>& change) {
  bool changed = false;
  try {
    // change returns whether it altered anything.
    changed = change();
  } catch (...) {
    // On an exception the snapshot goes back into the chart before the exception moves on, so a
    // half-done edit returns to the values from before the step.
    if (before) before->Swap();
    throw;
  }
  // In every other case before is destroyed here and no step is recorded; a null history still
  // runs the change.
  if (changed && history && before && before->Changes()) history->Append(std::move(before));
  return changed;
}

void DeleteAnnotation(TChart& chart, TAnnotationTool& annotation, IAnnotationSelector* selector,
                      TKavHistory* history) {
  auto command = std::make_unique<TChartDelAnnotationCommand>(chart, annotation, selector);
  // The deletion happens now, before the step is recorded; without a history the command, and
  // whatever Redo took from the chart, is destroyed on return.
  command->Redo();
  if (history) history->Append(std::move(command));
}

}  // namespace curvella
