/*
 * Snapshots a chart's background colour, gradient visibility and selector state, lets the export
 * options switch them, and puts the snapshot back when the guard is destroyed.
 */
#include "ui/export/chart_looks.h"

#include "core/chart/chart.h"
#include "core/chart/multi_selector.h"

namespace curvella::ui {

TChartLooksGuard::TChartLooksGuard(TChart& chart, TMultiSelectorTool* selector)
    : m_chart(chart),
      m_selector(selector),
      m_backColor(chart.BackColor),
      m_gradientVisible(chart.BackGradient.Visible),
      m_selectorActive(selector && selector->Active) {}

// Restores in every case but calls Changed only when something differed; its exceptions are
// swallowed because a destructor must not throw.
TChartLooksGuard::~TChartLooksGuard() {
  const bool changed = m_chart.BackColor != m_backColor || m_chart.BackGradient.Visible != m_gradientVisible ||
                       (m_selector && m_selector->Active != m_selectorActive);
  m_chart.BackColor = m_backColor;
  m_chart.BackGradient.Visible = m_gradientVisible;
  if (m_selector) m_selector->Active = m_selectorActive;
  if (changed) {
    try {
      m_chart.Changed();
    } catch (...) {
    }
  }
}

void TChartLooksGuard::SetWhiteBackground(bool on) {
  // Off goes back to the snapshot taken at construction, not to any later value.
  m_chart.BackColor = on ? kClWhite : m_backColor;
  m_chart.BackGradient.Visible = on ? false : m_gradientVisible;
  m_chart.Changed();
}

void TChartLooksGuard::SetHideSelector(bool on) {
  if (!m_selector) return;
  m_selector->Active = on ? false : m_selectorActive;
  m_chart.Changed();
}

}  // namespace curvella::ui
