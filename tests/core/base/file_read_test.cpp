/*
 * Tests ReadWholeFile, which reads a path into a string with a TPipeUse choice for FIFOs, and the
 * text helpers DetectBom and Utf16ToUtf8. Special files are made in a temporary folder.
 * Directories, devices and refused FIFOs must fail at once with an ECurvellaError naming the
 * quoted path and the reason, an accepted FIFO is read until its writer closes, and regular files
 * come back byte for byte. The text cases check byte order marks and UTF-16 in both byte orders,
 * with U+FFFD for broken input.
 */
#include "core/base/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "core/base/error.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace fs = std::filesystem;

namespace {

// The constant name of the error, "" for a plain message, "none" without error.
std::string ReadError(const std::string& path, TPipeUse pipes, std::string* message = nullptr) {
  // Gives the error's ConstName, empty for a plain system message such as a missing file, or
  // "none" when the read succeeds.
  try {
    ReadWholeFile(path, pipes);
  } catch (const ECurvellaError& e) {
    if (message) *message = e.what();
    return e.ConstName();
  }
  return "none";
}

}  // namespace

// None of these may wait: a zero device never ends, a FIFO without a writer
// would hold a blocking open for ever.
TEST(FileRead, WhatIsNotAPlainFileIsRefusedAtOnce) {
  struct TCase {
    const char* name;
    std::function<std::string(const TTempDir&)> make;
    TPipeUse pipes;
    const char* constName;
    const char* text;
  };
  // Directories and missing paths give the system's reason with no constant name; devices and a
  // FIFO under TPipeUse::Refuse give Err_NotRegularFile.
  const TCase cases[] = {
      {"folder", [](const TTempDir& d) { fs::create_directory(d.Path() / "f"); return (d.Path() / "f").string(); },
       TPipeUse::Read, "", "Is a directory"},
      {"zero device", [](const TTempDir& d) { return MakeCharDevice(d.Path(), "zero", 1, 5); }, TPipeUse::Read,
       "Err_NotRegularFile", "It is not a regular file"},
      {"block device", [](const TTempDir& d) { return MakeBlockDevice(d.Path(), "loop", 7, 0); }, TPipeUse::Read,
       "Err_NotRegularFile", "It is not a regular file"},
      {"refused fifo", [](const TTempDir& d) { return MakeFifo(d.Path(), "fifo"); }, TPipeUse::Refuse,
       "Err_NotRegularFile", "It is not a regular file"},
      {"missing", [](const TTempDir& d) { return (d.Path() / "none").string(); }, TPipeUse::Read, "",
       "No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = c.make(dir);
    std::string msg;
    EXPECT_EQ(ReadError(path, c.pipes, &msg), c.constName);
    // The message must hold the path in double quotes as well as the reason.
    EXPECT_NE(msg.find("\"" + path + "\""), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.text), std::string::npos) << msg;
  }
}

TEST(FileRead, AFifoIsReadToItsEndAndOneWithoutWriterIsEmpty) {
  TTempDir dir;
  const std::string fifo = MakeFifo(dir.Path(), "fifo");
  EXPECT_EQ(ReadWholeFile(fifo, TPipeUse::Read), "") << "no writer: read as empty, not waited on";

  // The write end is open before the read starts (O_RDWR does not wait), so the read sees a writer.
  const std::string content(300000, 'z');
  // The content is larger than a pipe's usual buffer, so the writer blocks until the reader drains
  // it and needs its own thread; closing its end lets the read reach end of file.
  const int fd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::thread writer([&] {
    for (size_t done = 0; done < content.size();) {
      const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  });
  const std::string got = ReadWholeFile(fifo, TPipeUse::Read);
  writer.join();
  EXPECT_EQ(got, content);
}

TEST(FileRead, RegularFilesReadWhole) {
  TTempDir dir;
  // The embedded NUL shows that the read counts bytes rather than stopping at a zero.
  const std::string bytes = std::string("a\0b", 3) + std::string(100000, 'c');
  EXPECT_EQ(ReadWholeFile(dir.Write("f.bin", bytes), TPipeUse::Refuse), bytes);
  EXPECT_EQ(ReadWholeFile(dir.Write("empty", ""), TPipeUse::Refuse), "");
}

TEST(FileRead, ByteOrderMarksAndUtf16) {
  struct TCase {
    std::string head;
    TTextBom bom;
  };
  // FF FE 00 00 is read as UTF-32LE, not as UTF-16LE followed by a zero, and a cut-off two-byte
  // UTF-8 mark is no mark.
  const TCase cases[] = {
      {"\xEF\xBB\xBF" "1 2", TTextBom::Utf8},
      {std::string("\xFF\xFE" "1\0", 4), TTextBom::Utf16LE},
      {std::string("\xFE\xFF\0" "1", 4), TTextBom::Utf16BE},
      {std::string("\xFF\xFE\0\0", 4), TTextBom::Utf32LE},
      {std::string("\0\0\xFE\xFF", 4), TTextBom::Utf32BE},
      {"1 2\r\n", TTextBom::None},
      {"\xEF\xBB", TTextBom::None},
      {"", TTextBom::None},
  };
  for (const TCase& c : cases) EXPECT_EQ(DetectBom(c.head), c.bom) << c.head;

  // "x = 1.5 µ 😀" with a surrogate pair, in both byte orders, and a lone surrogate.
  const std::u16string text = u"x = 1.5 \u00B5 \U0001F600";
  std::string le, be;
  for (char16_t u : text) {
    le += static_cast<char>(u & 0xFF), le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8), be += static_cast<char>(u & 0xFF);
  }
  EXPECT_EQ(Utf16ToUtf8(le, false), "x = 1.5 \xC2\xB5 \xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(be, true), "x = 1.5 \xC2\xB5 \xF0\x9F\x98\x80");
  // A lone high surrogate before "A" becomes U+FFFD, and so does an odd last byte, as in the three
  // bytes of the next case.
  EXPECT_EQ(Utf16ToUtf8(std::string("\x00\xD8" "A\0", 4), false), "\xEF\xBF\xBD" "A");
  EXPECT_EQ(Utf16ToUtf8(std::string("A\0B", 3), false), "A\xEF\xBF\xBD");
}
