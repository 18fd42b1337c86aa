// A title block of the chart: the title, the subtitle, the foot (first
// caption) and the subfoot (second caption) share this one shape.
#pragma once

#include <string>
#include <vector>

#include "core/chart/chart_style.h"

namespace curvella {

struct TChartTitle {
  bool Visible = true;
  TTextAlignment Alignment = TTextAlignment::taCenter;
  bool CustomPosition = false;
  int Top = 0;
  int Left = 0;
  bool Transparent = true;
  int Transparency = 0;  // 0..100 %
  TShapeStyle ShapeStyle = TShapeStyle::fosRectangle;
  TColor Color = kClWhite;
  TTeeGradient Gradient;
  TChartFont Font = MakeFont(10);
  TChartPen Frame = MakePen(kClBlack, 1, TPenStyle::psSolid, false);
  TTeeShadow Shadow;
  std::vector<std::string> Lines;

  bool operator==(const TChartTitle&) const = default;
};

}  // namespace curvella
