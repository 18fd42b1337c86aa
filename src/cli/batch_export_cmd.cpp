// curvella-cli's export: the current diagram drawn by the desktop program's
// painter and exporters. They live in a module beside the program, loaded by
// the first export, so the other commands never load Qt.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "cli/batch_cmds.h"
#include "cli/cli_context.h"
#include "cli/export_module/cli_export.h"
#include "core/base/error.h"
#include "core/chart/image_export.h"
#include "core/console/console.h"
#include "core/model/plot.h"

namespace curvella {

namespace {

#ifndef CURVELLA_CLI_MODULE_FROM_BIN
#define CURVELLA_CLI_MODULE_FROM_BIN "../lib/curvella"
#endif

constexpr int kDefaultWidth = 800, kDefaultHeight = 600, kMaxSide = 9999;

TCliExportFunc LoadExportModule(const std::string& programFile) {
  static TCliExportFunc entry = nullptr;
  if (entry) return entry;
  const size_t slash = programFile.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : programFile.substr(0, slash);
  // Beside the program in a build tree; under the library folder when installed.
  void* module = nullptr;
  for (const std::string& path : {dir + "/" + kCliExportModule, dir + "/" CURVELLA_CLI_MODULE_FROM_BIN "/" + kCliExportModule}) {
    if (access(path.c_str(), F_OK) != 0) continue;
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module) break;
  }
  if (!module) {
    const char* why = dlerror();
    throw ECurvellaError::Plain(std::string("Pictures are not available: ") +
                                (why ? why : std::string(kCliExportModule) + " was not found"));
  }
  entry = reinterpret_cast<TCliExportFunc>(dlsym(module, kCliExportEntry));
  if (!entry) throw ECurvellaError::Plain(std::string("Pictures are not available: ") + dlerror());
  return entry;
}

class TExportCmd : public TBatchCmd {
public:
  explicit TExportCmd(TCliContext& cli)
      : TBatchCmd(cli, "export", "Export the current diagram as an image",
                  "EXPORT FILE [width=W] [height=H] [format=png|svg|pdf|emf|wmf|bmp|jpg|gif] [quality=N] "
                  "[force=yes]\r\n"
                  "The file's extension chooses the format (.jpeg is jpg); a name with none of the\r\n"
                  "eight extensions gets the format's (png when none is given) appended, unless\r\n"
                  "format= is given or the name is a device or a FIFO: then it is written as\r\n"
                  "given. A format= other than the extension's is refused.\r\n"
                  "Width and height are pixels (1 to 9999, default 800 by 600); quality is\r\n"
                  "the JPEG quality (1 to 100, default 60). The picture has a white background.\r\n"
                  "A read-only file is replaced only with force=yes (or --force).") {}

  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("A file name is expected.");
    const TKeyValues kv(args, 2, {"width", "height", "format", "quality", "force"}, "export");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");

    TCliExportRequest request;
    request.Plot = plot;
    request.FileName = args[1];
    static const char* const kFormats[] = {"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf"};
    request.FilterIndex = kv.Choice("format", {"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf"}).value_or(5) + 1;
    if (kv.Has("format")) {
      const std::string ext = ImageExtension(request.FileName);
      const std::string asked = kFormats[request.FilterIndex - 1];
      const bool known = std::find(std::begin(kFormats), std::end(kFormats), ext) != std::end(kFormats);
      if (known && ext != asked)
        return console.Refuse("format=" + asked + " does not match the name's extension \"." + FileExtension(request.FileName) +
                              "\"; give one of them.");
      request.KeepName = true;
    }
    auto side = [&](const char* key, int def) {
      const long long v = kv.Int(key).value_or(def);
      if (v < 1 || v > kMaxSide)
        throw ECurvellaError::Plain(std::string(key) + " must lie between 1 and " + std::to_string(kMaxSide) + ".");
      return static_cast<int>(v);
    };
    request.Width = side("width", kDefaultWidth);
    request.Height = side("height", kDefaultHeight);
    const long long quality = kv.Int("quality").value_or(request.Quality);
    if (quality < 1 || quality > 100) throw ECurvellaError::Plain("quality must lie between 1 and 100.");
    request.Quality = static_cast<int>(quality);
    request.ReplaceReadOnly = m_cli.WriteProtectedFiles(kv.Flag("force").value_or(false)) == TWriteProtected::Replace;

    std::string savedAs;
    TCliContext::WithForceHint([&] { savedAs = LoadExportModule(m_cli.ProgramFileName())(request); });
    if (!savedAs.empty()) console.Write("Saved as " + savedAs);
    return TCmdResult::Done;
  }
};

}  // namespace

void RegisterExportBatchCommand(TConsole& console, TCliContext& cli) {
  console.Register(std::make_unique<TExportCmd>(cli));
}

}  // namespace curvella
