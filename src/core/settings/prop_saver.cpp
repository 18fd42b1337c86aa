/*
 * Holds an INI-style settings text in memory as ordered sections of raw lines, each section with
 * an index from key to the line that holds its first occurrence. Blank lines and ';' comments are
 * dropped when a text is parsed; other lines, with or without '=', are kept verbatim and written
 * back in their order. Load checks the file and parses it, but it records a failure instead of
 * raising it. Save then first keeps a ".bad" copy of the unreadable file before replacing it
 * through ReplaceFileContents. m_sectionIndex maps names to positions in m_sections and is rebuilt
 * whenever a section is erased, and a section's key index is rebuilt whenever lines are removed.
 */
#include "core/settings/prop_saver.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/base/error.h"
#include "core/base/file_read.h"
#include "core/base/number_text.h"
#include "core/settings/atomic_file.h"

namespace curvella {

namespace {

// The UTF-8 byte order mark.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The line is not trimmed first, so "[A]" preceded by a blank counts as an entry, and "[]" is a
// header with an empty name.
bool IsHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// A settings file is text; UTF-16 is turned into UTF-8 in place. Raises when the
// text is of a kind that writing the settings back would destroy.
void CheckSettingsText(std::string& text, const std::string& fileName) {
  // UTF-32 is refused rather than converted. For UTF-16, substr(2) skips the two-byte mark before
  // the conversion.
  const TTextBom bom = DetectBom(text);
  if (bom == TTextBom::Utf32LE || bom == TTextBom::Utf32BE) throw ECurvellaError("Err_Utf32Text", {fileName});
  if (bom == TTextBom::Utf16LE || bom == TTextBom::Utf16BE)
    text = Utf16ToUtf8(std::string_view(text).substr(2), bom == TTextBom::Utf16BE);
  bool entries = false, header = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Splitting on either byte gives an empty line between CR and LF, which the blank test below
    // skips.
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    // NUL bytes are what a crash or a power cut leaves in a file; other control bytes occur in
    // stored texts (multi-line captions use byte 4).
    if (line.find('\0') != std::string_view::npos) throw ECurvellaError("Err_IllegalChar");
    // A byte order mark is accepted at the start of any line, not only the first.
    if (line.starts_with(kUtf8Bom)) line.remove_prefix(kUtf8Bom.size());
    if (TrimBlanks(line).empty() || line.front() == ';') continue;
    if (IsHeader(line)) header = true;
    else entries = true;
  }
  // A text of entries with no header at all is refused. A text of only comments, blanks or headers
  // passes, so "a=1" alone raises and "[A]" alone does not.
  if (entries && !header) throw ECurvellaError("Err_SettingsNoSection");
}

}  // namespace

// ===========================================================================
// Construction and whole text
// ===========================================================================

TPropSaver::TPropSaver() = default;

TPropSaver::TPropSaver(std::string fileName, bool load, std::string section)
    : m_fileName(std::move(fileName)), m_section(std::move(section)) {
  if (load) Load();
}

void TPropSaver::Clear() {
  m_sections.clear();
  m_sectionIndex.clear();
}

void TPropSaver::Load() {
  Clear();
  m_loadError.clear();
  m_loadErrorFile.clear();
  // Without a file name the saver lives in memory only: Load leaves it empty and records no error.
  if (m_fileName.empty()) return;
  std::string text;
  try {
    struct stat st {};
    // Only a missing name counts as "no file yet". A dangling link also gives ENOENT, since stat
    // follows links. Any other stat failure goes on to ReadWholeFile, which reports the real
    // reason.
    if (::stat(m_fileName.c_str(), &st) != 0 && errno == ENOENT) return;  // no file yet: the defaults apply
    text = ReadWholeFile(m_fileName, TPipeUse::Refuse);
    CheckSettingsText(text, m_fileName);
  } catch (const std::exception& e) {
    m_loadError = e.what();
    m_loadErrorFile = m_fileName;
    return;
  }
  LoadFromText(text, true);
}

