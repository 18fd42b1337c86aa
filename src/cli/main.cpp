// curvella-cli: runs console commands against a project without a display.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cli/cli_runner.h"

int main(int argc, char** argv) {
  // A reader that went away (a closed pipe) is a failed write, reported with
  // exit status 1, not a silent end by signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return curvella::RunCli(args, std::cin, isatty(STDIN_FILENO) != 0, std::cout, std::cerr);
}
