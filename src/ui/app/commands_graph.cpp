// Commands of the Graph, Find, Modify, Plot, Format and Limits menus.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include "core/analysis/search_registry.h"
#include "core/base/save_name.h"
#include "core/base/texts.h"
#include "core/calc/allan_deviation.h"
#include "core/calc/derived_graphs.h"
#include "core/calc/graph_ops.h"
#include "core/chart/format_files.h"
#include "core/base/progress.h"
#include "core/fit/fit_graphs.h"
#include "core/model/append_params.h"
#include "core/model/graph.h"
#include "core/model/plots.h"
#include "core/undo/history.h"
#include "core/model/plot.h"
#include "core/settings/prop_saver.h"
#include "core/settings/settings_sections.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/main_window.h"
#include "ui/app/params_prompt.h"
#include "ui/app/progress_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/app/text_viewer.h"
#include "ui/controls/window_place.h"
#include "ui/dialogs/fit_window.h"
#include "ui/dialogs/formula_window.h"
#include "ui/dialogs/graphs_select.h"
#include "ui/dialogs/params_allan.h"
#include "ui/dialogs/params_despike.h"
#include "ui/dialogs/params_misc.h"
#include "ui/dialogs/params_norm.h"
#include "ui/dialogs/params_offset.h"
#include "ui/dialogs/params_scale.h"
#include "ui/dialogs/params_trim.h"
#include "ui/tools/graphs_visibility.h"
#include "ui/tools/pick_point.h"
#include "ui/tools/simple_search_window.h"

namespace curvella::ui {

// Index: Graph, Find, Modify, Plot, Format, Limits.

// ===========================================================================
// Graph
// ===========================================================================

void TwndCurvellaMain::actnGrTitleExecute() {
  TGraph* g = CurrentGraph();
  // Needs graphs and a current graph. Its line is selected first, so the title edit and the
  // selection match.
  if (!HasGraphs() || !g) return;
  if (IChartPage* page = CurrentPage()) page->SelectOnly(&g->Series());
  g->EditTitle();
}

void TwndCurvellaMain::actnGrLinePropExecute() {
  if (!HasGraphs()) return;
  // SettleSelection gives the dialog at least the current graph's line whenever the selection was
  // some other part.
  SettleSelection();
  FormatSelectedLines();
}

void TwndCurvellaMain::actnGrFormulaExecute() {
  TGraph* g = CurrentGraph();
  if (!g) return;
  // Only formula graphs have a formula to edit; any other graph just shows a message.
  if (g->Kind != TGraphKind::Formula) return m_prompts->ShowInfo(TxtFmt("Graph_NoFormula", {g->Title()}));
  // The edit is applied from the window: a formula that fails over its range
  // keeps the old one and leaves the window open with the message.
  TFormulaParams params = *g->FormulaParams;
  // The window works on a copy. The graph is only changed inside EditFormula, and a thrown error
  // becomes a message and a false result.
  ShowFormulaEdit(this, params, *m_prompts, [&](const TFormulaParams& edited) {
    try {
      return g->EditFormula([&](TFormulaParams& target) {
        target = edited;
        return true;
      });
    } catch (const std::exception& e) {
      m_prompts->ShowError(e.what());
      return false;
    }
  });
}

void TwndCurvellaMain::actnGrHideExecute() {
  IChartPage* page = CurrentPage();
  if (!HasGraphs() || !page) return;
  // All hidden lines form one undo step: every selected line when a line is selected, otherwise
  // only the current graph's line.
  ChangeChart(page->Plot(), "TChart_UndoVisibility", [&](TChart& chart) {
    if (SelectedIsLine()) {
      for (TLineSeries* s : chart.SelectedSeries()) s->Visible = false;
      page->ClearSelection();
    } else if (TGraph* g = CurrentGraph()) {
      g->Series().Visible = false;
    }
    chart.Changed();
    return true;
  });
  UpdateStatus(1);
}

void TwndCurvellaMain::actnGrVisibilityExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  // Each call makes a new window, parented to the main window. It is a dock widget made floating
  // straight away.
  auto* wnd = new TwndGraphsVisibility(*m_plots, *plot, CurrentPage(), m_app.Preferences, this);
  addDockWidget(Qt::RightDockWidgetArea, wnd);
  wnd->setFloating(true);
  wnd->setAttribute(Qt::WA_Moved, false);  // a new window: no place of its own yet
  PlaceOverOwner(wnd, this);
  wnd->show();
  // The status bar is refreshed whenever the window changes a line's visibility.
  connect(wnd, &TwndGraphsVisibility::VisibilityChanged, this, [this] { UpdateStatus(1); });
}

