// curvella-cli's export end to end: every raster and vector format of the
// desktop program written by the built program, checked by the sizes in
// each file's own header; the name rules and the refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

using namespace curvella::test;

namespace {

std::uint32_t Be(const std::string& b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint32_t Le(const std::string& b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Width and height from the file's header; 0 by 0 when it is not that format.
std::pair<std::uint32_t, std::uint32_t> HeaderSize(const std::string& ext, const std::string& b) {
  if (ext == "png" && b.compare(1, 3, "PNG") == 0) return {Be(b, 16, 4), Be(b, 20, 4)};
  if (ext == "gif" && b.compare(0, 6, "GIF89a") == 0) return {Le(b, 6, 2), Le(b, 8, 2)};
  if (ext == "bmp" && b.compare(0, 2, "BM") == 0) return {Le(b, 18, 4), Le(b, 22, 4)};
  if (ext == "jpg" && Be(b, 0, 2) == 0xFFD8) {
    for (size_t i = 2; i + 9 < b.size();) {
      const std::uint32_t marker = Be(b, i, 2);
      if (marker == 0xFFC0 || marker == 0xFFC2) return {Be(b, i + 7, 2), Be(b, i + 5, 2)};
      i += 2 + Be(b, i + 2, 2);
    }
  }
  if (ext == "svg" && b.find("<svg") != std::string::npos && b.find("viewBox=\"0 0 300 200\"") != std::string::npos)
    return {300, 200};
  if (ext == "pdf" && b.compare(0, 5, "%PDF-") == 0 && b.find("/MediaBox [0 0 225") != std::string::npos &&
      b.find(" 150") != std::string::npos)
    return {300, 200};
  return {0, 0};
}

}  // namespace

TEST(CliExport, EveryFormatWithTheAskedSize) {
  TTempDir dir;
  const std::string data = dir.Write("d.txt", "0\t1\n1\t3\n2\t2\n3\t5\n");
  for (const char* ext : {"png", "svg", "pdf", "bmp", "jpg", "gif"}) {
    const std::string file = (dir.Path() / (std::string("pic.") + ext)).string();
    const TCliRun r = RunCli({"-c", "add " + data + "; export " + file + " width=300 height=200 quality=80"});
    ASSERT_EQ(r.status, 0) << ext << ": " << r.err;
    EXPECT_EQ(r.out, "") << ext;
    EXPECT_EQ(r.err, "") << ext;
    const auto size = HeaderSize(ext, ReadAll(file));
    EXPECT_EQ(size.first, 300u) << ext;
    EXPECT_EQ(size.second, 200u) << ext;
  }
}

TEST(CliExport, NameRulesAndDefaults) {
  TTempDir dir;
  const std::string base = (dir.Path() / "pic").string();
  // No extension of ours: the format's is appended and said; png by default, at 800 by 600.
  // With format= the name is kept; .jpeg is a JPEG's name too.
  TCliRun r = RunCli({"-c", "export " + base + "; export " + base + ".out format=jpg; export " + base + ".jpeg"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Saved as " + base + ".png\n");
  EXPECT_EQ(HeaderSize("jpg", ReadAll(base + ".out")).first, 800u);
  EXPECT_EQ(HeaderSize("jpg", ReadAll(base + ".jpeg")).first, 800u);
  EXPECT_EQ(HeaderSize("png", ReadAll(base + ".png")).second, 600u);  // a diagram without graphs exports too
  EXPECT_FALSE(std::filesystem::exists(base + ".jpeg.png"));
  // The extension and format= agree, or the command is refused.
  r = RunCli({"-c", "export " + base + ".GIF format=gif width=10 height=20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(HeaderSize("gif", ReadAll(base + ".GIF")).second, 20u);
  r = RunCli({"-c", "export " + base + "2.png format=jpg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("format=jpg does not match the name's extension \".png\""), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(base + "2.png"));
  // A device is written as it is named, not as "/dev/null.png".
  r = RunCli({"-c", "export /dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists("/dev/null.png"));
}

TEST(CliExport, RefusalsWriteNothing) {
  TTempDir dir;
  const std::string file = (dir.Path() / "x.png").string();
  struct Case {
    std::string command, message;
  };
  const Case cases[] = {
      {"export", "A file name is expected."},
      {"export " + file + " width=0", "width must lie between 1 and 9999."},
      {"export " + file + " height=10000", "height must lie between 1 and 9999."},
      {"export " + file + " quality=0", "quality must lie between 1 and 100."},
      {"export " + file + " format=tiff", "expected one of bmp, wmf, emf, jpg, gif, png, svg, pdf."},
      {"export " + file + " size=3", "known: width, height, format, quality, force."},
      {"export " + (dir.Path() / "no" / "x.png").string(),
       "No new file can be made in the folder \"" + (dir.Path() / "no").string() + "\": No such file or directory."},
  };
  for (const Case& c : cases) {
    const TCliRun r = RunCli({"-c", c.command});
    EXPECT_EQ(r.status, 1) << c.command;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.command << ": " << r.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A read-only picture is kept unless the command line says to replace it.
TEST(CliExport, AReadOnlyPictureIsReplacedOnlyWhenForced) {
  TTempDir dir;
  const std::string file = dir.Write("x.png", "old picture");
  ::chmod(file.c_str(), 0444);
  const TCliRun refused = RunCli({"-c", "export " + file});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Cannot write file \"" + file + "\". The file is read-only. --force"), std::string::npos)
      << refused.err;
  EXPECT_EQ(ReadAll(file), "old picture");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", "export " + file + " force=yes"}, {"--force", "-c", "export " + file}}) {
    dir.Write("x.png", "old picture");
    const TCliRun r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(file).compare(1, 3, "PNG"), 0);
  }
}
