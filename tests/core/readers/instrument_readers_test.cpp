/*
 * Tests the readers of instrument files. Most of it covers the analyzer trace reader, which takes
 * Y levels from a binary trace and the X span from a companion .set file beside it. Trace builds a
 * trace with 4 bytes of version text at offset 41 and little-endian float runs at the offsets
 * given. SetFile places two start and stop spans at fixed offsets. The tests check which layout
 * the version text or a forced setting selects, how low values interleave, the errors for bad
 * input and how the .set file is found. The Dagatron and Ocean Optics readers get one test each.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/readers/instrument_readers.h"
#include "core/readers/rs_file_reader.h"
#include "reader_test_util.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// Pairs X and Y index by index.
TPoints Points(const TReadResult& r) {
  TPoints p;
  for (size_t i = 0; i < r.X.size(); ++i) p.emplace_back(r.X[i], r.Y[i]);
  return p;
}

// Writes the low `bytes` bytes of v, lowest byte first, growing b with zeros when it is too short.
// For example, v = 0x0102 with bytes = 2 at offset 0 gives "\x02\x01".
void PutLE(std::string& b, size_t at, uint64_t v, int bytes) {
  if (b.size() < at + bytes) b.resize(at + bytes, '\0');
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// A trace: version text at 41, then runs of floats at the given offsets.
std::string Trace(const char* version, std::vector<std::pair<size_t, std::vector<float>>> runs) {
  // The 45 bytes end just after the version text at 41..44; the float runs then grow the buffer as
  // far as they reach.
  std::string b(45, '\0');
  std::memcpy(&b[41], version, 4);
  for (const auto& [offset, values] : runs)
    for (size_t i = 0; i < values.size(); ++i) PutLE(b, offset + 4 * i, std::bit_cast<uint32_t>(values[i]), 4);
  return b;
}

// A settings file with a span for layout 1 and one for layout 2.
std::string SetFile(double start1, double stop1, double start2, double stop2) {
  std::string b;
  // Span 1 ends latest, with its stop written at 8675..8682, so every file SetFile makes is 8683
  // bytes long.
  PutLE(b, 8667, std::bit_cast<uint64_t>(start1), 8);
  PutLE(b, 8675, std::bit_cast<uint64_t>(stop1), 8);
  PutLE(b, 7783, std::bit_cast<uint64_t>(start2), 8);
  PutLE(b, 7864, std::bit_cast<uint64_t>(stop2), 8);
  return b;
}

// n levels falling by 0.25 from first, for example -10, -10.25, -10.5. Steps of a quarter stay
// exact in float, so Y can be compared with ==.
std::vector<float> Levels(float first, int n = 500) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(first - 0.25f * i);
  return v;
}

// X is built by adding the step 499 times rather than as start + i * step. The exact EXPECT_EQ
// against it therefore checks that the reader accumulates the same way. For 1e6..500e6 the step is
// 1e6, so X[1] is 2e6.
TValueArray AccumulatedX(double start, double stop) {
  TValueArray xs;
  double x = start;
  const double step = (stop - start) / 499;
  for (int i = 0; i < 500; ++i, x += step) xs.push_back(x);
  return xs;
}

}  // namespace

// Version "1.80" takes levels at 951 and span 1; version "1.60" takes levels at 2119 and span 2.
// Each .set file carries the other span with values 7 and 8, so picking the wrong span would show.
TEST(RSFileReader, ReadsBothLayoutsFromTheVersionText) {
  TTempDir dir;
  const auto upper = Levels(-10);
  dir.Write("a.set", SetFile(1e6, 500e6, 7, 8));
  const std::string a = dir.Write("a.tr1", Trace("1.80", {{951, upper}}));
  const TReadResult r1 = ReadFile<TRSFileReader>(a);
  ASSERT_EQ(r1.X.size(), 500u);
  EXPECT_EQ(r1.X, AccumulatedX(1e6, 500e6));
  EXPECT_EQ(r1.X[1], 2e6);
  // After 499 additions the last X has drifted off 5e8, hence the tolerance.
  EXPECT_NEAR(r1.X[499], 5e8, 1e-3);
  EXPECT_EQ(r1.Y, TValueArray(upper.begin(), upper.end()));

  dir.Write("b.set", SetFile(7, 8, 100, 599));
  const std::string b = dir.Write("b.TR4", Trace("1.60", {{2119, upper}}));
  const TReadResult r2 = ReadFile<TRSFileReader>(b);
  EXPECT_EQ(r2.X, AccumulatedX(100, 599));
  EXPECT_EQ(r2.Y, TValueArray(upper.begin(), upper.end()));
}

// With RSReadLowValues set, 1000 floats follow offset 951: 500 upper values, then 500 low ones.
// Each X then appears twice, carrying the upper value and then the low value of the same index.
TEST(RSFileReader, LowValuesInterleaveWithTheUpperOnes) {
  TTempDir dir;
  auto both = Levels(0, 1000);
  dir.Write("t.set", SetFile(1e6, 500e6, 0, 0));
  const std::string t = dir.Write("t.tr2", Trace("1.80", {{951, both}}));
  TReaderSettings s;
  s.RSReadLowValues = true;
  const TReadResult r = ReadFile<TRSFileReader>(t, s);
  ASSERT_EQ(r.X.size(), 1000u);
  const TValueArray xs = AccumulatedX(1e6, 500e6);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(r.X[2 * i], xs[i]);
    ASSERT_EQ(r.X[2 * i + 1], xs[i]);
    ASSERT_EQ(r.Y[2 * i], both[i]);
    ASSERT_EQ(r.Y[2 * i + 1], both[500 + i]);
  }
}

// The trace says "1.80", but version 2 is forced, so the levels come from 2119 and X from span 2,
// which starts at 1000.
TEST(RSFileReader, ForcedVersionIgnoresTheVersionText) {
  TTempDir dir;
  const auto levels = Levels(3);
  dir.Write("f.set", SetFile(0, 499, 1000, 1499));
  const std::string f = dir.Write("f.tr1", Trace("1.80", {{2119, levels}}));
  TReaderSettings s;
  s.RSFileVersion = 2;
  const TReadResult r = ReadFile<TRSFileReader>(f, s);
  EXPECT_EQ(r.X.front(), 1000);
  EXPECT_EQ(r.Y, TValueArray(levels.begin(), levels.end()));
}

// Unknown version text and a forced version 7 both give Err_RSUnknownVersion. A trace without its
// .set file gives Err_NoRSSetFile, and the message names the .set path that was expected.
TEST(RSFileReader, ReportsUnknownLayoutsMissingSettingsAndShortFiles) {
  TTempDir dir;
  const std::string longSet = SetFile(1, 2, 3, 4);
  dir.Write("v.set", longSet);
  const std::string v = dir.Write("v.tr1", Trace("2.00", {{951, Levels(0)}}));
  EXPECT_EQ(ErrorConst([&] { ReadFile<TRSFileReader>(v); }), "Err_RSUnknownVersion");
  TReaderSettings bad;
  bad.RSFileVersion = 7;
  const std::string ok = dir.Write("ok.tr1", Trace("1.80", {{951, Levels(0)}}));
  dir.Write("ok.set", longSet);
  EXPECT_EQ(ErrorConst([&] { ReadFile<TRSFileReader>(ok, bad); }), "Err_RSUnknownVersion");

  std::string message;
  const std::string lonely = dir.Write("lonely.tr3", Trace("1.80", {{951, Levels(0)}}));
  EXPECT_EQ(ErrorConst([&] { ReadFile<TRSFileReader>(lonely); }, &message), "Err_NoRSSetFile");
  EXPECT_NE(message.find((dir.Path() / "lonely.set").string()), std::string::npos) << message;

  struct Case {
    const char* name;
    std::string trace, set, blamed;
  };
  // Each case is short in a different place, and the message names that file: 499 levels where 500
  // are read, a trace of 3 bytes that ends before offset 41, and a .set file cut at 8680, before
  // the stop value at 8675..8682 is complete.
  const Case cases[] = {
      {"trace ends inside the levels", Trace("1.80", {{951, Levels(0, 499)}}), longSet, "s1.tr1"},
      {"trace ends before the version text", "1.8", longSet, "s2.tr1"},
      {"settings end before the stop frequency", Trace("1.80", {{951, Levels(0)}}), longSet.substr(0, 8680), "s3.set"},
  };
  // k numbers the stems s1 to s3, matching the blamed names in the cases above.
  int k = 0;
  for (const auto& c : cases) {
    ++k;
    const std::string stem = "s" + std::to_string(k);
    dir.Write(stem + ".set", c.set);
    const std::string trace = dir.Write(stem + ".tr1", c.trace);
    EXPECT_EQ(ErrorConst([&] { ReadFile<TRSFileReader>(trace); }, &message), "Err_RSShortFile") << c.name;
    EXPECT_EQ(message, "File " + (dir.Path() / c.blamed).string() + " is too short for an analyzer trace.") << c.name;
  }
}

TEST(RSFileReader, SettingsFileReplacesTheExtension) {
  // Only the last extension of the file name is replaced. A dot in a folder name is not an
  // extension, so a name without one gets ".set" appended.
  EXPECT_EQ(TRSFileReader::SettingsFileName("/d/x.tr1"), "/d/x.set");
  EXPECT_EQ(TRSFileReader::SettingsFileName("/d.v/trace"), "/d.v/trace.set");
  EXPECT_EQ(TRSFileReader::SettingsFileName("a.b.TR2"), "a.b.set");
}

// Instruments write upper-case names ("TRACE.TR1" beside "TRACE.SET").
TEST(RSFileReader, SettingsFileIsFoundWhateverTheCaseOfItsExtension) {
  struct TCase {
    const char* trace;
    const char* set;  // nullptr: none
  };
  const TCase cases[] = {
      {"TRACE.TR1", "TRACE.SET"},
      {"trace.tr2", "trace.Set"},
      {"Mixed.Tr3", "Mixed.set"},
      {"TRACE.TR4", nullptr},
  };
  const std::string trace = Trace("1.80", {{951, Levels(0)}});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.trace);
    TTempDir dir;
    const std::string path = dir.Write(c.trace, trace);
    // These two files come close to the right name but do not match it, so neither may be taken as
    // the settings file.
    dir.Write("trace.set.bak", SetFile(0, 1, 0, 1));  // near misses are not taken
    dir.Write("TRACEX.SET", SetFile(0, 1, 0, 1));
    if (!c.set) {
      std::string message;
      EXPECT_EQ(ErrorConst([&] { ReadFile<TRSFileReader>(path); }, &message), "Err_NoRSSetFile");
      // With no .set file present, the message names the lower-case ".set" path that
      // SettingsFileName builds.
      EXPECT_NE(message.find(TRSFileReader::SettingsFileName(path)), std::string::npos) << message;
      continue;
    }
    // The span starts at 1e6, so X.front() shows that this file was the one read.
    dir.Write(c.set, SetFile(1e6, 5e8, 0, 0));
    EXPECT_EQ(TRSFileReader::FindSettingsFile(path), (dir.Path() / c.set).string());
    const TReadResult r = ReadFile<TRSFileReader>(path);
    ASSERT_EQ(r.X.size(), 500u);
    EXPECT_EQ(r.X.front(), 1e6);
  }
}

// The time stamps and the "Hz" units are dropped, and the digits left on a line are joined, so "1
// 25.5" reads as 125.5. A reading equal to the previous one is not kept, and neither is a zero, a
// negative value or a line with no number. X counts from OneColumnFirst.
TEST(DagatronFileReaders, KeepsDistinctPositiveReadingsWithoutStampsAndUnits) {
  TTempDir dir;
  const std::string log = dir.Write("log.txt",
                                    "Dagatron counter log\n"
                                    "12:00:01 1 25.5 Hz\n"
                                    "12:00:02 1 25.5 Hz\n"
                                    "12:00:03 1 26.0 Hz\n"
                                    "12:00:04 0 Hz\n"
                                    "12:00:05 no signal\n"
                                    "12:00:06 -3 Hz\n"
                                    "12:00:07\n"
                                    "12:00:08 1 25.5 Hz\n");
  TReaderSettings s;
  s.DecimalSeparator = TReaderSettings::kDecComma;  // ignored: always "."
  s.SkipFirstLines = 3;                             // ignored
  s.OneColumnFirst = 1;
  EXPECT_EQ(Points(ReadFile<TDagatronFileReaders>(log, s)), (TPoints{{1, 125.5}, {2, 126}, {3, 125.5}}));

  // The control byte \x03 in the text makes the reader refuse the file as a whole.
  const std::string binary = dir.Write("bin.txt", "1 Hz\n\x03\n");
  EXPECT_EQ(ErrorConst([&] { ReadFile<TDagatronFileReaders>(binary); }), "Err_IllegalChar");
}

TEST(OOFileReader, ReadsDelimitedTextSkippingHeaderLines) {
  TTempDir dir;
  const std::string scope = dir.Write("s.Scope",
                                      "SpectraSuite Data File\n++++++++\nDate: Mon\n"
                                      ">>>>>Begin Processed Spectral Data<<<<<\n"
                                      "339.13\t1195.00\n339.50\t1203.5\n"
                                      ">>>>>End Processed Spectral Data<<<<<\n");
  // The header lines before the begin marker and the end marker itself give no points; the
  // tab-separated pairs between them do.
  EXPECT_EQ(Points(ReadFile<TOOFileReader>(scope)), (TPoints{{339.13, 1195}, {339.5, 1203.5}}));
}
