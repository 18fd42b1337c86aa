/*
 * Reads ".lng" files into TLanguageFile values and keeps the active one in the TLanguage
 * singleton. ReadLanguageFile checks that the path is a regular file no larger than 16 MiB, reads
 * all its bytes and hands them to ParseLanguageText, which walks the lines, tracks the current
 * section and records every unusable line as an issue. SetActiveLanguage finds a file through
 * ListLanguageFiles, and LoadFile and ResetToEnglish both end in Activate, which swaps in the new
 * file and then calls the listeners. A read or parse failure throws before Activate, so the active
 * language is then left unchanged.
 */
#include "core/base/language.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/texts.h"

namespace curvella {

namespace {

// A language file is a few hundred lines; anything far larger is not one.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

// Only ASCII letters are changed; bytes of multi-byte UTF-8 characters pass through untouched.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
  // The lead byte gives the length and the smallest code point that needs that length; C0 80, for
  // example, decodes to 0, which is below 0x80, so it is rejected as overlong.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned c = p[i];
    size_t len;
    unsigned minCode;
    unsigned code;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { len = 2; minCode = 0x80; code = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; minCode = 0x800; code = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; minCode = 0x10000; code = c & 0x07; }
    else return false;
    // A sequence cut short by the end of the line is rejected.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    // ED A0 80 decodes to 0xD800 and is refused as a surrogate; F4 90 80 80 decodes to 0x110000
    // and is refused as too large.
    if (code < minCode || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Position of the first '=' not preceded by an escaping backslash, or npos.
size_t FindSeparator(std::string_view line) {
  // The extra ++i steps over the escaped character, so "a\=b=c" splits at index 4, and a backslash
  // at the very end simply ends the loop.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') ++i;
    else if (line[i] == '=') return i;
  }
  return std::string_view::npos;
}

std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash as the last character has nothing to escape and is kept.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    switch (const char e = s[i + 1]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case '\\': case '=': case ';': case '#': case '[': out += e; break;
      // An unknown escape keeps both characters, so "\d" stays "\d".
      default: out += '\\'; out += e; break;
    }
    ++i;
  }
  return out;
}

enum class TSection { kNone, kLanguage, kConstants, kForms, kUnknown };

// Names are trimmed and compared in lower case, so "[ FORMS ]" selects the forms section.
TSection SectionOf(std::string_view name) {
  const std::string n = Lower(TrimBlanks(name));
  if (n == "language") return TSection::kLanguage;
  if (n == "constants") return TSection::kConstants;
  if (n == "forms") return TSection::kForms;
  return TSection::kUnknown;
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
  throw ECurvellaError::Plain("Cannot use language file \"" + path.string() + "\": " + why);
}

}  // namespace

TLanguageFile ParseLanguageText(std::string_view text, const std::filesystem::path& path) {
  TLanguageFile file;
  file.info.path = path;
  // The UTF-8 byte-order mark is removed only at the very start of the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  bool haveId = false;
  TSection section = TSection::kNone;
  int lineNo = 0;
  auto skip = [&](std::string reason) { file.issues.push_back({lineNo, std::move(reason)}); };

  while (!text.empty()) {
    // Blank and comment lines are counted too, so issue line numbers match the lines of the file.
    ++lineNo;
    const size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // TrimBlanks removes only spaces and tabs, so the CR of a CR LF ending has to be dropped here
    // first.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // The check applies to headers as well, so a header with bad bytes is skipped and the previous
    // section stays in effect.
    if (!IsUtf8(line)) {
      skip("not UTF-8 text");
      continue;
    }
    if (line[0] == '[') {
      // A header without ']' also leaves the previous section in effect.
      if (line.back() != ']') {
        skip("section header without ']'");
        continue;
      }
      section = SectionOf(line.substr(1, line.size() - 2));
      continue;
    }
    // Lines of unknown sections are dropped without being recorded, until the next header.
    if (section == TSection::kUnknown) continue;
    if (section == TSection::kNone) {
      skip("text outside a section");
      continue;
    }
    const size_t sep = FindSeparator(line);
    if (sep == std::string_view::npos) {
      skip("no '=' in the line");
      continue;
    }
    // Trimming happens before unescaping, so a value written "\sX" keeps its leading space as "
    // X".
    std::string key = Unescape(TrimBlanks(line.substr(0, sep)));
    std::string value = Unescape(TrimBlanks(line.substr(sep + 1)));
    if (key.empty()) {
      skip("empty key");
      continue;
    }
    switch (section) {
      case TSection::kLanguage: {
        const std::string k = Lower(key);
        long long id = 0;
        if (k == "langid") {
          // ParseInt64 refuses inner blanks and signs other than a single leading one; the upper
          // bound keeps the id within int. A later invalid LangId is reported but does not cancel
          // an earlier valid one.
          if (ParseInt64(value, id) && id > 0 && id <= 0x7FFFFFFF) {
            file.info.localeId = static_cast<int>(id);
            haveId = true;
          } else {
            skip("LangId is not a positive whole number");
          }
        } else if (k == "name") {
          file.info.name = value;
        }
        break;
      }
      case TSection::kConstants:
      case TSection::kForms: {
        // Constant names must exist in the text table; form keys may be any English text.
        if (section == TSection::kConstants && !TxtExists(key)) {
          skip("unknown constant " + key);
          break;
        }
        auto& texts = section == TSection::kConstants ? file.constants : file.forms;
        // A repeat is reported but still applied, so the later line wins; "X=a" followed by "X="
        // leaves X untranslated.
        if (texts.count(key)) skip("repeated key " + key);
        if (value.empty()) texts.erase(key);
        else texts[key] = std::move(value);
        break;
      }
      default:
        break;
    }
  }
  // Without a LangId the whole file is refused, even when its texts parsed.
  if (!haveId) Fail(path, "no valid LangId in section [Language]");
  // For example "ru.lng" with no Name gets the name "ru".
  if (file.info.name.empty()) file.info.name = path.stem().string();
  return file;
}