namespace {

// The graph's source when it names a file that exists. A relative source is
// taken from the project's folder, as the data beside a project is.
QString SourceFile(const TGraph* g, const std::string& projectFile) {
  // A null graph or an empty source gives an empty name.
  if (!g || g->Source.empty()) return {};
  QFileInfo info(Qs(g->Source));
  // A relative source is resolved against the project file's folder only when the project has a
  // file name; otherwise it stays relative to the process's working directory.
  if (info.isRelative() && !projectFile.empty()) info.setFile(QFileInfo(Qs(projectFile)).dir(), Qs(g->Source));
  // Folders and missing files both give an empty name, which callers report as "no file".
  return info.isFile() ? info.absoluteFilePath() : QString();
}

}  // namespace

void TwndCurvellaMain::actnGrOpenExternalExecute() {
  if (!HasGraphs()) return;
  TGraph* g = CurrentGraph();
  const QString file = SourceFile(g, m_plots->FileName);
  // g may be null here, and then the message names an empty title.
  if (file.isEmpty()) return m_prompts->ShowInfo(TxtFmt("Graph_SourceNoFile", {g ? g->Title() : std::string()}));
  const TPropSaver settings(m_app.Paths.SettingsFile, true);
  // The viewer is read from the settings file on each call, and a blank setting falls back to
  // xdg-open.
  QString viewer = Qs(settings.ReadString(kSectionPreferences, "ExternalEditor", "")).trimmed();
  if (viewer.isEmpty()) viewer = QStringLiteral("xdg-open");
  // An argument list, never a shell: the file name cannot be read as commands.
  if (StartDetached) {
    if (!StartDetached(viewer, {file})) m_prompts->ShowError(TxtFmt("Viewer_NotStarted", {Ss(viewer), ""}));
    return;
  }
  QProcess process;
  process.setProgram(viewer);
  process.setArguments({file});
  // QProcess's startDetached runs the viewer with the file as its only argument; on failure its
  // error string is shown.
  if (!process.startDetached()) m_prompts->ShowError(TxtFmt("Viewer_NotStarted", {Ss(viewer), Ss(process.errorString())}));
}

void TwndCurvellaMain::actnGrOpenInternalExecute() {
  if (!HasGraphs()) return;
  TGraph* g = CurrentGraph();
  const QString file = SourceFile(g, m_plots->FileName);
  if (file.isEmpty()) return m_prompts->ShowInfo(TxtFmt("Graph_SourceNoFile", {g ? g->Title() : std::string()}));
  // A non-empty file name implies g is not null.
  TwndTextView::Open(this, Qs(g->Title()), file, TwndTextView::kShowFileName);
}

// ===========================================================================
// Find
// ===========================================================================

