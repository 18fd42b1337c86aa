// Runs the built curvella-cli with arguments and a standard input, and keeps
// what it wrote to standard output and standard error and its exit status.
#pragma once

#include <string>
#include <vector>

namespace curvella::test {

struct TCliRun {
  int status = -1;
  std::string out, err;
};

// No shell is involved: the arguments reach the program as given. stdinText
// is fed through a file, so standard input is never a terminal.
TCliRun RunCli(const std::vector<std::string>& args, const std::string& stdinText = {});

}  // namespace curvella::test
