// Replacing a file so that a failed write never destroys the old one: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace curvella {

// Streams a new content for a file. Nothing happens to the target until
// Commit(); a writer destroyed without Commit() removes its temporary file.
// Failures raise ECurvellaError with the file name and the system's message;
// the old file is then left as it was. A symbolic link keeps pointing to the
// replaced file, and the file's permissions are kept.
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

  std::string m_fileName;
  std::string m_target;
  std::string m_tmp;
  int m_fd = -1;
};

void ReplaceFileContents(const std::string& fileName, std::string_view bytes);

}  // namespace curvella