void TwndCurvellaMain::actnFindExecute() {
  // Maps action names to search kinds; a running action not in this table does nothing.
  static constexpr std::pair<std::string_view, const char*> kKinds[] = {
      {"actnFindMax", "Max"},       {"actnFindMin", "Min"},       {"actnFindMinMaxDelta", "MinMaxDelta"},
      {"actnFindMean", "Mean"},     {"actnFindDeviations", "Deviat"}, {"actnFindAllan", "Allan"},
      {"actnFindCombined1", "Combined1"},
  };
  if (!m_runningAction) return;
  for (const auto& [action, kind] : kKinds)
    if (action == m_runningAction->Name) {
      // The search window gets callbacks for finding a plot's page and the current page, not fixed
      // pointers.
      TSearchCharts charts{[this](const TPlot* plot) { return PageOf(plot); }, [this] { return CurrentPage(); }};
      TwndSimpleSearch::Open(SimpleSearches(), kind, SelectedGraphs(), m_plots.get(), std::move(charts), this);
      return;
    }
}

void TwndCurvellaMain::actnFindAddSelectedExecute() {
  TwndSimpleSearch* window = TwndSimpleSearch::Current();
  const TGraphArray graphs = SelectedGraphs();
  // Graphs are added only when a search window exists and something is selected.
  if (window && !graphs.empty()) window->AddGraphs(graphs);
}

bool TwndCurvellaMain::PointPickingActive() const { return TPickPointObject::Active() != nullptr; }

void TwndCurvellaMain::actnFindCloseAllExecute() {
  // Every top-level widget whose class name ends with TwndSimpleSearch, in any case, is closed.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (QString::fromLatin1(w->metaObject()->className()).endsWith(QStringLiteral("TwndSimpleSearch"), Qt::CaseInsensitive))
      w->close();
}

// ===========================================================================
// Modify
// ===========================================================================

void TwndCurvellaMain::actnModAxesSwapExecute() {
  if (!HasGraphs()) return;
  SettleSelection();
  // These modifications act on the selected graphs, which SettleSelection has turned into at least
  // the current graph.
  ModSwapAxes(*CurrentPlot(), SelectedGraphs());
}

void TwndCurvellaMain::actnModFlipXExecute() {
  if (!HasGraphs()) return;
  SettleSelection();
  ModFlipX(*CurrentPlot(), SelectedGraphs());
}

void TwndCurvellaMain::actnModFlipYExecute() {
  if (!HasGraphs()) return;
  SettleSelection();
  ModFlipY(*CurrentPlot(), SelectedGraphs());
}

// Offset, flip, scale, normalise, invert, despike and trim have parameter dialogs.
void TwndCurvellaMain::actnModDialogExecute() {
  if (!HasGraphs()) return;
  SettleSelection();
  TPlot& plot = *CurrentPlot();
  const TGraphArray graphs = SelectedGraphs();
  TRememberedParams& r = m_app.Params;
  const std::string_view name(m_runningAction->Name);
  // Wraps AskParams: the dialog built by make shows the remembered values, and p is empty on
  // cancel.
  auto ask = [this](auto& remembered, auto make) { return AskParams(m_app, remembered, make); };
  if (name == "actnModOffset") {
    if (auto p = ask(r.Offset, [&](auto& v) { return new TwndParamsOffset(v, *m_prompts, this); })) ModOffset(plot, graphs, *p);
  } else if (name == "actnModScale") {
    if (auto p = ask(r.Scale, [&](auto& v) { return new TwndParamsScale(v, *m_prompts, this); })) ModScale(plot, graphs, *p);
  } else if (name == "actnModNormalize") {
    if (auto p = ask(r.Normalize, [&](auto& v) { return new TwndParamsNorm(v, *m_prompts, this); }))
      ModNormalize(plot, graphs, *p);
  } else if (name == "actnModFlip") {
    if (auto p = ask(r.Flip, [&](auto& v) { return new TwndParamsMisc(TwndParamsMisc::TForm::Flip, v, *m_prompts, this); }))
      ModFlip(plot, graphs, *p);
  } else if (name == "actnModInverse") {
    if (auto p = ask(r.Inverse,
                     [&](auto& v) { return new TwndParamsMisc(TwndParamsMisc::TForm::Inverse, v, *m_prompts, this); }))
      ModInverse(plot, graphs, *p);
  } else if (name == "actnModDespike") {
    // The despike window gets a preview that counts what a change with the shown parameters would
    // replace, without modifying the graphs.
    auto make = [&](auto& v) {
      auto* wnd = new TwndParamsDespike(v, *m_prompts, this);
      // The copy of the random source makes the same draws as the change after OK.
      wnd->SetPreview([&](const TDespikeParams& shown) {
        return DespikePreviewText(PreviewDespike(graphs, shown, m_app.Random));
      });
      return wnd;
    };
    if (auto p = ask(r.Despike, make)) {
      // ModDespike asks through this callback, showing the replaced and total point counts. The
      // status message appears only when the change was done.
      const TDespikeReport done = ModDespike(plot, graphs, *p, m_app.Random, [this](const TDespikeReport& would) {
        return m_prompts->AskYesNo(TxtFmt("Despike_Confirm", {static_cast<int64_t>(would.Replaced),
                                                              static_cast<int64_t>(would.Points)}));
      });
      if (done.Done) ShowStatusInfo(Qs(DespikeReportText(done)));
    }
  } else if (name == "actnModTrim") {
    IChartPage* page = CurrentPage();
    if (!page) return;
    if (auto p = ask(r.Trim, [&](auto& v) { return new TwndParamsTrim(v, *m_prompts, this); })) {
      // Trimming works against the page's visible X range, so a page is required.
      ModTrim(plot, graphs, *p, page->VisibleRangeX());
      UpdateStatus(2);
    }
  }
}

