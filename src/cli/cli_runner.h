// curvella-cli from its arguments to its exit status: options, the project,
// the command sources in order, failures and --keep-going, and --help.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace curvella {

class TConsole;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// args without the program name; stdinIsTerminal decides whether commands are
// read from standard input when no -c or -f is given.
int RunCli(const std::vector<std::string>& args, std::istream& in, bool stdinIsTerminal, std::ostream& out,
           std::ostream& err);

std::string CliHelpText(const TConsole& console);

}  // namespace curvella
