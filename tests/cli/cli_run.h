// Runs the built curvella-cli with arguments and a standard input, and keeps
// what it wrote to standard output and standard error and its exit status.
#pragma once

#include <string>
#include <vector>

namespace curvella::test {

struct TCliRun {
  int status = -1;  // -1 when ended by a signal
  std::string out, err;
};

struct TCliRunOptions {
  std::string stdinText;
  // "NAME=value" entries that replace the test process's own. Unless one of
  // them names XDG_CONFIG_HOME, it is an empty folder, so the user's own
  // settings file never reaches a test.
  std::vector<std::string> env;
  // Standard output goes here instead of a file that is read back: a path
  // (such as /dev/full) or an open descriptor.
  std::string stdoutPath;
  int stdoutFd = -1;
};

// No shell is involved: the arguments reach the program as given. Standard
// input is fed through a file, so it is never a terminal.
TCliRun RunCli(const std::vector<std::string>& args, const TCliRunOptions& options);
inline TCliRun RunCli(const std::vector<std::string>& args, const std::string& stdinText = {}) {
  return RunCli(args, TCliRunOptions{stdinText, {}, {}, -1});
}

}  // namespace curvella::test
