#include "core/base/texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "core/base/language.h"

using namespace curvella;

namespace {

// Runs `f` and returns the message of the std::logic_error it must throw.
template <class F>
std::string LogicErrorOf(F f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  ADD_FAILURE() << "no std::logic_error";
  return {};
}

class TextsTest : public ::testing::Test {
protected:
  void SetUp() override { TLanguage::Instance().ResetToEnglish(); }
};

}  // namespace

// ---- the table ------------------------------------------------------------

TEST_F(TextsTest, TableHoldsTheInheritedConstantsPlusOursDistinct) {
  const auto& names = TextConstantNames();
  // 184 inherited constants, Err_RSShortFile, the four progress texts, seven texts about files that are not
  // plain files, text encodings, unreadable settings and a replaced save name, TChart_PrintFailed, the
  // point-count, named-fault and X-order messages, Viewer_NotStarted, the script host's count of further
  // wrong values and its progress text, its three texts and a question about a script that waits or does
  // not stop, ParamErr_NoTau0, two about shortcut files that do not load, nine of advice on delimited files,
  // two on a minus before a power, nine undo step names of chart changes, five faults of axis limits, one
  // about saving a diagram over its project's file and the all-data filter, two for help that no program
  // shows, three that count what Remove Spikes replaces, the three floating-point faults, the two axis
  // titles of a variance diagram, two for a logarithmic axis with nothing above zero, two for printing
  // without a printer, seven on saving over read-only files and into folders where no file can be made, one
  // on a settings file kept aside, one on a number too large for a double, one on a tau0 not above zero,
  // one naming the X where a formula fails, and ten of curve fitting (a progress text, eight refusals and
  // one on a fit that does not converge).
  EXPECT_EQ(names.size(), 272u);
  std::set<std::string_view> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size()) << "a name is listed twice";
  for (auto name : names) {
    ASSERT_FALSE(name.empty());
    for (char c : name) {
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << name;
    }
    EXPECT_TRUE(TxtExists(name)) << name;
    EXPECT_FALSE(EnglishText(name).empty()) << name;
    EXPECT_EQ(&Txt(name), &EnglishText(name)) << name;
  }
}

TEST_F(TextsTest, EnglishTextsAreKeptWordForWord) {
  // Line breaks, quotes, access keys and URL escapes are part of the texts and must survive.
  struct Case { const char* name; const char* text; };
  const Case cases[] = {
      {"Err_TooFewPoints", "%s\r\n\r\nToo few points for plotting."},
      {"Err_FileNotFound", "File \"%s\" not found"},
      {"FormulaErr_EmptyY", "Expression for Y is not set. Check if you have \"Y=...\" statement in your formula code."},
      {"PlotErr_LoadLine",
       "Error while loading settings of graph \"%s\".\r\nSome settings (maybe all) have not been loaded properly"
       "\r\n\r\n%s: %s"},
      {"Plot_DeleteConfirm", "Confirm deletion of diagram \"%s\"\r\n\r\nThis operation can't be undone!"},
      {"Toolbar_GraphName", "Graph name"},
      {"Func_Flip", "Flip"},
      {"Clipbrd_NoTrueData", "Clipboard does not contain data in an appropriate format"},
      {"KavButton_NoToAll", "N&o to all"},
      {"ActnCtgr_All", "(All)"},
      {"Bug_Msg",
       "Please write a short error description here.%0D%0AIf the error is connected to a specific project or "
       "graph file, please attach that file to the email."},
      {"Script_ErrValueTypeAtIndex", "{0}: wrong value type at index {1} ({2}), expected {3}. Value skipped."},
      {"Version_Build", "Build %s from %s"},
  };
  for (const auto& c : cases) EXPECT_EQ(EnglishText(c.name), c.text) << c.name;
}

