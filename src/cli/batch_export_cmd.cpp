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
#include "core/model/plots.h"

namespace curvella {

namespace {

#ifndef CURVELLA_CLI_MODULE_FROM_BIN
// The module's folder relative to the program's folder, tried second after the program's own
// folder; a build may define it beforehand, and it must be a string literal because the path below
// joins it to "/" by literal concatenation.
#define CURVELLA_CLI_MODULE_FROM_BIN "../lib/curvella"
#endif

// Picture size when neither width=/height= nor a positive size from the size command is given;
// kMaxSide bounds both sides.
constexpr int kDefaultWidth = 800, kDefaultHeight = 600, kMaxSide = 9999;

// Loads the export module on the first call and keeps its entry point in a function-local static,
// so later exports return it at once. The static is set only after dlsym succeeds, so a failed
// load throws ECurvellaError and the next export tries again.
TCliExportFunc LoadExportModule(const std::string& programFile) {
  static TCliExportFunc entry = nullptr;
  if (entry) return entry;
  // The program file's folder: "bin/curvella-cli" gives "bin"; a bare name without a slash gives
  // ".".
  const size_t slash = programFile.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : programFile.substr(0, slash);
  // Beside the program in a build tree; under the library folder when installed.
  void* module = nullptr;
  // Two candidates: "bin/<module>", then, by concatenating adjacent literals,
  // "bin/../lib/curvella/<module>".
  for (const std::string& path : {dir + "/" + kCliExportModule, dir + "/" CURVELLA_CLI_MODULE_FROM_BIN "/" + kCliExportModule}) {
    // A missing file is skipped without calling dlopen, so dlerror below reports a real load
    // failure of a file that exists.
    if (access(path.c_str(), F_OK) != 0) continue;
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here rather than
    // in the middle of an export; RTLD_LOCAL keeps the module's symbols out of the global
    // namespace.
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module) break;
  }
  if (!module) {
    // dlerror gives null when no dlopen failed, e.g. when neither candidate exists; the message
    // then names the module as not found.
    const char* why = dlerror();
    throw ECurvellaError::Plain(std::string("Pictures are not available: ") +
                                (why ? why : std::string(kCliExportModule) + " was not found"));
  }
  // The entry is cast to the request-taking function type; a missing symbol leaves entry null and
  // throws below.
  entry = reinterpret_cast<TCliExportFunc>(dlsym(module, kCliExportEntry));
  if (!entry) throw ECurvellaError::Plain(std::string("Pictures are not available: ") + dlerror());
  return entry;
}

// The name for one diagram: "%d" is its number from 1, "{title}" its title
// with what a file name cannot hold made "_".
std::string DiagramFileName(const std::string& pattern, size_t number, const std::string& title) {
  // Each '/', control byte below 0x20 and DEL becomes '_'; reading bytes as unsigned char lets
  // UTF-8 bytes of 0x80 and up pass unchanged.
  std::string safe;
  for (unsigned char c : title) safe += c == '/' || c < 0x20 || c == 0x7F ? '_' : static_cast<char>(c);
  // A title that is empty or is "." or ".." would make no usable file name, so untitled diagram 3
  // is named "diagram3".
  if (safe.empty() || safe == "." || safe == "..") safe = "diagram" + std::to_string(number);
  std::string name;
  // One left-to-right pass that never rescans what it inserted, so a title holding "%d" stays
  // literal. Example: pattern "fig-{title}-%d.svg", number 2, title "a/b" gives "fig-a_b-2.svg".
  for (size_t i = 0; i < pattern.size(); ++i) {
    // compare clips at the end of the string, so a lone "%" at the end is copied as it is.
    if (pattern.compare(i, 2, "%d") == 0) {
      name += std::to_string(number);
      // Together with the loop's own increment this steps over both "%" and "d".
      ++i;
    } else if (pattern.compare(i, 7, "{title}") == 0) {
      name += safe;
      // Six here plus the loop's increment steps over all seven characters of "{title}".
      i += 6;
    } else {
      name += pattern[i];
    }
  }
  return name;
}

// Checked only for diagram=all with several diagrams; two names can still collide through equal
// titles, which Execute catches separately.
bool HasDiagramField(const std::string& pattern) {
  return pattern.find("%d") != std::string::npos || pattern.find("{title}") != std::string::npos;
}

class TExportCmd : public TBatchCmd {
public:
  explicit TExportCmd(TCliContext& cli)
      : TBatchCmd(cli, "export", "Export the current diagram as an image",
                  "EXPORT FILE [width=W] [height=H] [format=png|svg|pdf|emf|wmf|bmp|jpg|gif] [quality=N]\r\n"
                  "       [diagram=N|all] [force=yes]\r\n"
                  "The file's extension chooses the format (.jpeg is jpg); a name with none of the\r\n"
                  "eight extensions gets the format's (png when none is given) appended, unless\r\n"
                  "format= is given or the name is a device or a FIFO: then it is written as\r\n"
                  "given. A format= other than the extension's is refused.\r\n"
                  "Width and height are pixels (1 to 9999; default the size command's, else 800\r\n"
                  "by 600); quality is the JPEG quality (1 to 100, default 60). The picture has a\r\n"
                  "white background. diagram= exports diagram N (from 1) or every diagram, each to\r\n"
                  "its own file: \"%d\" in the name stands for the diagram's number and \"{title}\"\r\n"
                  "for its title (all needs one of them when there are several diagrams).\r\n"
                  "A read-only file is replaced only with force=yes (or --force).\r\n"
                  "\r\nExample:\r\n  export \"fig-{title}.svg\" diagram=all width=1200 height=800") {}

