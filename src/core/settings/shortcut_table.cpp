/*
 * Moves shortcut tables between TKeyboardShortCut vectors and the SHORTCUTS text of a TPropSaver,
 * whether that is the settings file, a ".cfg" file or the built-in default text, and also edits
 * tables in memory. Loading reads the section line by line, keeps lines whose command the caller's
 * TActionKnown accepts, and turns a bad code into 0. Saving drops deleted entries and code 0 and
 * writes raw lines. Entries with an empty Action or code 0 count as deleted throughout: lookups
 * skip them and WithoutDeleted strips them.
 */
#include "core/settings/shortcut_table.h"

#include <algorithm>
#include <filesystem>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/settings/prop_saver.h"

namespace curvella {

const std::string& DefaultShortCutsText() {
  // Some commands (actnEditCut, actnEditPaste, actnEditCopy, actnEditUndo) have two lines each,
  // the several-entries case that SaveShortCuts speaks of.
  static const std::string text =
      "[SHORTCUTS]\r\n"
      "actnProjectNew=16462\r\nactnProjectSave=16467\r\nactnProjectLoad=16463\r\n"
      "actnEditCopy=16451\r\nactnEditPaste=16470\r\nactnEditCut=16472\r\n"
      "actnEditCopyFormat=24643\r\nactnEditPasteFormat=24662\r\nactnEditUndo=16474\r\n"
      "actnEditRedo=24666\r\nactnEditSelectAll=16449\r\nactnEditSelectNone=8257\r\n"
      "actnEditSelectInverse=32833\r\nactnEditDelete=46\r\nactnGrTitle=113\r\n"
      "actnGrLineProp=8305\r\nactnGrFormula=16497\r\nactnConsole=123\r\nactnHelp=112\r\nactnEditCut=8238\r\n"
      "actnEditPaste=8237\r\nactnEditCopy=16429\r\nactnEditUndo=32776\r\n"
      "actnEditSelect=32851\r\nactnEditDeleteAll=16430\r\nactnEditPasteTable=49238\r\n"
      "actnModTrim=84\r\nactnModTrimVisible=24660\r\nactnModNormalize=111\r\n"
      "actnModScale=106\r\nactnModOffset=107\r\nactnDiagPrint=16464\r\n"
      "actnDiagPrintWithPreview=24656\r\nactnLimitZoomInY=16491\r\nactnLimitZoomOutY=16493\r\n"
      "actnLimitZoomInX=32875\r\nactnLimitZoomOutX=32877\r\nactnLimitFitSelected=16495\r\n"
      "actnLimitsX=24664\r\nactnLimitsY=24665\r\nactnLimitAutoX=32856\r\n"
      "actnLimitAutoY=32857\r\nactnLimitAxesBoth=16571\r\nactnLimitAuto=32955\r\n"
      "actnAdd=45\r\nactnAddTable=24621\r\nactnAddFormula=16453\r\n"
      "actnAddFormula1=24645\r\nactnAddFolder=49197\r\nactnPlotFit=24646\r\n";
  return text;
}

void SaveShortCuts(TPropSaver& saver, const std::string& section, const TKeyboardShortCutArray& table) {
  // Cleared first so that entries removed from the table do not survive from the section's
  // previous contents.
  saver.ClearSection(section);
  // A command may own several entries, so the lines go in raw rather than as keys.
  std::string text = "[" + section + "]\n";
  for (const auto& e : table)
    if (!e.Action.empty() && e.ShortCut != 0) text += e.Action + "=" + std::to_string(e.ShortCut) + "\n";
  saver.LoadFromText(text, false);
}

TKeyboardShortCutArray LoadShortCuts(const TPropSaver& saver, const std::string& section, const TActionKnown& known) {
  TKeyboardShortCutArray table;
  for (const auto& line : saver.SectionLines(section)) {
    const auto eq = line.find('=');
    // A line with no '=' or with an empty name, such as "=5", is not an entry.
    if (eq == std::string::npos || eq == 0) continue;
    std::string name = line.substr(0, eq);
    if (!known(name)) continue;
    long long code = 0;
    // A non-integer, or a value outside 0..0xFFFF such as 70000 or -1, keeps the entry with code
    // 0, which later counts as deleted.
    if (!ParseInt64(TrimBlanks(std::string_view(line).substr(eq + 1)), code) || code < 0 || code > 0xFFFF) code = 0;
    table.push_back({std::move(name), static_cast<TShortCut>(code)});
  }
  return table;
}

TKeyboardShortCutArray LoadDefaultShortCuts(const TActionKnown& known) {
  TPropSaver saver;
  saver.LoadFromText(DefaultShortCutsText(), true);
  return LoadShortCuts(saver, kSectionShortcuts, known);
}

void SaveShortCutsFile(const std::string& fileName, const TKeyboardShortCutArray& table,
                       TWriteProtected protectedFile) {
  TPropSaver saver(fileName, false);
  SaveShortCuts(saver, kSectionShortcuts, table);
  saver.Save(protectedFile);
}

TKeyboardShortCutArray LoadShortCutsFile(const std::string& fileName, const TActionKnown& known) {
  TPropSaver saver(fileName, true);
  return LoadShortCuts(saver, kSectionShortcuts, known);
}

TKeyboardShortCutArray ReadShortCutsFile(const std::string& fileName, const TActionKnown& known) {
  std::error_code ec;
  // Checked before opening so that a missing file gets its own error rather than a load error.
  if (!std::filesystem::is_regular_file(fileName, ec)) throw ECurvellaError("Err_FileNotFound", {fileName});
  TPropSaver saver(fileName, true);
  if (!saver.LoadError().empty()) throw ECurvellaError("Shortcuts_FileUnreadable", {fileName, saver.LoadError()});
  TKeyboardShortCutArray table = LoadShortCuts(saver, kSectionShortcuts, known);
  // Nothing this program knows (another program's file, all codes invalid) is no configuration either.
  if (WithoutDeleted(table).empty()) throw ECurvellaError("Shortcuts_FileEmpty", {fileName});
  return table;
}

void AssignShortCut(TKeyboardShortCutArray& table, const std::string& action, TShortCut code) {
  if (code == 0 || action.empty()) return;
  bool moved = false;
  for (auto& e : table)
    if (!e.Action.empty() && e.ShortCut == code) {
      e.Action = action;
      moved = true;
    }
  if (!moved) table.push_back({action, code});
}

TKeyboardShortCutArray WithoutDeleted(const TKeyboardShortCutArray& table) {
  TKeyboardShortCutArray out;
  for (const auto& e : table)
    if (!e.Action.empty() && e.ShortCut != 0) out.push_back(e);
  return out;
}

TShortCut FirstShortCut(const TKeyboardShortCutArray& table, const std::string& action) {
  for (const auto& e : table)
    if (e.Action == action && e.ShortCut != 0) return e.ShortCut;
  return 0;
}

const TKeyboardShortCut* FindShortCut(const TKeyboardShortCutArray& table, TShortCut code) {
  if (code == 0) return nullptr;
  // The returned pointer points into table and is valid only while that vector is neither resized
  // nor destroyed.
  for (const auto& e : table)
    if (!e.Action.empty() && e.ShortCut == code) return &e;
  return nullptr;
}

TKeyboardShortCutArray ReservedShortCuts() {
  constexpr TShortCut kTab = 0x09;
  // With the codes from shortcut_code.h, Ctrl|Tab is 0x4009 and Ctrl|Shift|Tab is 0x6009.
  return {{"actnResSelectNextPlot", static_cast<TShortCut>(kScCtrl | kTab)},
          {"actnResSelectPrevPlot", static_cast<TShortCut>(kScCtrl | kScShift | kTab)}};
}

bool AddTitlePreset(std::vector<std::string>& presets, const std::string& text) {
  std::string t = text;
  std::replace(t.begin(), t.end(), '\r', ' ');
  std::replace(t.begin(), t.end(), '\n', ' ');
  // Only spaces are trimmed, after line breaks have become spaces; a CR LF pair turns into two
  // inner spaces, so "a\r\nb" gives "a  b".
  const auto first = t.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  t = t.substr(first, t.find_last_not_of(' ') - first + 1);
  // Duplicates are judged on the normalised text, so " x " is refused when "x" is already listed.
  if (std::find(presets.begin(), presets.end(), t) != presets.end()) return false;
  presets.push_back(std::move(t));
  return true;
}

}  // namespace curvella
