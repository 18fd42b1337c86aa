// Where a reader's bytes come from: a file on disk or a text already in memory
// (clipboard text). Readers see only this interface, so every reader works on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace curvella {

class IProgress;

class TByteSource {
public:
  virtual ~TByteSource() = default;
  // Up to size bytes from the current position; fewer only at the end; 0 at the end.
  virtual size_t Read(char* buf, size_t size) = 0;
  // Up to size bytes from pos, leaving the current position alone.
  virtual size_t ReadAt(uint64_t pos, char* buf, size_t size) = 0;
  virtual void Seek(uint64_t pos) = 0;
  virtual uint64_t Size() const = 0;
  // Name for error messages.
  virtual const std::string& Name() const = 0;
};

// A file opened read-only. Failures raise ECurvellaError with the system's
// message and the file name. Folders, devices and sockets are refused; a pipe
// is read to its end at once and served from memory.
class TFileSource : public TByteSource {
public:
  explicit TFileSource(std::string fileName);
  ~TFileSource() override;
  TFileSource(const TFileSource&) = delete;
  TFileSource& operator=(const TFileSource&) = delete;

  size_t Read(char* buf, size_t size) override;
  size_t ReadAt(uint64_t pos, char* buf, size_t size) override;
  void Seek(uint64_t pos) override;
  uint64_t Size() const override;
  const std::string& Name() const override { return m_name; }

private:
  std::string m_name;
  int m_fd = -1;
  std::unique_ptr<TByteSource> m_pipeText;
};

class TMemorySource : public TByteSource {
public:
  explicit TMemorySource(std::string text, std::string name = "Clipboard")
      : m_text(std::move(text)), m_name(std::move(name)) {}

  size_t Read(char* buf, size_t size) override;
  size_t ReadAt(uint64_t pos, char* buf, size_t size) override;
  void Seek(uint64_t pos) override { m_pos = pos < m_text.size() ? pos : m_text.size(); }
  uint64_t Size() const override { return m_text.size(); }
  const std::string& Name() const override { return m_name; }

private:
  std::string m_text;
  std::string m_name;
  uint64_t m_pos = 0;
};

// Reports how far sequential reading got (the position of the total size);
// everything else passes through. The progress may raise ECancelled from Read.
class TProgressSource : public TByteSource {
public:
  TProgressSource(std::unique_ptr<TByteSource> inner, IProgress& progress, const std::string& text);

  size_t Read(char* buf, size_t size) override;
  size_t ReadAt(uint64_t pos, char* buf, size_t size) override { return m_inner->ReadAt(pos, buf, size); }
  void Seek(uint64_t pos) override;
  uint64_t Size() const override { return m_inner->Size(); }
  const std::string& Name() const override { return m_inner->Name(); }

  // Off: reads report nothing and so can never be cancelled (a window's
  // preview of the first lines, read from inside the window's own events).
  bool Reporting = true;

private:
  std::unique_ptr<TByteSource> m_inner;
  IProgress& m_progress;
  uint64_t m_pos = 0;
};

}  // namespace curvella