TLanguageFile ReadLanguageFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing path, a path that is not a regular file and an error while checking all give "no
  // such file".
  if (!std::filesystem::is_regular_file(path, ec)) Fail(path, "no such file");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) Fail(path, ec.message());
  // The size is checked before reading, so an oversized file is never loaded.
  if (size > kMaxFileSize) Fail(path, "the file is too large");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "the file cannot be opened");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal here; only badbit indicates a read error.
  if (in.bad()) Fail(path, "the file cannot be read");
  return ParseLanguageText(text, path);
}

std::vector<TLanguageInfo> ListLanguageFiles(const std::filesystem::path& folder) {
  std::vector<TLanguageInfo> result;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // A missing folder sets ec and yields an empty list; an error while advancing ends the listing
  // with the files collected so far.
  for (; !ec && it != end; it.increment(ec)) {
    const auto& p = it->path();
    std::error_code typeError;
    // The extension is compared in lower case, so ".LNG" also counts; an error while checking the
    // type counts as not regular.
    if (Lower(p.extension().string()) != ".lng" || !it->is_regular_file(typeError)) continue;
    try {
      // Each file is read and parsed in full just to obtain its info.
      result.push_back(ReadLanguageFile(p).info);
    } catch (const ECurvellaError&) {
      // Not a language file we can offer; the others still are.
    }
  }
  // Sorting by file name decides which file SetActiveLanguage picks when several share a locale
  // id.
  std::sort(result.begin(), result.end(),
            [](const TLanguageInfo& a, const TLanguageInfo& b) { return a.path.filename() < b.path.filename(); });
  return result;
}

// The empty path marks the built-in English, and ResetToEnglish relies on it.
TLanguage::TLanguage() { m_active.info = {kEnglishLocaleId, "English", {}}; }

TLanguage& TLanguage::Instance() {
  static TLanguage instance;
  return instance;
}

void TLanguage::SetActiveLanguage(int localeId) {
  // 1033 always means the built-in English, even when the folder holds a file with that id.
  if (localeId == kEnglishLocaleId) {
    ResetToEnglish();
    return;
  }
  for (const auto& info : ListLanguageFiles(m_folder)) {
    if (info.localeId == localeId) {
      // The folder is listed again on each call, and the chosen file is read a second time here.
      LoadFile(info.path);
      return;
    }
  }
  throw ECurvellaError::Plain("No language file with locale " + std::to_string(localeId) + " in \"" +
                              m_folder.string() + "\"");
}

void TLanguage::LoadFile(const std::filesystem::path& path) { Activate(ReadLanguageFile(path)); }

void TLanguage::ResetToEnglish() {
  // English is already active, so no listener is called.
  if (m_active.info.path.empty()) return;
  TLanguageFile english;
  english.info = {kEnglishLocaleId, "English", {}};
  Activate(std::move(english));
}

void TLanguage::Activate(TLanguageFile file) {
  // The new texts are in place before any listener runs, so listeners read the new language.
  m_active = std::move(file);
  std::vector<int> ids;
  ids.reserve(m_listeners.size());
  // The ids are collected first because a listener may add or remove listeners; ones added during
  // the loop are not called, and ones removed are skipped by the lookup.
  for (const auto& [id, listener] : m_listeners) ids.push_back(id);
  for (int id : ids) {
    auto it = m_listeners.find(id);
    if (it == m_listeners.end()) continue;
    // A copy: the listener may remove itself while it runs.
    const TListener listener = it->second;
    listener();
  }
}

const std::string* TLanguage::Translation(std::string_view name) const {
  auto it = m_active.constants.find(name);
  // The pointer refers into the active map and stays valid only until the active language changes.
  return it == m_active.constants.end() ? nullptr : &it->second;
}

std::string TLanguage::TranslateForm(std::string_view english) const {
  auto it = m_active.forms.find(english);
  return it == m_active.forms.end() ? std::string(english) : it->second;
}

int TLanguage::AddLanguageChangedListener(TListener listener) {
  // Ids start at 1 and are never reused, so removing an old id cannot remove a newer listener.
  const int id = m_nextListenerId++;
  m_listeners.emplace(id, std::move(listener));
  return id;
}

void TLanguage::RemoveLanguageChangedListener(int id) { m_listeners.erase(id); }

}  // namespace curvella
