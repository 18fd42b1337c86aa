/*
 * Creates device nodes and a FIFO in a given folder, and reads a FIFO or a Unix stream socket to
 * its end on a background thread with blocking calls. For a FIFO, the thread opens it itself and
 * blocks until a writer comes. For a socket, the constructor binds and listens, and the thread
 * blocks in accept. The destructor unblocks a thread that is still waiting, by shutting down the
 * listening socket or by briefly opening the FIFO for writing, and then joins it.
 */
#include "support/special_files.h"

#include <fcntl.h>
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

std::string Checked(int rc, const std::string& what, const std::string& path) {
  if (rc != 0) throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
  return path;
}

// Retries an interrupted read. It stops at end of file or any other error and keeps what was
// already read.
void ReadToEnd(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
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

TBackgroundReader::TBackgroundReader(const std::string& path, TKind kind) : m_path(path) {
  if (kind == TKind::Fifo) {
    m_thread = std::thread([this] {
      // Without O_NONBLOCK this open blocks until a writer opens the FIFO.
      const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      ReadToEnd(fd, m_bytes);
      ::close(fd);
    });
    // Returns early, so the FIFO case sets up no socket and m_listen stays -1.
    return;
  }
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Checked(m_listen < 0 ? -1 : ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), "bind", path);
  Checked(::listen(m_listen, 1), "listen", path);
  m_thread = std::thread([this] {
    // Blocks until a writer connects; it fails once the destructor shuts the listening socket
    // down.
    const int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) return;
    ReadToEnd(fd, m_bytes);
    ::close(fd);
  });
}

TBackgroundReader::~TBackgroundReader() {
  if (m_thread.joinable()) {
    // A reader still waiting (nothing was ever written) is woken up by a writer that closes at once.
    if (m_listen >= 0) {
      ::shutdown(m_listen, SHUT_RDWR);
    } else {
      // A thread blocked in open is released by this writer, and the immediate close gives it end
      // of file. When no reader holds the FIFO, this non-blocking open fails and nothing is
      // closed.
      const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
    m_thread.join();
  }
  // Only the listening socket is kept here; the thread closes the descriptors it opened.
  if (m_listen >= 0) ::close(m_listen);
}

// Joins without waking the thread, so it returns only after the writer has closed.
std::string TBackgroundReader::Join() {
  if (m_thread.joinable()) m_thread.join();
  return m_bytes;
}

}  // namespace curvella::test
