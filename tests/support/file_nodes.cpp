/*
 * Creates device nodes and a FIFO in a given folder, and reads a FIFO or a Unix stream socket on a
 * background thread. The TBackgroundReader constructor opens the FIFO, or binds and listens on the
 * socket, before it starts the thread. On the thread, Run waits through poll on the data
 * descriptor and on a wake pipe, and appends everything it reads to m_bytes. The destructor writes
 * a byte into the wake pipe, so Wait returns false and the thread ends, then joins and closes
 * every descriptor. Join instead waits for the writer to finish or for the patience to run out.
 */
#include "support/file_nodes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace curvella::test {

namespace {

// A nonzero result becomes an exception naming the call, the path and the errno text; otherwise
// the path is returned, so the creators can return this call directly.
std::string Checked(int rc, const std::string& what, const std::string& path) {
  if (rc != 0) throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
  return path;
}

}  // namespace

std::string MakeCharDevice(const std::filesystem::path& dir, const std::string& name, unsigned major, unsigned minor) {
  const std::string p = (dir / name).string();
  return Checked(::mknod(p.c_str(), S_IFCHR | 0666, makedev(major, minor)), "mknod", p);
}

std::string MakeBlockDevice(const std::filesystem::path& dir, const std::string& name, unsigned major, unsigned minor) {
  const std::string p = (dir / name).string();
  return Checked(::mknod(p.c_str(), S_IFBLK | 0666, makedev(major, minor)), "mknod", p);
}

std::string MakeFifo(const std::filesystem::path& dir, const std::string& name) {
  const std::string p = (dir / name).string();
  return Checked(::mkfifo(p.c_str(), 0666), "mkfifo", p);
}

// The reader never waits longer than this for a writer that does not come
// (a fault under test), so a failing test ends instead of hanging.
constexpr int kPatienceMs = 20000;

TBackgroundReader::TBackgroundReader(const std::string& path, TKind kind) : m_path(path) {
  // The wake pipe comes first, so the destructor can always stop Run.
  if (::pipe2(m_wake, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (kind == TKind::Fifo) {
    // Opened now, non-blocking, so that a writer finds its reader at once.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // open returns -1 on failure, which is mapped to a nonzero result for Checked.
    Checked(m_fd < 0 ? -1 : 0, "open", path);
  } else {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte less than sun_path; the zeroed addr keeps a cut path terminated.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A failed socket call is reported under "bind", with the same errno.
    Checked(m_listen < 0 ? -1 : ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), "bind", path);
    Checked(::listen(m_listen, 1), "listen", path);
  }
  // The thread starts last, once every descriptor that Run reads has been set.
  m_thread = std::thread([this] { Run(); });
}

// Waits for fd to be readable; false on timeout or when woken to stop.
bool TBackgroundReader::Wait(int fd) {
  // Returns true only when fd is readable and the wake pipe is not. A wake byte wins even when
  // data is waiting, and poll returning 0 after kPatienceMs also gives false.
  for (;;) {
    pollfd p[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    const int r = ::poll(p, 2, kPatienceMs);
    // An interrupted poll is retried with the full timeout again.
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && p[1].revents == 0;
  }
}

void TBackgroundReader::Run() {
  if (m_listen >= 0) {
    if (!Wait(m_listen)) return;
    // The accepted socket is non-blocking, so read reports EAGAIN rather than blocking, and Wait
    // does the waiting.
    m_fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (m_fd < 0) return;
  }
  char buf[65536];
  while (Wait(m_fd)) {
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    // A read of 0 is end of file. EAGAIN and EINTR go back to Wait, and any other error ends the
    // thread with what was read so far.
    if (n > 0) {
      m_bytes.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      return;  // the writer is done
    }
  }
}

TBackgroundReader::~TBackgroundReader() {
  if (m_thread.joinable()) {
    // Only the readability of the wake pipe matters, not the byte's value.
    const char stop = 1;
    (void)!::write(m_wake[1], &stop, 1);
    m_thread.join();
  }
  // m_fd may have been set by accept4 on the thread, and it is read here only after the join.
  for (int fd : {m_fd, m_listen, m_wake[0], m_wake[1]})
    if (fd >= 0) ::close(fd);
}

// Joins without waking the thread, so it returns once the writer closes or kPatienceMs passes
// without data.
std::string TBackgroundReader::Join() {
  if (m_thread.joinable()) m_thread.join();
  return m_bytes;
}

}  // namespace curvella::test
