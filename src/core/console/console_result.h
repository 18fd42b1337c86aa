// The last result of the console: what the previous command computed, for
// the commands that work on it (plot, min, max). One at a time; each command
// that makes a result replaces it.
#pragma once

#include <string>

#include "core/model/value_types.h"

namespace curvella {

class TConsoleResult {
public:
  virtual ~TConsoleResult() = default;
};

// Two graphs on one X grid: Y1 holds the grid (denser) graph's values.
class TOverlapResult : public TConsoleResult {
public:
  TValueArray X, Y1, Y2;
};

class TGraphResult : public TConsoleResult {
public:
  TValueArray X, Y;
  std::string Source;
};

}  // namespace curvella
