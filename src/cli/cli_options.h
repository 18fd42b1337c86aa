// curvella-cli's command line, and how a text of commands is cut into single
// commands (at newlines, and at ";" outside double quotes).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace curvella {

struct TCliOptions {
  std::optional<std::string> Project;
  std::vector<std::string> Commands;  // each -c text, in order
  std::vector<std::string> Files;     // each -f file, in order
  std::optional<std::string> Output;
  bool KeepGoing = false;
  bool Help = false;
  bool Version = false;
};

// Bad usage: the message says what was wrong.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

TCliOptions ParseCliOptions(const std::vector<std::string>& args);

// Commands in order; blank pieces are dropped, quotes are kept for the console.
std::vector<std::string> SplitCommands(const std::string& text);

inline constexpr const char* kUsageLine =
    "Usage: curvella-cli [PROJECT] [-c COMMANDS]... [-f FILE]... [-o OUTPUT] [--keep-going]";

}  // namespace curvella
