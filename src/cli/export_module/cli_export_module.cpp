// curvella-cli's picture maker, loaded only by the first export: it brings Qt
// (started on the offscreen platform), the chart painter and the exporters, so
// the program's other commands start without loading Qt at all. Everything of
// the model comes from the program itself, which exports its symbols.
#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <string>

#include "cli/export_module/cli_export.h"
#include "core/chart/image_export.h"
#include "core/chart/multi_selector.h"
#include "core/model/plot.h"
#include "ui/export/chart_exporter.h"
#include "ui/export/chart_looks.h"

namespace {

// Qt's warnings (a missing runtime folder, font notes) are not the command's output.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(QuietMessages);
  // Qt sets the C library's locale from the environment; the other commands
  // keep the one they had.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  static int argc = 3;
  static char name[] = "curvella-cli", platform[] = "-platform", offscreen[] = "offscreen";
  static char* argv[] = {name, platform, offscreen, nullptr};
  new QGuiApplication(argc, argv);  // lives until the process ends
  std::setlocale(LC_ALL, locale.c_str());
}

}  // namespace

extern "C" std::string CurvellaCliExport(const curvella::TCliExportRequest& r) {
  using namespace curvella;
  EnsureGuiApplication();
  ui::TChartExporter exporter;
  const TExportTarget target = ResolveExportTarget(r.FileName, r.FilterIndex, exporter.Extensions(), r.KeepName);
  TImageExportSettings options;
  options.JpgQuality = r.Quality;
  TChart& chart = r.Plot->Chart();
  ui::TChartLooksGuard looks(chart, FindMultiSelector(chart));
  looks.SetWhiteBackground(options.WhiteBackground);
  looks.SetHideSelector(options.HideSelector);
  ui::TChartPicture picture;
  picture.Plot = r.Plot;
  picture.Size = QSize(r.Width, r.Height);
  picture.Selector = FindMultiSelector(chart);
  exporter.At(target.Exporter)
      .SaveToFile(target.FileName, picture, options,
                  r.ReplaceReadOnly ? TWriteProtected::Replace : TWriteProtected::Refuse);
  return target.Appended ? target.FileName : std::string();
}
