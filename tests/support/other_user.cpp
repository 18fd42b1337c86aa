/*
 * Runs a function in a forked child and returns its string result through a pipe. When running as
 * root, the child first drops its supplementary groups and switches to the given gid and uid. The
 * parent reads the pipe to end of file, reaps the child, and reports "signal N" if a signal killed
 * it.
 */
#include "support/other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

namespace curvella::test {

std::string AsOtherUser(const std::function<std::string()>& body, uid_t uid, gid_t gid) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::close(out[0]);
    std::string result;
    // setgroups and setgid must come before setuid, because after setuid a non-root process can no
    // longer change them. Without root, no switch is tried.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      result = "cannot change the user";
    } else {
      try {
        result = body();
      } catch (const std::exception& e) {
        result = e.what();
      } catch (...) {
        result = "unknown exception";
      }
    }
    // Loops over partial writes and stops at the first failed write.
    for (size_t done = 0; done < result.size();) {
      const ssize_t n = ::write(out[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  std::string result;
  char buf[4096];
  // End of file comes once the child exits, because the parent has closed its own write end.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return result;
}

}  // namespace curvella::test
