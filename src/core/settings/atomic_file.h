// Replacing a file so that a failed write never destroys the old one: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target. A device, pipe or socket is written straight into.
#pragma once

#include <string>
#include <string_view>

namespace curvella {

// Streams a new content for a file. A regular file, or a name that does not
// exist yet, is replaced on Commit(): nothing happens to it before, and a
// writer destroyed without Commit() removes its temporary file. The rename is
// made lasting by flushing the folder too. A character device, a FIFO or a
// socket is written into directly (renaming would replace it by a plain
// file); a folder, a block device or a FIFO that no program reads is refused.
// Failures raise ECurvellaError with the file name and the system's message;
// a replaced file is then left as it was. A symbolic link keeps pointing to
// the replaced file, and the file's permissions are kept.
class TAtomicFile {
public:
  explicit TAtomicFile(const std::string& fileName);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

private:
  [[noreturn]] void Fail(const char* what, int err);
  void OpenDirect(bool socket);

  std::string m_fileName;
  std::string m_target;
  std::string m_tmp;
  int m_fd = -1;
  bool m_direct = false;
  bool m_socket = false;
};

void ReplaceFileContents(const std::string& fileName, std::string_view bytes);

}  // namespace curvella
