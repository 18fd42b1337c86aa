// Opening files for reading without ever waiting on something that is not a
// plain file: folders, devices and sockets are refused at once, and a pipe is
// either refused or read to its end (up to a limit), never waited on in open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace curvella {

// Limit of what is taken from a pipe, whose size is not known beforehand.
inline constexpr uint64_t kMaxPipeBytes = uint64_t(1) << 30;

enum class TPipeUse { Refuse, Read };

// A file open for reading. Failures raise ECurvellaError naming the file:
// the system's message ("Cannot open file "x". Is a directory."), or
// Err_NotRegularFile for devices, sockets and refused pipes.
class TReadFile {
public:
  TReadFile(const std::string& fileName, TPipeUse pipes);
  ~TReadFile();
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;

  bool IsPipe() const { return m_pipe; }
  // Size of a regular file when opened; 0 for a pipe.
  uint64_t Size() const { return m_size; }
  // Up to size bytes; fewer only at the end.
  size_t Read(char* buf, size_t size);
  // The rest of the file; a pipe longer than kMaxPipeBytes raises Err_PipeTooLong.
  std::string ReadAll();
  // Hands the descriptor over to the caller, who closes it.
  int Release();

private:
  std::string m_name;
  int m_fd = -1;
  bool m_pipe = false;
  uint64_t m_size = 0;
};

std::string ReadWholeFile(const std::string& fileName, TPipeUse pipes);

// ---- text encodings marked by a byte-order mark ------------------------------

enum class TTextBom { None, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The mark at the start of a text (give at least its first 4 bytes when there are so many).
TTextBom DetectBom(std::string_view head);
size_t BomSize(TTextBom bom);
// UTF-16 code units (without the mark) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

}  // namespace curvella
