// Tool windows follow the project through this interface; the numbering of
// the events is fixed because listeners switch on it.
#pragma once

#include <cstdint>

namespace curvella {

class TPlot;
class TGraph;

enum class TPlotsEvent : std::uint8_t {
  peProjectSaved = 0,
  peProjectLoaded = 1,
  peProjectResetting = 2,
  peProjectReset = 3,
  pePlotAdded = 4,
  pePlotTitleChanged = 5,
  pePlotDeleting = 6,
  pePlotDeleted = 7,
  peGraphAdded = 8,
  peGraphTitleChanged = 9,
  peGraphDeleted = 10,
  peGraphChanged = 11,
};

class IPlotsListener {
public:
  virtual ~IPlotsListener() = default;
  virtual void PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) = 0;
};

}  // namespace curvella
