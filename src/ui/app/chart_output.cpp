/*
 * Sends a diagram out of the main window in three ways: saved as a picture file, copied as a
 * picture, and its graphs' points copied as text. Saving runs in order: the file dialog
 * (replaceable through TImageFileAsker), the overwrite or read-only question, the "Image Saving"
 * window, then the exporter picked from the final name and filter. The folder and filter chosen
 * are stored in the image-export settings before the later steps, so they are kept even when those
 * steps are cancelled. PictureOf bundles what exporters and the clipboard builder draw from.
 */
#include "ui/app/chart_output.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QUrl>

#include <memory>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/calc/graph_ops.h"
#include "core/chart/graph_data_text.h"
#include "core/chart/multi_selector.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/help_topic.h"
#include "ui/dialogs/copy_graph_data.h"
#include "ui/dialogs/save_img.h"
#include "ui/export/chart_exporter.h"
#include "ui/export/chart_looks.h"
#include "ui/export/chart_mime.h"

namespace curvella::ui {

namespace {

// The caller sets the size: the widget's size for copying, the settings' effective size for
// saving.
TChartPicture PictureOf(IChartPage& page, QSize size) {
  TChartPicture p;
  p.Plot = page.Plot();
  p.Size = size;
  p.Selector = FindMultiSelector(page.Plot()->Chart());
  p.Locale = page.Widget()->locale();
  return p;
}

// Kept from the first save to the program's end.
const TChartExporter& Exporter() {
  // A function-local static, built on the first call.
  static const TChartExporter exporter;
  return exporter;
}

}  // namespace

// ===========================================================================
// Save Diagram as Image
// ===========================================================================

std::optional<TFileChoice> AskImageFileName(QWidget* parent, const std::string& folder, const std::string& filter,
                                            int filterIndex) {
  // QtFilter turns "A|*.a|B|*.b" into Qt's ";;"-separated form; the split gives one entry per
  // filter.
  const QStringList filters = QtFilter(filter).split(QStringLiteral(";;"));
  QFileDialog dlg(parent, QString::fromStdString(TLanguage::Instance().TranslateForm("Save Diagram as Image")),
                  Qs(folder));
  dlg.setNameFilters(filters);
  // The index is 1-based; 0 or a value above the count leaves the dialog's default filter.
  if (filterIndex >= 1 && filterIndex <= filters.size()) dlg.selectNameFilter(filters[filterIndex - 1]);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  // The name may still get an extension: the question comes for the final name.
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // indexOf gives -1 for an unknown filter, which +1 turns into 0 and then clamps to 1. The second
  // filter gives 1+1 = 2.
  const int index = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
  return TFileChoice{Ss(dlg.selectedFiles().first()), index < 1 ? 1 : index};
}

bool SaveDiagramImage(QWidget* parent, TAppContext& app, IChartPage& page, IWindowPrompts& prompts,
                      const TImageFileAsker& askFile) {
  TPlot* plot = page.Plot();
  if (!plot) return false;
  const TChartExporter& exporter = Exporter();
  // A reference into the application's settings, so the assignments below change them in place.
  TImageExportSettings& settings = app.ImageExport.Get(app.Paths.SettingsFile);

  const std::optional<TFileChoice> choice = askFile(parent, settings.Path, exporter.FilterText(), settings.FilterIndex);
  if (!choice) return false;
  settings.FilterIndex = choice->FilterIndex;
  settings.Path = Ss(QFileInfo(Qs(choice->FileName)).absolutePath());
  // The final file name (it may gain an extension) and the exporter's index both come from the
  // name and the filter together.
  const TExportTarget target = ResolveExportTarget(choice->FileName, choice->FilterIndex, exporter.Extensions());
  // A read-only file gets its own question, which also stands for the plain one.
  std::optional<TWriteProtected> permission = TWriteProtected::Refuse;
  if (IsWriteProtected(target.FileName)) permission = ReadOnlyPermission(prompts, target.FileName);
  else if (QFileInfo::exists(Qs(target.FileName)) && !prompts.AskYesNo(TxtFmt("Dlg_ReplaceFile", {target.FileName})))
    return false;
  if (!permission) return false;

  const TChartExporterBase& format = exporter.At(target.Exporter);
  const QSize chartSize = page.Widget()->size();
  TChart& chart = plot->Chart();
  // The guard lives until return, so it covers both the window's preview and the save, and puts
  // the chart's looks back even if the save raises.
  TChartLooksGuard looks(chart, FindMultiSelector(chart));
  {
    // Scoped so the window is gone before writing; it edits the settings in place.
    TwndSaveImg window(settings, format.Options(), chartSize, looks, parent);
    if (window.exec() != QDialog::Accepted) return false;
  }
  const TPixelSize size = EffectiveImageSize(settings, {chartSize.width(), chartSize.height()});
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor in its destructor, so the wait cursor also goes away when SaveToFile
  // raises.
  struct TCursorBack {
    ~TCursorBack() { QGuiApplication::restoreOverrideCursor(); }
  } cursorBack;
  format.SaveToFile(target.FileName, PictureOf(page, QSize(size.Width, size.Height)), settings, *permission);
  return true;
}

// ===========================================================================
// Copy
// ===========================================================================

void CopyChartImage(TAppContext& app, IChartPage& page) {
  TPlot* plot = page.Plot();
  if (!plot) return;
  TChart& chart = plot->Chart();
  TChartLooksGuard looks(chart, FindMultiSelector(chart));
  // A copy always has a white background and no selector; the guard puts both back when the
  // function returns.
  looks.SetWhiteBackground(true);
  looks.SetHideSelector(true);
  std::unique_ptr<QMimeData> data = ChartMimeData(
      PictureOf(page, page.Widget()->size()), static_cast<TChartCopyFormat>(app.Preferences.ChartCopyFormat));
  // release() hands the data over, because the clipboard takes ownership of what setMimeData
  // receives.
  QGuiApplication::clipboard()->setMimeData(data.release());
}

bool CopyGraphDataText(QWidget* parent, TAppContext& app, IChartPage& page, const std::string& helpTopic) {
  TPlot* plot = page.Plot();
  if (!plot) return false;
  std::function<void()> help;
  if (!helpTopic.empty()) {
    // The topic is captured by value, so the callback stays valid after this call returns.
    help = [helpTopic] { OpenHelpTopic(helpTopic); };
  }
  TwndCopyGraphData window(TCopyTextOptions::From(app.ChartForms), help, parent);
  if (window.exec() != QDialog::Accepted) return false;
  const TCopyTextOptions options = window.Options();
  // The options are stored even when no graph ends up selected.
  options.StoreIn(app.ChartForms);

  // Every selected line in selection order when several may be selected, else the one.
  TGraphArray graphs;
  const TMultiSelectorTool* selector = FindMultiSelector(plot->Chart());
  // With multi-select, every selected series is taken in selection order, skipping those without a
  // graph. Otherwise only the current series is taken. Without a selector the list stays empty.
  if (selector && selector->AllowMultiSelect()) {
    for (TLineSeries* s : selector->SelectedSeries())
      if (s->Graph()) graphs.push_back(s->Graph());
  } else if (selector && selector->CurrentSeries() && selector->CurrentSeries()->Graph()) {
    graphs.push_back(selector->CurrentSeries()->Graph());
  }
  const QString point = page.Widget()->locale().decimalPoint();
  // A single ASCII decimal point is used as it is (',' for a locale that writes 1,5). A longer or
  // non-ASCII point falls back to '.'.
  const char decimal = point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
  const std::string text = GraphDataText(graphs, options, page.VisibleRangeX(), decimal);
  QGuiApplication::clipboard()->setText(Qs(text));
  return true;
}

}  // namespace curvella::ui