void TwndCurvellaMain::actnModTrimVisibleExecute() {
  IChartPage* page = CurrentPage();
  if (!HasGraphs() || !page) return;
  SettleSelection();
  ModTrimVisible(*CurrentPlot(), SelectedGraphs(), page->VisibleRangeX());
  UpdateStatus(2);
}

// ===========================================================================
// Plot
// ===========================================================================

void TwndCurvellaMain::actnPlotDerivExecute() {
  if (HasGraphs()) AddDerivatives(*CurrentPlot(), SelectedGraphs());
}

void TwndCurvellaMain::actnPlotDeriv2Execute() {
  if (HasGraphs()) AddDerivatives2(*CurrentPlot(), SelectedGraphs());
}

// The selection dialog preselects the current selection and is passed the ordering flag. The
// operation runs only when at least two graphs are chosen.
void TwndCurvellaMain::RunCombine(bool ordering, const std::function<void(const TGraphArray&)>& operation) {
  if (!HasGraphs()) return;
  QString caption = Action(m_runningAction->Name)->property("caption").toString();
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  TGraphArray chosen;
  if (!TwndGraphsSelect::Execute(this, *CurrentPlot(), SelectedGraphs(), ordering, m_app.Preferences, caption, chosen))
    return;
  if (chosen.size() >= 2) operation(chosen);
}

void TwndCurvellaMain::actnPlotCombineExecute() {
  // The action's Tag holds the combination kind.
  const auto kind = static_cast<TCombineKind>(m_runningAction->Tag);
  RunCombine(true, [this, kind](const TGraphArray& g) { AddCombination(*CurrentPlot(), g, kind); });
}

void TwndCurvellaMain::actnPlotEnvelopeExecute() {
  // Only this action name builds the top envelope; any other passes false.
  const bool top = std::string_view(m_runningAction->Name) == "actnPlotEnvelopeTop";
  RunCombine(false, [this, top](const TGraphArray& g) { AddEnvelope(*CurrentPlot(), g, top); });
}

