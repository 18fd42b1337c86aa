// curvella-cli's command line, and how a text of commands is cut into single
// commands (at line ends, and at ";" outside double quotes).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace curvella {

// One -c text or -f file; the file "-" is standard input.
struct TCommandSource {
  enum class TKind { Text, File };
  TKind Kind;
  std::string Value;
};

struct TCliOptions {
  std::optional<std::string> Project;
  std::vector<TCommandSource> Sources;  // every -c and -f, in command-line order
  std::optional<std::string> Output;
  bool KeepGoing = false;
  bool NoSettings = false;
  bool Force = false;  // saves and exports replace read-only files
  bool Quiet = false;  // standard output carries data only: scripts print to standard error
  bool Help = false;
  bool Version = false;
};

// Bad usage: the message says what was wrong.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

TCliOptions ParseCliOptions(const std::vector<std::string>& args);

// One command of a text, trimmed, with tabs outside quotes made blanks and
// quotes kept for the console. Line counts from 1 (CR, LF and CR LF each end
// a line). Error is set for a command that must not run.
struct TCommandLine {
  std::string Text;
  int Line = 1;
  std::string Error;
};

inline constexpr const char* kMsgOpenQuote = "The double quote is not closed (a quoted text ends on its line).";

// Commands in order; blank pieces and "#" comments (from a "#" that starts a
// word outside quotes to the end of its line) are dropped.
std::vector<TCommandLine> SplitCommands(std::string_view text);

inline constexpr const char* kUsageLine =
    "Usage: curvella-cli [PROJECT] [-c COMMANDS | -f FILE]... [-o OUTPUT] [--force] [--keep-going] [--no-settings] [-q]";

}  // namespace curvella
