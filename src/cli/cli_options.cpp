/*
 * Turns the program's argument list into a TCliOptions and cuts a text of commands into
 * TCommandLine entries. ParseCliOptions walks the arguments once and raises EUsageError for any
 * misuse. SplitCommands scans the text one character at a time, tracking quote and comment state
 * and the current line, so that each command keeps the line it started on.
 */
#include "cli/cli_options.h"

#include "core/base/number_text.h"

namespace curvella {

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as this option's value by advancing the loop index, so "-o out.cprj"
    // uses two slots; an option in last place has nothing to take and raises EUsageError.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsageError("option " + a + " needs a value");
      return args[++i];
    };
    // A lone "-" has size 1 and so is taken as a project name; after "--" every argument, even
    // "-c", is taken as the project.
    if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      if (a == "--") optionsEnded = true;
      else if (a == "-c" || a == "--command") o.Sources.push_back({TCommandSource::TKind::Text, value()});
      else if (a == "-f" || a == "--file") o.Sources.push_back({TCommandSource::TKind::File, value()});
      else if (a == "-o" || a == "--output") {
        if (o.Output) throw EUsageError("option -o given twice");
        o.Output = value();
      } else if (a == "-k" || a == "--keep-going") o.KeepGoing = true;
      else if (a == "--no-settings") o.NoSettings = true;
      else if (a == "--force") o.Force = true;
      else if (a == "-q" || a == "--quiet") o.Quiet = true;
      else if (a == "-h" || a == "--help") o.Help = true;
      else if (a == "--version") o.Version = true;
      else throw EUsageError("unknown option " + a);
    } else {
      // Only one project may be named: a second positional argument is a usage error that names
      // both.
      if (o.Project) throw EUsageError("more than one project file: " + *o.Project + " and " + a);
      o.Project = a;
    }
  }
  return o;
}

std::vector<TCommandLine> SplitCommands(std::string_view text) {
  std::vector<TCommandLine> out;
  std::string current;
  int line = 1, startLine = 1;
  bool inQuotes = false, inComment = false;
  // lineEnd is true for a line break or the end of the text and false for ";". Only a line end
  // resets quote and comment state, so a "#" comment also swallows any later ";" on its line.
  auto flush = [&](bool lineEnd) {
    const std::string_view piece = TrimBlanks(current);
    if (!piece.empty()) {
      // A quote never spans lines: what follows an open one up to the line end is one broken command.
      out.push_back({std::string(piece), startLine, inQuotes && lineEnd ? kMsgOpenQuote : ""});
    }
    current.clear();
    if (lineEnd) inQuotes = inComment = false;
    // After a ";" the next command starts on the same line; after a break the caller sets
    // startLine again once line has advanced.
    startLine = line;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      flush(true);
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      startLine = ++line;
    } else if (inComment) {
      continue;
    } else if (c == ';' && !inQuotes) {
      flush(false);
    } else if (c == '#' && !inQuotes && (current.empty() || current.back() == ' ')) {
      // A "#" that starts a word begins a comment; color=#ff0000 and sep=# stay values.
      inComment = true;
    } else {
      // The quote itself is kept in the text; because it toggles first, a tab that follows an
      // opening quote stays a tab.
      if (c == '"') inQuotes = !inQuotes;
      current += c == '\t' && !inQuotes ? ' ' : c;
    }
  }
  flush(true);
  return out;
}

}  // namespace curvella
