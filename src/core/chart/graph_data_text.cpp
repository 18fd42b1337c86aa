/*
 * Builds the clipboard text for copying graph values. TCopyTextOptions moves the copy choices to
 * and from the forms settings. For each graph, GraphDataText can write its series format as an INI
 * section, then writes tab-separated X and Y lines.
 */
#include "core/chart/graph_data_text.h"

#include "core/base/number_text.h"
#include "core/calc/graph_ops.h"
#include "core/chart/chart_forms_settings.h"
#include "core/chart/chart_ini.h"
#include "core/model/graph.h"
#include "core/settings/prop_saver.h"
#include "core/time/time_text.h"

namespace curvella {

TCopyTextOptions TCopyTextOptions::From(const TChartFormsSettings& s) {
  return {s.CopyTextX, s.CopyTextY, s.CopyTextVisibleOnly, s.CopyTextProperties};
}

void TCopyTextOptions::StoreIn(TChartFormsSettings& s) const {
  s.CopyTextX = X;
  s.CopyTextY = Y;
  s.CopyTextVisibleOnly = VisibleOnly;
  s.CopyTextProperties = Properties;
}

namespace {

void AppendProperties(std::string& out, const TGraph& g) {
  TPropSaver ini;
  WriteSeriesIni(ini, "PROPERTIES", g.Series());
  // The saver's lines are copied without their blank lines, so each graph's section ends with
  // exactly one empty line before [DATA] or the next graph.
  for (const std::string& line : ini.SaveToLines()) {
    if (line.empty()) continue;  // the one empty line comes below
    out += line;
    out += "\r\n";
  }
  out += "\r\n";
}

}  // namespace

std::string GraphDataText(const TGraphArray& graphs, const TCopyTextOptions& o, const TVisibleRange& visible,
                          char decimalSeparator) {
  std::string out;
  for (const TGraph* g : graphs) {
    if (o.Properties) {
      AppendProperties(out, *g);
      if (o.X || o.Y) out += "[DATA]\r\n";
    }
    // With neither column chosen, a graph gives only its properties, or nothing at all.
    if (!o.X && !o.Y) continue;
    const TValueArray& x = g->ValuesX();
    const TValueArray& y = g->ValuesY();
    // The loop runs over X, so Y must hold at least as many values as X.
    for (size_t i = 0; i < x.size(); ++i) {
      if (o.VisibleOnly) {
        if (x[i] < visible.Min) continue;
        // Breaking at the first X above the range is correct only when X ascends; later points are
        // never looked at.
        if (x[i] > visible.Max) break;
      }
      // Time values as ISO 8601, which Paste reads back as time.
      if (o.X) out += g->XIsTime ? IsoTime(x[i]) : FormatNumber(x[i], decimalSeparator);
      if (o.X && o.Y) out += '\t';
      if (o.Y) out += g->YIsTime ? IsoTime(y[i]) : FormatNumber(y[i], decimalSeparator);
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace curvella
