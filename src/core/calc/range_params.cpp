#include "core/calc/range_params.h"

#include <cmath>

#include "core/base/fp_guard.h"

namespace curvella {

void RangePoints(const TRangeParams& range, long long& count, double& step) {
  ClearFpFaults();
  if (range.UseStep) {
    volatile long double s = range.Step;
    const long double n = std::trunc((static_cast<long double>(range.Max) - range.Min) / s);
    CheckFpFaults();
    // A count that does not fit is an overflow, not a huge allocation.
    if (!(n >= -1 && n < 2e9)) throw EMathError(ECurvellaError::Plain(kMsgOverflow));
    count = static_cast<long long>(n) + 1;
    step = range.Step;
  } else {
    volatile long double gaps = static_cast<long double>(range.Points) - 1;
    step = static_cast<double>((static_cast<long double>(range.Max) - range.Min) / gaps);
    CheckFpFaults();
    count = range.Points;
  }
  if (count < 0) count = 0;
}

}  // namespace curvella
