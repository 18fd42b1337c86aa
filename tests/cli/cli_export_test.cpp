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

// Reads n bytes from offset at as one big-endian number, most significant byte first, so the bytes
// 0x01 0x2C with n=2 give 300. The caller keeps at + n within the string, and n is at most 4 so
// the value fits 32 bits.
std::uint32_t Be(const std::string& b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}
// Reads the bytes from the last one down, which makes the first byte the least significant: the
// bytes 0x2C 0x01 with n=2 give 300.
std::uint32_t Le(const std::string& b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Width and height from the file's header; 0 by 0 when it is not that format.
std::pair<std::uint32_t, std::uint32_t> HeaderSize(const std::string& ext, const std::string& b) {
  // PNG starts with one signature byte followed by "PNG". Width and height sit at offsets 16 and
  // 20 inside the IHDR chunk, as four big-endian bytes each.
  if (ext == "png" && b.compare(1, 3, "PNG") == 0) return {Be(b, 16, 4), Be(b, 20, 4)};
  // Only the GIF89a signature is accepted. The logical screen width and height follow it at
  // offsets 6 and 8, as two little-endian bytes each.
  if (ext == "gif" && b.compare(0, 6, "GIF89a") == 0) return {Le(b, 6, 2), Le(b, 8, 2)};
  // The BMP info header keeps width and height as four little-endian bytes at offsets 18 and 22.
  if (ext == "bmp" && b.compare(0, 2, "BM") == 0) return {Le(b, 18, 4), Le(b, 22, 4)};
  // The walk starts after the FFD8 start marker and jumps over each segment, a two-byte marker
  // plus a length that counts itself, so the next marker lies at i + 2 + length. A baseline (FFC0)
  // or progressive (FFC2) frame keeps height at i+5 and width at i+7, so the pair is swapped to
  // put width first. The i + 9 guard keeps every read inside the string, and a file with no such
  // frame ends as 0 by 0.
  if (ext == "jpg" && Be(b, 0, 2) == 0xFFD8) {
    for (size_t i = 2; i + 9 < b.size();) {
      const std::uint32_t marker = Be(b, i, 2);
      if (marker == 0xFFC0 || marker == 0xFFC2) return {Be(b, i + 7, 2), Be(b, i + 5, 2)};
      i += 2 + Be(b, i + 2, 2);
    }
  }
  // SVG and PDF are not parsed. They count as 300 by 200 only when these exact strings appear, and
  // the PDF's 225 and 150 are 300 and 200 times 0.75.
  if (ext == "svg" && b.find("<svg") != std::string::npos && b.find("viewBox=\"0 0 300 200\"") != std::string::npos)
    return {300, 200};
  if (ext == "pdf" && b.compare(0, 5, "%PDF-") == 0 && b.find("/MediaBox [0 0 225") != std::string::npos &&
      b.find(" 150") != std::string::npos)
    return {300, 200};
  // A file whose signature does not match its extension also lands here, so a wrong format fails
  // the size checks instead of passing.
  return {0, 0};
}

}  // namespace

// All six formats are exported from one small data set. Each must exit with 0, print nothing on
// either stream and carry 300 by 200 in its own header, and quality=80 must be accepted by every
// format.
TEST(CliExport, EveryFormatWithTheAskedSize) {
  TTempDir dir;
  // Write returns the full path of the file it made, which add needs. The data is four
  // tab-separated x and y pairs.
  const std::string data = dir.Write("d.txt", "0\t1\n1\t3\n2\t2\n3\t5\n");
  for (const char* ext : {"png", "svg", "pdf", "bmp", "jpg", "gif"}) {
    const std::string file = (dir.Path() / (std::string("pic.") + ext)).string();
    // With -c the commands after it run in one process in order, separated by semicolons, so the
    // graph exists before export runs.
    const TCliRun r = RunCli({"-c", "add " + data + "; export " + file + " width=300 height=200 quality=80"});
    ASSERT_EQ(r.status, 0) << ext << ": " << r.err;
    EXPECT_EQ(r.out, "") << ext;
    EXPECT_EQ(r.err, "") << ext;
    const auto size = HeaderSize(ext, ReadAll(file));
    EXPECT_EQ(size.first, 300u) << ext;
    EXPECT_EQ(size.second, 200u) << ext;
  }
}

