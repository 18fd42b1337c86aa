// Undo commands for chart formatting: a format command keeps a detached copy
// of one element's appearance (or of several lines') and exchanges it with the
// live one; the tool commands take an annotation out of the chart and put it
// back with its selection.
#pragma once

#include <memory>
#include <vector>

#include "core/undo/history.h"

namespace curvella {

class TAnnotationTool;
class TChart;
class TChartTool;
class TGraph;
class TLineSeries;
class IAnnotationSelector;
struct TChartLegend;
struct TChartTitle;
class TChartAxis;

enum class TChartFormatKind { Series, SeriesList, Title, Legend, Axis, Annotation };

// Made before a formatting dialog first applies its settings; one Swap both
// undoes and redoes. The chart is told after every exchange.
class TChartFormatCommand : public TKavUndoCommand {
public:
  TChartFormatCommand(TChart& chart, TLineSeries& series);
  TChartFormatCommand(TChart& chart, const std::vector<TLineSeries*>& series);
  // The title text depends on which of the chart's four titles it is; empty
  // for a title that is none of them.
  TChartFormatCommand(TChart& chart, TChartTitle& title);
  TChartFormatCommand(TChart& chart, TChartLegend& legend);
  TChartFormatCommand(TChart& chart, TChartAxis& axis);
  TChartFormatCommand(TChart& chart, TAnnotationTool& annotation);
  ~TChartFormatCommand() override;

  TChartFormatKind Kind() const { return m_kind; }
  void Swap() override;

  struct TSlot {
    virtual ~TSlot() = default;
    virtual void Swap() = 0;
  };

private:
  TChartFormatCommand(TChart& chart, TChartFormatKind kind, const char* title);

  TChart& m_chart;
  TChartFormatKind m_kind;
  std::vector<std::unique_ptr<TSlot>> m_slots;  // target and copy, one per element
  std::vector<std::shared_ptr<TGraph>> m_keepAlive;  // graphs of formatted lines
};

// Removing a tool from the chart and putting it back at its old place. While
// the tool is out of the chart, the command owns it.
class TChartDelToolCommand : public TKavUndoCommand {
public:
  TChartDelToolCommand(TChart& chart, TChartTool& tool);
  ~TChartDelToolCommand() override;
  void Undo() override;
  void Redo() override;
  bool InChart() const { return m_inChart; }

protected:
  TChart& m_chart;
  TChartTool* m_tool;
  std::unique_ptr<TChartTool> m_owned;
  int m_index;
  bool m_inChart = false;
};

// Undo also selects the annotation again in the selection tool; redo clears it.
class TChartDelAnnotationCommand : public TChartDelToolCommand {
public:
  TChartDelAnnotationCommand(TChart& chart, TAnnotationTool& annotation, IAnnotationSelector* selector);
  void Undo() override;
  void Redo() override;

private:
  IAnnotationSelector* m_selector;
};

// "Delete" on a selected annotation: takes it out of the chart, clears the
// selection and records the step (without a history the annotation is simply
// gone).
void DeleteAnnotation(TChart& chart, TAnnotationTool& annotation, IAnnotationSelector* selector,
                      TKavHistory* history);

}  // namespace curvella
