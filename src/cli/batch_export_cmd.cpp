// curvella-cli's export: the current diagram drawn by the desktop program's
// painter and exporters. Qt's GUI part starts on the offscreen platform the
// first time a picture is made, so the other commands never wait for it.
#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "core/base/error.h"
#include "core/chart/multi_selector.h"
#include "core/console/console.h"
#include "core/model/plot.h"
#include "ui/export/chart_exporter.h"
#include "ui/export/chart_looks.h"

namespace curvella {

namespace {

constexpr int kDefaultWidth = 800, kDefaultHeight = 600;

// Qt's warnings (a missing runtime folder, font notes) are not the command's output.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(QuietMessages);
  // Qt sets the C library's locale from the environment; the other commands
  // keep the one they had.
  const std::string numeric = std::setlocale(LC_ALL, nullptr);
  static int argc = 3;
  static char name[] = "curvella-cli", platform[] = "-platform", offscreen[] = "offscreen";
  static char* argv[] = {name, platform, offscreen, nullptr};
  new QGuiApplication(argc, argv);  // lives until the process ends
  std::setlocale(LC_ALL, numeric.c_str());
}

class TExportCmd : public TBatchCmd {
public:
  explicit TExportCmd(TCliContext& cli)
      : TBatchCmd(cli, "export", "Export the current diagram as an image",
                  "EXPORT FILE [width=W] [height=H] [format=png|svg|pdf|emf|wmf|bmp|jpg|gif] [quality=N]\r\n"
                  "The file's extension chooses the format; a name with none of the eight\r\n"
                  "extensions gets the format's (png when none is given) appended.\r\n"
                  "Width and height are pixels (1 to 9999, default 800 by 600); quality is\r\n"
                  "the JPEG quality (1 to 100, default 60). The picture has a white background.") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("A file name is expected.");
    const TKeyValues kv(args, 2, {"width", "height", "format", "quality"}, "export");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");

    EnsureGuiApplication();
    ui::TChartExporter exporter;
    const std::vector<std::string> extensions = exporter.Extensions();
    const int format = kv.Choice("format", {"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf"}).value_or(5);
    const TExportTarget target = ResolveExportTarget(args[1], format + 1, extensions);

    TImageExportSettings options;
    auto side = [&](const char* key, int def) {
      const long long v = kv.Int(key).value_or(def);
      if (v < 1 || v > kMaxImageSide)
        throw ECurvellaError::Plain(std::string(key) + " must lie between 1 and " + std::to_string(kMaxImageSide) +
                                    ".");
      return static_cast<int>(v);
    };
    const QSize size(side("width", kDefaultWidth), side("height", kDefaultHeight));
    const long long quality = kv.Int("quality").value_or(options.JpgQuality);
    if (quality < 1 || quality > 100) throw ECurvellaError::Plain("quality must lie between 1 and 100.");
    options.JpgQuality = static_cast<int>(quality);

    TChart& chart = plot->Chart();
    ui::TChartLooksGuard looks(chart, FindMultiSelector(chart));
    looks.SetWhiteBackground(options.WhiteBackground);
    looks.SetHideSelector(options.HideSelector);
    ui::TChartPicture picture;
    picture.Plot = plot;
    picture.Size = size;
    picture.Selector = FindMultiSelector(chart);
    exporter.At(target.Exporter).SaveToFile(target.FileName, picture, options);
    if (target.Appended) console.Write("Saved as " + target.FileName);
    return TCmdResult::Done;
  }
};

}  // namespace

void RegisterExportBatchCommand(TConsole& console, TCliContext& cli) {
  console.Register(std::make_unique<TExportCmd>(cli));
}

}  // namespace curvella
