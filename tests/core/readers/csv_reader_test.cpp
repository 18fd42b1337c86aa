/*
 * Tests the delimited-text reader's line and value rules: splitting at separator runs, line ends,
 * skip counts, one-column X, decimal separator autodetection and the stop on illegal bytes. Random
 * texts are compared with a plain reference reader at block sizes from one byte up to a mebibyte,
 * so no result may depend on where a block boundary falls. Mode builds settings, RandomToken mixes
 * valid numbers with near misses, quoting and extreme magnitudes, and a counting source checks
 * that binary input ends the read early. The last tests cover growth and trimming of the point
 * arrays and errors for missing files and folders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/base/number_text.h"
#include "core/readers/csv_reader.h"
#include "reader_test_util.h"
#include "reference_csv_reader.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// Stops at the shorter array, so mismatched lengths still compare without reading past an end.
TPoints Points(const TReadResult& r) {
  TPoints p;
  for (size_t i = 0; i < r.X.size() && i < r.Y.size(); ++i) p.emplace_back(r.X[i], r.Y[i]);
  return p;
}

// decimal goes into DecimalSeparator as a mode number; by the autodetect cases below, 0
// autodetects, 1 uses the system separator, 2 the point and 3 the comma.
TReaderSettings Mode(int decimal, char system = '.', std::string separators = "") {
  TReaderSettings s;
  s.DecimalSeparator = decimal;
  s.SystemDecimalSeparator = system;
  s.ValueSeparators = std::move(separators);
  return s;
}

// Values of every kind the rules tell apart: numbers with either separator,
// near misses, words, long digit runs, overflow and underflow.
std::string RandomToken(std::mt19937& rng) {
  static const char* const fixed[] = {"1e",   "+.",   "1.2.3", "--1",  "e5",   ".5",    "5.",    "1,5",  "-,5",
                                      "abc",  "x,y",  "1e400", "-1e-400", "1E+3", "1e-3x", "+7",   "0",    "1;2",
                                      "2,5e1", "3.5E-2", "1.", ",", ".", "-", "e", "\xff", "12345678901234567890123",
                                      // around the exact fast path of the scanner
                                      "9007199254740992", "9007199254740993", "1e22", "1e23", "-0", "0e5",
                                      "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
                                      "1.5e-22", "3e-23", "1.7976931348623157e308", "4.9e-324", "2.2250738585072011e-308",
                                      // quotes and missing values
                                      "\"1.5\"", "\"2,5\"", "\"a; b\"", "\"\"", "\"x", "\"1\"x", "\"\"\"3\"", "NA", "nan",
                                      "?", "\"7\""};
  // Kinds 0 and 1 share one case, so random decimals come up twice as often as any other kind.
  std::uniform_int_distribution<int> kind(0, 6);
  char b[64];
  switch (kind(rng)) {
    case 0:
    case 1: {
      std::uniform_real_distribution<double> v(-1e6, 1e6);
      std::snprintf(b, sizeof b, "%.15g", v(rng));
      std::string t(b);
      // In about one token out of three, every point becomes a comma, to test comma decimals.
      if (rng() % 3 == 0)
        for (char& c : t)
          if (c == '.') c = ',';
      return t;
    }
    case 2: {
      std::snprintf(b, sizeof b, "%d", static_cast<int>(rng() % 2000) - 1000);
      return b;
    }
    case 3: {
      // A run of 1 to 90 sevens, half the time with one point or comma at a random position,
      // longer than double precision can hold exactly.
      std::string t(1 + rng() % 90, '7');
      if (rng() % 2) t[rng() % t.size()] = rng() % 2 ? '.' : ',';
      return t;
    }
    case 4: {
      // Any magnitude, any precision: the fast path and from_chars must agree to the bit.
      std::uniform_real_distribution<double> m(1, 10);
      // A mantissa from 1 to 10 times a power of ten from -30 to 30, printed with 1 to 17
      // significant digits in %g or %e form.
      const double v = m(rng) * std::pow(10.0, static_cast<int>(rng() % 61) - 30);
      std::snprintf(b, sizeof b, rng() % 2 ? "%.*g" : "%.*e", static_cast<int>(1 + rng() % 17), v);
      return b;
    }
    default: return fixed[rng() % (sizeof fixed / sizeof fixed[0])];
  }
}

std::string RandomText(std::mt19937& rng, bool allowIllegal) {
  static const char* const gaps[] = {" ", "\t", "  ", ";", " ; ", "\n", "\r\n", "\r", "\n\n"};
  std::string text;
  // Between 0 and 39 tokens, so empty texts are drawn too.
  const int tokens = static_cast<int>(rng() % 40);
  for (int i = 0; i < tokens; ++i) {
    text += RandomToken(rng);
    const int g = static_cast<int>(rng() % 10);
    // One in ten gaps is a NUL byte, which the reader treats as a line end; the other nine pick a
    // gap from the list.
    if (g == 9)
      text.push_back('\0');
    else
      text += gaps[g];
    // About one token in 200 is followed by a BEL byte, which must stop the whole read.
    if (allowIllegal && rng() % 200 == 0) text.push_back('\x07');
  }
  return text;
}

}  // namespace

TEST(CsvReader, LineRulesAgreeWithPlainReferenceOnRandomInput) {
  // A fixed seed makes every failure repeatable.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    // Every fourth round may contain illegal bytes.
    const std::string text = RandomText(rng, round % 4 == 0);
    TReaderSettings s = Mode(static_cast<int>(rng() % 4), rng() % 2 ? '.' : ',', rng() % 2 ? ";" : "");
    s.SkipFirstLines = static_cast<int>(rng() % 3);
    s.DetectLayout = false;  // the line rules alone; the look at the first lines has tests of its own
    const TReference ref = ReferenceRead(text, s);
    // Each text is read with block size 1, a random size from 1 to 16, and 1 MiB; all three must
    // match the reference.
    for (size_t block : {size_t(1), size_t(1) + rng() % 16, size_t(1) << 20}) {
      SCOPED_TRACE("round " + std::to_string(round) + " block " + std::to_string(block));
      TReadResult got;
      const std::string err = ErrorConst([&] { got = ReadText(text, s, block); });
      // When the reference met an illegal byte, only the error is checked, not the points.
      if (ref.illegal) {
        EXPECT_EQ(err, "Err_IllegalChar");
        continue;
      }
      ASSERT_EQ(err, "none");
      EXPECT_EQ(Points(got), ref.points);
      EXPECT_EQ(got.LineIndex, ref.lineIndex);
      EXPECT_EQ(got.DecimalSeparator, ref.sep);
    }
  }
}

TEST(CsvReader, InPlaceNumberScanAcceptsExactlyWhatParseNumberAccepts) {
  std::mt19937 rng(7);
  for (char sep : {'.', ','}) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 20000; ++i) tokens.push_back(RandomToken(rng));
    std::string text;
    for (const auto& t : tokens) text += t + "\n";
    // Mode 2 for '.' and 3 for ','; with one token per line every accepted token is a one-value
    // line, so its value lands in Y.
    const TReadResult got = ReadText(text, Mode(sep == '.' ? 2 : 3));
    TValueArray want;
    for (const auto& t : tokens) {
      double v;
      // ReferenceUnquoted removes the quoting first, so quoted tokens must be accepted exactly as
      // ParseNumber accepts them bare.
      if (ParseNumber(ReferenceUnquoted(t), sep, v)) want.push_back(v);
    }
    // Requires more than a third of the tokens to be valid, so the comparison is not won on mostly
    // empty output.
    EXPECT_GT(want.size(), tokens.size() / 3);
    EXPECT_EQ(got.Y, want) << "separator " << sep;
  }
}

TEST(CsvReader, AutodetectSwitchesSeparatorForRestOfRead) {
  struct Case {
    const char* name;
    std::string text;
    TReaderSettings settings;
    TPoints points;
    char sepAfter;
  };
  const Case cases[] = {
      {"comma retried after point fails", "1,5;2,5", Mode(0, '.', ";"), {{1.5, 2.5}}, ','},
      {"header switches, numbers switch back and forth", "time value\n1.5 2\n3,5 4\n5 6,25\n",
       Mode(0), {{1.5, 2}, {3.5, 4}, {5, 6.25}}, ','},
      {"comma system separator switches to point", "2.5 1", Mode(0, ','), {{2.5, 1}}, '.'},
      {"other system separator switches to point, then comma", "1/5 x\n2,5 1\n", Mode(0, '/'), {{2.5, 1}}, ','},
      {"second value fails both ways: line dropped, switch stays", "1 x\n2 3\n", Mode(0), {{2, 3}}, ','},
      {"third value is never looked at", "1 2 abc\n", Mode(0), {{1, 2}}, '.'},
      {"system mode never switches", "1,5 2\n1.5 2\n", Mode(1, '.'), {{1.5, 2}}, '.'},
      {"point mode refuses commas", "1,5 2\n3 4\n", Mode(2, ','), {{3, 4}}, '.'},
      {"comma mode refuses points", "1.5 2\n3,5 4\n", Mode(3), {{3.5, 4}}, ','},
  };
  // sepAfter is the separator autodetect ended on; for example "1,5;2,5" with system '.' fails
  // with the point, is retried with the comma and stays on the comma.
  for (const auto& c : cases) {
    const TReadResult r = ReadText(c.text, c.settings);
    EXPECT_EQ(Points(r), c.points) << c.name;
    EXPECT_EQ(r.DecimalSeparator, c.sepAfter) << c.name;
  }
}

TEST(CsvReader, LinesSplitAtRunsOfSeparatorsAndEndAtNulCrLf) {
  struct Case {
    const char* name;
    std::string text;
    TPoints points;
  };
  const Case cases[] = {
      {"blanks around and between, third value dropped", "   1   2  \t 3  \n", {{1, 2}}},
      {"CR only", "1 2\r3 4\r5 6", {{1, 2}, {3, 4}, {5, 6}}},
      {"CR LF", "1 2\r\n3 4\r\n", {{1, 2}, {3, 4}}},
      {"NUL ends a line", std::string("1 2\0" "3 4", 7), {{1, 2}, {3, 4}}},
      {"one line without line end", "7 8", {{7, 8}}},
      {"high bytes are text", "1 2\xff\n3 4\x7f\n5 6 \xe9\n", {{5, 6}}},
      {"empty input", "", {}},
      {"blank lines only", "\n \n\t\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Points(ReadText(c.text)), c.points) << c.name;
}

TEST(CsvReader, OneValueLinesTakeRunningX) {
  TReaderSettings s;
  // With default settings the running X starts at 1 and steps by 1.
  EXPECT_EQ(Points(ReadText("5\n7\n", s)), (TPoints{{1, 5}, {2, 7}}));
  s.OneColumnFirst = 10;
  s.OneColumnInc = 0.5;
  // Two-value lines do not advance the running X; failed lines do not either.
  EXPECT_EQ(Points(ReadText("5\n1 2\nx\n7\n", s)), (TPoints{{10, 5}, {1, 2}, {10.5, 7}}));
}

TEST(CsvReader, SkipCountsNonEmptyLinesOnlyAndConvertsNothingInThem) {
  TReaderSettings s = Mode(0);
  s.SkipFirstLines = 2;
  // Empty lines are not counted, so the two skipped lines are "abc def" and "1,5".
  const TReadResult r = ReadText("\n\nabc def\n\n1,5\n1 2\n3 4\n", s);
  EXPECT_EQ(Points(r), (TPoints{{1, 2}, {3, 4}}));
  EXPECT_EQ(r.LineIndex, 4u);
  // Had the skipped word lines been converted, autodetect would have switched to ",".
  EXPECT_EQ(r.DecimalSeparator, '.');
}

TEST(CsvReader, IllegalByteStopsReadButNulDoesNot) {
  EXPECT_EQ(ErrorConst([] { ReadText("1 2\n3\x07 4\n"); }), "Err_IllegalChar");
  EXPECT_EQ(ErrorConst([] { ReadText("1 2\n3 4\n\x01"); }), "Err_IllegalChar");
  // NULs between lines end lines and are not illegal.
  EXPECT_EQ(ErrorConst([] { ReadText(std::string("1 2\n\0\0\0" "3 4\n", 10)); }), "none");
}

namespace {
// A large input that counts how much of it was asked for.
class TCountingSource : public TByteSource {
public:
  TCountingSource(size_t size, size_t illegalAt) : m_size(size), m_illegalAt(illegalAt) {}
  size_t Read(char* buf, size_t size) override {
    const size_t n = ReadAt(m_pos, buf, size);
    m_pos += n;
    return n;
  }
  size_t ReadAt(uint64_t pos, char* buf, size_t size) override {
    size_t n = 0;
    // Serves '1' with a newline at every position where pos % 4 == 3, giving lines "111", and byte
    // 5 at illegalAt; the bytes are computed, so no buffer of the full size exists.
    for (; n < size && pos + n < m_size; ++n) buf[n] = pos + n == m_illegalAt ? '\x05' : (pos + n) % 4 == 3 ? '\n' : '1';
    // Counts every byte handed out through Read or ReadAt, so the test can bound how much the
    // reader asked for.
    m_delivered += n;
    return n;
  }
  void Seek(uint64_t pos) override { m_pos = pos; }
  uint64_t Size() const override { return m_size; }
  const std::string& Name() const override { return m_name; }
  size_t Delivered() const { return m_delivered; }

private:
  size_t m_size, m_illegalAt, m_pos = 0, m_delivered = 0;
  std::string m_name = "counting";
};
}  // namespace

TEST(CsvReader, BinaryInputStopsWithoutReadingTheRest) {
  TValueArray x, y;
  TGraphAppendParams params(nullptr, "big");
  params.ValuesX = &x;
  params.ValuesY = &y;
  TCSVDataReader reader(params);
  // 256 MiB of input with the illegal byte at offset 1000.
  auto source = std::make_unique<TCountingSource>(size_t(256) << 20, 1000);
  TCountingSource* counter = source.get();
  reader.SetSource(std::move(source));
  EXPECT_EQ(ErrorConst([&] { reader.ReadData(); }), "Err_IllegalChar");
  // At most two default blocks may have been delivered, so the reader stopped near the illegal
  // byte instead of scanning the rest.
  EXPECT_LE(counter->Delivered(), 2 * TCSVDataReader::kDefaultBlockSize);
}

TEST(CsvReader, LongLinesAndValuesAcrossBlockEdges) {
  // A line much longer than the block, its first two values taken.
  std::string line = "1 2";
  // 20000 words make the line about 100000 bytes, far longer than the 64-byte block used below.
  for (int i = 0; i < 20000; ++i) line += " word";
  EXPECT_EQ(Points(ReadText(line + "\n3 4\n", {}, 64)), (TPoints{{1, 2}, {3, 4}}));

  // A number longer than the block still converts exactly.
  const std::string digits = "123456789012345678901234567890";
  double big = 0;
  // The expected value comes from ParseNumber, so the read across 8-byte blocks must match it
  // exactly.
  ASSERT_TRUE(ParseNumber(digits, '.', big));
  EXPECT_EQ(Points(ReadText(digits + " 5\n", {}, 8)), (TPoints{{big, 5}}));

  // A word longer than the block fails as a value would: line dropped, separator switched once.
  const TReadResult r = ReadText(std::string(5000, 'w') + " 1\n1,5 2\n", Mode(0), 16);
  EXPECT_EQ(Points(r), (TPoints{{1.5, 2}}));
  EXPECT_EQ(r.DecimalSeparator, ',');

  // Every cut of a small text gives the same points.
  const std::string text = "0.125\t-3.5e2\n  1,25 ;7\r\n42 43\n-0.0001 9e-3 x\n";
  const TPoints want = Points(ReadText(text, Mode(0, '.', ";")));
  ASSERT_EQ(want.size(), 4u);
  // Block sizes from 1 to one past the text length put a block boundary at every offset.
  for (size_t block = 1; block <= text.size() + 1; ++block)
    EXPECT_EQ(Points(ReadText(text, Mode(0, '.', ";"), block)), want) << "block " << block;
}

TEST(CsvReader, ManyPointsGrowAndAreCutToCount) {
  std::string text;
  const int n = 300001;  // crosses several store chunks, ends inside one
  for (int i = 0; i < n; ++i) text += std::to_string(i) + " " + std::to_string(-i) + "\n";
  const TReadResult r = ReadText(text);
  ASSERT_EQ(r.X.size(), static_cast<size_t>(n));
  // Capacity equal to size shows the result arrays were trimmed to the count.
  EXPECT_EQ(r.X.capacity(), r.X.size());
  EXPECT_EQ(r.Y.capacity(), r.Y.size());
  // Checks every 997th point to keep the test quick.
  for (int i = 0; i < n; i += 997) {
    EXPECT_EQ(r.X[i], i);
    EXPECT_EQ(r.Y[i], -i);
  }
  EXPECT_EQ(r.Y.back(), -(n - 1));
}

TEST(CsvFileReader, ReadsFileAndReportsMissingOnes) {
  TTempDir dir;
  const std::string name = dir.Write("run1.txt", "x y\n1 2\n3 4\n");
  EXPECT_EQ(Points(ReadFile<TCSVFileReader>(name)), (TPoints{{1, 2}, {3, 4}}));

  std::string message;
  const std::string missing = (dir.Path() / "nope.txt").string();
  // ErrorConst gives "" here and fills message with the failure text, which must name the path and
  // the system reason.
  EXPECT_EQ(ErrorConst([&] { ReadFile<TCSVFileReader>(missing); }, &message), "");
  EXPECT_NE(message.find(missing), std::string::npos) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;

  // Reading a folder path must fail with the system's "Is a directory".
  EXPECT_EQ(ErrorConst([&] { ReadFile<TCSVFileReader>(dir.Path().string()); }, &message), "");
  EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
}
