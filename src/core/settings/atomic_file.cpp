#include "core/settings/atomic_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/base/error.h"

namespace curvella {

namespace {

// The file that a name finally refers to, so that renaming over it does not
// replace a symbolic link by a plain file.
std::string ResolveLinks(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(fileName, ec))) return fileName;
  const auto target = std::filesystem::weakly_canonical(fileName, ec);
  return ec ? fileName : target.string();
}

// A reader that went away must make the write fail, not end the program:
// SIGPIPE is held back for this thread while writing and dropped if raised.
class TNoPipeSignal {
public:
  TNoPipeSignal() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
  }
  ~TNoPipeSignal() {
    if (!m_wasPending) {
      const timespec none{0, 0};
      while (sigtimedwait(&m_pipe, nullptr, &none) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
  }
  TNoPipeSignal(const TNoPipeSignal&) = delete;
  TNoPipeSignal& operator=(const TNoPipeSignal&) = delete;

private:
  sigset_t m_pipe, m_old;
  bool m_wasPending = false;
};

// Makes a rename in the folder lasting. Folders that cannot be flushed
// (some file systems refuse it) are taken as they are.
int SyncFolderOf(const std::string& file) {
  std::string folder = std::filesystem::path(file).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int err = 0;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;
  ::close(fd);
  return err;
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& fileName) : m_fileName(fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) Fail("Cannot write file", EISDIR);
    if (S_ISBLK(st.st_mode)) throw ECurvellaError("Err_NotRegularFile", {m_fileName});
    OpenDirect(S_ISSOCK(st.st_mode));
    return;
  }
  m_target = ResolveLinks(fileName);
  struct stat old {};
  const bool hadOld = ::stat(m_target.c_str(), &old) == 0;
  for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
    m_tmp = m_target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    m_fd = ::open(m_tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno != EEXIST) break;
  }
  if (m_fd < 0) {
    const int err = errno;
    m_tmp.clear();
    Fail("Cannot create file", err);
  }
  if (hadOld) (void)::fchmod(m_fd, old.st_mode & 07777);  // best effort: the umask's mode otherwise
}

// Opened without waiting: a FIFO that no program reads would hold the save
// for ever, so it is an error; writing then waits as long as the reader needs.
void TAtomicFile::OpenDirect(bool socket) {
  m_direct = true;
  m_socket = socket;
  if (!socket) {
    m_fd = ::open(m_fileName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0 && errno == ENXIO) throw ECurvellaError("Err_FifoNoReader", {m_fileName});
    if (m_fd < 0) Fail("Cannot create file", errno);
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) Fail("Cannot create file", errno);
    return;
  }
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (m_fileName.size() >= sizeof addr.sun_path) Fail("Cannot create file", ENAMETOOLONG);
  std::memcpy(addr.sun_path, m_fileName.c_str(), m_fileName.size() + 1);
  m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) Fail("Cannot create file", errno);
  if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) Fail("Cannot create file", errno);
}

TAtomicFile::~TAtomicFile() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_tmp.empty()) ::unlink(m_tmp.c_str());
}

void TAtomicFile::Fail(const char* what, int err) {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tmp.empty()) ::unlink(m_tmp.c_str());
  m_tmp.clear();
  throw ECurvellaError::Plain(std::string(what) + " \"" + m_fileName + "\". " + std::system_category().message(err));
}

void TAtomicFile::Write(std::string_view bytes) {
  if (m_fd < 0) Fail("Cannot write file", EBADF);
  std::optional<TNoPipeSignal> noSignal;
  if (m_direct && !m_socket) noSignal.emplace();
  while (!bytes.empty()) {
    const ssize_t n = m_socket ? ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                               : ::write(m_fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TAtomicFile::Commit() {
  if (m_fd < 0) Fail("Cannot write file", EBADF);
  if (!m_direct && ::fsync(m_fd) != 0) Fail("Cannot write file", errno);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) Fail("Cannot write file", errno);
  if (m_direct) return;
  if (::rename(m_tmp.c_str(), m_target.c_str()) != 0) Fail("Cannot write file", errno);
  m_tmp.clear();
  if (const int err = SyncFolderOf(m_target)) Fail("Cannot write file", err);
}

void ReplaceFileContents(const std::string& fileName, std::string_view bytes) {
  TAtomicFile file(fileName);
  file.Write(bytes);
  file.Commit();
}

}  // namespace curvella
