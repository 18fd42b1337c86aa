// The chart legend: one entry per series, with its frame, symbols, position
// and title lines. Plain data; copying it is how an undo step keeps it.
#pragma once

#include <string>
#include <vector>

#include "core/chart/chart_style.h"

namespace curvella {

struct TLegendSymbol {
  bool Visible = true;
  TLegendSymbolPosition Position = TLegendSymbolPosition::spLeft;
  int Width = 20;  // symbol length, % of the text height
  bool Continuous = false;
  bool operator==(const TLegendSymbol&) const = default;
};

struct TChartLegend {
  bool Visible = true;
  TChartPen Frame = MakePen(kClBlack);
  TShapeStyle ShapeStyle = TShapeStyle::fosRectangle;
  TChartPen DividingLines = MakePen(kClBlack, 1, TPenStyle::psSolid, false);
  TChartFont Font = MakeFont(8);
  TColor Color = kClWhite;
  bool Inverted = false;
  bool FontSeriesColor = false;
  bool Transparent = false;
  int Transparency = 0;  // 0..100 %

  // Position. Which margin applies depends on the alignment: HorizMargin at
  // the left or right, VertMargin at the top or bottom.
  TLegendAlignment Alignment = TLegendAlignment::laRight;
  int HorizMargin = 0;
  int VertMargin = 0;
  int TopPos = 10;  // % of the chart height, for a legend at the left or right
  bool ResizeChart = true;
  bool CustomPosition = false;
  int Top = 0;
  int Left = 0;

  TLegendSymbol Symbol;
  int VertSpacing = 0;
  TTeeGradient Gradient;
  TTeeShadow Shadow{3, false, kClGray, 0};

  std::vector<std::string> TitleLines;
  TChartFont TitleFont = MakeFont(8, kClBlack, true);

  bool IsVertical() const {
    return Alignment == TLegendAlignment::laLeft || Alignment == TLegendAlignment::laRight;
  }
  // The margin that the current alignment uses.
  int& Margin() { return IsVertical() ? HorizMargin : VertMargin; }
  int Margin() const { return IsVertical() ? HorizMargin : VertMargin; }

  bool operator==(const TChartLegend&) const = default;
};

}  // namespace curvella