TEST_F(TextsTest, UnknownNameIsAProgramErrorNamingTheConstant) {
  EXPECT_FALSE(TxtExists("Err_NoSuchText"));
  EXPECT_FALSE(TxtExists("err_readdata"));  // names are case-sensitive
  EXPECT_EQ(FindEnglishText("Err_NoSuchText"), nullptr);
  EXPECT_NE(LogicErrorOf([] { Txt("Err_NoSuchText"); }).find("Err_NoSuchText"), std::string::npos);
  EXPECT_NE(LogicErrorOf([] { EnglishText("Err_NoSuchText"); }).find("Err_NoSuchText"), std::string::npos);
  EXPECT_NE(LogicErrorOf([] { TxtFmt("Err_Missing2", {1, 2}); }).find("Err_Missing2"), std::string::npos);
  EXPECT_NE(LogicErrorOf([] { Txt(""); }).find("text constant"), std::string::npos);
}

TEST_F(TextsTest, CategoryTextPrefixesTheCategory) {
  EXPECT_EQ(CategoryText("Add"), "Add");
  EXPECT_EQ(CategoryText("All"), "(All)");
  EXPECT_EQ(CategoryText("Scripting"), "Scripting");
  // "Reserved" is a real action category that has no text of its own.
  EXPECT_NE(LogicErrorOf([] { CategoryText("Reserved"); }).find("ActnCtgr_Reserved"), std::string::npos);
}

// ---- %-formatting ---------------------------------------------------------

TEST(FormatText, PlaceholdersOfEachKind) {
  struct Case { const char* format; TFmtArgs args; const char* result; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"%s|%d|%g", {"a", 42, 0.1}, "a|42|0.1"},
      {"%g %g %g", {1e20, -2.5e-7, 100.0}, "1E20 -2.5E-7 100"},
      {"%S %D %G", {"a", 7, 0.5}, "a 7 0.5"},
      {"%u %x %X", {12, 255, 4096}, "12 FF 1000"},
      {"%x", {-1}, "FFFFFFFFFFFFFFFF"},
      {"%.2f|%f|%.0f", {3.14159, 2, 2.5}, "3.14|2.00|2"},
      {"%e|%.1e", {12345.678, -0.00012}, "1.23E+04|-1.2E-04"},
      {"%.3g|%.1g|%.0g", {3.14159, 0.25, 7.6}, "3.14|0.2|8"},
      {"%5d|%-5d|%05d", {42, 42, 42}, "   42|42   |   42"},
      {"%.3d|%.3d|%.4x", {7, -7, 255}, "007|-007|00FF"},
      {"%.3s|%6s|%-3s|", {"abcdef", "ab", "abcd"}, "abc|    ab|abcd|"},
      // Widths and lengths count characters, not bytes.
      {"%.1s|%3s|", {"\xD0\xAF\xD0\x91", "\xD0\xAF"}, "\xD0\xAF|  \xD0\xAF|"},
      {"Update %d.%d.%d.%d", {1, 2u, 3LL, 4UL}, "Update 1.2.3.4"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.result) << c.format;
  EXPECT_EQ(FormatText("%g %f %d", {nan, -std::numeric_limits<double>::infinity(), nan}), "NAN -INF NAN");
}

