/*
 * Tests how TPropSaver turns typed values into text and back, along with the comma-text helpers
 * from value_text.h. WithValue stores one raw text under S/K, so a read can be checked against
 * hand-written input. Reloaded passes a saver through SaveToText and LoadFromText to show that a
 * value survives the file. Table-driven cases fix which inputs each reader accepts, and that
 * anything else yields the caller's default. Other tests fix the exact written forms of floats,
 * hex, bools, fonts, lists and whole-section string lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/settings/prop_saver.h"
#include "core/settings/value_text.h"

using namespace curvella;

namespace {

// A saver holding one stored text under S/K.
TPropSaver WithValue(const std::string& value) {
  TPropSaver s;
  s.WriteString("S", "K", value);
  return s;
}

// The copy is built from the saved text alone, so anything that is not written out is lost.
TPropSaver Reloaded(const TPropSaver& s) {
  TPropSaver back;
  back.LoadFromText(s.SaveToText(), true);
  return back;
}

}  // namespace

TEST(PropSaverValues, ReadInteger) {
  struct Case {
    const char* text;
    long long expected;
  };
  // Accepted: decimal with a sign and surrounding spaces, and hex with a $ or 0x prefix.
  // $FFFFFFFFFFFFFFFF fills 64 bits and reads as -1, but one more hex digit, or a decimal past the
  // signed maximum, is rejected, as is a sign before $.
  const Case cases[] = {
      {"42", 42},          {"-17", -17},       {"+5", 5},
      {" 12 ", 12},        {"$1F", 31},        {"0x1F", 31},
      {"0X1f", 31},        {"$ffffffff", 4294967295LL},
      {"0x1", 1},          {"$FFFFFFFFFFFFFFFF", -1},
      {"9223372036854775807", 9223372036854775807LL},
      // invalid: the default (-99)
      {"0x", -99},         {"$", -99},         {"", -99},
      {"1F", -99},         {"12abc", -99},     {"1.5", -99},
      {"$1G", -99},        {"$10000000000000000", -99},
      {"9223372036854775808", -99},             {"-$1", -99},
  };
  // -99 is a default no case can produce, so getting it means the text was rejected.
  for (const auto& c : cases) EXPECT_EQ(WithValue(c.text).ReadInteger("S", "K", -99), c.expected) << c.text;
}

TEST(PropSaverValues, ReadFloat) {
  struct Case {
    const char* text;
    double expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity is read in any letter case, optionally with a leading minus only; a comma decimal
  // point, NAN and +inf all fall back to -7.
  const Case cases[] = {
      {"1.5", 1.5},  {" -2.25 ", -2.25}, {"1E-5", 1e-5}, {"inf", inf},   {"-INF", -inf}, {" Inf ", inf},
      {"1,5", -7},   {"", -7},           {"abc", -7},    {"NAN", -7},    {"+inf", -7},
  };
  for (const auto& c : cases) EXPECT_EQ(WithValue(c.text).ReadFloat("S", "K", -7), c.expected) << c.text;
}

TEST(PropSaverValues, ReadBoolTakesAnyInteger) {
  struct Case {
    const char* text;
    bool def;
    bool expected;
  };
  // ReadBool takes any integer, with zero as false, and uses the default for text that is no
  // integer, such as yes or an empty value.
  const Case cases[] = {
      {"0", true, false}, {"1", false, true},   {"-3", false, true}, {"$10", false, true},
      {"yes", true, true}, {"yes", false, false}, {"", true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(WithValue(c.text).ReadBool("S", "K", c.def), c.expected) << c.text;
}

TEST(PropSaverValues, TypedValuesSurviveTheFile) {
  TPropSaver s;
  s.SetSection("CUR");
  // The two-argument forms go to the current section CUR set just above.
  s.WriteInteger("int", -1234567890123LL);
  s.WriteBool("yes", true);
  s.WriteBool("no", false);
  s.WriteFloat("pi", 3.14159265358979);
  s.WriteFloat("tiny", -1.5e-300);
  s.WriteFloat("inf", std::numeric_limits<double>::infinity());
  s.WriteFloat("ninf", -std::numeric_limits<double>::infinity());
  s.WriteHex("hex", 0x00FF8000u);
  s.WriteString("text", " spaced = text; with,everything ");
  s.WriteRect("rect", TRect{-1, 2, 300, 400});
  s.WritePoint("point", TPoint{-5, 6});
  s.WriteInteger("OTHER", "int", 5);  // explicit section beside the current one

  const TPropSaver b = Reloaded(s);
  EXPECT_EQ(b.ReadInteger("CUR", "int", 0), -1234567890123LL);
  EXPECT_TRUE(b.ReadBool("CUR", "yes", false));
  EXPECT_FALSE(b.ReadBool("CUR", "no", true));
  // Exact equality: the written float text must carry enough digits to give back the same double.
  EXPECT_EQ(b.ReadFloat("CUR", "pi", 0), 3.14159265358979);
  EXPECT_EQ(b.ReadFloat("CUR", "tiny", 0), -1.5e-300);
  EXPECT_EQ(b.ReadFloat("CUR", "inf", 0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(b.ReadFloat("CUR", "ninf", 0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(b.ReadString("CUR", "hex", ""), "$00FF8000");
  // WriteHex stores $ followed by eight upper-case digits, and ReadInteger accepts that form back.
  EXPECT_EQ(b.ReadInteger("CUR", "hex", 0), 0x00FF8000);
  EXPECT_EQ(b.ReadString("CUR", "text", ""), " spaced = text; with,everything ");
  EXPECT_EQ(b.ReadRect("CUR", "rect", TRect{}), (TRect{-1, 2, 300, 400}));
  EXPECT_EQ(b.ReadPoint("CUR", "point", TPoint{}), (TPoint{-5, 6}));
  EXPECT_EQ(b.ReadInteger("OTHER", "int", 0), 5);
  // The explicit-section write put only its one key into OTHER.
  EXPECT_FALSE(b.KeyExists("OTHER", "pi"));
}

TEST(PropSaverValues, WrittenForms) {
  TPropSaver s;
  s.WriteFloat("S", "f", 0.1);
  s.WriteFloat("S", "big", 1e20);
  s.WriteHex("S", "h", 0xABCu);
  s.WriteBool("S", "b", true);
  s.WriteFont("S", "font", TFontData{"Arial", 9, 0x00FF0000u, 204, true, false, true, false});
  // 0.1 is written as 0.1 and 1e20 as 1E20; hex is padded to eight digits; booleans are 1 or 0;
  // the font fields follow one another separated by ';'.
  EXPECT_EQ(s.SectionLines("S"), (std::vector<std::string>{"f=0.1", "big=1E20", "h=$00000ABC", "b=1",
                                                           "font=Arial;9;$00FF0000;204;1;0;1;0"}));
}

TEST(PropSaverValues, RectAndPointWithMissingOrBadParts) {
  const TRect defRect{1, 2, 3, 4};
  // Three parts are too few, so the whole default comes back.
  EXPECT_EQ(WithValue("10;20;30").ReadRect("S", "K", defRect), defRect);
  // A bad part takes that field from the default: x gives 2 for the second field.
  EXPECT_EQ(WithValue("10;x;30;40").ReadRect("S", "K", defRect), (TRect{10, 2, 30, 40}));
  // A fifth part is ignored.
  EXPECT_EQ(WithValue("10;20;30;40;50").ReadRect("S", "K", defRect), (TRect{10, 20, 30, 40}));
  // A number too large for the field counts as bad, so the first field takes 1 from the default
  // while the others are read.
  EXPECT_EQ(WithValue("99999999999;1;2;3").ReadRect("S", "K", defRect), (TRect{1, 1, 2, 3}));
  EXPECT_EQ(TPropSaver().ReadRect("S", "K", defRect), defRect);

  const TPoint defPoint{7, 8};
  EXPECT_EQ(WithValue("5").ReadPoint("S", "K", defPoint), defPoint);
  // An empty first part keeps 7 from the default.
  EXPECT_EQ(WithValue(";9").ReadPoint("S", "K", defPoint), (TPoint{7, 9}));
}

TEST(PropSaverValues, FontIsReadOnlyWithAllParts) {
  const TFontData original{"Courier New", 11, 0x123456u, 1, false, true, false, true};
  TPropSaver s;
  s.WriteFont("S", "font", original);
  TFontData read;
  ASSERT_TRUE(Reloaded(s).ReadFont("S", "font", read));
  EXPECT_EQ(read, original);

  TFontData kept = original;
  // Seven parts is one too few: the read fails and the struct is left as it was.
  EXPECT_FALSE(WithValue("Arial;9;$00FF0000;204;1;0;1").ReadFont("S", "K", kept));
  EXPECT_EQ(kept, original);
  EXPECT_FALSE(TPropSaver().ReadFont("S", "K", kept));
  EXPECT_EQ(kept, original);

  // A bad part keeps that field; a name holding ";" stays whole.
  TFontData partly = original;
  // Nine parts, one more than a font has, so the name absorbs the extra: Odd;Name. x is bad and
  // keeps Size at 11, $FF gives Color, 0 gives Charset, and the four 1s set every flag.
  ASSERT_TRUE(WithValue("Odd;Name;x;$FF;0;1;1;1;1").ReadFont("S", "K", partly));
  EXPECT_EQ(partly.Name, "Odd;Name");
  EXPECT_EQ(partly.Size, 11);
  EXPECT_EQ(partly.Color, 0xFFu);
  EXPECT_EQ(partly.Charset, 0);
  EXPECT_TRUE(partly.Bold && partly.Italic && partly.Underline && partly.StrikeOut);
}

TEST(CommaText, RoundTripsAnyList) {
  const std::vector<std::vector<std::string>> lists = {
      {},
      {""},
      {"", ""},
      {"plain", "two words", "with,comma", "say \"hi\"", "", " lead", "trail\t"},
      {"\"", ",", "a\"\"b"},
      {"Grüße", "ü,ö"},
  };
  // Each list must come back unchanged, including the empty list, empty items, and items with
  // quotes, commas or edge whitespace.
  for (const auto& list : lists) EXPECT_EQ(ParseCommaText(FormatCommaText(list)), list) << FormatCommaText(list);
}

TEST(CommaText, WrittenAndReadForms) {
  // Items holding a space, comma or quote are quoted, with inner quotes doubled; an empty item
  // becomes "" so it is told apart from no item.
  EXPECT_EQ(FormatCommaText({"a", "b c", "d,e", "f\"g", ""}), R"(a,"b c","d,e","f""g","")");
  EXPECT_EQ(FormatCommaText({}), "");

  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // Unquoted items are trimmed, and a trailing comma adds an empty item. A missing closing quote
  // runs to the end of the text, and text right after a closing quote joins the item.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"a,b", {"a", "b"}},
      {" a , b ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {R"("x""y", "z")", {"x\"y", "z"}},
      {R"("unterminated)", {"unterminated"}},
      {R"("ab"cd,e)", {"abcd", "e"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCommaText(c.text), c.expected) << c.text;
}

TEST(PropSaverValues, StringsUseCommaTextAndDefaultWhenMissing) {
  TPropSaver s;
  const std::vector<std::string> items{"one", "two, three", "", "\"q\""};
  s.WriteStrings("S", "list", items);
  EXPECT_EQ(Reloaded(s).ReadStrings("S", "list", {"def"}), items);
  // A missing key gives the default list, while a key stored as an empty list gives an empty one.
  EXPECT_EQ(s.ReadStrings("S", "missing", {"def"}), (std::vector<std::string>{"def"}));
  s.WriteStrings("S", "empty", {});
  EXPECT_TRUE(s.ReadStrings("S", "empty", {"def"}).empty());
}

TEST(PropSaverValues, StringsSectionReplacesTheWholeSection) {
  TPropSaver s;
  s.WriteString("LIST", "Stray", "x");
  s.WriteString("AFTER", "k", "v");
  // The section is replaced as a whole, Stray included, with ItemN keys counting from 1; LIST
  // keeps its place before AFTER.
  s.WriteStringsSection("LIST", {"a", "b=c", ""});
  EXPECT_EQ(s.SectionLines("LIST"), (std::vector<std::string>{"Item1=a", "Item2=b=c", "Item3="}));
  // Item2 splits at its first '=', so b=c comes back whole.
  EXPECT_EQ(Reloaded(s).ReadStringsSection("LIST"), (std::vector<std::string>{"a", "b=c", ""}));
  EXPECT_EQ(s.SectionNames(), (std::vector<std::string>{"LIST", "AFTER"}));

  s.WriteStringsSection("LIST", {});
  // Writing an empty list leaves the section with no lines.
  EXPECT_FALSE(s.SectionExists("LIST"));
  EXPECT_TRUE(s.ReadStringsSection("NONE").empty());
}

TEST(PropSaverValues, IntegerLists) {
  TPropSaver s;
  s.WriteIntegerList("S", "list", {3, -1, 0, 1234567890123LL});
  s.WriteIntegerList("S", "none", {});
  // Each number is followed by ';', the last one too.
  EXPECT_EQ(s.ReadString("S", "list", ""), "3;-1;0;1234567890123;");
  EXPECT_EQ(Reloaded(s).ReadIntegerList("S", "list"), (std::vector<long long>{3, -1, 0, 1234567890123LL}));
  EXPECT_TRUE(s.ReadIntegerList("S", "none").empty());
  EXPECT_TRUE(s.ReadIntegerList("S", "missing").empty());
  // Empty parts and parts that are no integer are skipped, so 2.5 is dropped; $10 gives 16, and
  // the spaces around 7 are allowed.
  EXPECT_EQ(WithValue("1;x;;$10; 7 ;2.5").ReadIntegerList("S", "K"), (std::vector<long long>{1, 16, 7}));
}
