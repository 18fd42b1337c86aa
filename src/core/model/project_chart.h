// Where the project file meets the chart encoders: the chart's appearance,
// axis limits and annotations of a diagram, and the line of a graph.
#pragma once

#include <pugixml.hpp>

namespace curvella {

class TXmlWriter;
class TPlot;
class TGraph;

// Writes the PlotSettings and AxesLimits elements.
void WritePlotChart(TXmlWriter& w, const TPlot& plot);
// Writes one Annotation element per annotation of the chart (inside Annotations).
void WritePlotAnnotations(TXmlWriter& w, const TPlot& plot);
// The content of a graph's Line element.
void WriteGraphLine(TXmlWriter& w, const TGraph& graph);

// Applies PlotSettings, then AxesLimits when present; raises on failure.
void ReadPlotChart(const pugi::xml_node& plotNode, TPlot& plot);
void ReadPlotAnnotations(const pugi::xml_node& annotations, TPlot& plot);
void ReadGraphLine(const pugi::xml_node& line, TGraph& graph);

}  // namespace curvella
