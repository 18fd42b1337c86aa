// Graph values as clipboard text ("Copy Graph Data"): per graph optionally its
// line format as a [PROPERTIES] section followed by [DATA], then one line per
// point, so that Paste reads the text back into graphs.
#pragma once

#include <string>

#include "core/model/graph_array.h"

namespace curvella {

struct TChartFormsSettings;

struct TCopyTextOptions {
  bool X = true;
  bool Y = true;
  bool VisibleOnly = false;  // points within the bottom axis' range only
  bool Properties = false;

  static TCopyTextOptions From(const TChartFormsSettings& s);
  void StoreIn(TChartFormsSettings& s) const;
};

struct TVisibleRange;

// Lines end with CR LF; numbers take the given decimal separator. With
// VisibleOnly, points below visible.Min are skipped and the first point above
// visible.Max ends the graph (X is expected to ascend).
std::string GraphDataText(const TGraphArray& graphs, const TCopyTextOptions& options, const TVisibleRange& visible,
                          char decimalSeparator);

}  // namespace curvella
