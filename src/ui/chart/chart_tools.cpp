/*
 * Finds and toggles the axis-scroll tools in a chart's tool list, telling them apart from other
 * tools by dynamic_cast and matching them to an axis by pointer.
 */
#include "ui/chart/chart_tools.h"

#include <memory>

namespace curvella::ui {

TAxisScrollTool* FindAxisScrollTool(const TChart& chart, const TChartAxis* axis) {
  for (size_t i = 0; i < chart.ToolCount(); ++i)
    if (auto* t = dynamic_cast<TAxisScrollTool*>(chart.ToolAt(i)); t && t->Axis == axis) return t;
  return nullptr;
}

void SetAxisScrollTools(TChart& chart, bool on) {
  if (on) {
    for (TChartAxis* axis : {&chart.BottomAxis, &chart.LeftAxis})
      if (!FindAxisScrollTool(chart, axis)) chart.AddTool(std::make_unique<TAxisScrollTool>(axis));
    return;
  }
  // Walks backwards so that removing a tool does not skip the one after it.
  for (size_t i = chart.ToolCount(); i-- > 0;)
    if (auto* t = dynamic_cast<TAxisScrollTool*>(chart.ToolAt(i))) chart.RemoveTool(t);
}

}  // namespace curvella::ui
