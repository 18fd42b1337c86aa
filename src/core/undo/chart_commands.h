// Undo commands for chart formatting: a format command keeps a detached copy
// of one element's appearance (or of several lines') and exchanges it with the
// live one; the tool commands take an annotation out of the chart and put it
// back with its selection.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/undo/history.h"

namespace curvella {

class TAnnotationTool;
class TChart;
class TPlot;
struct TDragShape;
class TChartTool;
class TGraph;
class TLineSeries;
class IAnnotationSelector;
struct TChartLegend;
struct TChartTitle;
class TChartAxis;

enum class TChartFormatKind { Series, SeriesList, Title, Legend, Axis, Annotation, Frame, Axes, Chart };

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

  static std::unique_ptr<TChartFormatCommand> ForFrame(TChart& chart);
  // Both axes, as the limits of both and the Limits menu change them.
  static std::unique_ptr<TChartFormatCommand> ForAxes(TChart& chart, const char* title);
  // Everything a format file, a paste onto the chart or a menu command can
  // change: frame, walls and background, axes, legend, the four titles, and
  // every line's format and visibility. Annotations are tools, not appearance.
  static std::unique_ptr<TChartFormatCommand> ForChart(TChart& chart, const char* title);
  // The annotation, legend or title a drag is about to move.
  static std::unique_ptr<TChartFormatCommand> ForMove(TChart& chart, const TDragShape& shape);

  TChartFormatKind Kind() const { return m_kind; }
  void Swap() override;
  // Whether the live elements differ from the copy: a step that changes
  // nothing is not recorded.
  bool Changes() const;

  struct TSlot {
    virtual ~TSlot() = default;
    virtual void Swap() = 0;
    virtual bool Differs() const = 0;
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

// A new annotation: undo takes it out again, redo puts it back.
class TChartAddAnnotationCommand : public TChartDelAnnotationCommand {
public:
  TChartAddAnnotationCommand(TChart& chart, TAnnotationTool& annotation, IAnnotationSelector* selector);
  void Undo() override { TChartDelAnnotationCommand::Redo(); }
  void Redo() override { TChartDelAnnotationCommand::Undo(); }
};

// The unit factors of a diagram's axes (the X and Y factor menus).
class TAxisFactorCommand : public TKavUndoCommand {
public:
  explicit TAxisFactorCommand(TPlot& plot);
  void Swap() override;

private:
  TPlot& m_plot;
  int m_factorX;
  int m_factorY;
};

// Runs change; when it reports that it changed something (and it did), the
// copy taken before becomes one undo step (without a history it is dropped). A change
// that fails half-way is put back from the copy and the error passes on.
bool RecordChartStep(TKavHistory* history, std::unique_ptr<TChartFormatCommand> before,
                     const std::function<bool()>& change);

// "Delete" on a selected annotation: takes it out of the chart, clears the
// selection and records the step (without a history the annotation is simply
// gone).
void DeleteAnnotation(TChart& chart, TAnnotationTool& annotation, IAnnotationSelector* selector,
                      TKavHistory* history);

}  // namespace curvella
