// The configurable shortcut table: (command name, code) pairs read from and
// written to section SHORTCUTS of the settings file and ".cfg" files, the
// built-in default set, and the fixed reserved table. The main window
// dispatches keys through these tables rather than through Qt shortcuts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/settings/atomic_file.h"
#include "core/settings/settings_sections.h"
#include "core/settings/shortcut_code.h"

namespace curvella {

class TPropSaver;

// Action empty: a deleted entry.
struct TKeyboardShortCut {
  std::string Action;
  TShortCut ShortCut = 0;
  bool operator==(const TKeyboardShortCut&) const = default;
};
using TKeyboardShortCutArray = std::vector<TKeyboardShortCut>;

// Whether a command of that name exists.
using TActionKnown = std::function<bool(const std::string& name)>;

// The built-in default set as a settings text (section SHORTCUTS).
const std::string& DefaultShortCutsText();

// Empties the section and writes the entries in order; deleted entries and
// code 0 are left out.
void SaveShortCuts(TPropSaver& saver, const std::string& section, const TKeyboardShortCutArray& table);
// The entries of the section whose name is a known command; a value that is
// not an integer gives 0.
TKeyboardShortCutArray LoadShortCuts(const TPropSaver& saver, const std::string& section, const TActionKnown& known);
TKeyboardShortCutArray LoadDefaultShortCuts(const TActionKnown& known);
// ".cfg" files hold one SHORTCUTS section; a file that cannot be read gives an empty table.
// A read-only file is replaced only when the caller says so.
void SaveShortCutsFile(const std::string& fileName, const TKeyboardShortCutArray& table,
                       TWriteProtected protectedFile = TWriteProtected::Refuse);
TKeyboardShortCutArray LoadShortCutsFile(const std::string& fileName, const TActionKnown& known);
// The same for the setup window, which must keep its table when the file is no
// configuration: raises ECurvellaError when the file is missing or unreadable
// or holds no shortcut of a known command.
TKeyboardShortCutArray ReadShortCutsFile(const std::string& fileName, const TActionKnown& known);

// Every entry holding the code moves to the action; when none does, a new entry
// is appended. Code 0 and an empty action change nothing.
void AssignShortCut(TKeyboardShortCutArray& table, const std::string& action, TShortCut code);
// The table without its deleted entries (and without code 0).
TKeyboardShortCutArray WithoutDeleted(const TKeyboardShortCutArray& table);

// The first shortcut of a command; 0 when it has none.
TShortCut FirstShortCut(const TKeyboardShortCutArray& table, const std::string& action);
// The first entry with the code, or null.
const TKeyboardShortCut* FindShortCut(const TKeyboardShortCutArray& table, TShortCut code);

// Ctrl+Tab and Ctrl+Shift+Tab: next and previous diagram.
TKeyboardShortCutArray ReservedShortCuts();

// Line breaks become blanks, the text is trimmed; empty texts and texts
// already in the list are not added. Returns whether it was added.
bool AddTitlePreset(std::vector<std::string>& presets, const std::string& text);

}  // namespace curvella
