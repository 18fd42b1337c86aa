/*
 * Byte sources for the readers. TFileSource reads a file through a POSIX descriptor; a pipe is
 * read whole at once into a TMemorySource, which then serves every call. TMemorySource serves a
 * string and keeps its own position. TProgressSource wraps another source and reports how far
 * sequential reads have got. System failures become an ECurvellaError that carries the file name
 * and the system's message.
 */
#include "core/readers/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/base/error.h"
#include "core/base/file_read.h"
#include "core/base/progress.h"

namespace curvella {

namespace {
[[noreturn]] void Fail(const char* what, const std::string& name, int err) {
  const std::string sys = std::error_code(err, std::generic_category()).message();
  // The message reads: Cannot read file "name". followed by the system's message and a full stop.
  throw ECurvellaError::Plain(std::string(what) + " \"" + name + "\". " + sys + ".");
}

// Repeats a read call (given how much came so far) until size bytes came or
// the file ended; interrupted calls are repeated.
template <class TReadCall>
size_t ReadFully(const std::string& name, size_t size, TReadCall read) {
  size_t done = 0;
  while (done < size) {
    // The call is given the bytes read so far. Short reads continue and interrupted calls are
    // retried, so fewer than size bytes come back only at the end of the file.
    const ssize_t n = read(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read file", name, errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace

TFileSource::TFileSource(std::string fileName) : m_name(std::move(fileName)) {
  TReadFile file(m_name, TPipeUse::Read);
  if (file.IsPipe()) {
    // A pipe can neither seek nor pread, so its whole text is read now.
    m_pipeText = std::make_unique<TMemorySource>(file.ReadAll(), m_name);
    return;
  }
  // The descriptor is taken over from file and closed by the destructor.
  m_fd = file.Release();
#ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

TFileSource::~TFileSource() {
  if (m_fd >= 0) ::close(m_fd);
}

size_t TFileSource::Read(char* buf, size_t size) {
  if (m_pipeText) return m_pipeText->Read(buf, size);
  return ReadFully(m_name, size, [&](size_t done) { return ::read(m_fd, buf + done, size - done); });
}

size_t TFileSource::ReadAt(uint64_t pos, char* buf, size_t size) {
  if (m_pipeText) return m_pipeText->ReadAt(pos, buf, size);
  return ReadFully(m_name, size, [&](size_t done) {
    // pread at pos + done leaves the descriptor's own position unchanged.
    return ::pread(m_fd, buf + done, size - done, static_cast<off_t>(pos + done));
  });
}

void TFileSource::Seek(uint64_t pos) {
  if (m_pipeText) return m_pipeText->Seek(pos);
  if (::lseek(m_fd, static_cast<off_t>(pos), SEEK_SET) < 0) Fail("Cannot read file", m_name, errno);
}

uint64_t TFileSource::Size() const {
  if (m_pipeText) return m_pipeText->Size();
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) Fail("Cannot read file", m_name, errno);
  return static_cast<uint64_t>(st.st_size);
}

size_t TMemorySource::Read(char* buf, size_t size) {
  const size_t n = ReadAt(m_pos, buf, size);
  m_pos += n;
  return n;
}

size_t TMemorySource::ReadAt(uint64_t pos, char* buf, size_t size) {
  // A position at or past the end gives 0 bytes. Otherwise the count is clamped: with 10 bytes of
  // text, pos 8 and size 5, two bytes are copied.
  if (pos >= m_text.size()) return 0;
  const size_t n = std::min<uint64_t>(size, m_text.size() - pos);
  std::memcpy(buf, m_text.data() + pos, n);
  return n;
}

TProgressSource::TProgressSource(std::unique_ptr<TByteSource> inner, IProgress& progress, const std::string& text)
    : m_inner(std::move(inner)), m_progress(progress) {
  m_progress.Start(text, m_inner->Size());
}

size_t TProgressSource::Read(char* buf, size_t size) {
  const size_t got = m_inner->Read(buf, size);
  m_pos += got;
  // The step reports the running position; ReadAt never moves it, while Seek resets it.
  if (Reporting) m_progress.Step(m_pos);
  return got;
}

void TProgressSource::Seek(uint64_t pos) {
  m_inner->Seek(pos);
  m_pos = pos;
}

}  // namespace curvella
