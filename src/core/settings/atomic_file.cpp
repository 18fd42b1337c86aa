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

[[noreturn]] void RaiseFileError(const char* what, const std::string& fileName, int err) {
  throw ECurvellaError::Plain(std::string(what) + " \"" + fileName + "\". " +
                              std::system_category().message(err));
}

// The file that a name finally refers to, so that renaming over it does not
// replace a symbolic link by a plain file.
std::string ResolveLinks(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(fileName, ec))) return fileName;
  const auto target = std::filesystem::weakly_canonical(fileName, ec);
  return ec ? fileName : target.string();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void ReplaceFileContents(const std::string& fileName, std::string_view bytes) {
  const std::string target = ResolveLinks(fileName);

  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;

  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) RaiseFileError("Cannot create file", fileName, errno);

  if (hadOld) (void)::fchmod(fd, old.st_mode & 07777);  // best effort: the umask's mode otherwise
  int err = 0;
  if (!WriteAll(fd, bytes)) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    RaiseFileError("Cannot write file", fileName, err);
  }
}

}  // namespace curvella
