// Commands of the Edit and Add menus: undo, clipboard, formats, selection,
// deletion, and adding graphs from files and folders.
#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>

#include "core/base/texts.h"
#include "core/calc/derived_graphs.h"
#include "core/chart/format_clipboard.h"
#include "core/model/plot.h"
#include "core/readers/clipboard_reader.h"
#include "core/readers/folder_listing.h"
#include "core/readers/table_reader.h"
#include "core/undo/chart_commands.h"
#include "core/undo/history.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_output.h"
#include "ui/app/chart_page.h"
#include "ui/app/main_window.h"
#include "ui/app/params_prompt.h"
#include "ui/app/qt_prompts.h"
#include "ui/app/recent_list.h"
#include "ui/dialogs/formula_window.h"
#include "ui/dialogs/graphs_select.h"
#include "ui/dialogs/params_random_sample.h"
#include "ui/tools/data_table.h"
#include "ui/tools/pick_point.h"

namespace curvella::ui {

// Index: selection helpers, undo, clipboard, formats, selection, deletion, adding.

// ===========================================================================
// selection helpers
// ===========================================================================

bool TwndCurvellaMain::HasGraphs() const { return CurrentPlot() && !CurrentPlot()->IsEmpty(); }

// False when no page is open, and also when a title, axis or other non-series part is the
// selection.
bool TwndCurvellaMain::SelectedIsLine() const {
  const IChartPage* page = CurrentPage();
  return page && page->SelectedPart() == cpSeries;
}

// The current graph, which may be null, is passed to SelectedGraphsOr. With no plot open the
// result is an empty array.
TGraphArray TwndCurvellaMain::SelectedGraphs() const {
  TPlot* plot = CurrentPlot();
  return plot ? plot->SelectedGraphsOr(CurrentGraph()) : TGraphArray();
}

// A series selection is left exactly as it is. Any other selected part is replaced by the current
// graph's line alone, or the selection is cleared when there is no current graph. Commands call
// this before SelectedGraphs so that they act on lines rather than on a title or an axis.
void TwndCurvellaMain::SettleSelection() {
  IChartPage* page = CurrentPage();
  if (!page || page->SelectedPart() == cpSeries) return;
  TGraph* g = CurrentGraph();
  if (g) page->SelectOnly(&g->Series());
  else page->ClearSelection();
}

// ===========================================================================
// undo
// ===========================================================================

void TwndCurvellaMain::actnEditUndoExecute() { m_app.History.Undo(); }
void TwndCurvellaMain::actnEditRedoExecute() { m_app.History.Redo(); }

// ===========================================================================
// clipboard
// ===========================================================================

void TwndCurvellaMain::actnEditCopyExecute() {
  // When the data table has focus it wins, so Copy takes its cells and never the chart.
  if (m_dataTable->HasFocus()) return m_dataTable->CopySelection();
  IChartPage* page = CurrentPage();
  if (!page) return;
  // A selected line copies the graph data as text. Any other selection copies an image of the
  // whole chart and reports that on the status bar.
  if (SelectedIsLine()) {
    CopyGraphDataText(this, m_app, *page, "edit-copy.html");
    return;
  }
  CopyChartImage(m_app, *page);
  ShowStatusInfo(TxtQ("Info_ImageCopied"));
}

void TwndCurvellaMain::PasteWithReader(bool table) {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  const QString text = QApplication::clipboard()->text();
  // An empty clipboard adds nothing and only shows a message.
  if (text.isEmpty()) return m_prompts->ShowInfo(Txt("Clipbrd_NoTrueData"));
  // The table flag picks the table reader instead of the data reader, and the new graph's source
  // is named "Clipboard".
  auto params = std::make_unique<TGraphAppendParams>(
      table ? ReaderClassOf<TClipbrdTableReader>() : ReaderClassOf<TClipbrdDataReader>(), "Clipboard");
  params->Text = Ss(text);
  // The plot takes ownership of the parameters; the clipboard text has already been copied into
  // them.
  plot->AddGraph(std::move(params), nullptr);
}

void TwndCurvellaMain::actnEditPasteExecute() { PasteWithReader(false); }
void TwndCurvellaMain::actnEditPasteTableExecute() { PasteWithReader(true); }

// ===========================================================================
// formats
// ===========================================================================

void TwndCurvellaMain::CopyFormat(bool paste) {
  IChartPage* page = CurrentPage();
  if (!page) return;
  TChart& chart = page->Plot()->Chart();
  // Set only for the four title parts. It is the last case tried by both copy and paste, after the
  // more specific parts.
  TChartTitle* title = nullptr;
  switch (page->SelectedPart()) {
    case cpTitle: title = &chart.Title; break;
    case cpFoot: title = &chart.Foot; break;
    case cpSubtitle: title = &chart.SubTitle; break;
    case cpSubfoot: title = &chart.SubFoot; break;
    default: break;
  }
  TLineSeries* line = nullptr;
  // The first selected series is used, otherwise the current graph's line. It may stay null, and
  // then the series case is skipped.
  if (!chart.SelectedSeries().empty()) line = chart.SelectedSeries().front();
  else if (TGraph* g = CurrentGraph()) line = &g->Series();
  const int part = page->SelectedPart();
  if (!paste) {
    std::string text;
    // The background case counts only when no annotation is selected, because a selected
    // annotation also reports the background part.
    if (part == cpBackground && !page->SelectedAnnotation()) text = ChartFormatText(chart);
    else if (part == cpLegend) text = LegendFormatText(chart.Legend);
    else if (part == cpAxis && page->SelectedAxis()) text = AxisFormatText(*page->SelectedAxis());
    else if (part == cpSeries && line) text = SeriesFormatText(*line);
    else if (part == cpFrame) text = FramePenFormatText(chart.Frame);
    else if (title) text = TitleFormatText(*title);
    else return;
    // Parts with no format text returned above, so the clipboard is only overwritten when there is
    // something to copy.
    QApplication::clipboard()->setText(Qs(text));
    return;
  }
  // Paste reads the clipboard again as plain text; an empty text skips the undo step entirely.
  const std::string text = Ss(QApplication::clipboard()->text());
  bool pasted = !text.empty();
  if (pasted) {
    bool known = true;
    // The change runs inside one undo step, and its boolean becomes pasted. known tells a part
    // that has no format (a silent return) apart from a text that the paste function rejected (a
    // message).
    pasted = ChangeChart(page->Plot(), "TChart_UndoPasteFormat", [&](TChart&) {
      if (part == cpBackground && !page->SelectedAnnotation()) {
        PasteChartFormatText(text, chart);
        return true;
      }
      if (part == cpLegend) return PasteLegendFormatText(text, chart);
      if (part == cpAxis && page->SelectedAxis()) return PasteAxisFormatText(text, chart, *page->SelectedAxis());
      if (part == cpSeries && line) return PasteSeriesFormatText(text, chart, *line);
      if (part == cpFrame) return PasteFramePenFormatText(text, chart);
      if (title) return PasteTitleFormatText(text, chart, *title);
      known = false;
      return false;
    });
    // The selected part has no format to paste, so nothing is reported.
    if (!known) return;
  } else if (part == cpMarks || part == cpAxisTitle || (part == cpBackground && page->SelectedAnnotation())) {
    return;
  }
  // Reached when the clipboard was empty or the paste function returned false.
  if (!pasted) m_prompts->ShowInfo(Txt("Clipbrd_NoTrueData"));
}

void TwndCurvellaMain::actnEditCopyFormatExecute() { CopyFormat(false); }
void TwndCurvellaMain::actnEditPasteFormatExecute() { CopyFormat(true); }

// ===========================================================================
// selection
// ===========================================================================

void TwndCurvellaMain::actnEditSelectExecute() {
  TPlot* plot = CurrentPlot();
  IChartPage* page = CurrentPage();
  if (!plot || !page) return;
  TGraphArray initial;
  // The graphs of the lines already selected are pre-checked in the selection dialog.
  for (TLineSeries* s : plot->Chart().SelectedSeries()) initial.Append(s->Graph());
  QString caption = Action("actnEditSelect")->property("caption").toString();
  // An action caption such as "Select..." becomes "Select" for the dialog title.
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  TGraphArray chosen;
  if (!TwndGraphsSelect::Execute(this, *plot, initial, false, m_app.Preferences, caption, chosen)) return;
  // Choosing nothing clears the selection instead of keeping the old one.
  if (chosen.empty()) return page->ClearSelection();
  // SelectOnly first replaces the old selection with the first chosen line; the remaining chosen
  // lines are then added one by one.
  page->SelectOnly(&chosen.front()->Series());
  for (size_t i = 1; i < chosen.size(); ++i) plot->Chart().SelectSeries(&chosen[i]->Series());
  page->Repaint();
  // Repainting shows the new selection, and ChartSelected lets the window react to it.
  ChartSelected(page);
}

void TwndCurvellaMain::actnEditSelectAllExecute() {
  // A focused data table selects all of its cells instead of the chart's lines.
  if (m_dataTable->HasFocus()) return m_dataTable->SelectAll();
  if (IChartPage* page = CurrentPage()) {
    page->SelectAllVisible();
    ChartSelected(page);
  }
}

void TwndCurvellaMain::actnEditSelectInverseExecute() {
  if (IChartPage* page = CurrentPage()) {
    page->InvertSelection();
    ChartSelected(page);
  }
}

// ===========================================================================
// deletion
// ===========================================================================

void TwndCurvellaMain::actnEditDeleteExecute() {
  IChartPage* page = CurrentPage();
  if (!page) return;
  TChart& chart = page->Plot()->Chart();
  // Points at the Visible flag of the part to hide. It stays null for lines and the background,
  // whose branches delete instead of hiding.
  bool* shown = nullptr;
  switch (page->SelectedPart()) {
    case cpLegend: shown = &chart.Legend.Visible; break;
    case cpAxis:
      if (page->SelectedAxis()) shown = &page->SelectedAxis()->Visible;
      break;
    case cpTitle: shown = &chart.Title.Visible; break;
    case cpFoot: shown = &chart.Foot.Visible; break;
    case cpSubtitle: shown = &chart.SubTitle.Visible; break;
    case cpSubfoot: shown = &chart.SubFoot.Visible; break;
    case cpBackground:
      // A selected annotation is deleted through the history and returns early, so the later
      // Changed and ClearSelection calls are skipped.
      if (TAnnotationTool* note = page->SelectedAnnotation()) {
        DeleteAnnotation(chart, *note, page->AnnotationSelector(), &m_app.History);
        return;
      }
      // A background selection without an annotation deletes graphs, as a series selection does.
      [[fallthrough]];
    default:
      // Nothing more happens when there are no graphs or when the deletion was declined or found
      // no line.
      if (!HasGraphs() || !DeleteSelectedGraphs()) return;
      break;
  }
  // Hiding is one undo step. The lambda writes through the pointer into the same chart that c
  // refers to.
  if (shown) {
    ChangeChart(page->Plot(), "TChart_UndoVisibility", [&](TChart& c) {
      *shown = false;
      c.Changed();
      return true;
    });
  } else {
    // Graph deletion has its own undo steps; the chart is only told that it changed.
    chart.Changed();
  }
  page->ClearSelection();
}

bool TwndCurvellaMain::DeleteSelectedGraphs() {
  TPlot* plot = CurrentPlot();
  IChartPage* page = CurrentPage();
  // Page and plot are used unchecked, so the caller must have found both. A non-series selection
  // is first replaced by the current graph's line.
  if (page->SelectedPart() != cpSeries) {
    if (TGraph* g = CurrentGraph()) page->SelectOnly(&g->Series());
  }
  // The list is copied because deleting graphs changes the chart's selection while the loop runs.
  const std::vector<TLineSeries*> lines = plot->Chart().SelectedSeries();
  if (lines.empty()) return false;
  std::string text;
  // The question names a single title, or every title each followed by "\r" when there are
  // several.
  if (lines.size() < 2) text = lines.front()->Title();
  else
    for (const TLineSeries* s : lines) text += s->Title() + "\r";
  if (!m_app.Preferences.NoConfirmDelete && !m_prompts->AskYesNo(TxtFmt("Graph_DeleteConfirm", {text}))) return false;
  // Point picking is cancelled before any graph it might refer to is deleted.
  TPickPointObject::Cancel();
  {
    // A group is opened only for more than one line, so a single deletion stays a plain step. The
    // group closes at the end of this block.
    TUndoGroupScope group(&m_app.History, lines.size() > 1, Txt("Undo_DeleteGraphs"));
    // The lines are deleted from last to first.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) plot->DeleteGraphOfSeries(*it);
  }
  // The first remaining graph becomes current, or none when the plot is now empty.
  MakeCurrentGraph(plot->IsEmpty() ? nullptr : plot->GraphAt(0));
  return true;
}

void TwndCurvellaMain::actnEditDeleteAllExecute() {
  TPlot* plot = CurrentPlot();
  // All graphs are deleted only after the user confirms with the plot's title shown.
  if (plot && m_prompts->AskYesNo(TxtFmt("Plot_ClearConfirm", {plot->Title()}))) plot->DeleteAllGraphs();
}

// ===========================================================================
// adding
// ===========================================================================

void TwndCurvellaMain::actnAddExecute() {
  if (!CurrentPlot()) return;
  TPreferences& prefs = m_app.Preferences;
  // Filter 0 is reserved for the combined "all data" filter, which is built after the loop. Filter
  // k is then reader line k-1, and that index is what ReaderForFilter receives later.
  const auto lines = m_app.Readers.FilterLines();
  // First, every file some reader takes (each then read by its extension), so
  // that no data file is hidden until the user thinks of the filter.
  QStringList filters{QString()}, patterns;
  for (const auto& l : lines) {
    filters << QtFilter(l.Text);
    // A line reads "description|patterns|...", and the text between the first and second '|' holds
    // the patterns. "Text|*.txt;*.dat" yields *.txt and *.dat, and each is added in both lower and
    // upper case.
    const std::string pattern = l.Text.substr(l.Text.find('|') + 1);
    for (const QString& p : Qs(pattern.substr(0, pattern.find('|'))).split(QChar(';'), Qt::SkipEmptyParts))
      if (p != QStringLiteral("*.*") && !patterns.contains(p, Qt::CaseInsensitive)) patterns << p.toLower() << p.toUpper();
  }
  filters[0] = QtFilter(Txt("Filter_AllData") + "|" + Ss(patterns.join(QChar(';'))));
  QFileDialog dlg(this, TxtQ("Dlg_OpenGraphs"), Qs(prefs.GraphsOpenCurDir));
  dlg.setFileMode(QFileDialog::ExistingFiles);
  dlg.setNameFilters(filters);
  // A remembered index outside the current list is ignored, so the dialog then starts on its own
  // default filter.
  if (prefs.GraphsOpenFilter >= 0 && prefs.GraphsOpenFilter < filters.size())
    dlg.selectNameFilter(filters[prefs.GraphsOpenFilter]);
  if (dlg.exec() != QDialog::Accepted) return;
  // A filter not found in the list gives -1, which is clamped to the combined filter 0.
  const int filter = std::max(0, static_cast<int>(filters.indexOf(dlg.selectedNameFilter())));
  std::vector<std::string> files;
  for (const QString& f : dlg.selectedFiles()) files.push_back(Ss(f));
  if (files.empty()) return;
  prefs.GraphsOpenFilter = filter;
  prefs.GraphsOpenCurDir = Ss(dlg.directory().absolutePath());
  // The chosen filter's reader reads every selected file.
  AddGraphFiles(files, m_app.Readers.ReaderForFilter(static_cast<size_t>(filter)));
  // Only a single opened file is put on the recent list.
  if (files.size() == 1) m_mruGraphs->Add(files.front());
}

void TwndCurvellaMain::actnAddTableExecute() {
  if (!CurrentPlot()) return;
  TPreferences& prefs = m_app.Preferences;
  // Four filters, remembered as a 1-based index; 0 or an index out of range selects none of them.
  const std::string filter = Txt("Filter_TXT") + " (*.TXT)|*.txt|" + Txt("Filter_CSV") + " (*.CSV)|*.csv|" +
                             Txt("Filter_DAT") + " (*.DAT)|*.dat|" + Txt("Filter_All") + "|*.*";
  const QStringList filters = QtFilter(filter).split(QStringLiteral(";;"));
  QFileDialog dlg(this, TxtQ("Dlg_OpenTable"), Qs(prefs.GraphsOpenCurDir));
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters(filters);
  dlg.setDefaultSuffix(QStringLiteral("txt"));
  if (prefs.GraphsOpenFilterTable >= 1 && prefs.GraphsOpenFilterTable <= filters.size())
    dlg.selectNameFilter(filters[prefs.GraphsOpenFilterTable - 1]);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  // A filter not found in the list gives -1 + 1 = 0, which the range check above then ignores.
  prefs.GraphsOpenFilterTable = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
  prefs.GraphsOpenCurDir = Ss(dlg.directory().absolutePath());
  AddGraphFiles({Ss(dlg.selectedFiles().front())}, ReaderClassOf<TTableFileReader>());
}

void TwndCurvellaMain::actnAddFolderExecute() {
  if (!CurrentPlot()) return;
  TPreferences& prefs = m_app.Preferences;
  const QString start = prefs.GraphsOpenCurDir.empty() ? QDir::homePath() : Qs(prefs.GraphsOpenCurDir);
  // When the ChooseFolder hook is set it replaces the folder dialog.
  const QString folder = ChooseFolder ? ChooseFolder(start)
                                      : QFileDialog::getExistingDirectory(this, TxtQ("Dlg_OpenFolder"), start);
  if (folder.isEmpty()) return;
  prefs.GraphsOpenCurDir = Ss(folder);
  // The folder's files are taken by the preference mask and read with the delimited reader.
  AddGraphFiles(ListFolderFiles(Ss(folder), prefs.EffectiveFolderMask()), DelimitedReader());
}

void TwndCurvellaMain::actnAddRandomExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  // p is empty when the dialog is cancelled. The factory builds the parameter window around the
  // remembered values.
  if (auto p = AskParams(m_app, m_app.Params.RandomSample,
                         [this](auto& v) { return new TwndParamsRandomSample(v, *m_prompts, this); }))
    AddRandomGraph(*plot, "Sample", *p, m_app.Random);
}

void TwndCurvellaMain::actnAddFormulaExecute() {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  // The window starts from the formula parameters saved in the settings file.
  auto params = std::make_unique<TFormulaParams>(m_app.Params.Formula.Open(TPropSaver(m_app.Paths.SettingsFile, true)));
  // The graph is added from the window, so a formula that fails over its
  // range leaves the window open with the message.
  auto add = [&](const TFormulaParams& confirmed) {
    // Succeeds only when AddGraph returns a graph; the formula window calls this with the
    // confirmed parameters.
    return plot->AddGraph(std::make_unique<TGraphAppendParams>(std::make_unique<TFormulaParams>(confirmed)),
                          nullptr) != nullptr;
  };
  if (!ShowFormulaAdd(this, *params, *m_prompts, add)) return;
  // Only a confirmed add is remembered.
  m_app.Params.Formula.Close(*params, true, m_app.SaveStates);
}

}  // namespace curvella::ui
