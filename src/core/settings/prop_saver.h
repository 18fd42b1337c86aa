// TPropSaver: the program's reader and writer of INI-style settings texts. It keeps
// a whole text in memory as ordered sections of raw lines with hashed lookup, offers
// typed reads and writes, and writes the whole file back in one atomic replace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/settings/atomic_file.h"
#include "core/settings/settings_types.h"

namespace curvella {

inline constexpr const char* kDefaultSaverSection = "PREFERENCES";

// Copies a settings file that did not load to "NAME.bad" beside it ("NAME.bad2"
// and on when an older copy holds something else; a copy with the same bytes
// is used again), with the file's permissions, so that what it held survives
// the defaults written over it. Returns the copy's name; raises when the file
// is no regular file or cannot be read or copied.
std::string KeepUnreadableCopy(const std::string& fileName);

// A window larger than the desktop (a first size on a small or scaled screen,
// or one remembered from a larger one) shrinks to it and moves wholly onto it.
void FitWindowToDesktop(TWindowGeometry& window, TSize desktop);

// Index:
//   construction and whole text       (prop_saver.cpp)
//   sections and raw entries          (prop_saver.cpp)
//   typed values                      (prop_saver_values.cpp)
//   windows, recent lists, toolbars   (prop_saver_window.cpp)
//
// Every typed operation has two forms: with an explicit section first, and
// without one, using the current Section(). A read of a missing section or key
// returns the default; a write creates the section when needed, replaces the
// line of an existing key in place and appends a new key at its section's end.
// Keys and section names are case-sensitive and are not trimmed.
class TPropSaver {
public:
  // ---- construction and whole text ----------------------------------------

  // An in-memory text with no file.
  TPropSaver();
  // A settings file, read at once when load is set.
  explicit TPropSaver(std::string fileName, bool load = true, std::string section = kDefaultSaverSection);
  static TPropSaver CreateEmpty() { return TPropSaver(); }

  const std::string& FileName() const { return m_fileName; }
  void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }
  const std::string& Section() const { return m_section; }
  void SetSection(std::string section) { m_section = std::move(section); }

  // Replaces the text by the file's; a missing or unreadable file gives an empty
  // text. A file that exists but cannot be read or is no settings text (NUL
  // bytes, UTF-32, entries without a section) sets LoadError(): overwriting it
  // would lose what it holds. UTF-16 with a byte-order mark is decoded.
  void Load();
  // Why the last Load() of FileName() failed; empty when it did not.
  const std::string& LoadError() const { return m_loadError; }
  // Writes the text to FileName() (UTF-8, CR LF) through a temporary file that
  // is renamed over the old one. Raises ECurvellaError naming the file on
  // failure. When the text was loaded from that file and its load failed, the
  // file is first kept aside (KeepUnreadableCopy); one that cannot be (a
  // folder, a device, a file that does not read at all) raises
  // Err_SettingsUnreadable and is left as it is.
  void Save(TWriteProtected protectedFile = TWriteProtected::Refuse) const;

  // With clear, everything known before is dropped and lines before the first
  // header are ignored; without it they go to the current section.
  void LoadFromLines(const std::vector<std::string>& lines, bool clear);
  void LoadFromText(std::string_view text, bool clear);
  std::vector<std::string> SaveToLines() const;
  std::string SaveToText() const;  // CR LF line ends

  // ---- sections and raw entries -------------------------------------------

