/*
 * Tests the shared TLanguage object and the language-file functions around it. It covers the
 * built-in English that needs no file, the shipped Russian file, and the parsing of .lng text into
 * info, constants, form texts and issues. It also covers listing a folder's files by locale id,
 * loads that keep the active language when they fail, and listeners called after each change.
 * TLanguage::Instance is one object for the whole run, so the fixture resets it to English with no
 * folder before and after every test, keeping one test's language out of the next.
 */
#include "core/base/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/texts.h"
#include "support/temp_dir.h"

using namespace curvella;
using curvella::test::TTempDir;

namespace {

const std::filesystem::path kShippedLangs = std::filesystem::path(CURVELLA_SOURCE_DIR) / "langs";

// Every test starts and ends with the built-in English and no folder.
class LanguageTest : public ::testing::Test {
protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    TLanguage::Instance().ResetToEnglish();
    TLanguage::Instance().SetFolder({});
  }
  static TLanguage& Lang() { return TLanguage::Instance(); }
};

// Message of the ECurvellaError that `f` must throw.
template <class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const ECurvellaError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no ECurvellaError";
  return {};
}

// The placeholders of a text, sorted: what a translation must keep.
std::vector<std::string> Placeholders(const std::string& text) {
  // Matches %% (dropped below), printf-style specifiers with an optional "N:" index, flag, width
  // and precision, and brace placeholders such as {0}.
  static const std::regex re(R"(%%|%(?:\d+:)?-?\d*(?:\.\d*)?[a-zA-Z]|\{\d+\})");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    std::string p = it->str();
    if (p == "%%") continue;
    // A % specifier is cut down to % and its lower-cased letter, so "%-5.2F" and "%f" compare
    // equal; sorting lets a translation reorder placeholders but not change their count or kind.
    if (p[0] == '%') p = std::string("%") + static_cast<char>(std::tolower(p.back()));
    found.push_back(p);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

// ---- English without files -----------------------------------------------

TEST_F(LanguageTest, EnglishIsBuiltInAndNeedsNoFile) {
  TTempDir empty;
  Lang().SetFolder(empty.Path());
  EXPECT_TRUE(ListLanguageFiles(empty.Path()).empty());
  Lang().SetActiveLanguage(TLanguage::kEnglishLocaleId);
  EXPECT_EQ(Lang().Active().localeId, 1033);
  EXPECT_EQ(Lang().Active().name, "English");
  EXPECT_TRUE(Lang().Active().path.empty());
  EXPECT_EQ(Txt("Err_ReadData"), "Error while reading data from %s");
  // Translation gives null when no file supplies the name, while Txt falls back to the built-in
  // English text.
  EXPECT_EQ(Lang().Translation("Err_ReadData"), nullptr);
  EXPECT_EQ(Lang().TranslateForm("Find command:"), "Find command:");
  EXPECT_TRUE(ListLanguageFiles(empty.Path() / "no-such-folder").empty());
}

// ---- the shipped Russian file ---------------------------------------------

TEST_F(LanguageTest, ShippedRussianFileTranslatesAndFallsBackToEnglish) {
  const auto langs = ListLanguageFiles(kShippedLangs);
  auto ru = std::find_if(langs.begin(), langs.end(), [](const TLanguageInfo& i) { return i.localeId == 1049; });
  ASSERT_NE(ru, langs.end());
  EXPECT_EQ(ru->name, "Русский");
  EXPECT_EQ(ru->path.filename(), "ru.lng");

  Lang().SetFolder(kShippedLangs);
  Lang().SetActiveLanguage(1049);
  // The streamed message is only evaluated when the check fails, so front() is never read from an
  // empty list; the same holds in the placeholder test.
  EXPECT_TRUE(Lang().Issues().empty()) << Lang().Issues().front().reason;
  EXPECT_EQ(Lang().Active().localeId, 1049);
  EXPECT_EQ(Txt("Plot_DefTitle"), "Диаграмма");
  EXPECT_EQ(TxtFmt("Err_TooFewPoints", {"g1"}), "g1\r\n\r\nСлишком мало точек для построения графика.");
  EXPECT_EQ(CategoryText("Add"), "Добавить");
  EXPECT_EQ(Txt("KavButton_Yes"), "&Да");
  EXPECT_EQ(Txt("Undo_Trim"), "обрезка графиков");
  EXPECT_EQ(EnglishText("Plot_DefTitle"), "Diagram");
  EXPECT_EQ(Lang().TranslateForm("Find command:"), "Найти команду:");
  EXPECT_EQ(Lang().TranslateForm("Not a form text"), "Not a form text");

  Lang().SetActiveLanguage(1033);
  EXPECT_EQ(Txt("Plot_DefTitle"), "Diagram");
  EXPECT_EQ(Lang().TranslateForm("Find command:"), "Find command:");
}

TEST_F(LanguageTest, ShippedTranslationsKeepThePlaceholdersOfTheEnglishTexts) {
  for (const auto& info : ListLanguageFiles(kShippedLangs)) {
    const TLanguageFile file = ReadLanguageFile(info.path);
    EXPECT_TRUE(file.issues.empty()) << info.path << ": line " << file.issues.front().line;
    for (const auto& [name, text] : file.constants)
      EXPECT_EQ(Placeholders(text), Placeholders(EnglishText(name))) << info.path << ": " << name;
  }
}

// ---- the file format ------------------------------------------------------

TEST_F(LanguageTest, FormatWithEscapesBlanksCommentsAndLineEnds) {
  // The text exercises a UTF-8 mark, ; and # comments, blank lines and mixed CRLF and LF ends, and
  // section names and keys in any case. It also exercises spaces trimmed around keys and values
  // with \s keeping one, and the escapes \r, \n, \t, \\, \=, \; and \[, while an unknown escape
  // such as \D stays as written. A value may hold '=' after the first one, and an unknown key like
  // Author raises no issue.
  const std::string text =
      "\xEF\xBB\xBF; comment\r\n"
      "# another comment\r\n"
      "\r\n"
      "[language]\r\n"
      "  langid = 1031  \r\n"
      "NAME=Deutsch\r\n"
      "Author=ignored\n"
      "[CONSTANTS]\n"
      "Err_ReadData = Fehler beim Lesen von %s   \n"
      "Err_TooFewPoints=%s\\r\\n\\r\\nZu wenige Punkte.\n"
      "Status_Count=\\sGraphen:\\s\n"
      "Filter_RS=Pfad C:\\Daten\\x \\\\ Ende\n"
      "Plot_DefTitle=a=b\n"
      "Status_Modified=\n"
      "[Forms]\n"
      "a\\=b=c\n"
      "\\;x=y\n"
      "\\[DATA]=[DATEN]\n"
      "Tab\\there=Tab\\tda\n"
      "&Load=&Laden";
  const TLanguageFile f = ParseLanguageText(text, "de.lng");
  EXPECT_TRUE(f.issues.empty()) << f.issues.front().line << " " << f.issues.front().reason;
  EXPECT_EQ(f.info.localeId, 1031);
  EXPECT_EQ(f.info.name, "Deutsch");
  const TLanguageFile::TTexts constants = {
      {"Err_ReadData", "Fehler beim Lesen von %s"},
      {"Err_TooFewPoints", "%s\r\n\r\nZu wenige Punkte."},
      {"Status_Count", " Graphen: "},
      {"Filter_RS", "Pfad C:\\Daten\\x \\ Ende"},
      {"Plot_DefTitle", "a=b"},
  };
  EXPECT_EQ(f.constants, constants);  // Status_Modified is empty: not translated
  const TLanguageFile::TTexts forms = {
      {"a=b", "c"}, {";x", "y"}, {"[DATA]", "[DATEN]"}, {"Tab\there", "Tab\tda"}, {"&Load", "&Laden"}};
  EXPECT_EQ(f.forms, forms);
  // Without a name the file's name stands for the language.
  EXPECT_EQ(ParseLanguageText("[Language]\nLangId=1036", "/x/fr-FR.lng").info.name, "fr-FR");
}

TEST_F(LanguageTest, UnusableLinesAreSkippedAndListed) {
  const std::string text =
      "Plot_DefTitle=before any section\n"  // 1
      "[Language]\n"                        // 2
      "LangId=12ab\n"                       // 3
      "LangId=1049\n"                       // 4
      "[Constants]\n"                       // 5
      "Plot_DefTitle=Диаграмма\n"           // 6
      "just words\n"                        // 7
      "=no key\n"                           // 8
      "[Forms\n"                            // 9
      "Status_Count=\xC3\x28\n"             // 10: broken UTF-8
      "Status_Points=\xC0\xAF\n"            // 11: overlong '/'
      "No_Such_Text=x\n"                    // 12
      "Status_Modified=first\n"             // 13
      "Status_Modified=second\n"            // 14: the later wins
      "[Macros]\n"                          // 15
      "anything at all\n"                   // 16: unknown sections are ignored
      "[Constants]\n"                       // 17
      "Undo_Trim=обрезка\n";                // 18
  // The unclosed [Forms header is reported and the [Constants] section goes on, which is why
  // No_Such_Text is an unknown constant. A repeated key is reported yet replaces the earlier
  // value, and a second [Constants] resumes after the ignored [Macros] section, leaving three
  // constants.
  const TLanguageFile f = ParseLanguageText(text, "ru.lng");
  EXPECT_EQ(f.info.localeId, 1049);
  struct Expected { int line; const char* reason; };
  const Expected expected[] = {
      {1, "outside a section"}, {3, "LangId"}, {7, "no '='"},        {8, "empty key"},
      {9, "']'"},               {10, "UTF-8"}, {11, "UTF-8"},        {12, "unknown constant No_Such_Text"},
      {14, "repeated key Status_Modified"},
  };
  ASSERT_EQ(f.issues.size(), std::size(expected));
  for (size_t i = 0; i < f.issues.size(); ++i) {
    EXPECT_EQ(f.issues[i].line, expected[i].line);
    EXPECT_NE(f.issues[i].reason.find(expected[i].reason), std::string::npos) << f.issues[i].reason;
  }
  EXPECT_EQ(f.constants.at("Plot_DefTitle"), "Диаграмма");
  EXPECT_EQ(f.constants.at("Status_Modified"), "second");
  EXPECT_EQ(f.constants.at("Undo_Trim"), "обрезка");
  EXPECT_EQ(f.constants.size(), 3u);
}

// ---- loading, failing, listing ---------------------------------------------

TEST_F(LanguageTest, FileOverridesSomeNamesAndEnglishFillsTheRest) {
  TTempDir dir;
  const auto path = dir.Write("de.lng", "[Language]\nLangId=1031\n[Constants]\nStatus_Count=Graphen:\n"
                                        "Status_Points=\n[Forms]\nRange=Bereich\n");
  Lang().LoadFile(path);
  EXPECT_EQ(Lang().Active().localeId, 1031);
  // Without a Name the display name is the file stem "de"; an empty Status_Points falls back to
  // English, and form texts match with case, so "range" stays as it is.
  EXPECT_EQ(Lang().Active().name, "de");
  EXPECT_EQ(Lang().Active().path, path);
  EXPECT_EQ(Txt("Status_Count"), "Graphen:");
  EXPECT_EQ(Txt("Status_Points"), "Points:");
  EXPECT_EQ(Txt("Status_Modified"), "Modified");
  EXPECT_EQ(Lang().TranslateForm("Range"), "Bereich");
  EXPECT_EQ(Lang().TranslateForm("range"), "range");
}

TEST_F(LanguageTest, AFileForLocale1033CorrectsEnglishUntilBuiltInIsAskedFor) {
  TTempDir dir;
  Lang().LoadFile(dir.Write("en.lng", "[Language]\nLangId=1033\n[Constants]\nFunc_Flip=Mirror\n"));
  EXPECT_EQ(Txt("Func_Flip"), "Mirror");
  Lang().SetActiveLanguage(1033);
  EXPECT_EQ(Txt("Func_Flip"), "Flip");
}

TEST_F(LanguageTest, AFileThatCannotBeUsedLeavesTheActiveLanguage) {
  TTempDir dir;
  const auto noId = dir.Write("noid.lng", "[Language]\nName=Nothing\n[Constants]\nPlot_DefTitle=X\n");
  const auto badId = dir.Write("badid.lng", "[Language]\nLangId=-5\n");
  std::filesystem::create_directory(dir.Path() / "folder.lng");
  const auto missing = (dir.Path() / "missing.lng").string();

  // A file without LangId, one with a negative id, a folder and a missing path each throw with the
  // path in the message and leave English active.
  for (const auto& path : {noId, badId, (dir.Path() / "folder.lng").string(), missing}) {
    const std::string message = ErrorOf([&] { Lang().LoadFile(path); });
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(Lang().Active().localeId, 1033) << path;
    EXPECT_EQ(Txt("Plot_DefTitle"), "Diagram");
  }
  EXPECT_NE(ErrorOf([&] { Lang().LoadFile(noId); }).find("LangId"), std::string::npos);

  Lang().SetFolder(kShippedLangs);
  Lang().SetActiveLanguage(1049);
  // Each failure, whether loading a bad file or asking for a locale with no file in the folder,
  // leaves Russian active and its texts in use.
  ErrorOf([&] { Lang().LoadFile(noId); });
  EXPECT_NE(ErrorOf([&] { Lang().SetActiveLanguage(1031); }).find("1031"), std::string::npos);
  EXPECT_EQ(Lang().Active().localeId, 1049);
  EXPECT_EQ(Txt("Plot_DefTitle"), "Диаграмма");
}

TEST_F(LanguageTest, ListsReadableLanguageFilesOfTheFolderByFileName) {
  TTempDir dir;
  dir.Write("b.lng", "[Language]\nLangId=1031\n");
  dir.Write("a.LNG", "[Language]\nLangId=1049\nName=Русский\n");
  dir.Write("c.lng", "[Constants]\nPlot_DefTitle=no header\n");
  dir.Write("d.lng.bak", "[Language]\nLangId=1036\n");
  dir.Write("notes.txt", "[Language]\nLangId=1040\n");
  dir.Write("sub/e.lng", "[Language]\nLangId=1034\n");
  // Only files ending in .lng, in any case, lying directly in the folder and carrying a LangId are
  // listed, sorted by file name: c.lng lacks the header, d.lng.bak and notes.txt have other
  // endings, and sub/e.lng is in a subfolder.
  const auto list = ListLanguageFiles(dir.Path());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].localeId, 1049);
  EXPECT_EQ(list[0].name, "Русский");
  EXPECT_EQ(list[0].path.filename(), "a.LNG");
  EXPECT_EQ(list[1].localeId, 1031);
  EXPECT_EQ(list[1].name, "b");

  Lang().SetFolder(dir.Path());
  EXPECT_EQ(Lang().Folder(), dir.Path());
  Lang().SetActiveLanguage(1031);
  EXPECT_EQ(Lang().Active().path, dir.Path() / "b.lng");
  // Locale 1034 exists only in the subfolder, so it is not found.
  EXPECT_NE(ErrorOf([&] { Lang().SetActiveLanguage(1034); }).find("1034"), std::string::npos);
}

