// Commands that open the chart formatting dialogs: the Format and Limits
// menus, line properties, annotations.
#include <QAction>

#include <cmath>

#include "core/chart/chart.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/undo/chart_commands.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/main_window.h"
#include "ui/app/text_list_editor.h"
#include "ui/dialogs/axis_limits.h"
#include "ui/dialogs/chart_text.h"
#include "ui/dialogs/format_axis.h"
#include "ui/dialogs/format_frame.h"
#include "ui/dialogs/format_graph.h"
#include "ui/dialogs/format_legend.h"
#include "ui/dialogs/format_title.h"

namespace curvella::ui {

// The history, forms, presets and page size are taken now. The two callbacks capture this and look
// up the current page and plot each time they are called.
TFormatContext TwndCurvellaMain::FormatContext() {
  TFormatContext c;
  c.History = &m_app.History;
  c.Forms = &m_app.ChartForms;
  c.Presets.List = &m_app.Preferences.TitlePresets;
  if (IChartPage* page = CurrentPage()) c.ChartSize = page->Widget()->size();
  // Only the bottom and left axes have a shown range. Any other axis, a missing page or plot, a
  // non-finite bound or an empty range such as Min = Max = 3 makes this return false.
  c.ShownRange = [this](const TChartAxis& axis, double& min, double& max) {
    IChartPage* page = CurrentPage();
    TPlot* plot = CurrentPlot();
    if (!page || !plot) return false;
    const TChart& chart = plot->Chart();
    if (&axis != &chart.BottomAxis && &axis != &chart.LeftAxis) return false;
    const TVisibleRange r = &axis == &chart.BottomAxis ? page->VisibleRangeX() : page->VisibleRangeY();
    if (!std::isfinite(r.Min) || !std::isfinite(r.Max) || r.Min == r.Max) return false;
    min = r.Min;
    max = r.Max;
    return true;
  };
  c.Presets.Edit = [this](QWidget* parent) {
    QString caption = Action("actnToolTitlePresets")->property("caption").toString();
    // The last three characters are removed without checking, on the assumption that the caption
    // ends in "...".
    caption.chop(3);
    // The dialog edits a copy, so the preferences change only when it is accepted.
    std::vector<std::string> lines = m_app.Preferences.TitlePresets;
    if (!TwndEnterText::Execute(parent, caption, lines)) return false;
    m_app.Preferences.TitlePresets = lines;
    return true;
  };
  return c;
}

void TwndCurvellaMain::actnFmtDialogExecute() {
  TPlot* plot = CurrentPlot();
  // The dialog is chosen by the running action's name; a name not listed below opens nothing.
  if (!plot || !m_runningAction) return;
  TChart& chart = plot->Chart();
  const std::string_view name = m_runningAction->Name;
  const TFormatContext context = FormatContext();
  if (name == "actnFmtTitle") TwndFormatTitle::Execute(chart, chart.Title, context, this);
  else if (name == "actnFmtSubtitle") TwndFormatTitle::Execute(chart, chart.SubTitle, context, this);
  else if (name == "actnFmtFoot") TwndFormatTitle::Execute(chart, chart.Foot, context, this);
  else if (name == "actnFmtSubfoot") TwndFormatTitle::Execute(chart, chart.SubFoot, context, this);
  else if (name == "actnFmtLegend") TwndFormatLegend::Execute(chart, chart.Legend, context, this);
  else if (name == "actnFmtFrame") TwndFormatFrame::Execute(chart, chart.Frame, context, this);
  else if (name == "actnFmtAxisX") TwndFormatAxis::Execute(chart, chart.BottomAxis, context, this);
  else if (name == "actnFmtAxisY") TwndFormatAxis::Execute(chart, chart.LeftAxis, context, this);
  else if (name == "actnFmtTitleX") TwndChartText::Execute(chart, chart.BottomAxis, context, this);
  else if (name == "actnFmtTitleY") TwndChartText::Execute(chart, chart.LeftAxis, context, this);
}

void TwndCurvellaMain::actnLimitsDialogExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot || !m_runningAction) return;
  TChart& chart = plot->Chart();
  const std::string_view name = m_runningAction->Name;
  if (name == "actnLimitAxesBoth") {
    IChartPage* page = CurrentPage();
    // The selected axis is used only when an axis part is selected; otherwise the dialog opens on
    // the bottom axis. Only this action passes true.
    TChartAxis* axis = page && page->SelectedPart() == cpAxis ? page->SelectedAxis() : nullptr;
    TwndAxisLimits::Execute(chart, axis ? *axis : chart.BottomAxis, true, FormatContext(), this);
  } else {
    TwndAxisLimits::Execute(chart, name == "actnLimitsX" ? chart.BottomAxis : chart.LeftAxis, false, FormatContext(),
                            this);
  }
}

// A null plot returns false. ForChart captures the chart's format for undo, and RecordChartStep
// runs the change and returns its result.
bool TwndCurvellaMain::ChangeChart(TPlot* plot, const char* undoTitle,
                                   const std::function<bool(TChart&)>& change) {
  if (!plot) return false;
  TChart& chart = plot->Chart();
  return RecordChartStep(&m_app.History, TChartFormatCommand::ForChart(chart, undoTitle),
                         [&] { return change(chart); });
}

void TwndCurvellaMain::FormatSelectedLines() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  const std::vector<TLineSeries*> lines = plot->Chart().SelectedSeries();
  if (lines.empty()) return;
  if (TwndFormatGraph::Execute(plot->Chart(), lines, FormatContext(), this)) {
    // Lists that show line colours repaint on this event.
    for (TLineSeries* s : lines) m_plots->Notify(TPlotsEvent::peGraphTitleChanged, plot, s->Graph());
  }
  UpdateStatus(1 | 32 | 64 | 128);
}

void TwndCurvellaMain::actnToolAddNoteExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  auto note = std::make_unique<TAnnotationTool>();
  // The dialog formats a note not yet in the chart: adding it is the step.
  TFormatContext context = FormatContext();
  // With no history the dialog records nothing, so the single undo step is the add command below.
  context.History = nullptr;
  if (!TwndChartText::Execute(plot->Chart(), *note, context, this)) return;
  TChart& chart = plot->Chart();
  IChartPage* page = CurrentPage();
  // Inside the plot area, not over the title where the default place is.
  if (page) page->PlaceNewAnnotation(*note);
  // The chart takes ownership of the note, so the moved-from pointer is empty afterwards. The
  // returned tool is cast back to an annotation.
  auto& added = static_cast<TAnnotationTool&>(*chart.AddTool(std::move(note)));
  // The add is recorded after it has happened, together with the page's selector when a page
  // exists.
  m_app.History.Append(
      std::make_unique<TChartAddAnnotationCommand>(chart, added, page ? page->AnnotationSelector() : nullptr));
}

void TwndCurvellaMain::EditSelectedAnnotation() {
  IChartPage* page = CurrentPage();
  TAnnotationTool* note = page ? page->SelectedAnnotation() : nullptr;
  // Only a selected annotation opens the dialog, and this time its edits go through the history.
  if (note) TwndChartText::Execute(page->Plot()->Chart(), *note, FormatContext(), this);
}

}  // namespace curvella::ui
