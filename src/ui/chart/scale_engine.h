// The scale of an axis: its limits (automatic ends from the data, fixed ends
// as set) and its ticks at "nice" steps (1, 2, 5 times a power of ten, or the
// axis increment and its multiples; powers of the base on a log axis).
#pragma once

#include <limits>
#include <vector>

namespace curvella {
class TChartAxis;
}

namespace curvella::ui {

// The finite values of the visible lines along one axis.
struct TDataRange {
  double Min = std::numeric_limits<double>::infinity();
  double Max = -std::numeric_limits<double>::infinity();
  double MinPositive = std::numeric_limits<double>::infinity();  // for log axes
  bool IsEmpty() const { return !(Min <= Max); }
  void Add(const TDataRange& o);
};

struct TScaleDiv {
  double Min = 0;
  double Max = 1;
  std::vector<double> Major;  // label places, ascending
  std::vector<double> Minor;
  double Step = 0;  // the linear step; 0 on a log axis stepping by powers
};

class TScaleEngine {
public:
  // time: the axis shows dates, so a single instant gets a minute around it
  // rather than a tenth of the seconds since 1970.
  static void Limits(const TChartAxis& axis, const TDataRange& data, double& min, double& max, bool time = false);
  // Ticks between min and max with at most maxMajor labels.
  static TScaleDiv Divide(const TChartAxis& axis, double min, double max, int maxMajor);
  // The smallest of 1, 2, 5 times a power of ten not below raw.
  static double NiceStep(double raw);

private:
  static void DivideLinear(TScaleDiv& div, const TChartAxis& axis, int maxMajor);
  static void DivideLog(TScaleDiv& div, const TChartAxis& axis, int maxMajor);
};

}  // namespace curvella::ui
