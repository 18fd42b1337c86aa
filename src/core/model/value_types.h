// Plain value types shared by the model and the computations.
#pragma once

#include <vector>

namespace curvella {

using TValueArray = std::vector<double>;

struct TGraphRec {
  TValueArray X, Y;
};

struct TGraphRec2 {
  TValueArray X, Y1, Y2;
};

}  // namespace curvella