TEST(FormatText, PercentSignsAndMissingArgumentsStayAsWritten) {
  struct Case { const char* format; TFmtArgs args; const char* result; };
  const Case cases[] = {
      {"100%%", {}, "100%"},
      {"%%s %s", {"a"}, "%s a"},
      {"%%%s%%", {"a"}, "%a%"},
      {"50%", {"a"}, "50%"},
      {"50% off", {"a"}, "50% off"},
      {"%s and %s", {"a"}, "a and %s"},
      {"%d, %-8.3f, %g", {}, "%d, %-8.3f, %g"},
      {"%5", {1}, "%5"},
      {"%-", {1}, "%-"},
      {"%.", {1}, "%."},
      {"%2:", {1}, "%2:"},
      // Unknown types are text and take no argument.
      {"%q %s", {"a"}, "%q a"},
      {"%p%*d%s", {"a"}, "%p%*da"},
      {"%0D%0A", {}, "%0D%0A"},
      {"", {1, 2}, ""},
      {"no placeholders", {1, 2}, "no placeholders"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.result) << c.format;
}

TEST(FormatText, ArgumentsOfAnotherKindAreConverted) {
  struct Case { const char* format; TFmtArgs args; const char* result; };
  const Case cases[] = {
      {"%d", {"abc"}, "abc"},
      {"%d|%d|%d", {2.6, -2.5, 1e300}, "3|-3|1E300"},
      {"%s|%s", {5, 2.5}, "5|2.5"},
      {"%g|%g", {7, "x"}, "7|x"},
      {"%f|%e", {"x", 3}, "x|3.00E+00"},
      {"%x|%x", {"x", 2.5}, "x|2.5"},
      {"%.2s", {12345}, "12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.result) << c.format;
}

TEST(FormatText, ArgumentIndexReordersAndOutOfRangeStays) {
  EXPECT_EQ(FormatText("%1:s %0:s", {"a", "b"}), "b a");
  // A plain placeholder continues after the last indexed one.
  EXPECT_EQ(FormatText("%1:s %s %0:s %s", {"a", "b", "c"}), "b c a b");
  EXPECT_EQ(FormatText("%0:s%0:s", {"a"}), "aa");
  EXPECT_EQ(FormatText("%5:s %s", {"a"}), "%5:s a");
  EXPECT_EQ(FormatText("%1:-4d|", {0, 7}), "7   |");
}

TEST(FormatText, HugeWidthsAndPrecisionsAreBounded) {
  EXPECT_EQ(FormatText("%99999999999999999999d", {1}).size(), 10000u);
  const std::string fixed = FormatText("%.99999999f", {1e308});
  EXPECT_EQ(fixed.size(), 309u + 1 + 100);
  EXPECT_EQ(FormatText("%.999d", {1}).size(), 100u);
  EXPECT_EQ(FormatText("%.500e", {1.0}).size(), std::string("1.").size() + 100 + std::string("E+00").size());
}

TEST_F(TextsTest, TxtFmtFormatsTheTextOfAConstant) {
  EXPECT_EQ(TxtFmt("Err_ReadData", {"data.txt"}), "Error while reading data from data.txt");
  EXPECT_EQ(TxtFmt("ScriptErr_CountXY", {3, 4}), "The count of X values (3) differs from the count of Y values (4).");
  EXPECT_EQ(TxtFmt("ParamErr_WrongStep", {0.0, 10.5}),
            "Wrong step value: 0.\r\n\r\nStep must be greater than zero but less than the range between minimum "
            "and maximum (10.5).");
  EXPECT_EQ(TxtFmt("Update_Available", {2, 1, 0, 7, 2, 0, 5, 1}),
            "Curvella v.2.1.0.7 is now available.\r\nYou are using the version 2.0.5.1 at this time.\r\n\r\n"
            "Would you like to visit the download page?");
  // Fewer arguments than placeholders: the rest stays readable.
  EXPECT_EQ(TxtFmt("PlotErr_LoadFormat", {"Diagram 1"}),
            "Error while loading settings of diagram \"Diagram 1\".\r\nSome settings (maybe all) have not been "
            "loaded properly\r\n\r\n%s: %s");
}

// ---- numbered formatting --------------------------------------------------

TEST(FormatNumbered, NumberedPlaceholders) {
  struct Case { const char* text; std::vector<std::string> args; const char* result; };
  const Case cases[] = {
      {"{0} {1}", {"a", "b"}, "a b"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{0} and {5}", {"a", "b"}, "a and {5}"},
      {"{0}", {}, "{0}"},
      {"{x} {0x} {-1} { 0} {}", {"a"}, "{x} {0x} {-1} { 0} {}"},
      {"{0", {"a"}, "{0"},
      {"tail {", {"a"}, "tail {"},
      {"{{0}}", {"a"}, "{a}"},
      {"{00}", {"a"}, "a"},
      {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
      // An argument is inserted as it is, never scanned again.
      {"{0}", {"{1}", "b"}, "{1}"},
      {"%s {0}", {"a"}, "%s a"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumbered(c.text, c.args), c.result) << c.text;
}

TEST_F(TextsTest, ScriptMessagesUseNumberedPlaceholders) {
  EXPECT_EQ(FormatNumbered(Txt("Script_ErrValueTypeAtIndex"), {"Y", "3", "str", "float"}),
            "Y: wrong value type at index 3 (str), expected float. Value skipped.");
  EXPECT_EQ(FormatNumbered(Txt("Script_ErrValueType"), {"X", "str"}),
            "Wrong type of result value X (str), expected {2}.");
}
