// What reaches the readers besides plain files of plain text: byte-order
// marks, UTF-16 and UTF-32 text, devices, FIFOs and folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/readers/csv_reader.h"
#include "core/readers/table_reader.h"
#include "reader_test_util.h"
#include "support/file_nodes.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace fs = std::filesystem;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// Pairs X and Y only as far as the shorter of the two arrays reaches.
TPoints Points(const TValueArray& x, const TValueArray& y) {
  TPoints p;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) p.emplace_back(x[i], y[i]);
  return p;
}

std::string Utf16(const std::string& ascii, bool bigEndian) {
  // The two-byte mark comes first, then each ASCII byte with a zero byte after it (little-endian)
  // or before it (big-endian). For example, "1" in little-endian becomes FF FE 31 00.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

// The lines the clipboard table reader shows in its preview, after any decoding.
std::vector<std::string> PreviewLines(const std::string& text) {
  TGraphAppendParams params(nullptr, "Clipboard");
  params.Text = text;
  TClipbrdTableReader reader(params);
  std::vector<std::string> lines;
  for (const TTablePreviewLine& l : reader.Preview({}).Lines) lines.push_back(l.Text);
  return lines;
}

TPoints TableColumns13(const std::string& text) {
  TGraphAppendParams params(nullptr, "Clipboard");
  params.Text = text;
  TClipbrdTableReader reader(params);
  // Asks for one graph with X from column 1 and Y from column 3; "1 2 3" therefore gives the point
  // (1, 3).
  reader.Graphs().emplace_back(1, 3, "");
  reader.ReadTable();
  return Points(reader.Graphs()[0].ValuesX, reader.Graphs()[0].ValuesY);
}

}  // namespace

// A mark read as text spoils the first line; UTF-16 read byte by byte gives a
// point per character.
TEST(ReaderInputs, ByteOrderMarksAreSkippedAndUtf16IsDecoded) {
  // The same CR LF text has to give the same result in every encoding and on all four paths: a
  // file, pasted text, table columns and the preview.
  const std::string text = "1 2 3\r\n4 5 6\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"utf-8", "\xEF\xBB\xBF" + text},
      {"utf-16le", Utf16(text, false)},
      {"utf-16be", Utf16(text, true)},
  };
  TTempDir dir;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const std::string file = dir.Write(std::string(name) + ".txt", bytes);
    const TReadResult csv = ReadFile<TCSVFileReader>(file);
    EXPECT_EQ(Points(csv.X, csv.Y), (TPoints{{1, 2}, {4, 5}}));
    const TReadResult pasted = ReadText(bytes);
    EXPECT_EQ(Points(pasted.X, pasted.Y), (TPoints{{1, 2}, {4, 5}}));
    EXPECT_EQ(TableColumns13(bytes), (TPoints{{1, 3}, {4, 6}}));
    EXPECT_EQ(PreviewLines(bytes), (std::vector<std::string>{"1 2 3", "4 5 6"}));
  }
}

TEST(ReaderInputs, Utf32IsRefusedNotMisread) {
  TTempDir dir;
  // The first two bytes of this mark equal the UTF-16 little-endian mark, and every character
  // takes four bytes.
  std::string utf32 = std::string("\xFF\xFE\0\0", 4);
  for (char c : std::string("1 2\n3 4\n")) utf32 += std::string(1, c) + std::string(3, '\0');
  const std::string file = dir.Write("u32.txt", utf32);
  std::string message;
  EXPECT_EQ(ErrorConst([&] { ReadFile<TCSVFileReader>(file); }, &message), "Err_Utf32Text");
  // The message names the file and says how to save it so that it can be read.
  EXPECT_EQ(message, "File " + file + " is written in UTF-32, which can not be read. Save it as UTF-8 text.");
  EXPECT_EQ(ErrorConst([&] { TableColumns13(utf32); }), "Err_Utf32Text");
}

// A zero device never ends and a FIFO without a writer would hold the open:
// both answer at once.
TEST(ReaderInputs, DevicesAndFoldersAreRefusedAndAFifoIsReadToItsEnd) {
  // An empty constName expects a plain message with no constant, as ErrorConst returns for those.
  struct TCase {
    const char* name;
    std::function<std::string(const TTempDir&)> make;
    const char* constName;
    const char* text;
  };
  const TCase cases[] = {
      {"zero device", [](const TTempDir& d) { return MakeCharDevice(d.Path(), "zero", 1, 5); }, "Err_NotRegularFile",
       "It is not a regular file."},
      {"folder", [](const TTempDir& d) { fs::create_directory(d.Path() / "f"); return (d.Path() / "f").string(); }, "",
       "Is a directory."},
      {"fifo without writer", [](const TTempDir& d) { return MakeFifo(d.Path(), "fifo"); }, "Err_TooFewPoints", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir dir;
    const std::string path = c.make(dir);
    std::string message;
    const std::string constName = ErrorConst(
        [&] {
          const TReadResult r = ReadFile<TCSVFileReader>(path);
          // Turns a short result into an error, so that all three cases are judged through
          // ErrorConst.
          if (r.X.size() < 2) throw ECurvellaError("Err_TooFewPoints", {path});
        },
        &message);
    EXPECT_EQ(constName, c.constName) << message;
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }

  TTempDir dir;
  const std::string fifo = MakeFifo(dir.Path(), "data");
  // Opening the FIFO for both reading and writing returns at once and counts as a writer, so the
  // reader's own open does not wait.
  const int fd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // a writer that is there before the read
  ASSERT_GE(fd, 0);
  std::thread writer([fd] {
    const std::string lines = "1 10\n2 20\n3 30\n";
    if (::write(fd, lines.data(), lines.size()) >= 0) {
      // The pipe keeps its data only while someone holds it open: close once the reader took it.
      int pending = 1;
      // FIONREAD reports the bytes still unread in the pipe. The loop polls every millisecond, up
      // to about ten seconds, until the reader has taken them all, and only then closes.
      for (int i = 0; i < 10000 && ::ioctl(fd, FIONREAD, &pending) == 0 && pending > 0; ++i) ::usleep(1000);
    }
    ::close(fd);
  });
  // The read ends at end of file, which comes once the writer thread closes its end of the pipe.
  const TReadResult r = ReadFile<TCSVFileReader>(fifo);
  writer.join();
  EXPECT_EQ(Points(r.X, r.Y), (TPoints{{1, 10}, {2, 20}, {3, 30}}));
}
