// Frequency stability of a graph: the standard deviation of averages and the
// overlapping Allan deviation over a series of averaging times tau = m * tau0,
// with the number of terms behind each value. Window sums that slide in
// extended precision make every tau linear in the number of points.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/value_types.h"

namespace curvella {

class IProgress;

enum class TDeviationKind : int { Standard = 0, Allan = 1 };
enum class TTauSpacing : int { Decade = 0, Octave = 1, All = 2 };

// The variance dialog's values; Tau0 = 0 takes each graph's mean X step.
struct TVarianceParams {
  TDeviationKind Kind = TDeviationKind::Standard;
  double Tau0 = 0.0;
  TTauSpacing Spacing = TTauSpacing::Decade;
};

struct TDeviationPoint {
  double Tau = 0.0;
  double Sigma = 0.0;
  long long Terms = 0;  // squared differences (Allan) or averages (Standard) summed
};

// Averaging factors m up to count / 2: 1, 2, 5, 10, 20, 50, ... (decade),
// 1, 2, 4, 8, ... (octave) or every m (all).
std::vector<long long> AveragingFactors(long long count, TTauSpacing spacing);

// (X[last] - X[first]) / (n - 1) over the finite X values; 0 when there is no
// such step (fewer than two finite X, or all equal).
double MeanStep(const TValueArray& x);

// y are fractional-frequency-like readings taken every tau0; not-a-number
// values are left out as if absent. Standard: the sample standard deviation
// of the floor(n/m) non-overlapping averages of m readings. Allan: the
// overlapping Allan deviation, sum over j of (mean of the next m - mean of
// these m)^2 / (2 (n - 2m + 1)). Fewer than two readings give no points.
// Faults (infinite readings) raise EMathError; progress may cancel.
std::vector<TDeviationPoint> DeviationSeries(const TValueArray& y, double tau0, TDeviationKind kind,
                                             TTauSpacing spacing, IProgress* progress = nullptr);

}  // namespace curvella
