// Advice for delimited files that read too few points, and the one-comma-per-line check.
#include <gtest/gtest.h>

#include "core/readers/delimited_advice.h"
#include "support/temp_dir.h"

namespace curvella::test {
namespace {

TSourceOpener Text(const std::string& text) {
  return [text] { return std::make_unique<TMemorySource>(text); };
}

TReaderSettings Settings(const std::string& separators = "", int decimal = TReaderSettings::kDecAutodetect,
                         char system = '.') {
  TReaderSettings s;
  s.ValueSeparators = separators;
  s.DecimalSeparator = decimal;
  s.SystemDecimalSeparator = system;
  return s;
}

TEST(DelimitedAdvice, NamesTheChangeThatReadsTheFile) {
  struct TCase {
    const char* name;
    std::string text;
    TReaderSettings settings;
    char separator;
    bool point;
    size_t points;
  };
  const TCase cases[] = {
      {"header and decimal points, comma separated", "x,y\r\n0.5,1.5\r\n1.5,2.5\r\n2.5,3.5\r\n", Settings(), ',', false, 3},
      {"semicolons", "1;2\n3;4\n", Settings(), ';', false, 2},
      {"semicolons with decimal commas", "1,5;2,5\n3,5;4,5\n", Settings(), ';', false, 2},
      {"comma decimal set, file has points", "1.5 2\n2.5 3\n", Settings("", TReaderSettings::kDecComma), 0, true, 2},
      // With "." the commas of such a file are taken for separators on their own.
      {"comma decimal set, comma separated points", "1.5,2\n2.5,3\n", Settings("", TReaderSettings::kDecComma), 0,
       true, 2},
      {"system comma, file has points", "1.5 2\n2.5 3\n", Settings("", TReaderSettings::kDecSystem, ','), 0, true, 2},
  };
  for (const TCase& c : cases) {
    const TDelimitedAdvice a = AdviseDelimited(Text(c.text), c.settings);
    EXPECT_TRUE(a.Found()) << c.name;
    EXPECT_EQ(a.ValueSeparator, c.separator) << c.name;
    EXPECT_EQ(a.DecimalPoint, c.point) << c.name;
    EXPECT_EQ(a.Points, c.points) << c.name;
  }
}

TEST(DelimitedAdvice, NoAdviceWhereNoUsualChangeHelps) {
  EXPECT_FALSE(AdviseDelimited(Text("alpha\nbeta\ngamma\n"), Settings()).Found());
  EXPECT_FALSE(AdviseDelimited(Text("1,2\n"), Settings()).Found()) << "one line stays one point";
  // The separator the user already has is not offered again.
  EXPECT_FALSE(AdviseDelimited(Text("a;b\nc;d\n"), Settings(";")).Found());
  // Binary input fails for its own reason.
  EXPECT_FALSE(AdviseDelimited(Text("1;2\n3;\x07" "4\n"), Settings()).Found());
}

TEST(DelimitedAdvice, ReadsFilesAndIgnoresMissingOnes) {
  TTempDir dir;
  dir.Write("semi.csv", "1;2\n3;4\n5;6\n");
  const TDelimitedAdvice a = AdviseDelimitedFile((dir.Path() / "semi.csv").string(), Settings());
  EXPECT_EQ(a.ValueSeparator, ';');
  EXPECT_EQ(a.Points, 3u);
  EXPECT_FALSE(AdviseDelimitedFile((dir.Path() / "gone.csv").string(), Settings()).Found());
}

TEST(OneCommaPerLine, TellsTheAmbiguousFileFromTheOthers) {
  struct TCase {
    std::string text;
    TReaderSettings settings;
    bool ambiguous;
  };
  const TCase cases[] = {
      {"1,2\r\n3,4\r\n", Settings(), true},
      {"x,y\n1,2\n\n3,4", Settings(), true},           // header too, blank lines do not count
      {"  1,5 \n\t2,5\n", Settings(), true},            // blanks at the ends are no separators
      {"1,2\n3\n", Settings(), false},                  // a line without comma
      {"1,2,3\n4,5\n", Settings(), false},              // two commas
      {"1,2 3\n4,5\n", Settings(), false},              // a blank inside
      {"1,2;\n4,5\n", Settings(";"), false},            // another separator
      {"1,2\n3,4\n", Settings(","), false},             // the comma separates already
      {"1,2\n3,4\n", Settings("", TReaderSettings::kDecPoint), false},
      {"1,2\n3,4\n", Settings("", TReaderSettings::kDecSystem, '.'), false},
      {"1,2\n3,4\n", Settings("", TReaderSettings::kDecSystem, ','), true},
      {"1,2\n3,4\n", Settings("", TReaderSettings::kDecComma), true},
      {"\xEF\xBB\xBF" "1,2\n3,4\n", Settings(), true},  // UTF-8 mark stepped over
      {"", Settings(), false},
  };
  for (const TCase& c : cases) EXPECT_EQ(OneCommaPerLine(Text(c.text), c.settings), c.ambiguous) << c.text;
}

TEST(OneCommaPerLine, FirstValuesText) {
  EXPECT_EQ(FirstValuesText({1.2, 3.4, 5.6, 7.8}, 3, '.'), "1.2; 3.4; 5.6 ...");
  EXPECT_EQ(FirstValuesText({1.2, 3.4}, 3, ','), "1,2; 3,4");
  EXPECT_EQ(FirstValuesText({}, 3, '.'), "");
}

}  // namespace
}  // namespace curvella::test
