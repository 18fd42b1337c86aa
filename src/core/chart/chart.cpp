#include "core/chart/chart.h"

#include <algorithm>

namespace curvella {

int TChart::IndexOfSeries(const TLineSeries* s) const {
  auto it = std::find(m_series.begin(), m_series.end(), s);
  return it == m_series.end() ? -1 : static_cast<int>(it - m_series.begin());
}

void TChart::AddSeries(TLineSeries* s) {
  if (HasSeries(s)) return;
  m_series.push_back(s);
  Changed();
}

void TChart::RemoveSeries(TLineSeries* s) {
  UnselectSeries(s);
  auto it = std::find(m_series.begin(), m_series.end(), s);
  if (it == m_series.end()) return;
  m_series.erase(it);
  Changed();
}

void TChart::MoveSeries(TLineSeries* s, int index) {
  const int from = IndexOfSeries(s);
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(m_series.size()) - 1);
  if (index == from) return;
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

}  // namespace curvella
