#include "cli/cli_options.h"

#include "core/base/number_text.h"

namespace curvella {

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsageError("option " + a + " needs a value");
      return args[++i];
    };
    if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      if (a == "--") optionsEnded = true;
      else if (a == "-c" || a == "--command") o.Commands.push_back(value());
      else if (a == "-f" || a == "--file") o.Files.push_back(value());
      else if (a == "-o" || a == "--output") {
        if (o.Output) throw EUsageError("option -o given twice");
        o.Output = value();
      } else if (a == "-k" || a == "--keep-going") o.KeepGoing = true;
      else if (a == "-h" || a == "--help") o.Help = true;
      else if (a == "--version") o.Version = true;
      else throw EUsageError("unknown option " + a);
    } else {
      if (o.Project) throw EUsageError("more than one project file: " + *o.Project + " and " + a);
      o.Project = a;
    }
  }
  return o;
}

std::vector<std::string> SplitCommands(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  bool inQuotes = false;
  auto flush = [&] {
    const std::string_view piece = TrimBlanks(current);
    if (!piece.empty()) out.emplace_back(piece);
    current.clear();
  };
  for (char c : text) {
    if (c == '"') inQuotes = !inQuotes;
    if (c == '\n' || c == '\r' || (c == ';' && !inQuotes)) {
      flush();
      if (c != ';') inQuotes = false;  // a quote never spans lines
    } else {
      current += c;
    }
  }
  flush();
  return out;
}

}  // namespace curvella
