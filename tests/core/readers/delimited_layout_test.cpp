/*
 * Checks how delimited text files are read, from the whole file down to the layout detection and
 * field splitting beneath it. ReadNamed writes a text under a chosen file name, runs the CSV file
 * reader over it and returns the points together with the read report. The table tests compare
 * those points with the expected ones, along with the count of rows that gave no point and the
 * line of the first such row. The layout tests call DetectLayout on the non-empty lines that Lines
 * cuts from a text, and they call SplitFields, SplitValues and IsMissingField directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/readers/csv_reader.h"
#include "core/readers/delimited_layout.h"
#include "reader_test_util.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// What one read leaves behind: the X and Y arrays paired into points, and the report the reader
// filled in the params.
struct TFileRead {
  TPoints Points;
  TGraphAppendParams::TReadReport Report;
};

// The name matters as much as the text, because the extension takes part in detection: "1700,5" in
// a .csv file is two columns, while "1871,1120" in a .txt file with no header is one decimal-comma
// number.
TFileRead ReadNamed(TTempDir& dir, const std::string& name, const std::string& text, const TReaderSettings& s = {}) {
  TFileRead out;
  TValueArray x, y;
  // The path that dir.Write returns becomes the file the params name; the reader stores values
  // through the two pointers set next, so x and y must outlive ReadData.
  TGraphAppendParams params(nullptr, dir.Write(name, text));
  params.ValuesX = &x;
  params.ValuesY = &y;
  TCSVFileReader reader(params, &s);
  reader.ReadData();
  // Each index of x is paired with the same index of y.
  for (size_t i = 0; i < x.size(); ++i) out.Points.emplace_back(x[i], y[i]);
  // The report is copied only after ReadData has filled it in the params.
  out.Report = params.Report;
  return out;
}

// Cuts the text at '\n' and drops empty lines, so "a\n\nb" gives {"a", "b"}; a '\r' stays in its
// line, and a last line without '\n' is still kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // end == start only between two adjacent newlines or on a leading one, which is how empty
    // lines are skipped.
    if (end > start) out.push_back(text.substr(start, end - start));
    // Past the last newline, start reaches text.size() and the loop ends.
    start = end + 1;
  }
  return out;
}

}  // namespace

// Files as other programs write them, read as pandas reads their first two
// numeric columns; rows that cannot give a point are counted, never misread.
TEST(DelimitedFiles, ReadAsTheirWritersMeantThem) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    TPoints points;
    size_t rowsWithoutPoint;
    size_t firstLine;
  };
  const Case cases[] = {
      {"comma table with a header", "a.txt", "x,y\n1,2\n3.5,4\n", {{1, 2}, {3.5, 4}}, 0, 0},
      {"quoted header: commas are separators, not decimal commas", "nile.txt",
       "\"year\",\"flow\"\n1871,1120\n1872,1160\n1873,963\n", {{1871, 1120}, {1872, 1160}, {1873, 963}}, 0, 0},
      {"a .csv name with one comma a line", "sunspots.csv", "1700,5\n1701,11\n1702,16\n",
       {{1700, 5}, {1701, 11}, {1702, 16}}, 0, 0},
      {"without any sign of a table one comma stays decimal", "a.txt", "1871,1120\n1872,1160\n",
       {{1, 1871.112}, {2, 1872.116}}, 0, 0},
      {"semicolons with decimal commas", "a.txt", "a;b\n1,5;2,5\n3,5;4,5\n", {{1.5, 2.5}, {3.5, 4.5}}, 0, 0},
      {"tabs with decimal commas keep the blank rules", "a.txt", "1,5\t2,5\n3,5\t4,5\n",
       {{1.5, 2.5}, {3.5, 4.5}}, 0, 0},
      {"empty fields are missing values", "a.csv", "a,b,c\n,,14.3\n1,2,3\n4,,6\n7,8,\n", {{1, 2}, {7, 8}}, 2, 2},
      {"NA and friends are missing values", "a.csv", "x,y\n1,NA\n2,3\nnull,4\n5,?\n6,-\n", {{2, 3}}, 4, 2},
      {"a row without its Y gives no point", "co2.csv", "date,co2\n19580510,\n19580511,315.7\n19580512,316.1\n",
       {{19580511, 315.7}, {19580512, 316.1}}, 1, 2},
      {"R's quoted row names and numbers", "cars.csv", "\"\",\"speed\",\"dist\"\n\"1\",4,2\n\"2\",4,10\n",
       {{1, 4}, {2, 4}}, 0, 0},
      {"a quoted field may hold the separator", "a.csv", "x,y,name\n3,4,a\n1,\"Smith, J\",2\n6,7,b\n",
       {{3, 4}, {6, 7}}, 1, 3},
      {"a column of names comes before the numbers", "a.csv", "name,x,y\n3,4,5\n\"Smith, J\",1,2\nb,7,8\n",
       {{4, 5}, {1, 2}, {7, 8}}, 0, 0},
      {"a .csv that is really blank-separated", "a.csv", "1 2\n3 4\n", {{1, 2}, {3, 4}}, 0, 0},
      {"a count line above the header", "iris.csv",
       "150,4,setosa,versicolor,virginica\nsepal length (cm),sepal width (cm),petal length (cm),petal width "
       "(cm),target\n5.1,3.5,1.4,0.2,0\n4.9,3.0,1.4,0.2,0\n",
       {{5.1, 3.5}, {4.9, 3.0}}, 0, 0},
      {"blank-separated words count, comments do not", "a.txt", "time volts\n# run 2\n1 2\nerr x\n\n3 4\n",
       {{1, 2}, {3, 4}}, 1, 4},
      {"CR LF lines are counted once", "a.csv", "x,y\r\n1,2\r\n\r\nbad,3\r\n4,5\r\n", {{1, 2}, {4, 5}}, 1, 4},
      {"names first: the first two columns of numbers", "cities.csv",
       "city,lat,lon\nBerlin,52.5,13.4\nParis,48.9,2.4\n# none\nRome,,12.5\n", {{52.5, 13.4}, {48.9, 2.4}}, 1, 5},
  };
  // One folder serves all cases, so several cases write under the same file names.
  TTempDir dir;
  for (const Case& c : cases) {
    // Read with default settings, so everything comes from detection alone.
    const TFileRead r = ReadNamed(dir, c.file, c.text);
    EXPECT_EQ(r.Points, c.points) << c.name;
    EXPECT_EQ(r.Report.RowsWithoutPoint, c.rowsWithoutPoint) << c.name;
    EXPECT_EQ(r.Report.FirstLine, c.firstLine) << c.name;
  }
}

// The report gives 1-based columns for X and Y when they are taken past a column of words; 0 means
// the first two columns were used.
TEST(DelimitedFiles, TheReportNamesColumnsTakenPastWords) {
  TTempDir dir;
  // "Ticker" and the words "first" and "second" push X to AAPL (column 2) and Y to AMZN (column
  // 3). The first row has no AMZN value, so only one point remains.
  const TFileRead r = ReadNamed(dir, "stocks.csv", "Ticker,AAPL,AMZN\nfirst,75.1,\nsecond,74.4,93.7\n");
  EXPECT_EQ(r.Points, (TPoints{{74.4, 93.7}}));
  EXPECT_EQ(r.Report.XColumn, 2u);
  EXPECT_EQ(r.Report.YColumn, 3u);
  // A column of dates is X itself (time values), the next column of numbers Y.
  const TFileRead dated = ReadNamed(dir, "dated.csv", "Date,AAPL,AMZN\n2020-01-02,75.1,\n2020-01-03,74.4,93.7\n");
  // Both rows give points here, because Y is AAPL, which the first row does have.
  ASSERT_EQ(dated.Points.size(), 2u);
  EXPECT_EQ(dated.Points[1].second, 74.4);
  EXPECT_EQ(dated.Report.XColumn, 0u);
  // Numbers in the first two columns: nothing to say.
  EXPECT_EQ(ReadNamed(dir, "plain.csv", "x,y,name\n1,2,a\n3,4,b\n").Report.XColumn, 0u);
}

// Settings the caller gives override the detection shown above.
TEST(DelimitedFiles, ExplicitSettingsStillRule) {
  TTempDir dir;
  TReaderSettings comma;
  comma.DecimalSeparator = TReaderSettings::kDecComma;
  // A comma decimal separator set by the user keeps "1,5" one number even under a header.
  EXPECT_EQ(ReadNamed(dir, "a.csv", "x\n1,5\n2,5\n", comma).Points, (TPoints{{1, 1.5}, {2, 2.5}}));
  TReaderSettings semicolon;
  semicolon.ValueSeparators = ";";
  // The user's separator makes fields: the empty first field is a missing X.
  EXPECT_EQ(ReadNamed(dir, "b.txt", ";1;2\n3;4\n", semicolon).Points, (TPoints{{3, 4}}));
  // With explicit fields and one value a line, the one-column rule still holds.
  EXPECT_EQ(ReadNamed(dir, "c.txt", "5\n7\n", semicolon).Points, (TPoints{{1, 5}, {2, 7}}));
}

// A Separator of 0 stands for splitting at blanks, which the tab, comment-header and numbers-only
// cases all expect.
TEST(DelimitedLayout, SeparatorHeaderAndNames) {
  struct Case {
    const char* name;
    std::string text;
    std::string file;
    char separator;
    size_t headerLines;
    std::vector<std::string> names;
    size_t columns;
  };
  const Case cases[] = {
      {"comma header", "time,flow rate\n1,2\n3,4\n", "a.txt", ',', 1, {"time", "flow rate"}, 2},
      {"quoted names", "\"year\",\"flow\"\n1871,1120\n", "a.txt", ',', 1, {"year", "flow"}, 2},
      {"semicolons", "a;b;c\n1,5;2;3\n", "a.txt", ';', 1, {"a", "b", "c"}, 3},
      {"tab header keeps blanks in names", "flow rate\ttime s\n1\t2\n3\t4\n", "a.txt", 0, 1,
       {"flow rate", "time s"}, 2},
      {"gnuplot comment header", "# x y\n1 2\n3 4\n", "a.dat", 0, 1, {"x", "y"}, 2},
      {"numbers only", "1 2\n3 4\n", "a.txt", 0, 0, {}, 2},
      {"one column", "5\n6\n7\n", "a.txt", 0, 0, {}, 1},
  };
  for (const Case& c : cases) {
    // The file name is passed as well, since the extension takes part in detection.
    const TDelimitedLayout l = DetectLayout(Lines(c.text), c.file, TReaderSettings{});
    EXPECT_EQ(l.Separator, c.separator) << c.name;
    EXPECT_EQ(l.HeaderLines, c.headerLines) << c.name;
    EXPECT_EQ(l.Names, c.names) << c.name;
    EXPECT_EQ(l.Columns, c.columns) << c.name;
  }
}

TEST(DelimitedLayout, FieldsSplitWithQuotesAndMissingValues) {
  // Blanks around a field are trimmed, quotes are removed and may hold the separator, a doubled
  // quote inside quotes becomes one quote, and ",," keeps an empty field.
  EXPECT_EQ(SplitFields(" a , \"b,c\" ,,\"d\"\"e\"", ","), (std::vector<std::string>{"a", "b,c", "", "d\"e"}));
  // With no separator given, runs of blanks and tabs split the line and leading or trailing blanks
  // give no field.
  EXPECT_EQ(SplitFields("  1 \t 2  ", ""), (std::vector<std::string>{"1", "2"}));
  // Values as the reader places them: blanks separate too, two commas leave a gap.
  EXPECT_EQ(SplitValues("1 2,,\"a, b\" x", ","), (std::vector<std::string>{"1", "2", "", "a, b", "x"}));
  // A trailing separator leaves one empty value after it.
  EXPECT_EQ(SplitValues("5,", ","), (std::vector<std::string>{"5", ""}));
  // These tokens count as missing values; the next line shows that look-alikes such as "--" and
  // "none" do not.
  for (const char* missing : {"", " ", "NA", "NaN", "nan", "null", "-", "?"}) EXPECT_TRUE(IsMissingField(missing)) << missing;
  for (const char* value : {"0", "N", "--", "none"}) EXPECT_FALSE(IsMissingField(value)) << value;
}
