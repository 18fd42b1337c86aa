// One chart axis (the left axis is the program's Y axis, the bottom axis its
// X axis): line, position, scale, title, labels, ticks and grids, and the
// limits with their automatic flags. Plain data; copying it is how an undo
// step keeps the axis as it was.
#pragma once

#include <string>

#include "core/chart/chart_style.h"

namespace curvella {

inline constexpr const char* kDefaultAxisValuesFormat = "#,##0.###############";

// What the labels show: numbers, dates and times (values are seconds since
// 1970 UTC), or whichever the axis's graphs are (time when all are marked so).
enum class TAxisLabelKind : int { Auto = 0, Numbers = 1, Time = 2 };

struct TAxisTitle {
  bool Visible = true;
  int Size = 0;  // room for the title in pixels; 0 = automatic
  int Angle = 0;
  TChartFont Font = MakeFont(8);
  std::string Caption;  // line breaks are CR
  bool operator==(const TAxisTitle&) const = default;
};

class TChartAxis {
public:
  // A vertical axis gets its title turned by 90 degrees.
  explicit TChartAxis(bool horizontal = true) { Title.Angle = horizontal ? 0 : 90; }

  bool Visible = true;
  TChartPen AxisPen = MakePen(kClBlack);

  // Percentages of the plot area.
  double PositionPercent = 0;
  double StartPosition = 0;
  double EndPosition = 100;

  bool Logarithmic = false;
  double LogarithmicBase = 10;
  bool Inverted = false;

  TAxisTitle Title;

  bool Labels = true;
  int LabelsSize = 0;  // 0 = automatic
  int LabelsAngle = 0;
  int LabelsSeparation = 10;  // minimal gap between labels, % of label size
  std::string AxisValuesFormat = kDefaultAxisValuesFormat;
  TAxisLabelKind LabelKind = TAxisLabelKind::Auto;
  // Time labels: a pattern such as "yyyy-MM-dd HH:mm"; empty to suit the step.
  std::string TimeFormat;
  bool RoundFirstLabel = true;
  bool LabelsMultiLine = false;
  bool LabelsOnAxis = true;
  bool LabelsAlternate = false;
  bool OtherSide = false;
  TChartFont LabelsFont = MakeFont(8);

  TChartPen Grid = MakePen(kClSilver, 1, TPenStyle::psDot);
  TChartPen Ticks = MakePen(kClBlack);
  int TickLength = 4;
  TChartPen TicksInner = MakePen(kClBlack);
  int TickInnerLength = 0;
  TChartPen MinorGrid = MakePen(kClSilver, 1, TPenStyle::psDot, false);
  TChartPen MinorTicks = MakePen(kClBlack);
  int MinorTickLength = 2;
  int MinorTickCount = 3;

  // ---- limits ----
  bool AutomaticMinimum = true;
  bool AutomaticMaximum = true;
  double Minimum = 0;
  double Maximum = 0;
  double Increment = 0;  // 0 = automatic step

  bool Automatic() const { return AutomaticMinimum && AutomaticMaximum; }
  void SetAutomatic(bool on) { AutomaticMinimum = AutomaticMaximum = on; }
  // Fixed limits: automatic scaling goes off at both ends.
  void SetMinMax(double min, double max) {
    Minimum = min;
    Maximum = max;
    SetAutomatic(false);
  }

  bool operator==(const TChartAxis&) const = default;
};

}  // namespace curvella