  std::vector<std::string> SectionNames() const;  // in file order, empty ones included
  // Keys and values cover the entries ("key=value" lines); SectionLines gives
  // every stored line as written. A missing section gives an empty list.
  std::vector<std::string> SectionKeys(const std::string& section) const;
  std::vector<std::string> SectionLines(const std::string& section) const;
  std::vector<std::string> SectionValues(const std::string& section) const;
  bool SectionExists(const std::string& section) const;  // exists and has lines
  bool KeyExists(const std::string& key) const { return KeyExists(m_section, key); }
  bool KeyExists(const std::string& section, const std::string& key) const;
  void EraseSection(const std::string& section);
  void ClearSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);

  // ---- typed values -------------------------------------------------------

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  std::string ReadString(const std::string& key, const std::string& def) const { return ReadString(m_section, key, def); }
  // Line breaks in a value would split its line in the file; they are stored as blanks.
  void WriteString(const std::string& section, const std::string& key, std::string_view value);
  void WriteString(const std::string& key, std::string_view value) { WriteString(m_section, key, value); }

  // Decimal, or hexadecimal after "$" or "0x"/"0X" (the latter with at least 3 characters).
  long long ReadInteger(const std::string& section, const std::string& key, long long def) const;
  long long ReadInteger(const std::string& key, long long def) const { return ReadInteger(m_section, key, def); }
  void WriteInteger(const std::string& section, const std::string& key, long long value);
  void WriteInteger(const std::string& key, long long value) { WriteInteger(m_section, key, value); }

  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  bool ReadBool(const std::string& key, bool def) const { return ReadBool(m_section, key, def); }
  bool ReadBool(const std::string&, const char*) const = delete;  // a forgotten default, not a key
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteBool(const std::string& key, bool value) { WriteBool(m_section, key, value); }
  void WriteBool(const std::string&, const char*) = delete;

  // "INF"/"-INF" in any case are the infinities; numbers use "." whatever the locale.
  double ReadFloat(const std::string& section, const std::string& key, double def) const;
  double ReadFloat(const std::string& key, double def) const { return ReadFloat(m_section, key, def); }
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void WriteFloat(const std::string& key, double value) { WriteFloat(m_section, key, value); }

  // "$" and 8 hexadecimal digits; read back with ReadInteger.
  void WriteHex(const std::string& section, const std::string& key, std::uint32_t value);
  void WriteHex(const std::string& key, std::uint32_t value) { WriteHex(m_section, key, value); }

  TRect ReadRect(const std::string& section, const std::string& key, const TRect& def) const;
  TRect ReadRect(const std::string& key, const TRect& def) const { return ReadRect(m_section, key, def); }
  void WriteRect(const std::string& section, const std::string& key, const TRect& value);
  void WriteRect(const std::string& key, const TRect& value) { WriteRect(m_section, key, value); }

  TPoint ReadPoint(const std::string& section, const std::string& key, const TPoint& def) const;
  TPoint ReadPoint(const std::string& key, const TPoint& def) const { return ReadPoint(m_section, key, def); }
  void WritePoint(const std::string& section, const std::string& key, const TPoint& value);
  void WritePoint(const std::string& key, const TPoint& value) { WritePoint(m_section, key, value); }

  // Leaves the font unchanged (and returns false) unless all 8 parts are stored.
  bool ReadFont(const std::string& section, const std::string& key, TFontData& font) const;
  bool ReadFont(const std::string& key, TFontData& font) const { return ReadFont(m_section, key, font); }
  void WriteFont(const std::string& section, const std::string& key, const TFontData& font);
  void WriteFont(const std::string& key, const TFontData& font) { WriteFont(m_section, key, font); }

  // One value in comma text (see comma_text.h).
  std::vector<std::string> ReadStrings(const std::string& section, const std::string& key,
                                       const std::vector<std::string>& def) const;
  std::vector<std::string> ReadStrings(const std::string& key, const std::vector<std::string>& def) const {
    return ReadStrings(m_section, key, def);
  }
  void WriteStrings(const std::string& section, const std::string& key, const std::vector<std::string>& items);
  void WriteStrings(const std::string& key, const std::vector<std::string>& items) {
    WriteStrings(m_section, key, items);
  }

  // A whole section as Item1, Item2, ...; reading gives every value in order.
  std::vector<std::string> ReadStringsSection(const std::string& section) const { return SectionValues(section); }
  std::vector<std::string> ReadStringsSection() const { return SectionValues(m_section); }
  void WriteStringsSection(const std::string& section, const std::vector<std::string>& items);
  void WriteStringsSection(const std::vector<std::string>& items) { WriteStringsSection(m_section, items); }

  // Every number followed by ";"; reading keeps the pieces that are integers.
  std::vector<long long> ReadIntegerList(const std::string& section, const std::string& key) const;
  std::vector<long long> ReadIntegerList(const std::string& key) const { return ReadIntegerList(m_section, key); }
  void WriteIntegerList(const std::string& section, const std::string& key, const std::vector<long long>& values);
  void WriteIntegerList(const std::string& key, const std::vector<long long>& values) {
    WriteIntegerList(m_section, key, values);
  }

  // ---- windows, recent lists, toolbars ------------------------------------
  // Window keys carry the screen size ("WindowSize1280x1024"), so each screen
  // resolution keeps its own size.

  void WriteWindowSize(const std::string& section, const std::string& name, const TWindowGeometry& window,
                       TSize screen);
  void WriteWindowSize(const std::string& name, const TWindowGeometry& window, TSize screen) {
    WriteWindowSize(m_section, name, window, screen);
  }
  // Applies the stored width and height (position kept); false when none are stored.
  bool ReadWindowSize(const std::string& section, const std::string& name, TWindowGeometry& window,
                      TSize screen) const;
  bool ReadWindowSize(const std::string& name, TWindowGeometry& window, TSize screen) const {
    return ReadWindowSize(m_section, name, window, screen);
  }

  void WriteWindowSizePos(const std::string& section, const std::string& name, const TWindowGeometry& window,
                          TSize screen);
  void WriteWindowSizePos(const std::string& name, const TWindowGeometry& window, TSize screen) {
    WriteWindowSizePos(m_section, name, window, screen);
  }
  // Applies the stored size and place, keeping at least 20 pixels of the window on
  // the desktop. Without a stored value the size stays and the window moves to
  // fallbackPos when given. Returns whether a stored value was applied.
  bool ReadWindowSizePos(const std::string& section, const std::string& name, TWindowGeometry& window,
                         TSize screen, TSize desktop, std::optional<TPoint> fallbackPos = std::nullopt) const;
  bool ReadWindowSizePos(const std::string& name, TWindowGeometry& window, TSize screen, TSize desktop,
                         std::optional<TPoint> fallbackPos = std::nullopt) const {
    return ReadWindowSizePos(m_section, name, window, screen, desktop, fallbackPos);
  }

  void WriteRecentList(const std::string& section, const std::vector<std::string>& items) {
    WriteStringsSection(section, items);
  }
  std::vector<std::string> ReadRecentList(const std::string& section, std::size_t maxLength) const;

  void WriteToolbarItems(const std::string& section, const std::vector<TToolbarItems>& toolbars);
  // A stored piece that is not an integer means visible; items beyond the stored
  // pieces keep their visibility.
  void ReadToolbarItems(const std::string& section, std::vector<TToolbarItems>& toolbars) const;

  void WriteToolbars(const std::string& section, const std::vector<TToolbarState>& bars);
  // Fields without a stored key keep their values.
  void ReadToolbars(const std::string& section, std::vector<TToolbarState>& bars) const;

private:
  // One stored line; eq is the position of the first "=", npos for a line
  // that is not an entry (kept so that it is written back).
  struct TLine {
    std::string text;
    std::size_t eq;
  };
  struct TSection {
    std::string name;
    std::vector<TLine> lines;
    std::unordered_map<std::string, std::size_t> keys;  // key -> first line with it
  };

  const TSection* FindSection(const std::string& name) const;
  std::size_t ObtainSection(const std::string& name);  // index, created when missing
  void SetLine(const std::string& section, std::string line);
  std::optional<std::string_view> FindValue(const std::string& section, const std::string& key) const;
  static void AddLine(TSection& section, std::string_view line);
  static void RebuildKeys(TSection& section);
  void Clear();

  std::string m_fileName;
  std::string m_loadError;
  std::string m_loadErrorFile;  // the file m_loadError is about
  std::string m_section = kDefaultSaverSection;
  std::vector<TSection> m_sections;  // in first-created order
  std::unordered_map<std::string, std::size_t> m_sectionIndex;
};

}  // namespace curvella
