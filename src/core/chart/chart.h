// The chart side of a diagram as the model sees it: the ordered list of line
// series (one per graph in the diagram) and the selected series. The appearance
// (pens, axes, legend, titles) joins these classes later; no drawing here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace curvella {

class TGraph;

// A graph's chart line. It holds no copy of the values: the view reads the
// graph's arrays. Revision tells the view that the values changed.
class TLineSeries {
public:
  explicit TLineSeries(TGraph* graph) : m_graph(graph) {}

  TGraph* Graph() const { return m_graph; }  // back reference (the "tag")
  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }
  std::uint64_t Revision() const { return m_revision; }
  void Refill() { ++m_revision; }

private:
  TGraph* m_graph;
  std::string m_title;
  std::uint64_t m_revision = 0;
};

class TChart {
public:
  size_t SeriesCount() const { return m_series.size(); }
  TLineSeries* SeriesAt(size_t i) const { return m_series[i]; }
  int IndexOfSeries(const TLineSeries* s) const;
  bool HasSeries(const TLineSeries* s) const { return IndexOfSeries(s) >= 0; }
  void AddSeries(TLineSeries* s);
  void RemoveSeries(TLineSeries* s);
  // Moves a series to position index (clamped to the list).
  void MoveSeries(TLineSeries* s, int index);

  // The multi-selector's selected series.
  const std::vector<TLineSeries*>& SelectedSeries() const { return m_selected; }
  void SelectSeries(TLineSeries* s);
  void UnselectSeries(TLineSeries* s);
  void ClearSelection() { m_selected.clear(); }

  // Called after every change of the series list; the view repaints.
  std::function<void()> OnChanged;

private:
  void Changed() {
    if (OnChanged) OnChanged();
  }
  std::vector<TLineSeries*> m_series;  // not owned: each graph owns its series
  std::vector<TLineSeries*> m_selected;
};

}  // namespace curvella
