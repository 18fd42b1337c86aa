// The texts users read, checked in the files that hold them: the shipped Russian
// file's window texts are keyed by English texts the sources still contain, and
// misspellings once shipped do not come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/language.h"
#include "support/source_text.h"

using namespace curvella;
using curvella::test::ReadSourceText;
using curvella::test::UnescapeLiteral;

namespace {

const std::filesystem::path kSource = CURVELLA_SOURCE_DIR;

// The files of a folder with one of the extensions, sorted so failures read the same every run.
std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& folder, std::set<std::string> extensions) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && extensions.count(entry.path().extension().string())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::filesystem::path> SourceFiles() { return FilesOf(kSource / "src", {".cpp", ".h"}); }

// The string literals of one source, adjacent ones joined as the compiler joins
// them; a "short|long" hint, a file filter or a list of names split by CR (the
// results of a search) also counts by its parts. Comments and character literals
// are skipped; a quote left open ends at its line.
void AddLiterals(const std::string& s, std::set<std::string>& texts) {
  std::string joined;
  bool pending = false;
  auto finish = [&] {
    if (!pending) return;
    texts.insert(joined);
    for (const char split : {'|', '\r'}) {
      if (joined.find(split) == std::string::npos) continue;
      size_t from = 0;
      for (size_t bar = 0; (bar = joined.find(split, from)) != std::string::npos; from = bar + 1)
        texts.insert(joined.substr(from, bar - from));
      texts.insert(joined.substr(from));
    }
    joined.clear();
    pending = false;
  };
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i != std::string::npos) i += 2;
    } else if (s[i] == '"' || s[i] == '\'') {
      const char quote = s[i];
      std::string body;
      for (++i; i < s.size() && s[i] != quote && s[i] != '\n'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) body += s[i++];
        body += s[i];
      }
      const bool closed = i < s.size() && s[i] == quote;
      ++i;
      if (quote == '"') {
        joined += UnescapeLiteral(body);
        pending = true;
      }
      if (quote == '\'' || !closed) finish();
    } else {
      if (!std::isspace(static_cast<unsigned char>(s[i]))) finish();
      ++i;
    }
  }
  finish();
}

std::set<std::string> SourceTexts() {
  std::set<std::string> texts;
  for (const auto& path : SourceFiles()) AddLiterals(ReadSourceText(path), texts);
  return texts;
}

TLanguageFile Russian() { return ReadLanguageFile(kSource / "langs" / "ru.lng"); }

}  // namespace

TEST(SourceTexts, LiteralsAreReadAsTheCompilerReadsThem) {
  std::set<std::string> texts;
  AddLiterals("a(\"one \" /* c */ \"two\"); // \"in a comment\"\n"
              "b('\"', \"x\\\"y\\x41\\n\");\n"
              "c(\"Short|Long\", \"unclosed\n\"next\");",
              texts);
  const std::set<std::string> expected = {"one two", "x\"yA\n", "Short|Long", "Short", "Long", "unclosed", "next"};
  EXPECT_EQ(texts, expected);
}

// A window text corrected in the sources must be corrected in the file's key too,
// or the Russian text silently stops appearing.
TEST(SourceTexts, EveryRussianFormKeyIsATextOfTheSources) {
  const TLanguageFile ru = Russian();
  ASSERT_GT(ru.forms.size(), 100u);
  const std::set<std::string> texts = SourceTexts();
  std::string missing;
  for (const auto& [english, russian] : ru.forms)
    if (!texts.count(english)) missing += "\n  " + english + "=" + russian;
  EXPECT_TRUE(missing.empty()) << "ru.lng [Forms] keys no source text has:" << missing;
}

TEST(SourceTexts, KnownMisspellingsStayFixed) {
  // Case matters: names such as "optionsEnded" or "automatically" are no misspellings.
  const char* const kMisspelt[] = {
      "Beginnig", "lables", "Enchanced", "Compresion", "containt", "has ben ", "been sended",
      "not valid number", "can be slowly", "greater then", "less then", "Asigned", "Filp",
      "appliead", "Monochome", "downoload", "defore", "Confrm", "not founded", "Automatical ",
      "Toogle points", "difference pf", "Graph  name", "Stevenson & Arche",
  };
  std::vector<std::pair<std::string, std::string>> places;
  for (const auto& path : SourceFiles()) places.emplace_back(path.lexically_relative(kSource).string(), ReadSourceText(path));
  for (const auto& path : FilesOf(kSource / "help" / "en", {".html"}))
    places.emplace_back(path.lexically_relative(kSource).string(), ReadSourceText(path));
  const TLanguageFile ru = Russian();
  std::string keys;
  for (const auto& [english, russian] : ru.forms) keys += english + "\n";
  places.emplace_back("langs/ru.lng [Forms] keys", keys);
  ASSERT_GT(places.size(), 100u);
  for (const char* typo : kMisspelt)
    for (const auto& [where, text] : places)
      EXPECT_EQ(text.find(typo), std::string::npos) << "\"" << typo << "\" in " << where;
}
