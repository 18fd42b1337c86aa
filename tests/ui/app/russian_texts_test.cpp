// The Russian language file against the English sources: every text constant,
// every window text (FormText("...") in the sources, the main window's menus,
// commands, hints and toolbars) has a translation, with the same placeholders.
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/base/language.h"
#include "support/source_text.h"
#include "core/base/texts.h"
#include "ui/app/action_table.h"
#include "window_world.h"

namespace curvella::ui::test {
using curvella::test::ReadSourceText;
using curvella::test::UnescapeLiteral;
namespace {

// CURVELLA_SOURCE_DIR gives the root of the source tree; both the scan of src and the language
// file under langs are found relative to it.
const std::filesystem::path kSource = CURVELLA_SOURCE_DIR;

// Every FormText("...") literal of the program's sources, with where it is.
std::map<std::string, std::string> FormTextLiterals() {
  std::map<std::string, std::string> keys;
  // The capture treats a backslash and the character after it as one unit, so an escaped quote
  // does not end the literal; a call whose argument is not a single string literal, such as
  // FormText(name), is not matched and not checked.
  const std::regex call(R"re(FormText\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    if (entry.path().filename() == "form_text.h") continue;  // its comment shows the call
    const std::string text = ReadSourceText(entry.path());
    // emplace keeps the first file that used a literal, so later uses of the same text add
    // nothing; UnescapeLiteral turns the source spelling into the text itself, which is the form
    // the language file is keyed by.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
      keys.emplace(UnescapeLiteral((*it)[1].str()), entry.path().filename().string());
  }
  return keys;
}

// What the built main window asks the language for: its menus, commands,
// toolbars and factor items, and the hints of the command table.
std::map<std::string, std::string> MainWindowTexts() {
  std::map<std::string, std::string> keys;
  // A real main window is built so the texts it actually asks for are collected, not only the ones
  // spelled in source.
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  for (QObject* o : w.findChildren<QObject*>()) {
    for (const char* property : {"sourceText", "caption"}) {
      const QVariant v = o->property(property);
      // Only menus, actions and toolbars count; other children that happen to carry one of these
      // properties are left out.
      if (v.isValid() && !v.toString().isEmpty() && (qobject_cast<QMenu*>(o) || qobject_cast<QAction*>(o) ||
                                                      qobject_cast<QToolBar*>(o)))
        keys.emplace(v.toString().toStdString(), "main window");
    }
  }
  // Each command adds its caption and both halves of its hint; a null hint counts as empty, and
  // empty halves are skipped so an empty key is never required.
  for (const TActionDef& def : ActionTable()) {
    if (def.Caption && *def.Caption) keys.emplace(def.Caption, def.Name);
    const std::string_view hint(def.Hint ? def.Hint : "");
    if (hint.empty()) continue;
    if (!HintShort(hint).empty()) keys.emplace(std::string(HintShort(hint)), def.Name);
    if (!HintLong(hint).empty()) keys.emplace(std::string(HintLong(hint)), def.Name);
  }
  return keys;
}

// The placeholders of a text: "%" forms by kind (an index form "%1:s" counts
// as its kind), "{n}" by number; sorted, so a translation may reorder them.
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> out;
  // "%%" comes first among the alternatives so an escaped percent is consumed and dropped; a
  // format match keeps only its lower-cased kind letter, so "%1:d", "%-5d" and "%D" all give "%d",
  // and "%.2f" gives "%f", while "{n}" keeps its number.
  static const std::regex re(R"re(%%|%(\d+:)?-?\d*(\.\d+)?([sdugxefnSDUGXEFN])|\{(\d+)\})re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m.str() == "%%") continue;
    if (m[4].matched) out.insert("{" + m[4].str() + "}");
    else out.insert("%" + std::string(1, static_cast<char>(std::tolower(m[3].str()[0]))));
  }
  // A multiset is sorted and keeps repeats, so order does not matter but counts do: "%s %s"
  // differs from "%s".
  return out;
}

// For the set {"%d", "%s"} the result is "%d %s "; comparing such strings makes a failing
// EXPECT_EQ print both placeholder lists.
std::string Join(const std::multiset<std::string>& s) {
  std::string out;
  for (const auto& p : s) out += p + " ";
  return out;
}

class RussianTexts : public ::testing::Test {
protected:
  void SetUp() override {
    // English is restored before each test so a language loaded elsewhere cannot leak into
    // EnglishText.
    TLanguage::Instance().ResetToEnglish();
    m_file = ReadLanguageFile(kSource / "langs" / "ru.lng");
  }
  TLanguageFile m_file;
};

TEST_F(RussianTexts, FileReadsCleanly) {
  EXPECT_EQ(m_file.info.localeId, 1049);
  // Each problem found while reading becomes its own failure, carrying the file's line number.
  for (const TLanguageIssue& issue : m_file.issues) ADD_FAILURE() << "ru.lng:" << issue.line << ": " << issue.reason;
}

TEST_F(RussianTexts, EveryConstantIsTranslatedWithItsPlaceholders) {
  for (std::string_view name : TextConstantNames()) {
    const auto it = m_file.constants.find(name);
    // A missing or empty translation fails with the English text shown, and its placeholder check
    // is skipped.
    if (it == m_file.constants.end() || it->second.empty()) {
      ADD_FAILURE() << "no Russian text for constant " << name << "=" << EnglishText(name);
      continue;
    }
    EXPECT_EQ(Join(Placeholders(it->second)), Join(Placeholders(EnglishText(name)))) << name;
  }
}

TEST_F(RussianTexts, EveryWindowTextIsTranslatedWithItsPlaceholders) {
  std::map<std::string, std::string> keys = FormTextLiterals();
  // An empty scan, for example from a wrong source root, would make the loop below pass with
  // nothing checked; the lower bound rules that out.
  ASSERT_GT(keys.size(), 30u);  // the scan found the windows
  // merge moves only keys not already present, so a text found in both places keeps the source
  // file name as its place in the failure message.
  keys.merge(MainWindowTexts());
  for (const auto& [english, where] : keys) {
    const auto it = m_file.forms.find(english);
    if (it == m_file.forms.end() || it->second.empty()) {
      ADD_FAILURE() << "no Russian text (" << where << "): " << english;
      continue;
    }
    EXPECT_EQ(Join(Placeholders(it->second)), Join(Placeholders(english))) << english;
  }
}

TEST_F(RussianTexts, TheMainWindowNamesEveryCommandInTheChosenLanguage) {
  TWindowWorld world;
  TwndCurvellaMain& w = world.Start();
  struct TRussian {
    // TRussian loads ru.lng while it lives and resets to English in its destructor, so an ASSERT
    // that leaves the test early still restores English for later tests.
    TRussian() { TLanguage::Instance().LoadFile(kSource / "langs" / "ru.lng"); }
    ~TRussian() { TLanguage::Instance().ResetToEnglish(); }
  };
  auto russian = std::make_unique<TRussian>();
  for (const TActionDef& def : ActionTable()) {
    const std::string_view hint(def.Hint ? def.Hint : "");
    // The expected English key is the short hint when the command has one, otherwise its caption,
    // and the action must show that key's Russian text.
    const std::string english = hint.empty() ? std::string(def.Caption) : std::string(HintShort(hint));
    const auto it = m_file.forms.find(english);
    ASSERT_NE(it, m_file.forms.end()) << english;
    EXPECT_EQ(w.Action(def.Name)->property("caption").toString().toStdString(), it->second) << def.Name;
  }
  russian.reset();
  // After the reset the caption must be English again at once, so the window follows language
  // changes in both directions.
  EXPECT_EQ(w.Action("actnFindCombined1")->property("caption").toString(), QStringLiteral("Combined search 1"));
  world.Stop();
}

TEST(PlaceholderCheck, CountsKindsAndNumbers) {
  // After the escaped percent is dropped, the left side gives "%s %d %f {0} {1}" and the right
  // "{1} %d %s %f {0}"; both sort to "%d %f %s {0} {1} ".
  EXPECT_EQ(Join(Placeholders("%s of %d at %.2f, {0} {1} 100%%")), Join(Placeholders("{1} %1:d %0:s %f {0}")));
  EXPECT_NE(Join(Placeholders("%s %s")), Join(Placeholders("%s")));
  EXPECT_NE(Join(Placeholders("%s")), Join(Placeholders("%d")));
  EXPECT_NE(Join(Placeholders("{0}")), Join(Placeholders("{1}")));
}

}  // namespace
}  // namespace curvella::ui::test