  // Parses and checks every option, works out all file names and refuses clashes before the export
  // module is loaded, so a refused command neither loads the module nor writes a file.
  TCmdResult Execute(TConsole& console, const TCmdArgs& args) override {
    if (args.size() < 2) return console.Refuse("A file name is expected.");
    // Key-value words start after the file name; only the six listed keys are accepted.
    const TKeyValues kv(args, 2, {"width", "height", "format", "quality", "diagram", "force"}, "export");
    TPlot* plot = m_cli.CurrentPlot();
    if (!plot) return console.Refuse("There is no diagram.");

    // The diagrams and their numbers.
    TPlots& plots = m_cli.Project();
    std::vector<size_t> numbers;
    if (auto which = kv.Text("diagram")) {
      if (SameText(*which, "all")) {
        // Numbers are 1-based, matching diagram=N and "%d".
        for (size_t i = 0; i < plots.Count(); ++i) numbers.push_back(i + 1);
        // A single diagram needs no placeholder, since it cannot clash with another.
        if (numbers.size() > 1 && !HasDiagramField(args[1]))
          return console.Refuse("diagram=all needs \"%d\" or \"{title}\" in the file name, so that each diagram "
                                "has a file of its own.");
      } else {
        const long long n = ArgToInt(*which);
        if (n < 1 || n > static_cast<long long>(plots.Count()))
          return console.Refuse("Diagram " + *which + " does not exist; the project has " +
                                std::to_string(plots.Count()) + " diagram(s).");
        numbers.push_back(static_cast<size_t>(n));
      }
    } else {
      // Without diagram= only the current diagram is exported; IndexOf is 0-based, hence the +1.
      numbers.push_back(static_cast<size_t>(plots.IndexOf(plot)) + 1);
    }

    TCliExportRequest request;
    // FilterIndex - 1 indexes this table, so it must list the formats in the same order as the
    // Choice list below.
    static const char* const kFormats[] = {"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf"};
    // Choice gives the index in the list; the default 5 is "png", and FilterIndex is 1-based, so
    // png becomes 6.
    request.FilterIndex = kv.Choice("format", {"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf"}).value_or(5) + 1;
    // With format= the name's extension must agree only when it is one of the eight; "plot.dat"
    // with format=svg passes, and KeepName keeps that name unchanged.
    if (kv.Has("format")) {
      const std::string ext = ImageExtension(args[1]);
      const std::string asked = kFormats[request.FilterIndex - 1];
      const bool known = std::find(std::begin(kFormats), std::end(kFormats), ext) != std::end(kFormats);
      if (known && ext != asked)
        return console.Refuse("format=" + asked + " does not match the name's extension \"." + FileExtension(args[1]) +
                              "\"; give one of them.");
      request.KeepName = true;
    }
    // Out-of-range sizes throw rather than refuse; the default comes from the size command when
    // that is positive. Example: width=12000 throws "width must lie between 1 and 9999.".
    auto side = [&](const char* key, int def) {
      const long long v = kv.Int(key).value_or(def);
      if (v < 1 || v > kMaxSide)
        throw ECurvellaError::Plain(std::string(key) + " must lie between 1 and " + std::to_string(kMaxSide) + ".");
      return static_cast<int>(v);
    };
    request.Width = side("width", m_cli.PictureWidth() > 0 ? m_cli.PictureWidth() : kDefaultWidth);
    request.Height = side("height", m_cli.PictureHeight() > 0 ? m_cli.PictureHeight() : kDefaultHeight);
    // The request's own initial Quality serves as the default.
    const long long quality = kv.Int("quality").value_or(request.Quality);
    if (quality < 1 || quality > 100) throw ECurvellaError::Plain("quality must lie between 1 and 100.");
    request.Quality = static_cast<int>(quality);
    // force= is combined with the program-wide choice by WriteProtectedFiles; only its Replace
    // answer allows replacing read-only files.
    request.ReplaceReadOnly = m_cli.WriteProtectedFiles(kv.Flag("force").value_or(false)) == TWriteProtected::Replace;

    // Two diagrams of one title must not write one file in turn.
    std::vector<std::string> names;
    // Each new name is compared with all earlier ones, so two diagrams titled "Flow" under
    // "{title}.png" are refused before anything is written.
    for (size_t n : numbers) {
      names.push_back(DiagramFileName(args[1], n, plots.Items(n - 1)->Title()));
      for (size_t k = 0; k + 1 < names.size(); ++k)
        if (names[k] == names.back())
          return console.Refuse("Diagrams " + std::to_string(numbers[k]) + " and " + std::to_string(n) +
                                " would both be saved as " + names.back() + "; use \"%d\" in the name.");
    }
    // Loaded only here, after every check has passed.
    const TCliExportFunc exportPicture = LoadExportModule(m_cli.ProgramFileName());
    for (size_t i = 0; i < numbers.size(); ++i) {
      // One request serves all diagrams; only Plot and FileName change between exports.
      request.Plot = plots.Items(numbers[i] - 1);
      request.FileName = names[i];
      std::string savedAs;
      TCliContext::WithForceHint([&] { savedAs = exportPicture(request); });
      // Nothing is printed when the exporter returns an empty name.
      if (!savedAs.empty()) console.Write("Saved as " + savedAs);
    }
    return TCmdResult::Done;
  }
};

}  // namespace

// Adds export to the console as a new command.
void RegisterExportBatchCommand(TConsole& console, TCliContext& cli) {
  console.Register(std::make_unique<TExportCmd>(cli));
}

}  // namespace curvella