// Covers how the name is completed or kept, the default size and the agreement between the
// extension and format=.
TEST(CliExport, NameRulesAndDefaults) {
  TTempDir dir;
  const std::string base = (dir.Path() / "pic").string();
  // No extension of ours: the format's is appended and said; png by default, at 800 by 600.
  // With format= the name is kept; .jpeg is a JPEG's name too.
  TCliRun r = RunCli({"-c", "export " + base + "; export " + base + ".out format=jpg; export " + base + ".jpeg"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Standard output must hold exactly this one line, so only the bare name is announced and the
  // other two names are kept without a word.
  EXPECT_EQ(r.out, "Saved as " + base + ".png\n");
  // The 800 by 600 default is checked through the width of the JPEGs and the height of the PNG.
  EXPECT_EQ(HeaderSize("jpg", ReadAll(base + ".out")).first, 800u);
  EXPECT_EQ(HeaderSize("jpg", ReadAll(base + ".jpeg")).first, 800u);
  EXPECT_EQ(HeaderSize("png", ReadAll(base + ".png")).second, 600u);  // a diagram without graphs exports too
  EXPECT_FALSE(std::filesystem::exists(base + ".jpeg.png"));
  // The extension and format= agree, or the command is refused.
  r = RunCli({"-c", "export " + base + ".GIF format=gif width=10 height=20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(HeaderSize("gif", ReadAll(base + ".GIF")).second, 20u);
  // Disagreement is refused with status 1, and nothing is written under the given name.
  r = RunCli({"-c", "export " + base + "2.png format=jpg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("format=jpg does not match the name's extension \".png\""), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(base + "2.png"));
  // A device is written as it is named, not as "/dev/null.png".
  r = RunCli({"-c", "export /dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists("/dev/null.png"));
}

// Each case must fail with status 1 and its message. Afterwards the whole temporary folder must
// still be empty, so no refused case leaves a file, not even a temporary one.
TEST(CliExport, RefusalsWriteNothing) {
  TTempDir dir;
  const std::string file = (dir.Path() / "x.png").string();
  struct Case {
    std::string command, message;
  };
  // The messages give the accepted ranges (width and height 1 to 9999, quality 1 to 100), the
  // format list and the known parameters. The last case aims into a subfolder "no" that does not
  // exist.
  const Case cases[] = {
      {"export", "A file name is expected."},
      {"export " + file + " width=0", "width must lie between 1 and 9999."},
      {"export " + file + " height=10000", "height must lie between 1 and 9999."},
      {"export " + file + " quality=0", "quality must lie between 1 and 100."},
      {"export " + file + " format=tiff", "expected one of bmp, wmf, emf, jpg, gif, png, svg, pdf."},
      {"export " + file + " size=3", "known: width, height, format, quality, diagram, force."},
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
  // The file is not a real PNG. The 0444 mode makes it read-only, and its content must survive the
  // refusal, whose message points to --force.
  const std::string file = dir.Write("x.png", "old picture");
  ::chmod(file.c_str(), 0444);
  const TCliRun refused = RunCli({"-c", "export " + file});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Cannot write file \"" + file + "\". The file is read-only. --force"), std::string::npos)
      << refused.err;
  EXPECT_EQ(ReadAll(file), "old picture");
  // Both ways to force are tried: force=yes forces one command, and --force forces the whole run.
  // The old content is written back before each try.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", "export " + file + " force=yes"}, {"--force", "-c", "export " + file}}) {
    dir.Write("x.png", "old picture");
    const TCliRun r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The PNG signature shows the old text was replaced by a real picture.
    EXPECT_EQ(ReadAll(file).compare(1, 3, "PNG"), 0);
  }
}

TEST(CliExport, APlotScriptWithoutFormatFiles) {
  // Titles, a log axis, a red line without markers and the legend below, in
  // three formats from one run; the SVG shows the texts and the colour.
  TTempDir dir;
  std::string values;
  // The 200 points run from y = 0.001 at i=1 to 40 at i=200. The log axis is set from 1e-3 to 1e3,
  // so tick labels 0.001 and 1000 are expected in the SVG.
  for (int i = 1; i <= 200; ++i) values += std::to_string(i) + "\t" + std::to_string(1e-3 * i * i) + "\n";
  const std::string data = dir.Write("res.txt", values);
  const std::string base = (dir.Path() / "pic").string();
  // The script keeps one command per line, a "#" starts a trailing comment, and the last line
  // holds three exports joined by semicolons.
  const std::string script = dir.Write("plot.cvl",
                                       "add " + data + "  # raw data\n"
                                       "title \"Resonance\" sub=\"Sample 4\"\n"
                                       "axis x title=\"Frequency, Hz\"\n"
                                       "axis y title=\"Amplitude\" log=yes min=1e-3 max=1e3\n"
                                       "style color=red width=2 marker=none\n"
                                       "legend place=bottom\n"
                                       "size 640 480\n"
                                       "export " + base + ".png; export " + base + ".svg; export " + base + ".pdf\n");
  // With -f the commands are read from the script file.
  const TCliRun r = RunCli({"-f", script});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // PNG and PDF are only checked for a size above 1000 bytes. The texts and the colour are checked
  // in the SVG.
  for (const char* ext : {"png", "pdf"})
    EXPECT_GT(std::filesystem::file_size(base + "." + ext), 1000u) << ext;
  const std::string svg = ReadAll(base + ".svg");
  // No export gives width=, so the 640 set by the size command must reach the SVG.
  EXPECT_NE(svg.find("width=\"640px\""), std::string::npos) << "the size command's";
  for (const char* text : {">Resonance<", ">Sample 4<", ">Frequency, Hz<", ">Amplitude<", ">1000<", ">0.001<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_NE(svg.find("stroke=\"#ff0000\""), std::string::npos);
}

TEST(CliExport, EveryDiagramToItsOwnFile) {
  TTempDir dir;
  const std::string data = dir.Write("d.txt", "0\t1\n1\t3\n2\t2\n");
  const std::string folder = dir.Path().string() + "/";
  // This makes three diagrams: the default one, one titled "Phase/2", and an untitled one, and
  // diagram 2 then becomes current. {title} becomes each title with "/" turned into "_", and
  // untitled diagrams get "Diagram N". %d numbers the files 1 to 3, format=pdf keeps names without
  // an extension, and diagram=1 exports only the first.
  const TCliRun r = RunCli({"-c", "add " + data + "; diagram new \"Phase/2\"; add " + data + "; diagram new; diagram 2; "
                                   "export \"" + folder + "{title}.svg\" diagram=all width=300 height=200; "
                                   "export " + folder + "n%d diagram=all format=pdf; export " + folder + "one.png diagram=1"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"Diagram 1.svg", "Phase_2.svg", "Diagram 2.svg", "n1", "n2", "n3", "one.png"})
    EXPECT_TRUE(std::filesystem::exists(folder + name)) << name;
  EXPECT_EQ(HeaderSize("svg", ReadAll(folder + "Phase_2.svg")), (std::pair<std::uint32_t, std::uint32_t>{300, 200}));

  struct TCase {
    std::string commands, err;
  };
  // diagram=all with a fixed name is refused, because every file would get the same name. Two
  // diagrams titled A are refused and named by their numbers, 2 and 3, after the default diagram.
  // diagram=3 is refused when only one diagram exists.
  const TCase refused[] = {
      {"diagram new; export " + folder + "x.png diagram=all", "needs \"%d\" or \"{title}\" in the file name"},
      {"diagram new A; diagram new A; export " + folder + "{title}.png diagram=all",
       "Diagrams 2 and 3 would both be saved as " + folder + "A.png"},
      {"export " + folder + "x.png diagram=3", "Diagram 3 does not exist; the project has 1 diagram(s)."},
  };
  for (const TCase& c : refused) {
    const TCliRun bad = RunCli({"-c", c.commands});
    EXPECT_EQ(bad.status, 1) << c.commands;
    EXPECT_NE(bad.err.find(c.err), std::string::npos) << bad.err;
  }
}
