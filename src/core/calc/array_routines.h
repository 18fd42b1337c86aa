// Small routines over value arrays shared by the graph operations, derived
// graphs and searches. Sentinels follow the model: an empty array's maximum is
// -1.7e308 and its minimum +1.7e308.
//
// NaN values count as absent everywhere: extremes, their indexes and means
// skip them (an array of NaN values only is treated like an empty one), and
// no comparison with a NaN raises the invalid-operation flag.
#pragma once

#include "core/model/value_types.h"

namespace curvella {

inline constexpr double kMaxSentinel = 1.7e308;

double MaxValue(const TValueArray& a);
double MinValue(const TValueArray& a);
// First occurrence (strict comparison); -1 when the array holds no number.
long long IndexOfMax(const TValueArray& a);
long long IndexOfMin(const TValueArray& a);
// Sum in extended precision over the count of numbers; no number at all is a
// fault (0/0).
long double MeanValue(const TValueArray& a);
void MinMaxValues(const TValueArray& a, double& min, double& max);

}  // namespace curvella
