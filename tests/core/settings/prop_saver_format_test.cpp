/*
 * Tests how TPropSaver parses INI-style text into sections of raw lines and writes them back.
 * FromText loads a string with the clear flag set, and most checks then compare SectionNames,
 * SectionKeys, SectionLines or SaveToText against exact expectations. The rules pinned down are:
 * headers are trimmed but keys and values are not, the first line of a key wins, and lines that
 * are not entries are kept verbatim. Sections keep their creation order, are merged when a name
 * repeats, and are skipped on save when they have no lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/prop_saver.h"

using namespace curvella;

namespace {

TPropSaver FromText(std::string_view text) {
  TPropSaver s;
  // true clears first, so the result holds only what the text defines.
  s.LoadFromText(text, true);
  return s;
}

}  // namespace

TEST(PropSaverFormat, ReadsHeadersEntriesAndSkipsCommentsAndBlankLines) {
  // A line starting with ';' is a comment even when it looks like an entry, so B never becomes a
  // key; spaces inside the header brackets are trimmed to give MAIN.
  const TPropSaver s = FromText(
      "; comment before anything\n"
      "[  MAIN  ]\n"
      "\n"
      "A=1\n"
      ";B=2\n"
      "   \n"
      "C=x=y\n"
      "Empty=\n"
      "[OTHER]\n"
      "A=other\n");
  EXPECT_EQ(s.SectionNames(), (std::vector<std::string>{"MAIN", "OTHER"}));
  EXPECT_EQ(s.SectionKeys("MAIN"), (std::vector<std::string>{"A", "C", "Empty"}));
  // The value is everything after the first '=', so C holds x=y.
  EXPECT_EQ(s.SectionValues("MAIN"), (std::vector<std::string>{"1", "x=y", ""}));
  EXPECT_FALSE(s.KeyExists("MAIN", "B"));
  EXPECT_EQ(s.ReadString("OTHER", "A", "-"), "other");
  EXPECT_TRUE(s.KeyExists("MAIN", "Empty"));
  // An empty value still counts as present, so ReadString returns it instead of the default.
  EXPECT_EQ(s.ReadString("MAIN", "Empty", "def"), "");
}

TEST(PropSaverFormat, KeysAndValuesAreNotTrimmedAndAreCaseSensitive) {
  const TPropSaver s = FromText("[S]\nKey = 1\nkey=2\n");
  // "Key = 1" splits at the first '=' into the key "Key " and the value " 1", with the spaces kept
  // on both sides.
  EXPECT_FALSE(s.KeyExists("S", "Key"));
  EXPECT_EQ(s.ReadString("S", "Key ", "-"), " 1");
  EXPECT_EQ(s.ReadString("S", "key", "-"), "2");
  EXPECT_FALSE(s.KeyExists("s", "key"));
  // The exact key Key is absent, so the integer read falls back to its default of 7.
  EXPECT_EQ(s.ReadInteger("S", "Key", 7), 7);
}

TEST(PropSaverFormat, ReadsLfAndCrLfAlike) {
  const TPropSaver lf = FromText("[S]\nA=1\nB=two\n");
  const TPropSaver crlf = FromText("[S]\r\nA=1\r\nB=two\r\n");
  // Both kinds of line end give the same stored lines, so no CR is left at the end of any line.
  EXPECT_EQ(lf.SaveToLines(), crlf.SaveToLines());
  EXPECT_EQ(crlf.ReadString("S", "B", ""), "two");  // no CR left in the value
  EXPECT_EQ(crlf.ReadInteger("S", "A", 0), 1);
}

TEST(PropSaverFormat, FirstOccurrenceOfADuplicateKeyWins) {
  TPropSaver s = FromText("[S]\nA=first\nA=second\n");
  EXPECT_EQ(s.ReadString("S", "A", ""), "first");
  s.WriteString("S", "A", "new");
  // WriteString replaces only the first matching line; the second A stays in place and is still
  // ignored on reads.
  EXPECT_EQ(s.SectionLines("S"), (std::vector<std::string>{"A=new", "A=second"}));
}

TEST(PropSaverFormat, WritingAKeyTwiceKeepsOneLineAtItsFirstPlace) {
  TPropSaver s;
  s.WriteString("S", "A", "1");
  s.WriteString("S", "B", "2");
  s.WriteString("S", "A", "3");
  s.WriteString("S", "C", "4");
  // Rewriting A changes its line where it stands instead of moving it to the end.
  EXPECT_EQ(s.SectionLines("S"), (std::vector<std::string>{"A=3", "B=2", "C=4"}));
}

TEST(PropSaverFormat, SavesSectionsInCreationOrderAndOmitsEmptyOnes) {
  TPropSaver s = FromText("[B]\nx=1\n[EMPTY]\n[A]\ny=2\n");
  s.WriteString("C", "z", "3");
  s.WriteString("B", "w", "4");  // an existing section keeps its place
  s.WriteString("D", "k", "5");
  s.ClearSection("D");
  // EMPTY and D have no lines and are left out entirely, header included; B's new key lands at the
  // end of B, before A.
  EXPECT_EQ(s.SaveToText(), "[B]\r\nx=1\r\nw=4\r\n\r\n[A]\r\ny=2\r\n\r\n[C]\r\nz=3\r\n\r\n");
  EXPECT_EQ(s.SaveToLines(), (std::vector<std::string>{"[B]", "x=1", "w=4", "", "[A]", "y=2", "", "[C]", "z=3", ""}));
  // An empty section still holds its place for when it gets lines again.
  s.WriteString("EMPTY", "e", "6");
  // SectionNames lists every known section, the lineless ones too, which SaveToText leaves out.
  EXPECT_EQ(s.SectionNames(), (std::vector<std::string>{"B", "EMPTY", "A", "C", "D"}));
}

TEST(PropSaverFormat, SavedTextReadsBackToTheSameText) {
  // The text holds a non-entry line, an untrimmed key and value, and an entry with an empty key;
  // all of them come back byte for byte.
  const std::string text = "[S]\r\nA=1\r\nnot an entry\r\nKey = v \r\n\r\n[T]\r\n=empty key\r\n\r\n";
  const TPropSaver s = FromText(text);
  EXPECT_EQ(s.SaveToText(), text);
  EXPECT_EQ(s.SectionLines("S"), (std::vector<std::string>{"A=1", "not an entry", "Key = v "}));
  // SectionKeys lists only lines holding '=', so "not an entry" is skipped.
  EXPECT_EQ(s.SectionKeys("S"), (std::vector<std::string>{"A", "Key "}));
  // A line that starts with '=' is an entry whose key is the empty string.
  EXPECT_EQ(s.ReadString("T", "", "-"), "empty key");
}

TEST(PropSaverFormat, SectionsOfTheSameNameAreMerged) {
  const TPropSaver s = FromText("[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n");
  // The second [A] block adds to the first instead of making a new section, so there are still
  // only two names.
  EXPECT_EQ(s.SectionKeys("A"), (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(s.SectionNames().size(), 2u);
}

TEST(PropSaverFormat, LoadFromLinesClearFlag) {
  TPropSaver s;
  s.SetSection("CUR");
  s.WriteString("OLD", "k", "v");

  // Without clear, lines before any header go into the current section CUR, and OLD is kept.
  s.LoadFromLines({"before=1", "[NEW]", "a=2"}, false);
  EXPECT_EQ(s.ReadString("OLD", "k", ""), "v");
  EXPECT_EQ(s.ReadString("CUR", "before", ""), "1");
  EXPECT_EQ(s.ReadString("NEW", "a", ""), "2");

  // With clear, every old section is dropped, and the leading before=1 ends up in no listed
  // section, so only NEW2 remains.
  s.LoadFromLines({"before=1", "[NEW2]", "b=3"}, true);
  EXPECT_EQ(s.SectionNames(), (std::vector<std::string>{"NEW2"}));
  EXPECT_FALSE(s.KeyExists("CUR", "before"));
  EXPECT_EQ(s.ReadString("NEW2", "b", ""), "3");
}

TEST(PropSaverFormat, LoadFromTextWithoutClearAddsToExistingSections) {
  TPropSaver s = FromText("[A]\nx=1\n");
  s.LoadFromText("[A]\nx=2\ny=3\n", false);
  // The reload without clear appends to A, so x=2 sits after x=1 and the first x still wins; only
  // y is new.
  EXPECT_EQ(s.ReadString("A", "x", ""), "1");
  EXPECT_EQ(s.ReadString("A", "y", ""), "3");
}

TEST(PropSaverFormat, SectionQueries) {
  TPropSaver s = FromText("[A]\nx=1\n[B]\ny=2\n[E]\n");
  EXPECT_TRUE(s.SectionExists("A"));
  // SectionExists is false for a known section that has no lines.
  EXPECT_FALSE(s.SectionExists("E"));  // known, but has no lines
  EXPECT_FALSE(s.SectionExists("missing"));
  EXPECT_TRUE(s.SectionKeys("missing").empty());
  EXPECT_TRUE(s.SectionValues("missing").empty());

  s.SetSection("B");
  // The one-key form looks in the current section set by SetSection.
  EXPECT_TRUE(s.KeyExists("y"));
  EXPECT_FALSE(s.KeyExists("x"));

  // Erasing removes A from the order, so the sections after it move up.
  s.EraseSection("A");
  EXPECT_EQ(s.SectionNames(), (std::vector<std::string>{"B", "E"}));
  EXPECT_EQ(s.ReadString("B", "y", ""), "2");  // the index still finds moved sections
  s.WriteString("A", "x", "new");
  // A section written after being erased is created anew at the end.
  EXPECT_EQ(s.SectionNames(), (std::vector<std::string>{"B", "E", "A"}));

  s.ClearSection("B");
  EXPECT_FALSE(s.KeyExists("B", "y"));
  // ClearSection empties the lines but keeps the name, so SectionExists becomes false.
  EXPECT_FALSE(s.SectionExists("B"));
}

TEST(PropSaverFormat, DeleteKeyRemovesEveryLineOfTheKey) {
  TPropSaver s = FromText("[S]\na=1\nb=2\na=3\nc=4\n");
  // Every line of the key a is removed, not just the first, and lookups of later keys still work.
  s.DeleteKey("S", "a");
  EXPECT_EQ(s.SectionLines("S"), (std::vector<std::string>{"b=2", "c=4"}));
  EXPECT_EQ(s.ReadString("S", "c", ""), "4");
  s.WriteString("S", "b", "5");
  // b is updated in place at its one remaining position.
  EXPECT_EQ(s.SectionLines("S"), (std::vector<std::string>{"b=5", "c=4"}));
}

TEST(PropSaverFormat, WrittenValuesReadTheSameAfterAReload) {
  TPropSaver s;
  // Line breaks and a bracketed header inside a value must not turn into separate lines or a new
  // section after a save and reload.
  s.WriteString("S", "multi", "line1\r\nline2\n[INJECTED]");
  s.WriteString("S", "a=b", "v");  // a key holding "=" is seen as key "a" in memory too
  // The line is stored as a=b=v, which splits at the first '='.
  EXPECT_EQ(s.ReadString("S", "a", "-"), "b=v");

  const TPropSaver back = FromText(s.SaveToText());
  // Only S exists after the reload, so the value's line breaks created no INJECTED section.
  EXPECT_EQ(back.SectionNames(), (std::vector<std::string>{"S"}));
  // The reloaded value equals what memory returns, whatever form the writer gave the line breaks.
  EXPECT_EQ(back.ReadString("S", "multi", ""), s.ReadString("S", "multi", ""));
  EXPECT_EQ(back.ReadString("S", "a", "-"), "b=v");
}

TEST(PropSaverFormat, ManySectionsAndKeys) {
  std::string text;
  for (int sec = 0; sec < 300; ++sec) {
    text += "[S" + std::to_string(sec) + "]\n";
    for (int k = 0; k < 300; ++k) text += "K" + std::to_string(k) + "=" + std::to_string(sec * 1000 + k) + "\n";
  }
  // 300 sections of 300 keys each; for example S299/K299 holds 299*1000+299 = 299299.
  TPropSaver s = FromText(text);
  EXPECT_EQ(s.ReadInteger("S299", "K299", -1), 299299);
  EXPECT_EQ(s.ReadInteger("S0", "K150", -1), 150);
  // Erasing every even section moves the odd ones; S151 must still be found, giving 151007, and
  // S150 must be gone.
  for (int sec = 0; sec < 300; sec += 2) s.EraseSection("S" + std::to_string(sec));
  EXPECT_EQ(s.ReadInteger("S151", "K7", -1), 151007);
  EXPECT_EQ(s.ReadInteger("S150", "K7", -1), -1);
}