void TwndCurvellaMain::actnPlotVarianceExecute() {
  if (!HasGraphs()) return;
  SettleSelection();
  const TGraphArray graphs = SelectedGraphs();
  if (graphs.empty()) return;
  const TPropSaver settings(m_app.Paths.SettingsFile, true);
  // The dialog starts from the saved variance parameters and the mean step of the first graph's X
  // values.
  TwndParamsAllan wnd(m_app.Variance.Open(settings), MeanStep(graphs.front()->ValuesX()),
                      [this](const std::string& text) { m_prompts->ShowError(text); }, this);
  const bool ok = wnd.exec() == QDialog::Accepted;
  // The parameters are handed back whether the dialog was accepted or not, together with the ok
  // flag.
  m_app.Variance.Close(wnd.Params(), ok, m_app.SaveStates);
  if (ok) AddVarianceGraphs(*m_plots, graphs, wnd.Params(), m_app.Diagnostics.AsSink(), &Progress());
}

void TwndCurvellaMain::actnPlotFitExecute() {
  if (!HasGraphs()) return;
  SettleSelection();
  const TGraphArray graphs = SelectedGraphs();
  if (graphs.empty()) return;
  TPlot* plot = CurrentPlot();
  // Only the first selected graph is fitted.
  TGraph* data = graphs.front();
  // The curve shown while the window is open is a graph of its own, outside
  // the history, taken out again before anything else happens to the diagram.
  TGraph* preview = nullptr;
  // The project's Modified flag is saved so that adding and removing the preview does not mark the
  // project changed.
  const bool wasModified = m_plots->Modified;
  // Deletes the preview with the history disabled, then restores both the Enabled flag and
  // Modified. Calling it with no preview does nothing.
  auto dropPreview = [&] {
    if (!preview) return;
    const bool enabled = m_app.History.Enabled;
    m_app.History.Enabled = false;
    plot->DeleteGraph(preview);
    m_app.History.Enabled = enabled;
    preview = nullptr;
    m_plots->Modified = wasModified;
  };
  // Each new curve replaces the previous one. A curve of fewer than 2 points shows nothing, and a
  // failed append leaves no preview.
  auto showCurve = [&](const TValueArray& x, const TValueArray& y) {
    dropPreview();
    if (x.size() < 2) return;
    const bool enabled = m_app.History.Enabled;
    m_app.History.Enabled = false;
    // The arrays are copied because the append parameters take pointers to them.
    TValueArray cx = x, cy = y;
    TGraphAppendParams params(&cx, &cy, "fit", "fit(" + data->Title() + ")");
    try {
      preview = plot->AppendGraph(params);
    } catch (const std::exception&) {
      preview = nullptr;
    }
    m_app.History.Enabled = enabled;
    m_plots->Modified = wasModified;
  };
  const TPropSaver settings(m_app.Paths.SettingsFile, true);
  TwndFit wnd(*data, m_app.Fit.Open(settings), &Progress(), showCurve,
              [this](const std::string& text) { m_prompts->ShowError(text); }, this);
  const bool ok = wnd.exec() == QDialog::Accepted;
  // The preview is removed before the parameters are stored or any result graph is added, whether
  // or not the dialog was accepted.
  dropPreview();
  m_app.Fit.Close(wnd.Params(), ok, m_app.SaveStates);
  // An accepted dialog may still have no result, and then nothing is added.
  if (!ok || !wnd.Result()) return;
  try {
    AddFitGraphs(*plot, *data, wnd.Options(), *wnd.Result(), wnd.Residuals());
  } catch (const ECancelled&) {
  } catch (const std::exception& e) {
    m_prompts->ShowError(e.what());
  }
}

// ===========================================================================
// Format
// ===========================================================================

