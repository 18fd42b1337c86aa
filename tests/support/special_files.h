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

// Reads a FIFO (opened by the reader, as a waiting process would) or a
// listening socket to its end on a thread of its own.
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
  std::string m_path;
  int m_listen = -1;
  std::string m_bytes;
  std::thread m_thread;
};

}  // namespace curvella::test
