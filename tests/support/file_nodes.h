// Device nodes, FIFOs and sockets made inside a test's temporary folder (never
// the real ones under /dev), and readers that collect what is written into them.
#pragma once

#include <filesystem>
#include <string>
#include <thread>

namespace curvella::test {

// mknod/mkfifo/bind in the folder; the full path. A failure ends the test run
// with a message (the tests run as root, so it does not happen).
std::string MakeCharDevice(const std::filesystem::path& dir, const std::string& name, unsigned major, unsigned minor);
std::string MakeBlockDevice(const std::filesystem::path& dir, const std::string& name, unsigned major, unsigned minor);
std::string MakeFifo(const std::filesystem::path& dir, const std::string& name);

// Reads a FIFO or a listening socket to its end on a thread of its own. The
// FIFO is open for reading before the constructor returns, as a process
// waiting on it would be; a writer that never comes ends the read after a
// while, or when the reader is destroyed.
class TBackgroundReader {
public:
  enum class TKind { Fifo, Socket };
  // A socket is bound and listening before the constructor returns.
  TBackgroundReader(const std::string& path, TKind kind);
  ~TBackgroundReader();
  TBackgroundReader(const TBackgroundReader&) = delete;
  TBackgroundReader& operator=(const TBackgroundReader&) = delete;
  // Waits for the end and returns everything read.
  std::string Join();

private:
  void Run();
  bool Wait(int fd);

  std::string m_path;
  int m_fd = -1;
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  std::string m_bytes;
  std::thread m_thread;
};

}  // namespace curvella::test
