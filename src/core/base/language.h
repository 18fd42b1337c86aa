// The active language: translations read from a ".lng" language file replace the
// built-in English texts of the text table and the English texts of windows and
// dialogs; whatever a file does not translate stays English.
//
// Language file format (UTF-8, optional byte-order mark, LF or CR LF line ends):
//
//   ; a comment; lines starting with ';' or '#' are comments, blank lines are ignored
//   [Language]
//   LangId=1049                locale identifier, decimal, required
//   Name=Русский               shown in the language list; the file name when absent
//
//   [Constants]                text-table constants, by name
//   Err_ReadData=Ошибка при чтении данных из %s
//   Err_TooFewPoints=%s\r\n\r\nСлишком мало точек для построения графика.
//
//   [Forms]                    window and dialog texts, keyed by their English text
//   Find command:=Найти команду:
//
// A line is key=value split at the first '=' that is not escaped; blanks and tabs
// around key and value are dropped. Escapes, in keys and values alike: \r CR, \n LF,
// \t tab, \s space (to keep a blank at either end), \\ backslash, \= \; \# \[ for
// those characters (a key may need them); a backslash before anything else stays as
// written. Section names and the [Language] keys ignore letter case; constant names
// and form texts do not. An empty value means "not translated".
//
// Lines that cannot be used are skipped and listed in Issues(): text outside a
// section, a line without '=', an empty key, a header without ']', bytes that are
// not UTF-8, an unknown constant name, a repeated key (the later one wins). Lines of
// unknown sections are ignored. A file that cannot be read or has no valid LangId
// raises ECurvellaError (untranslated message naming the file) and the active
// language stays as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace curvella {

struct TLanguageInfo {
  int localeId = 0;
  std::string name;
  std::filesystem::path path;  // empty for the built-in English
};

struct TLanguageIssue {
  int line = 0;  // counted from 1
  std::string reason;
};

// One language file, read and checked.
struct TLanguageFile {
  using TTexts = std::map<std::string, std::string, std::less<>>;
  TLanguageInfo info;
  TTexts constants;
  TTexts forms;
  std::vector<TLanguageIssue> issues;
};

// `path` names the source in messages and gives the default name.
TLanguageFile ParseLanguageText(std::string_view text, const std::filesystem::path& path);
TLanguageFile ReadLanguageFile(const std::filesystem::path& path);

// The readable "*.lng" files of a folder (not its subfolders), ordered by file
// name. A missing folder gives an empty list; unreadable files are left out.
std::vector<TLanguageInfo> ListLanguageFiles(const std::filesystem::path& folder);

class TLanguage {
public:
  static constexpr int kEnglishLocaleId = 1033;

  static TLanguage& Instance();
  TLanguage(const TLanguage&) = delete;
  TLanguage& operator=(const TLanguage&) = delete;

  // The folder SetActiveLanguage looks in (the "langs" folder beside the program).
  void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
  const std::filesystem::path& Folder() const { return m_folder; }

  // 1033 is the built-in English; any other locale id is looked for among the
  // folder's files (the first by file name when several share it). Throws
  // ECurvellaError when no file has it or the file cannot be read.
  void SetActiveLanguage(int localeId);
  // Reads a file and makes it the active language (also when its id is 1033).
  void LoadFile(const std::filesystem::path& path);
  void ResetToEnglish();

  const TLanguageInfo& Active() const { return m_active.info; }
  // Skipped lines of the active file.
  const std::vector<TLanguageIssue>& Issues() const { return m_active.issues; }

  // Translation of a constant, or null when the active language has none.
  const std::string* Translation(std::string_view name) const;
  // A window or dialog text in the active language; the English text itself
  // when it is not translated.
  std::string TranslateForm(std::string_view english) const;

  // Called after every change of the active language, including a reload of the
  // active file; not when English is asked for while English is active. A
  // listener may add or remove listeners; one removed meanwhile is not called.
  using TListener = std::function<void()>;
  int AddLanguageChangedListener(TListener listener);
  void RemoveLanguageChangedListener(int id);

private:
  TLanguage();
  void Activate(TLanguageFile file);

  std::filesystem::path m_folder;
  TLanguageFile m_active;
  std::map<int, TListener> m_listeners;
  int m_nextListenerId = 1;
};

}  // namespace curvella