// ---- the language-changed listeners ----------------------------------------

TEST_F(LanguageTest, ListenersHearEachChangeAfterItIsMade) {
  Lang().SetFolder(kShippedLangs);
  std::vector<std::string> heard;
  const int a = Lang().AddLanguageChangedListener([&] { heard.push_back("a:" + Txt("Plot_DefTitle")); });
  const int b = Lang().AddLanguageChangedListener([&] { heard.push_back("b:" + Txt("Plot_DefTitle")); });

  Lang().SetActiveLanguage(1049);
  Lang().SetActiveLanguage(1049);  // a reload is a change too
  Lang().ResetToEnglish();
  Lang().ResetToEnglish();  // already English: nothing happens
  Lang().SetActiveLanguage(1033);
  ErrorOf([&] { Lang().SetActiveLanguage(1031); });  // a failure changes nothing
  Lang().RemoveLanguageChangedListener(a);
  Lang().SetActiveLanguage(1049);
  Lang().RemoveLanguageChangedListener(b);
  Lang().ResetToEnglish();

  // Each load of 1049 calls a then b, already seeing the Russian title. The first reset calls both
  // with the English title, while the second reset, the switch to 1033 while English is active and
  // the failed 1031 call nobody. After the removals only b hears the last load of 1049.
  const std::vector<std::string> expected = {"a:Диаграмма", "b:Диаграмма", "a:Диаграмма", "b:Диаграмма",
                                             "a:Diagram",   "b:Diagram",   "b:Диаграмма"};
  EXPECT_EQ(heard, expected);
}

