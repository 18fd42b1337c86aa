#include "core/settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

}  // namespace

TAtomicFile::TAtomicFile(const std::string& fileName) : m_fileName(fileName), m_target(ResolveLinks(fileName)) {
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
  while (!bytes.empty()) {
    const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TAtomicFile::Commit() {
  if (m_fd < 0) Fail("Cannot write file", EBADF);
  if (::fsync(m_fd) != 0) Fail("Cannot write file", errno);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) Fail("Cannot write file", errno);
  if (::rename(m_tmp.c_str(), m_target.c_str()) != 0) Fail("Cannot write file", errno);
  m_tmp.clear();
}

void ReplaceFileContents(const std::string& fileName, std::string_view bytes) {
  TAtomicFile file(fileName);
  file.Write(bytes);
  file.Commit();
}

}  // namespace curvella
