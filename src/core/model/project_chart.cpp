/*
 * Connects diagrams and graphs to the project file's XML. The write functions send a diagram's
 * chart settings, axis limits and annotations, and a graph's series format, through the chart
 * encoders into a TXmlWriter. The read functions hand the matching pugixml nodes back to those
 * encoders to apply to the chart or series.
 */
#include "core/model/project_chart.h"

#include "core/base/xml_writer.h"
#include "core/chart/chart_xml.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

namespace curvella {

void WritePlotChart(TXmlWriter& w, const TPlot& plot) {
  w.StartElement("PlotSettings");
  WriteChartSettings(w, plot.Chart());
  w.EndElement();
  w.StartElement("AxesLimits");
  WriteAxesLimits(w, plot.Chart());
  w.EndElement();
}

void WritePlotAnnotations(TXmlWriter& w, const TPlot& plot) {
  for (const TAnnotationTool* tool : plot.Chart().Annotations()) WriteAnnotation(w, "Annotation", *tool);
}

void WriteGraphLine(TXmlWriter& w, const TGraph& graph) { WriteSeriesFormat(w, "Line", graph.Series()); }

void ReadPlotChart(const pugi::xml_node& plotNode, TPlot& plot) {
  // Settings are applied before the limits, both while one TChartChangeScope on the chart is
  // alive.
  TChartChangeScope changed(plot.Chart());
  if (pugi::xml_node settings = plotNode.child("PlotSettings")) ReadChartSettings(settings, plot.Chart());
  if (pugi::xml_node limits = plotNode.child("AxesLimits")) ReadAxesLimits(limits, plot.Chart());
}

void ReadPlotAnnotations(const pugi::xml_node& annotations, TPlot& plot) {
  for (pugi::xml_node n : annotations.children()) {
    // Text and other non-element children are skipped, so only elements become annotations.
    if (n.type() != pugi::node_element) continue;
    auto tool = std::make_unique<TAnnotationTool>();
    ReadAnnotation(n, *tool);  // a failure frees the tool and fails the load
    // The chart takes ownership only after the tool was read completely.
    plot.Chart().AddTool(std::move(tool));
  }
}

void ReadGraphLine(const pugi::xml_node& line, TGraph& graph) { ReadSeriesFormat(line, graph.Series()); }

}  // namespace curvella
