/*
 * Reads whole files into memory and converts UTF-16 text to UTF-8. TReadFile checks the path's
 * kind, opens it non-blocking, checks the open descriptor again and then makes it blocking. It
 * owns the descriptor until Release hands it out or the destructor closes it. ReadAll sizes its
 * buffer from the file size, or for a pipe grows it up to a cap, and reads until a short read. The
 * byte-order-mark helpers and Utf16ToUtf8 work on bytes already read.
 */
#include "core/base/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/base/error.h"

namespace curvella {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& name, int err) {
  const std::string sys = std::error_code(err, std::generic_category()).message();
  // Plain is used, so the message is untranslated: the action, the quoted name, then the system's
  // text for err.
  throw ECurvellaError::Plain(std::string(what) + " \"" + name + "\". " + sys + ".");
}

void CheckKind(const struct stat& st, const std::string& name, TPipeUse pipes) {
  if (S_ISREG(st.st_mode)) return;
  // A directory gets the platform's own message for that errno rather than a table text.
  if (S_ISDIR(st.st_mode)) Fail("Cannot open file", name, EISDIR);
  if (S_ISFIFO(st.st_mode) && pipes == TPipeUse::Read) return;
  // Devices, sockets and pipes that are not allowed all end here.
  throw ECurvellaError("Err_NotRegularFile", {name});
}

}  // namespace

TReadFile::TReadFile(const std::string& fileName, TPipeUse pipes) : m_name(fileName) {
  struct stat st {};
  // Looked at before opening: opening a device can have effects of its own.
  if (::stat(m_name.c_str(), &st) != 0) Fail("Cannot open file", m_name, errno);
  CheckKind(st, m_name, pipes);
  // Non-blocking, so that a pipe without a writer does not hold the open.
  const int fd = ::open(m_name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Fail("Cannot open file", m_name, errno);
  // The descriptor is not yet stored in m_fd, so any failure in this block closes it in the catch
  // before rethrowing.
  try {
    if (::fstat(fd, &st) != 0) Fail("Cannot open file", m_name, errno);
    CheckKind(st, m_name, pipes);  // the name may have changed in between
    // Reading a pipe waits for what its writer sends; a pipe with no writer reads as empty.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) Fail("Cannot open file", m_name, errno);
  } catch (...) {
    ::close(fd);
    throw;
  }
  m_fd = fd;
  m_pipe = S_ISFIFO(st.st_mode);
  // A pipe has no size to rely on, so 0 is kept and ReadAll grows its buffer instead.
  m_size = m_pipe ? 0 : static_cast<uint64_t>(st.st_size);
}

TReadFile::~TReadFile() {
  if (m_fd >= 0) ::close(m_fd);
}

// Hands over ownership: afterwards the destructor leaves the descriptor open.
int TReadFile::Release() {
  const int fd = m_fd;
  m_fd = -1;
  return fd;
}

// read may return fewer bytes than asked for, so it loops: EINTR retries, and 0 means end of data,
// so the count falls short only at the end.
size_t TReadFile::Read(char* buf, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(m_fd, buf + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read file", m_name, errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::string TReadFile::ReadAll() {
  std::string text;
  size_t have = 0;
  // One byte beyond the size lets an unchanged file end with a short read on the first pass; a
  // pipe starts at 64 KiB.
  text.resize(m_pipe ? size_t(1) << 16 : static_cast<size_t>(m_size) + 1);
  for (;;) {
    // A full buffer means more may follow. A regular file doubles its buffer, a pipe doubles up to
    // one byte past kMaxPipeBytes, and a pipe that fills that buffer throws.
    if (have == text.size()) {
      if (!m_pipe) {
        text.resize(text.size() * 2);  // the file grew since it was opened
      } else if (have > kMaxPipeBytes) {
        throw ECurvellaError("Err_PipeTooLong", {m_name, static_cast<long long>(kMaxPipeBytes >> 20)});
      } else {
        text.resize(std::min<size_t>(text.size() * 2, kMaxPipeBytes + 1));
      }
    }
    have += Read(text.data() + have, text.size() - have);
    if (have < text.size()) break;  // a short read is the end
  }
  text.resize(have);
  return text;
}

std::string ReadWholeFile(const std::string& fileName, TPipeUse pipes) {
  TReadFile file(fileName, pipes);
  return file.ReadAll();
}

// ---- byte-order marks ---------------------------------------------------------

TTextBom DetectBom(std::string_view h) {
  if (h.starts_with("\xEF\xBB\xBF")) return TTextBom::Utf8;
  // The explicit length 4 keeps the zero bytes, which would otherwise end the literal. This UTF-32
  // mark begins with the UTF-16 little-endian one, so it is tested first.
  if (h.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return TTextBom::Utf32LE;
  if (h.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return TTextBom::Utf32BE;
  if (h.starts_with("\xFF\xFE")) return TTextBom::Utf16LE;
  if (h.starts_with("\xFE\xFF")) return TTextBom::Utf16BE;
  return TTextBom::None;
}

size_t BomSize(TTextBom bom) {
  switch (bom) {
    case TTextBom::None: return 0;
    case TTextBom::Utf8: return 3;
    case TTextBom::Utf16LE:
    case TTextBom::Utf16BE: return 2;
    case TTextBom::Utf32LE:
    case TTextBom::Utf32BE: return 4;
  }
  // Returns 0 for a value outside the enumerators.
  return 0;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  const auto put = [](std::string& out, uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  constexpr uint32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  // Only whole 16-bit units are decoded; an odd trailing byte is handled after the loop.
  const size_t n = bytes.size() & ~size_t(1);
  for (size_t i = 0; i < n; i += 2) {
    const uint32_t u = unit(i);
    // A high surrogate can pair only when a whole unit follows it, which i + 3 < n guarantees.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < n) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // For high 0xD83D and low 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        put(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // An unpaired high or low surrogate becomes the replacement character.
    put(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
  }
  if (n != bytes.size()) put(out, kReplacement);  // an odd byte at the end
  return out;
}

}  // namespace curvella
