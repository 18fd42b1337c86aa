// Replacing a file so that a failed write never destroys the old one: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target. A device, pipe or socket is written straight into.
#pragma once

#include <string>
#include <string_view>

namespace curvella {

// What a save does with a file that its owner made read-only: the program asks
// the user (or curvella-cli is told --force) before it passes Replace.
enum class TWriteProtected { Refuse, Replace };

// An existing regular file (links followed) that this process may not write,
// or whose permissions let nobody write it: root is asked too.
bool IsWriteProtected(const std::string& fileName);

// Temporary files are ".NAME.curvella-tmp-PID" beside the target (NAME
// shortened to fit the system's name limit; "-N" appended when a process has
// two at once).
inline constexpr std::string_view kTemporaryMark = ".curvella-tmp-";

// Removes from the folder the temporary files of saves that were killed: our
// names only, regular files only, whose process is gone (kill(pid, 0) gives
// ESRCH) and which no process holds a lock on, as a writer on another machine
// or in another PID namespace does. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

// Streams a new content for a file. A regular file, or a name that does not
// exist yet, is replaced on Commit(): nothing happens to it before, and a
// writer destroyed without Commit() removes its temporary file. The rename is
// made lasting by flushing the folder too. A character device, a FIFO or a
// socket is written into directly (renaming would replace it by a plain
// file); a folder, a block device or a FIFO that no program reads is refused.
// Failures raise ECurvellaError with the file name and the reason; a replaced
// file is then left as it was.
//
// A symbolic link keeps pointing to the replaced file; a link whose target does
// not exist gets that target made, as the shell's ">" does. The new file takes
// the old one's permissions and, where the system allows it, its owner and group.
//
// A folder where no file can be made (no write permission) leaves only writing
// the existing file in place: the new content is gathered in the temporary
// folder ($TMPDIR, else /tmp), and on Commit() the old content is copied there
// too before the file is overwritten, then removed; a write that fails puts the
// old content back. A save killed just then leaves that copy,
// "NAME.curvella-backup-PID" in the temporary folder.
class TAtomicFile {
public:
  explicit TAtomicFile(const std::string& fileName, TWriteProtected protectedFile = TWriteProtected::Refuse);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

private:
  [[noreturn]] void Fail(const char* what, int err);
  [[noreturn]] void Throw(const class ECurvellaError& error);
  void Abandon();
  void OpenDirect(bool socket);
  void OpenInPlace(int folderErr);
  void CommitInPlace();

  std::string m_fileName;
  std::string m_target;
  std::string m_folder;
  std::string m_tmp;
  int m_fd = -1;
  bool m_direct = false;
  bool m_socket = false;
  // Writing in place: the target stays open here, m_fd is the unnamed file
  // that gathers the new content in the temporary folder m_scratch.
  int m_targetFd = -1;
  int m_folderErr = 0;
  std::string m_scratch;
};

void ReplaceFileContents(const std::string& fileName, std::string_view bytes,
                         TWriteProtected protectedFile = TWriteProtected::Refuse);

}  // namespace curvella
