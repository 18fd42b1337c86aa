// The XML encoding of chart appearance: the writers and readers that diagram
// format files and project files share. Writers stream into a TXmlWriter;
// readers take pugixml nodes. A missing child element leaves its part of the
// chart as it is; a present element that lacks an attribute, or holds a value
// that does not convert, fails with an ECurvellaError (what was applied before
// stays applied).
#pragma once

#include <pugixml.hpp>

#include <string_view>

#include "core/base/xml_writer.h"
#include "core/chart/chart.h"

namespace curvella {

inline constexpr int kPlotSettingsVersion = 2;

// ---- objects (element name given by the caller) ------------------------------
void WriteAxis(TXmlWriter& w, std::string_view name, const TChartAxis& axis);
void ReadAxis(const pugi::xml_node& node, TChartAxis& axis);
void WriteLegend(TXmlWriter& w, std::string_view name, const TChartLegend& legend);
void ReadLegend(const pugi::xml_node& node, TChartLegend& legend);
void WriteTitle(TXmlWriter& w, std::string_view name, const TChartTitle& title);
void ReadTitle(const pugi::xml_node& node, TChartTitle& title);

// ---- the chart (into an element the caller has opened and closes) ------------
// Attribute "Version" (2), then Frame, LeftAxis, BottomAxis, Legend, Title,
// Subtitle, Foot, Subfoot.
void WriteChartSettings(TXmlWriter& w, const TChart& chart);
// Requires Version 2, then reads the children present, in the same order.
void ReadChartSettings(const pugi::xml_node& node, TChart& chart);

// Children "X" (bottom axis) and "Y" (left axis): MinAuto, Min, MaxAuto, Max,
// Step, numbers always with ".".
void WriteAxesLimits(TXmlWriter& w, const TChart& chart);
void ReadAxesLimits(const pugi::xml_node& node, TChart& chart);

// ---- one graph's line ("Line" in a project's Graph element) -----------------
void WriteSeriesFormat(TXmlWriter& w, std::string_view name, const TLineSeries& series);
// Reads the child called name of parent; nothing happens when there is none.
void ReadSeriesFormat(const pugi::xml_node& parent, std::string_view name, TLineSeries& series);
// Reads the line element itself.
void ReadSeriesFormat(const pugi::xml_node& element, TLineSeries& series);

// ---- one annotation ("Annotation" in a project's Annotations element) -------
void WriteAnnotation(TXmlWriter& w, std::string_view name, const TAnnotationTool& tool);
void ReadAnnotation(const pugi::xml_node& element, TAnnotationTool& tool);

}  // namespace curvella
