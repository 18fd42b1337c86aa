#include "core/settings/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/base/error.h"

namespace curvella {

namespace {

namespace fs = std::filesystem;

std::string SystemMessage(int err) { return std::system_category().message(err); }

// The file that a name finally refers to, link by link, so that renaming over
// it does not replace a symbolic link by a plain file. A link to nothing gives
// the name it points to, which the save then makes. Empty for a loop of links.
std::string FollowLinks(const std::string& fileName) {
  std::string current = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::error_code ec;
    const fs::path link = fs::read_symlink(current, ec);
    if (ec) return current;
    current = link.is_absolute() ? link.string() : (fs::path(current).parent_path() / link).string();
  }
  return {};
}

std::string FolderOf(const std::string& file) {
  const std::string folder = fs::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

long NameMax(const std::string& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? max : 255;
}

// ".NAME<mark>PID" with NAME cut (at a character's start) so the whole fits the folder's limit.
std::string ShortName(const std::string& file, std::string_view mark, int attempt, long nameMax, bool hidden) {
  std::string suffix = std::string(mark) + std::to_string(::getpid());
  if (attempt > 0) suffix += "-" + std::to_string(attempt);
  std::string name = fs::path(file).filename().string();
  const size_t fixed = suffix.size() + (hidden ? 1 : 0);
  const size_t room = static_cast<size_t>(nameMax) > fixed ? static_cast<size_t>(nameMax) - fixed : 0;
  if (name.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return (hidden ? "." : "") + name + suffix;
}

std::string InFolder(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// The process id in one of our temporary names; 0 for any other name.
pid_t TemporaryPid(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return 0;
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return 0;
  std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const size_t dash = rest.find('-');
  const auto digits = [](std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(rest.substr(0, dash)) || (dash != std::string_view::npos && !digits(rest.substr(dash + 1)))) return 0;
  long pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + (dash == std::string_view::npos ? rest.size() : dash), pid);
  return ec == std::errc() && pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// A writer holds a lock on its temporary file for its whole life; a process
// that is gone holds none, wherever it ran.
void HoldLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  (void)::fcntl(fd, F_OFD_SETLK, &lock);
}

bool LockHeld(int fd) {
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool ProtectedFile(const struct stat& st, const std::string& path) {
  if (!S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

// The owner first: a change of owner clears the set-user and set-group bits.
// Giving a file away needs root; keeping the group needs membership in it.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  (void)::fchmod(fd, old.st_mode & 07777);
}

std::string ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// Copies `size` bytes from the start of one file to the start of another; 0 or the error.
int CopyStart(int from, int to, off_t size) {
  std::vector<char> buffer(1 << 20);
  for (off_t at = 0; at < size;) {
    const ssize_t got = ::pread(from, buffer.data(), static_cast<size_t>(std::min<off_t>(size - at, buffer.size())), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return EIO;  // the file shrank under us
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::pwrite(to, buffer.data() + put, static_cast<size_t>(got - put), at + put);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      put += n;
    }
    at += got;
  }
  return 0;
}

// The file takes the first `size` bytes of `from`, lasting.
int OverwriteWith(int from, int to, off_t size) {
  if (const int err = CopyStart(from, to, size)) return err;
  if (::ftruncate(to, size) != 0 || ::fsync(to) != 0) return errno;
  return 0;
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

bool IsWriteProtected(const std::string& fileName) {
  struct stat st {};
  return ::stat(fileName.c_str(), &st) == 0 && ProtectedFile(st, fileName);
}

int RemoveStaleTemporaries(const std::string& folder) {
  const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir))
    if (TemporaryPid(e->d_name) > 0) names.emplace_back(e->d_name);
  int removed = 0;
  for (const std::string& name : names) {
    // EPERM is a live process of another user.
    if (::kill(TemporaryPid(name), 0) == 0 || errno != ESRCH) continue;
    struct stat seen {};
    if (::fstatat(dirFd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) continue;
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    const bool stale = ::fstat(fd, &opened) == 0 && opened.st_ino == seen.st_ino && opened.st_dev == seen.st_dev &&
                       !LockHeld(fd);
    if (stale && ::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

TAtomicFile::TAtomicFile(const std::string& fileName, TWriteProtected protectedFile) : m_fileName(fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) Fail("Cannot write file", EISDIR);
    if (S_ISBLK(st.st_mode)) throw ECurvellaError("Err_NotRegularFile", {m_fileName});
    OpenDirect(S_ISSOCK(st.st_mode));
    return;
  }
  m_target = FollowLinks(fileName);
  if (m_target.empty()) Fail("Cannot write file", ELOOP);
  struct stat old {};
  const bool hadOld = ::stat(m_target.c_str(), &old) == 0;
  if (hadOld && protectedFile == TWriteProtected::Refuse && ProtectedFile(old, m_target))
    throw ECurvellaError("Err_FileReadOnly", {m_fileName});
  m_folder = FolderOf(m_target);
  RemoveStaleTemporaries(m_folder);
  const long nameMax = NameMax(m_folder);
  for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
    m_tmp = InFolder(m_folder, ShortName(m_target, kTemporaryMark, attempt, nameMax, true));
    // Private until it has the old file's owner and mode; a new name takes the umask's.
    m_fd = ::open(m_tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, hadOld ? 0600 : 0666);
    if (m_fd < 0 && errno != EEXIST) break;
  }
  if (m_fd < 0) {
    const int err = errno;
    m_tmp.clear();
    if ((err == EACCES || err == EPERM) && hadOld) {
      OpenInPlace(err);
      return;
    }
    Throw(ECurvellaError("Err_SaveNoNewFile", {m_fileName, m_folder, SystemMessage(err)}));
  }
  HoldLock(m_fd);
  if (hadOld) KeepOwnerAndMode(m_fd, old);
}

// The file is opened now, so that a file that cannot be written fails the save
// before any work; the new content waits in an unnamed file.
void TAtomicFile::OpenInPlace(int folderErr) {
  m_folderErr = folderErr;
  m_targetFd = ::open(m_target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_targetFd < 0) {
    const int err = errno;
    Throw(ECurvellaError("Err_SaveNotInPlace", {m_fileName, m_folder, SystemMessage(folderErr), SystemMessage(err)}));
  }
  m_scratch = ScratchFolder();
  RemoveStaleTemporaries(m_scratch);
  const long nameMax = NameMax(m_scratch);
  for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
    const std::string name = InFolder(m_scratch, ShortName(m_target, kTemporaryMark, attempt, nameMax, true));
    m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_fd >= 0) ::unlink(name.c_str());
    else if (errno != EEXIST) break;
  }
  if (m_fd < 0) {
    const int err = errno;
    Throw(ECurvellaError("Err_SaveNoScratch",
                         {m_fileName, m_folder, SystemMessage(folderErr), m_scratch, SystemMessage(err)}));
  }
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

TAtomicFile::~TAtomicFile() { Abandon(); }

void TAtomicFile::Abandon() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (m_targetFd >= 0) ::close(m_targetFd);
  m_targetFd = -1;
  if (!m_tmp.empty()) ::unlink(m_tmp.c_str());
  m_tmp.clear();
}

void TAtomicFile::Throw(const ECurvellaError& error) {
  Abandon();
  throw error;
}

void TAtomicFile::Fail(const char* what, int err) {
  Throw(ECurvellaError::Plain(std::string(what) + " \"" + m_fileName + "\". " + SystemMessage(err)));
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
  if (m_targetFd >= 0) return CommitInPlace();
  if (!m_direct && ::fsync(m_fd) != 0) Fail("Cannot write file", errno);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) Fail("Cannot write file", errno);
  if (m_direct) return;
  if (::rename(m_tmp.c_str(), m_target.c_str()) != 0) Fail("Cannot write file", errno);
  m_tmp.clear();
  if (const int err = SyncFolderOf(m_target)) Fail("Cannot write file", err);
}

// The new content is complete; before the file is overwritten its old content
// is copied to the temporary folder and flushed, so that neither a failed
// write nor a killed process loses it.
void TAtomicFile::CommitInPlace() {
  struct stat now {}, fresh {};
  if (::fstat(m_targetFd, &now) != 0 || ::fstat(m_fd, &fresh) != 0) Fail("Cannot write file", errno);
  const off_t oldSize = now.st_size, newSize = fresh.st_size;
  struct statvfs disk {};
  if (newSize > oldSize && ::fstatvfs(m_targetFd, &disk) == 0) {
    const unsigned long long free = static_cast<unsigned long long>(::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) *
                                    disk.f_frsize;
    if (static_cast<unsigned long long>(newSize - oldSize) > free)
      Throw(ECurvellaError("Err_SaveInPlace", {m_fileName, SystemMessage(ENOSPC)}));
  }
  const std::string backup =
      InFolder(m_scratch, ShortName(m_target, ".curvella-backup-", 0, NameMax(m_scratch), false));
  const int saved = ::open(backup.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  int err = saved < 0 ? errno : CopyStart(m_targetFd, saved, oldSize);
  if (!err && ::fsync(saved) != 0) err = errno;
  if (err) {
    if (saved >= 0) {
      ::close(saved);
      ::unlink(backup.c_str());
    }
    Throw(ECurvellaError("Err_SaveNoScratch",
                         {m_fileName, m_folder, SystemMessage(m_folderErr), m_scratch, SystemMessage(err)}));
  }
  err = OverwriteWith(m_fd, m_targetFd, newSize);
  if (err) {
    const bool restored = OverwriteWith(saved, m_targetFd, oldSize) == 0;
    ::close(saved);
    if (!restored) Throw(ECurvellaError("Err_SaveInPlaceKept", {m_fileName, SystemMessage(err), backup}));
    ::unlink(backup.c_str());
    Throw(ECurvellaError("Err_SaveInPlace", {m_fileName, SystemMessage(err)}));
  }
  ::close(saved);
  ::unlink(backup.c_str());
  const int target = m_targetFd;
  m_targetFd = -1;
  if (::close(target) != 0) Fail("Cannot write file", errno);
  Abandon();
}

void ReplaceFileContents(const std::string& fileName, std::string_view bytes, TWriteProtected protectedFile) {
  TAtomicFile file(fileName, protectedFile);
  file.Write(bytes);
  file.Commit();
}

}  // namespace curvella