// Tries NAME.bad, then NAME.bad2 up to NAME.bad100. An existing regular file with the same bytes
// is reused, so saving the same broken file again makes no new copy. Any other existing entry, a
// link included since lstat does not follow it, is skipped. The copy gets the original's
// permission bits, and the function throws when all 100 names are taken.
std::string KeepUnreadableCopy(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw ECurvellaError("Err_NotRegularFile", {fileName});
  const std::string bytes = ReadWholeFile(fileName, TPipeUse::Refuse);
  for (int n = 1; n <= 100; ++n) {
    const std::string copy = fileName + ".bad" + (n > 1 ? std::to_string(n) : std::string());
    struct stat old {};
    if (::lstat(copy.c_str(), &old) == 0) {
      if (S_ISREG(old.st_mode) && static_cast<std::size_t>(old.st_size) == bytes.size() &&
          ReadWholeFile(copy, TPipeUse::Refuse) == bytes)
        return copy;
      continue;
    }
    ReplaceFileContents(copy, bytes);
    (void)::chmod(copy.c_str(), st.st_mode & 0777);
    return copy;
  }
  throw ECurvellaError::Plain("No free name for a copy of \"" + fileName + "\".");
}

void TPropSaver::Save(TWriteProtected protectedFile) const {
  if (m_fileName.empty()) throw ECurvellaError::Plain("The settings text has no file to be saved to.");
  // The copy is made only when the failed load was of the very file about to be written. If no
  // copy can be made, the save is refused, so the unreadable file is not overwritten.
  if (!m_loadError.empty() && m_loadErrorFile == m_fileName) {
    try {
      KeepUnreadableCopy(m_fileName);
    } catch (const std::exception&) {
      throw ECurvellaError("Err_SettingsUnreadable", {m_fileName, m_loadError});
    }
  }
  ReplaceFileContents(m_fileName, SaveToText(), protectedFile);
}

void TPropSaver::LoadFromText(std::string_view text, bool clear) {
  if (clear) Clear();
  // Only a mark at the very start is removed here.
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());

  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Lines before any header are dropped when clear is true; when merging they go into m_section.
  // Merging "a=1" therefore adds it to the constructor's default section.
  std::size_t current = kNone;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Removing one trailing CR lets CR LF and LF files parse alike.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (TrimBlanks(line).empty() || line.front() == ';') continue;
    if (IsHeader(line)) {
      // The name is trimmed inside the brackets, so "[ Foo ]" is section "Foo". A repeated header
      // appends to the section already there.
      current = ObtainSection(std::string(TrimBlanks(line.substr(1, line.size() - 2))));
      continue;
    }
    if (current == kNone) {
      if (clear) continue;
      current = ObtainSection(m_section);
    }
    AddLine(m_sections[current], line);
  }
}

void TPropSaver::LoadFromLines(const std::vector<std::string>& lines, bool clear) {
  // One text keeps a single parser; lines with embedded breaks split as they would in a file.
  std::string text;
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 1;
  text.reserve(size);
  for (const auto& l : lines) {
    text += l;
    text += '\n';
  }
  LoadFromText(text, clear);
}

std::vector<std::string> TPropSaver::SaveToLines() const {
  std::vector<std::string> out;
  for (const auto& s : m_sections) {
    if (s.lines.empty()) continue;
    out.push_back("[" + s.name + "]");
    for (const auto& l : s.lines) out.push_back(l.text);
    // A blank line follows each section, and a section with no lines is left out, as in
    // SaveToText.
    out.emplace_back();
  }
  return out;
}

