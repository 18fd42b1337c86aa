/*
 * Keeps a chart's series and tools in order and tells the view about changes. Series are borrowed
 * pointers held in display order, with a separate list of the selected ones; tools are owned
 * through unique_ptr. Each call that really changes the series or tool list ends with Changed(),
 * while calls that find nothing to do, and the selection calls, do not. A new series without a
 * colour takes one from the palette, and the axis time checks look at the visible series' graphs.
 */
#include "core/chart/chart.h"

#include <algorithm>
#include <array>

#include "core/model/graph.h"

namespace curvella {

namespace {
// Distinct colours in the order new lines take them.
constexpr std::array<TColor, 12> kSeriesPalette = {
    RgbColor(255, 0, 0),   RgbColor(0, 128, 0),   RgbColor(0, 0, 255),     RgbColor(255, 128, 0),
    RgbColor(128, 0, 128), RgbColor(0, 128, 128), RgbColor(128, 0, 0),     RgbColor(0, 0, 128),
    RgbColor(128, 128, 0), RgbColor(255, 0, 255), RgbColor(64, 64, 64),    RgbColor(0, 192, 0),
};
}  // namespace

TChart::TChart() {
  Title.Font = MakeFont(12, kClBlack, true);
}

// ===========================================================================
// Series
// ===========================================================================

int TChart::IndexOfSeries(const TLineSeries* s) const {
  auto it = std::find(m_series.begin(), m_series.end(), s);
  return it == m_series.end() ? -1 : static_cast<int>(it - m_series.begin());
}

// Walks the palette in order and returns the first colour no listed series has. When all twelve
// are taken it cycles by count: with 13 series listed, 13 % 12 = 1 gives the second colour.
TColor TChart::FreeSeriesColor() const {
  for (TColor c : kSeriesPalette) {
    const bool used = std::any_of(m_series.begin(), m_series.end(),
                                  [c](const TLineSeries* s) { return s->Format().Color == c; });
    if (!used) return c;
  }
  return kSeriesPalette[m_series.size() % kSeriesPalette.size()];
}

void TChart::AddSeries(TLineSeries* s) {
  if (HasSeries(s)) return;
  // Only a series still on the default colour is coloured here, and its line pen takes the same
  // colour. The series is not yet in m_series at this point, so its own colour is not counted as
  // used.
  if (s->Format().Color == kClDefault) {
    s->Format().Color = FreeSeriesColor();
    s->Format().LinePen.Color = s->Format().Color;
  }
  m_series.push_back(s);
  Changed();
}

void TChart::RemoveSeries(TLineSeries* s) {
  // Unselected before the lookup, so a selection entry is removed even when the series is not in
  // the list.
  UnselectSeries(s);
  auto it = std::find(m_series.begin(), m_series.end(), s);
  if (it == m_series.end()) return;
  m_series.erase(it);
  Changed();
}

void TChart::MoveSeries(TLineSeries* s, int index) {
  const int from = IndexOfSeries(s);
  if (from < 0) return;
  // from >= 0 means the list holds at least one series, so the upper bound is never negative.
  index = std::clamp(index, 0, static_cast<int>(m_series.size()) - 1);
  if (index == from) return;
  // The target index applies to the shortened list: moving A to 2 in [A, B, C] gives [B, C] and
  // then [B, C, A].
  m_series.erase(m_series.begin() + from);
  m_series.insert(m_series.begin() + index, s);
  Changed();
}

void TChart::SelectSeries(TLineSeries* s) {
  if (std::find(m_selected.begin(), m_selected.end(), s) == m_selected.end()) m_selected.push_back(s);
}

void TChart::UnselectSeries(TLineSeries* s) {
  m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), s), m_selected.end());
}

// ===========================================================================
// Tools
// ===========================================================================

int TChart::IndexOfTool(const TChartTool* tool) const {
  for (size_t i = 0; i < m_tools.size(); ++i)
    if (m_tools[i].get() == tool) return static_cast<int>(i);
  return -1;
}

TChartTool* TChart::AddTool(std::unique_ptr<TChartTool> tool) { return InsertTool(-1, std::move(tool)); }

TChartTool* TChart::InsertTool(int index, std::unique_ptr<TChartTool> tool) {
  if (!tool) return nullptr;
  TChartTool* raw = tool.get();
  if (index < 0 || static_cast<size_t>(index) >= m_tools.size()) m_tools.push_back(std::move(tool));
  else m_tools.insert(m_tools.begin() + index, std::move(tool));
  Changed();
  return raw;
}

std::unique_ptr<TChartTool> TChart::RemoveTool(TChartTool* tool) {
  const int index = IndexOfTool(tool);
  if (index < 0) return nullptr;
  std::unique_ptr<TChartTool> out = std::move(m_tools[index]);
  m_tools.erase(m_tools.begin() + index);
  Changed();
  return out;
}

std::vector<TAnnotationTool*> TChart::Annotations() const {
  std::vector<TAnnotationTool*> out;
  for (const auto& t : m_tools)
    if (auto* a = dynamic_cast<TAnnotationTool*>(t.get())) out.push_back(a);
  return out;
}

bool TChart::ShowsTime(const TChartAxis& axis) const {
  if (axis.LabelKind != TAxisLabelKind::Auto) return axis.LabelKind == TAxisLabelKind::Time;
  // For an automatic axis, the bottom axis, matched by address, asks about X; any other axis asks
  // about Y.
  return GraphsAreTime(&axis == &BottomAxis);
}

bool TChart::GraphsAreTime(bool x) const {
  bool any = false;
  for (const TLineSeries* s : m_series) {
    // Hidden series and series without a graph are skipped. The first visible graph without the
    // flag gives false, and having no visible graph at all also gives false.
    if (!s->Visible || !s->Graph()) continue;
    if (!(x ? s->Graph()->XIsTime : s->Graph()->YIsTime)) return false;
    any = true;
  }
  return any;
}

}  // namespace curvella
