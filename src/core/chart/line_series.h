// A graph's chart line: its title and visibility, and its format (colour,
// legend entry, line pen, point markers). It holds no copy of the values: the
// view reads the graph's arrays, and Revision tells it that they changed.
#pragma once

#include <cstdint>
#include <string>

#include "core/chart/chart_style.h"

namespace curvella {

class TGraph;

struct TSeriesPointer {
  bool Visible = false;
  TPointerStyle Style = TPointerStyle::psRectangle;
  TColor Color = kClDefault;  // the default colour follows the series colour
  int HorizSize = 3;
  int VertSize = 3;
  TChartPen Frame = MakePen(kClBlack);
  bool operator==(const TSeriesPointer&) const = default;
};

// What a format undo step exchanges. The title stays out: it follows the
// graph's title, which has undo steps of its own.
struct TSeriesFormat {
  TColor Color = kClDefault;  // kClDefault until the chart picks one
  bool ShowInLegend = true;
  TChartPen LinePen = MakePen(kClBlack);
  TSeriesPointer Pointer;
  bool operator==(const TSeriesFormat&) const = default;
};

class TLineSeries {
public:
  explicit TLineSeries(TGraph* graph) : m_graph(graph) {}
  TLineSeries(const TLineSeries&) = delete;
  TLineSeries& operator=(const TLineSeries&) = delete;

  TGraph* Graph() const { return m_graph; }  // back reference (the "tag")
  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }
  std::uint64_t Revision() const { return m_revision; }
  void Refill() { ++m_revision; }

  bool Visible = true;
  TSeriesFormat& Format() { return m_format; }
  const TSeriesFormat& Format() const { return m_format; }

private:
  TGraph* m_graph;
  std::string m_title;
  std::uint64_t m_revision = 0;
  TSeriesFormat m_format;
};

}  // namespace curvella