std::string TPropSaver::SaveToText() const {
  std::size_t size = 0;
  for (const auto& s : m_sections) {
    if (s.lines.empty()) continue;
    // Six bytes cover "[", "]", and two CR LF pairs (one after the header, one after the section);
    // each line adds two bytes for its CR LF.
    size += s.name.size() + 6;
    for (const auto& l : s.lines) size += l.text.size() + 2;
  }
  std::string out;
  out.reserve(size);
  for (const auto& s : m_sections) {
    if (s.lines.empty()) continue;
    out += '[';
    out += s.name;
    out += "]\r\n";
    for (const auto& l : s.lines) {
      out += l.text;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

// ===========================================================================
// Sections and raw entries
// ===========================================================================

const TPropSaver::TSection* TPropSaver::FindSection(const std::string& name) const {
  const auto it = m_sectionIndex.find(name);
  // The pointer goes into m_sections, so it is invalidated when a section is added or erased.
  return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

std::size_t TPropSaver::ObtainSection(const std::string& name) {
  // A new name takes the index the section is about to get; a known name keeps its existing index.
  const auto [it, added] = m_sectionIndex.try_emplace(name, m_sections.size());
  if (added) m_sections.push_back(TSection{name, {}, {}});
  return it->second;
}

void TPropSaver::AddLine(TSection& section, std::string_view line) {
  const std::size_t eq = line.find('=');
  // eq is the first '='. The key is the text before it, untrimmed, and the value is everything
  // after it, so "k=a=b" has value "a=b" and "a = 1" has key "a ".
  section.lines.push_back(TLine{std::string(line), eq});
  // The first line of a key is the one read and replaced.
  if (eq != std::string_view::npos) section.keys.try_emplace(std::string(line.substr(0, eq)), section.lines.size() - 1);
}

void TPropSaver::RebuildKeys(TSection& section) {
  section.keys.clear();
  for (std::size_t i = 0; i < section.lines.size(); ++i) {
    const auto& l = section.lines[i];
    // try_emplace keeps the first line of a duplicated key, as AddLine does.
    if (l.eq != std::string::npos) section.keys.try_emplace(l.text.substr(0, l.eq), i);
  }
}

void TPropSaver::SetLine(const std::string& section, std::string line) {
  TSection& s = m_sections[ObtainSection(section)];
  // The key is what a later read of the file would see, so a key holding "="
  // behaves the same in memory and after a reload.
  const std::size_t eq = line.find('=');
  // A line without '=', or with a new key, is appended at the end of the section.
  if (eq != std::string::npos) {
    const auto it = s.keys.find(line.substr(0, eq));
    if (it != s.keys.end()) {
      s.lines[it->second] = TLine{std::move(line), eq};
      return;
    }
  }
  AddLine(s, line);
}

std::optional<std::string_view> TPropSaver::FindValue(const std::string& section, const std::string& key) const {
  const TSection* s = FindSection(section);
  if (!s) return std::nullopt;
  const auto it = s->keys.find(key);
  if (it == s->keys.end()) return std::nullopt;
  const TLine& l = s->lines[it->second];
  // The view points into the line's text and is valid only until that line or its section changes.
  return std::string_view(l.text).substr(l.eq + 1);
}

std::vector<std::string> TPropSaver::SectionNames() const {
  std::vector<std::string> out;
  out.reserve(m_sections.size());
  for (const auto& s : m_sections) out.push_back(s.name);
  return out;
}

std::vector<std::string> TPropSaver::SectionKeys(const std::string& section) const {
  std::vector<std::string> out;
  if (const TSection* s = FindSection(section))
    for (const auto& l : s->lines)
      if (l.eq != std::string::npos) out.push_back(l.text.substr(0, l.eq));
  return out;
}

std::vector<std::string> TPropSaver::SectionLines(const std::string& section) const {
  std::vector<std::string> out;
  if (const TSection* s = FindSection(section))
    for (const auto& l : s->lines) out.push_back(l.text);
  return out;
}

std::vector<std::string> TPropSaver::SectionValues(const std::string& section) const {
  std::vector<std::string> out;
  if (const TSection* s = FindSection(section))
    for (const auto& l : s->lines)
      if (l.eq != std::string::npos) out.push_back(l.text.substr(l.eq + 1));
  return out;
}

bool TPropSaver::SectionExists(const std::string& section) const {
  const TSection* s = FindSection(section);
  // A cleared section is still indexed but reports that it does not exist, and it is not written
  // out.
  return s && !s->lines.empty();
}

bool TPropSaver::KeyExists(const std::string& section, const std::string& key) const {
  return FindValue(section, key).has_value();
}

void TPropSaver::EraseSection(const std::string& section) {
  const auto it = m_sectionIndex.find(section);
  if (it == m_sectionIndex.end()) return;
  // Erasing shifts the positions of all later sections, so the whole name index is rebuilt.
  m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(it->second));
  m_sectionIndex.clear();
  for (std::size_t i = 0; i < m_sections.size(); ++i) m_sectionIndex.emplace(m_sections[i].name, i);
}

void TPropSaver::ClearSection(const std::string& section) {
  const auto it = m_sectionIndex.find(section);
  if (it == m_sectionIndex.end()) return;
  // The section keeps its place, so a later write puts it back at the same position in the output.
  m_sections[it->second].lines.clear();
  m_sections[it->second].keys.clear();
}

void TPropSaver::DeleteKey(const std::string& section, const std::string& key) {
  const auto sit = m_sectionIndex.find(section);
  if (sit == m_sectionIndex.end()) return;
  TSection& s = m_sections[sit->second];
  if (!s.keys.contains(key)) return;
  // Later duplicates too, or the next one would surface as the key's value.
  std::erase_if(s.lines, [&](const TLine& l) { return l.eq == key.size() && l.text.compare(0, l.eq, key) == 0; });
  RebuildKeys(s);
}

}  // namespace curvella