namespace {

// The format-file dialog: the chosen file and its 1-based filter line, or an
// empty name when cancelled. It starts in the remembered folder and filter.
std::pair<QString, int> AskFormatFile(QWidget* parent, const TChartFormsSettings& forms, bool save) {
  // The filter text splits on ";;", and WorkspaceFilter is a 1-based index into the pieces.
  const QStringList filters = QtFilter(Txt("TChart_ConfigFilter")).split(QStringLiteral(";;"));
  QString filter;
  if (forms.WorkspaceFilter >= 1 && forms.WorkspaceFilter <= filters.size()) filter = filters[forms.WorkspaceFilter - 1];
  QFileDialog dlg(parent, TxtQ(save ? "TChart_ConfigSave" : "TChart_ConfigLoad"), Qs(forms.CurDirWorkspace));
  dlg.setNameFilters(filters);
  if (!filter.isEmpty()) dlg.selectNameFilter(filter);
  if (save) {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    FollowFilterSuffix(dlg);
  } else {
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
  }
  // Cancelling returns an empty name with index 0.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {QString(), 0};
  return {dlg.selectedFiles().first(), static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1};
}

}  // namespace

void TwndCurvellaMain::actnFmtSavePlotSettingsExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  const auto [file, filterIndex] = AskFormatFile(this, m_app.ChartForms, true);
  if (file.isEmpty()) return;
  const std::string name = DiagramFormatSaveName(Ss(file), filterIndex);
  // A read-only file gets its own question, which also stands for the plain one.
  std::optional<TWriteProtected> permission = TWriteProtected::Refuse;
  if (IsWriteProtected(name)) permission = ReadOnlyPermission(*m_prompts, name);
  else if (ReplaceQuestionNeeded(Ss(file), name) && !m_prompts->AskReplaceFile(name)) return;
  if (!permission) return;
  SaveDiagramFormatChosen(m_app.ChartForms, name, filterIndex, plot->Chart(), *permission);
}

void TwndCurvellaMain::actnFmtLoadPlotSettingsExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  const auto [file, filterIndex] = AskFormatFile(this, m_app.ChartForms, false);
  if (file.isEmpty()) return;
  ChangeChart(plot, "TChart_UndoLoadFormat", [&](TChart& chart) {
    LoadDiagramFormatChosen(m_app.ChartForms, Ss(file), filterIndex, chart);
    return true;
  });
}

void TwndCurvellaMain::actnFmtSavePlotSettingsDefaultExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  // The default format file's path is derived from the settings file and the program file.
  const std::string file = DefaultDiagramFormatPath(m_app.Paths.SettingsFile, m_app.Paths.ProgramFile);
  // The read-only question is asked here whenever the file is write-protected; an empty answer
  // cancels.
  const std::optional<TWriteProtected> permission = ReadOnlyPermission(*m_prompts, file);
  if (!permission) return;
  SaveDefaultDiagramFormat(file, plot->Chart(), *permission);
  ShowStatusInfo(TxtQ("TChart_DefaultSaved"));
}

void TwndCurvellaMain::actnFmtResetDefaultExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  ChangeChart(plot, "TChart_UndoLoadFormat", [&](TChart& chart) {
    // The default format is restored with LoadAllTexts as one undo step.
    RestoreDefaultDiagramFormat(DefaultDiagramFormatPath(m_app.Paths.SettingsFile, m_app.Paths.ProgramFile), chart,
                                LoadAllTexts);
    chart.Changed();
    return true;
  });
}

void TwndCurvellaMain::LoadRecentFormat(const std::string& fileName) {
  // With no current plot, ChangeChart returns at once and nothing is loaded.
  ChangeChart(CurrentPlot(), "TChart_UndoLoadFormat", [&](TChart& chart) {
    LoadRecentDiagramFormat(fileName, chart);
    return true;
  });
}

// ===========================================================================
// Limits
// ===========================================================================

void TwndCurvellaMain::ChangeLimits(const std::function<void(TChart&)>& change) {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  TChart& chart = plot->Chart();
  // ForAxes captures the axes for undo; Changed is called after every limit change.
  RecordChartStep(&m_app.History, TChartFormatCommand::ForAxes(chart, "TChart_UndoLimits"), [&] {
    change(chart);
    chart.Changed();
    return true;
  });
}

