#include "core/settings/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/base/error.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace fs = std::filesystem;

namespace {

mode_t KindOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & S_IFMT;
}

int FilesIn(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

}  // namespace

// Renaming a temporary file over a device, FIFO or socket would put a plain
// file in its place: they are written into, and stay what they were.
TEST(AtomicFile, DevicesFifosAndSocketsAreWrittenIntoNotReplaced) {
  struct TCase {
    const char* name;
    std::function<std::string(const fs::path&)> make;
    std::optional<TBackgroundReader::TKind> reader;
    mode_t kind;
  };
  const TCase cases[] = {
      {"null device", [](const fs::path& d) { return MakeCharDevice(d, "null", 1, 3); }, std::nullopt, S_IFCHR},
      {"fifo", [](const fs::path& d) { return MakeFifo(d, "fifo"); }, TBackgroundReader::TKind::Fifo, S_IFIFO},
      {"socket", [](const fs::path& d) { return (d / "sock").string(); }, TBackgroundReader::TKind::Socket, S_IFSOCK},
  };
  const std::string content = "[A]\r\nx=1\r\n" + std::string(200000, 'v');  // more than a pipe holds
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = c.make(dir.Path());
    std::optional<TBackgroundReader> reader;
    if (c.reader) reader.emplace(path, *c.reader);
    ReplaceFileContents(path, content);
    if (reader) {
      const std::string got = reader->Join();
      EXPECT_TRUE(got == content) << got.size() << " of " << content.size() << " bytes arrived";
    }
    EXPECT_EQ(KindOf(path), c.kind);
    EXPECT_EQ(FilesIn(dir.Path()), 1) << "a temporary file was left";
  }
}

TEST(AtomicFile, RegularFilesAndNewNamesAreReplacedAsAWhole) {
  TTempDir dir;
  const std::string old = dir.Write("old.ini", "old");
  struct stat before {};
  ASSERT_EQ(::stat(old.c_str(), &before), 0);
  ReplaceFileContents(old, "new");
  struct stat after {};
  ASSERT_EQ(::stat(old.c_str(), &after), 0);
  EXPECT_EQ(ReadAll(old), "new");
  EXPECT_NE(before.st_ino, after.st_ino) << "written in place, not renamed over";

  const std::string fresh = (dir.Path() / "fresh.ini").string();
  ReplaceFileContents(fresh, "made");
  EXPECT_EQ(ReadAll(fresh), "made");
  EXPECT_EQ(FilesIn(dir.Path()), 2);
}

TEST(AtomicFile, FoldersBlockDevicesAndUnreadFifosAreRefusedWithTheName) {
  struct TCase {
    const char* name;
    std::function<std::string(const fs::path&)> make;
    const char* reason;
  };
  const TCase cases[] = {
      {"folder", [](const fs::path& d) { fs::create_directory(d / "sub"); return (d / "sub").string(); },
       "Is a directory"},
      {"block device", [](const fs::path& d) { return MakeBlockDevice(d, "loop", 7, 0); }, "not a regular file"},
      // Waiting for a reader that never comes would hang the program.
      {"fifo nobody reads", [](const fs::path& d) { return MakeFifo(d, "fifo"); }, "No program reads from this pipe"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = c.make(dir.Path());
    const mode_t kind = KindOf(path);
    try {
      ReplaceFileContents(path, "data");
      ADD_FAILURE() << "no error";
    } catch (const ECurvellaError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(path), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
    }
    EXPECT_EQ(KindOf(path), kind);
    EXPECT_EQ(FilesIn(dir.Path()), 1);
  }
}

// A reader that goes away while a FIFO is written must fail the save, not end
// the program with SIGPIPE.
TEST(AtomicFile, AFifoReaderThatLeavesFailsTheWrite) {
  TTempDir dir;
  const std::string fifo = MakeFifo(dir.Path(), "fifo");
  // The reader is there when the save opens the FIFO, and leaves once the first bytes arrived.
  const int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(readEnd, 0);
  std::thread quitter([readEnd] {
    for (int waiting = 0;; ++waiting) {
      int queued = 0;
      if (::ioctl(readEnd, FIONREAD, &queued) != 0 || queued > 0 || waiting > 20000) break;
      ::usleep(1000);
    }
    ::close(readEnd);
  });
  std::string msg;
  try {
    ReplaceFileContents(fifo, std::string(4 << 20, 'x'));
  } catch (const ECurvellaError& e) {
    msg = e.what();
  }
  quitter.join();
  EXPECT_NE(msg.find("Broken pipe"), std::string::npos) << msg;
  EXPECT_EQ(KindOf(fifo), S_IFIFO);
}
