#include "core/undo/chart_commands.h"

#include <utility>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/model/graph.h"

namespace curvella {

namespace {

// One formatted element and the detached copy of its appearance.
template <class T> class TValueSlot : public TChartFormatCommand::TSlot {
public:
  explicit TValueSlot(T& target) : m_target(&target), m_copy(target) {}
  void Swap() override {
    T live = *m_target;
    *m_target = m_copy;
    m_copy = std::move(live);
  }

private:
  T* m_target;
  T m_copy;
};

template <class T> std::unique_ptr<TChartFormatCommand::TSlot> Slot(T& target) {
  return std::make_unique<TValueSlot<T>>(target);
}

const char* TitleTextOf(const TChart& chart, const TChartTitle& title) {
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
  m_kind = TChartFormatKind::Series;
}

TChartFormatCommand::TChartFormatCommand(TChart& chart, const std::vector<TLineSeries*>& series)
    : TChartFormatCommand(chart, TChartFormatKind::SeriesList, "TChart_UndoFormatSeries") {
  for (TLineSeries* s : series) {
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

void TChartFormatCommand::Swap() {
  for (auto& s : m_slots) s->Swap();
  m_chart.Changed();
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
  if (m_inChart || !m_owned) return;
  m_chart.InsertTool(m_index, std::move(m_owned));
  m_inChart = true;
}

void TChartDelToolCommand::Redo() {
  const int index = m_chart.IndexOfTool(m_tool);
  if (index < 0) return;
  m_index = index;
  m_owned = m_chart.RemoveTool(m_tool);
  m_inChart = false;
}

TChartDelAnnotationCommand::TChartDelAnnotationCommand(TChart& chart, TAnnotationTool& annotation,
                                                       IAnnotationSelector* selector)
    : TChartDelToolCommand(chart, annotation), m_selector(selector) {}

void TChartDelAnnotationCommand::Undo() {
  TChartDelToolCommand::Undo();
  if (m_selector && m_inChart) m_selector->SelectAnnotation(static_cast<TAnnotationTool*>(m_tool));
}

void TChartDelAnnotationCommand::Redo() {
  TChartDelToolCommand::Redo();
  if (m_selector) m_selector->ClearSelection();
}

void DeleteAnnotation(TChart& chart, TAnnotationTool& annotation, IAnnotationSelector* selector,
                      TKavHistory* history) {
  auto command = std::make_unique<TChartDelAnnotationCommand>(chart, annotation, selector);
  command->Redo();
  if (history) history->Append(std::move(command));
}

}  // namespace curvella