void TwndCurvellaMain::actnLimitAutoExecute() {
  ChangeLimits([](TChart& chart) {
    chart.BottomAxis.SetAutomatic(true);
    chart.LeftAxis.SetAutomatic(true);
  });
}

void TwndCurvellaMain::actnLimitAutoXExecute() {
  ChangeLimits([](TChart& chart) { chart.BottomAxis.SetAutomatic(true); });
}

void TwndCurvellaMain::actnLimitAutoYExecute() {
  ChangeLimits([](TChart& chart) { chart.LeftAxis.SetAutomatic(true); });
}

void TwndCurvellaMain::actnLimitFitSelectedExecute() {
  if (!HasGraphs()) return;
  // The extremes start at ±1.7e308 so that the first graph's bounds replace them.
  double minX = 1.7e308, maxX = -1.7e308, minY = 1.7e308, maxY = -1.7e308;
  for (TGraph* g : SelectedGraphs()) {
    double a, b;
    g->MinMaxX(a, b);
    minX = std::min(minX, a);
    maxX = std::max(maxX, b);
    g->MinMaxY(a, b);
    minY = std::min(minY, a);
    maxY = std::max(maxY, b);
  }
  ChangeLimits([&](TChart& chart) {
    chart.BottomAxis.SetMinMax(minX, maxX);
    chart.LeftAxis.SetMinMax(minY, maxY);
  });
}

void TwndCurvellaMain::actnLimitZoomExecute() {
  IChartPage* page = CurrentPage();
  if (!page) return;
  const std::string_view name(m_runningAction->Name);
  ChangeLimits([&](TChart&) {
    // A name ending in 'X' zooms horizontally. "ZoomIn" passes 105 and anything else 95, so
    // "actnLimitZoomInX" zooms horizontally by 105.
    page->ZoomPercent(name.ends_with('X'), name.find("ZoomIn") != std::string_view::npos ? 105 : 95);
  });
}

// ===========================================================================
// titles of the selected element (title presets)
// ===========================================================================

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  // Lines are joined with "\n" and no trailing newline; an empty list gives "".
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace

std::string TwndCurvellaMain::SelectedTitleText() const {
  IChartPage* page = CurrentPage();
  if (!page) return {};
  const TChart& c = page->Plot()->Chart();
  switch (page->SelectedPart()) {
    case cpLegend: return JoinLines(c.Legend.TitleLines);
    case cpAxis:
    // An axis and an axis title both give the axis caption, or "" when no axis is selected.
    case cpAxisTitle: return page->SelectedAxis() ? page->SelectedAxis()->Title.Caption : std::string();
    case cpTitle: return JoinLines(c.Title.Lines);
    case cpFoot: return JoinLines(c.Foot.Lines);
    case cpSubtitle: return JoinLines(c.SubTitle.Lines);
    case cpSubfoot: return JoinLines(c.SubFoot.Lines);
    default: return {};
  }
}

void TwndCurvellaMain::SetSelectedTitleText(const std::string& text) {
  IChartPage* page = CurrentPage();
  if (!page) return;
  // A title or legend gets a single line holding the whole text. An unlisted part, or an axis part
  // with no axis, returns false before Changed is called.
  ChangeChart(page->Plot(), "TChart_UndoTitleText", [&](TChart& c) {
    switch (page->SelectedPart()) {
      case cpLegend: c.Legend.TitleLines = {text}; break;
      case cpAxis:
      case cpAxisTitle:
        if (!page->SelectedAxis()) return false;
        page->SelectedAxis()->Title.Caption = text;
        break;
      case cpTitle: c.Title.Lines = {text}; break;
      case cpFoot: c.Foot.Lines = {text}; break;
      case cpSubtitle: c.SubTitle.Lines = {text}; break;
      case cpSubfoot: c.SubFoot.Lines = {text}; break;
      default: return false;
    }
    c.Changed();
    return true;
  });
}

}  // namespace curvella::ui
