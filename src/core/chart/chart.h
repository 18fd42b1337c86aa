// The chart of a diagram as plain data: its appearance (frame, walls, axes,
// legend, four title blocks), the ordered list of line series (one per graph)
// with the selected ones, and the owned list of chart tools. No drawing here;
// the view listens to OnChanged and repaints once per change.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/chart/annotation.h"
#include "core/chart/chart_axis.h"
#include "core/chart/chart_legend.h"
#include "core/chart/chart_style.h"
#include "core/chart/chart_title.h"
#include "core/chart/line_series.h"

namespace curvella {

class TChart {
public:
  TChart();
  TChart(const TChart&) = delete;
  TChart& operator=(const TChart&) = delete;

  // ---- appearance ---------------------------------------------------------
  // Whoever changes these calls Changed() once afterwards. Appearance changes
  // never mark the project modified.
  TChartPen Frame = MakePen(kClBlack);
  TColor BackWallColor = kClWhite;
  bool BackWallTransparent = false;
  TColor BackColor = kClBtnFace;
  TTeeGradient BackGradient;
  TChartAxis LeftAxis{false};
  TChartAxis BottomAxis{true};
  // Whether the axis shows dates and times: as its label kind says, or
  // (automatic) when every visible line's graph has time values along it.
  bool ShowsTime(const TChartAxis& axis) const;
  // Whether every visible line's graph has time values along X (or Y), and there is one.
  bool GraphsAreTime(bool x) const;
  TChartLegend Legend;
  TChartTitle Title;
  TChartTitle SubTitle;
  TChartTitle Foot;
  TChartTitle SubFoot;

  // ---- series ---------------------------------------------------------------
  size_t SeriesCount() const { return m_series.size(); }
  TLineSeries* SeriesAt(size_t i) const { return m_series[i]; }
  int IndexOfSeries(const TLineSeries* s) const;
  bool HasSeries(const TLineSeries* s) const { return IndexOfSeries(s) >= 0; }
  // A series that still has the default colour gets the first palette colour
  // no other series of the chart uses.
  void AddSeries(TLineSeries* s);
  void RemoveSeries(TLineSeries* s);
  // Moves a series to position index (clamped to the list).
  void MoveSeries(TLineSeries* s, int index);

  // The multi-selector's selected series.
  const std::vector<TLineSeries*>& SelectedSeries() const { return m_selected; }
  void SelectSeries(TLineSeries* s);
  void UnselectSeries(TLineSeries* s);
  void ClearSelection() { m_selected.clear(); }

  // ---- tools ----------------------------------------------------------------
  size_t ToolCount() const { return m_tools.size(); }
  TChartTool* ToolAt(size_t i) const { return m_tools[i].get(); }
  int IndexOfTool(const TChartTool* tool) const;
  TChartTool* AddTool(std::unique_ptr<TChartTool> tool);
  // A negative index or one past the end appends.
  TChartTool* InsertTool(int index, std::unique_ptr<TChartTool> tool);
  // Hands the tool back to the caller; null when it is not in the list.
  std::unique_ptr<TChartTool> RemoveTool(TChartTool* tool);
  // The annotation tools in tool order (other tools skipped).
  std::vector<TAnnotationTool*> Annotations() const;

  // Called after every change of the series list, the tools or (through
  // Changed) the appearance.
  std::function<void()> OnChanged;
  void Changed() {
    if (OnChanged) OnChanged();
  }

private:
  TColor FreeSeriesColor() const;

  std::vector<TLineSeries*> m_series;  // not owned: each graph owns its series
  std::vector<TLineSeries*> m_selected;
  std::vector<std::unique_ptr<TChartTool>> m_tools;
};

// Calls Changed() once when it goes out of scope, also when an error leaves
// part of a change applied.
class TChartChangeScope {
public:
  explicit TChartChangeScope(TChart& chart) : m_chart(chart) {}
  ~TChartChangeScope() {
    try {
      m_chart.Changed();
    } catch (...) {
    }
  }
  TChartChangeScope(const TChartChangeScope&) = delete;
  TChartChangeScope& operator=(const TChartChangeScope&) = delete;

private:
  TChart& m_chart;
};

}  // namespace curvella
