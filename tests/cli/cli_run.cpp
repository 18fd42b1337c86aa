/*
 * Runs the built command-line program as a child process and captures what it does: standard input
 * comes from a file holding the given text, and standard output and error go to files in a fresh
 * temporary folder unless the caller redirects output. The child's environment is the test's
 * changes laid over the inherited one, with XDG_CONFIG_HOME pointed at an empty folder unless the
 * test sets it, so the user's own settings file cannot change results. RunCli waits for the child
 * and returns its exit status and captured text.
 */
#include "cli/cli_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/temp_dir.h"

extern char** environ;

namespace curvella::test {

namespace {

// Without an "=" the whole entry counts as the name.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's changes come first and win. An inherited variable is added only if no entry with its
// name is already present.
std::vector<std::string> Environment(const std::vector<std::string>& changes, const std::string& emptyFolder) {
  std::vector<std::string> env = changes;
  bool hasConfig = false;
  for (const std::string& e : changes) hasConfig = hasConfig || NameOf(e) == "XDG_CONFIG_HOME";
  if (!hasConfig) env.push_back("XDG_CONFIG_HOME=" + emptyFolder);
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& c : env) replaced = replaced || NameOf(c) == NameOf(entry);
    if (!replaced) env.push_back(entry);
  }
  return env;
}

// The pointers lead into the strings' own buffers, so texts must outlive the result and stay
// unchanged. The final null ends the argv or envp array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

TCliRun RunCli(const std::vector<std::string>& args, const TCliRunOptions& options) {
  TTempDir dir;
  const std::string in = dir.Write("stdin.txt", options.stdinText);
  const std::string out = (dir.Path() / "stdout.txt").string();
  const std::string err = (dir.Path() / "stderr.txt").string();
  std::filesystem::create_directory(dir.Path() / "config");

  std::vector<std::string> argv{CURVELLA_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv = Pointers(argv);
  std::vector<std::string> env = Environment(options.env, (dir.Path() / "config").string());
  std::vector<char*> cenv = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is the given text followed by end of file, never the test's own terminal.
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  // A caller's descriptor is duplicated onto output. Otherwise output goes to the caller's path or
  // to the capture file.
  if (options.stdoutFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, options.stdoutFd, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, options.stdoutPath.empty() ? out.c_str() : options.stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, CURVELLA_CLI, &actions, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  // A failed start throws rather than returning a status that could be mistaken for the program's
  // own.
  if (rc != 0) throw std::runtime_error("cannot start " CURVELLA_CLI);

  int status = 0;
  waitpid(pid, &status, 0);
  TCliRun run;
  // A child ended by a signal reports -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Output is read back only when it went into this run's capture file.
  if (options.stdoutPath.empty() && options.stdoutFd < 0) run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

}  // namespace curvella::test