TEST_F(LanguageTest, AListenerMayRemoveListenersWhileBeingCalled) {
  Lang().SetFolder(kShippedLangs);
  int calls1 = 0, calls2 = 0, calls3 = 0;
  int id1 = 0, id3 = 0;
  // The first removes itself and the third; the second adds a listener.
  id1 = Lang().AddLanguageChangedListener([&] {
    ++calls1;
    Lang().RemoveLanguageChangedListener(id1);
    Lang().RemoveLanguageChangedListener(id3);
  });
  int added = 0;
  const int id2 = Lang().AddLanguageChangedListener([&] {
    ++calls2;
    if (!added) added = Lang().AddLanguageChangedListener([&] { ++calls3; });
  });
  id3 = Lang().AddLanguageChangedListener([&] { ++calls3; });

  Lang().SetActiveLanguage(1049);
  EXPECT_EQ(calls1, 1);
  EXPECT_EQ(calls2, 1);
  EXPECT_EQ(calls3, 0);  // removed before its turn; the new one starts with the next change
  // On the next change the first listener is gone, the second adds nothing more, and only the
  // added listener counts into calls3.
  Lang().ResetToEnglish();
  EXPECT_EQ(calls1, 1);
  EXPECT_EQ(calls2, 2);
  EXPECT_EQ(calls3, 1);
  // The remaining listeners are removed because the language object outlives the test and their
  // lambdas refer to its locals.
  Lang().RemoveLanguageChangedListener(id2);
  Lang().RemoveLanguageChangedListener(added);
}
