/*
 * Keeps every stored preference in three tables, one per value type, whose rows give the group,
 * settings section, key, member pointer and default. The constructor, LoadGroup and SaveGroup walk
 * these tables rather than handling each member by hand, and each public Load/Save pair passes a
 * single group, so a caller reads or writes only the options, the dialog states or the general
 * keys. Reading sends integers through a range check and replaces a vanished folder by the
 * program's folder. Writing runs integers through the same check and trims the strings marked for
 * it.
 */
#include "core/settings/preferences.h"

#include <algorithm>
#include <filesystem>

#include "core/base/number_text.h"
#include "core/settings/prop_saver.h"
#include "core/settings/settings_sections.h"

namespace curvella {

namespace {

// The group decides which public Load/Save pair handles a row. Each row names exactly one group.
enum class TGroup { Options, States, General };

struct TBoolField {
  TGroup group;
  const char* section;
  const char* key;
  // One row serves the constructor's defaults, reading and writing through this member pointer.
  bool TPreferences::*field;
  bool def;
};

// Out-of-range values give the default, or with clamp the nearest limit.
struct TIntField {
  TGroup group;
  const char* section;
  const char* key;
  int TPreferences::*field;
  int def;
  int min;
  int max;
  bool clamp;
};

// A folder field defaults to the program's folder and falls back to it when
// the stored folder no longer exists.
struct TStringField {
  TGroup group;
  const char* section;
  const char* key;
  std::string TPreferences::*field;
  // A null def stands for the program's folder, which is known only at run time.
  const char* def;
  bool folder;
  bool trimOnSave;
};

// Filter indices have no upper bound of their own, so they are limited only by the int range.
constexpr int kIntMax = 0x7FFFFFFF;
constexpr int kLen = TPreferences::kMaxRecentLength;

const TBoolField kBoolFields[] = {
    {TGroup::Options, kSectionPreferences, "LoadDefChartSetting", &TPreferences::LoadDefChartSetting, false},
    {TGroup::Options, kSectionPreferences, "AnimatedChartZoom", &TPreferences::AnimatedChartZoom, true},
    {TGroup::Options, kSectionPreferences, "AxisDblClickShowLimits", &TPreferences::AxisDblClickShowLimits, false},
    {TGroup::Options, kSectionPreferences, "ScrollAxesByMouse", &TPreferences::ScrollAxesByMouse, false},
    {TGroup::Options, kSectionPreferences, "NoConfirmDelete", &TPreferences::NoConfirmDelete, false},
    {TGroup::Options, kSectionPreferences, "SelectJustAdded", &TPreferences::SelectJustAdded, true},
};

const TIntField kIntFields[] = {
    {TGroup::Options, kSectionExportParams, "ChartCopyFormat", &TPreferences::ChartCopyFormat, 0, 0, 2, false},
    {TGroup::Options, kSectionExportParams, "DecimalSeparator", &TPreferences::ExportDecimalSeparator, 0, 0, 2, false},
    {TGroup::Options, kSectionExportParams, "LineDelimiter", &TPreferences::LineDelimiter, 0, 0, 3, false},
    {TGroup::Options, kSectionExportParams, "ValueDelimiter", &TPreferences::ValueDelimiter, 0, 0, 2, false},
    {TGroup::States, kSectionSomeStates, "ProjectOpenFilter", &TPreferences::ProjectOpenFilter, 1, 1, kIntMax, false},
    {TGroup::States, kSectionSomeStates, "GraphsOpenFilter", &TPreferences::GraphsOpenFilter, 0, 0, kIntMax, false},
    {TGroup::States, kSectionSomeStates, "GraphsOpenFilterTable", &TPreferences::GraphsOpenFilterTable, 1, 1, kIntMax,
     false},
    {TGroup::General, kSectionPreferences, "MRUProjectsLen", &TPreferences::MRUProjectsLen, 10, 0, kLen, true},
    {TGroup::General, kSectionPreferences, "MRUGraphsLen", &TPreferences::MRUGraphsLen, 10, 0, kLen, true},
    {TGroup::General, kSectionPreferences, "MRUWorspacesLen", &TPreferences::MRUWorkspacesLen, 10, 0, kLen, true},
};

const TStringField kStringFields[] = {
    {TGroup::Options, kSectionExportParams, "LineDelimiterSpec", &TPreferences::LineDelimiterSpec, "", false, false},
    {TGroup::Options, kSectionExportParams, "ValueDelimiterSpec", &TPreferences::ValueDelimiterSpec, "", false, false},
    {TGroup::States, kSectionSomeStates, "ProjectOpenCurDir", &TPreferences::ProjectOpenCurDir, nullptr, true, false},
    {TGroup::States, kSectionSomeStates, "GraphsOpenCurDir", &TPreferences::GraphsOpenCurDir, nullptr, true, false},
    {TGroup::General, kSectionPreferences, "ExternalEditor", &TPreferences::ExternalEditor, "", false, true},
    {TGroup::General, kSectionPreferences, "FolderMask", &TPreferences::FolderMask, TPreferences::kDefaultFolderMask,
     false, true},
};

// Takes long long so that a stored number beyond the int range is judged before it is narrowed.
// MRUProjectsLen stored as 30 clamps to 24; ChartCopyFormat stored as 5 has no clamp and gives its
// default 0; ProjectOpenFilter stored as 0 gives its default 1.
int FitRange(long long v, const TIntField& f) {
  if (v >= f.min && v <= f.max) return static_cast<int>(v);
  if (!f.clamp) return f.def;
  return v < f.min ? f.min : f.max;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  // The error_code overload keeps a path that cannot be examined from throwing; such a path counts
  // as no folder.
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

void LoadGroup(TPreferences& p, const TPropSaver& saver, TGroup group) {
  for (const auto& f : kBoolFields)
    if (f.group == group) p.*f.field = saver.ReadBool(f.section, f.key, f.def);
  for (const auto& f : kIntFields)
    if (f.group == group) p.*f.field = FitRange(saver.ReadInteger(f.section, f.key, f.def), f);
  for (const auto& f : kStringFields) {
    if (f.group != group) continue;
    // With no stored value a folder row gets the program's folder, since its def is null.
    std::string v = saver.ReadString(f.section, f.key, f.def ? f.def : p.ProgramDir());
    // The program's folder itself is not checked, so it remains the fallback even when it is
    // missing.
    if (f.folder && !IsFolder(v)) v = p.ProgramDir();
    p.*f.field = std::move(v);
  }
}

void SaveGroup(const TPreferences& p, TPropSaver& saver, TGroup group) {
  for (const auto& f : kBoolFields)
    if (f.group == group) saver.WriteBool(f.section, f.key, p.*f.field);
  for (const auto& f : kIntFields)
    if (f.group == group) saver.WriteInteger(f.section, f.key, FitRange(p.*f.field, f));
  for (const auto& f : kStringFields) {
    if (f.group != group) continue;
    const std::string& v = p.*f.field;
    // Only the written text is trimmed; the member keeps its blanks until the next load.
    saver.WriteString(f.section, f.key, f.trimOnSave ? TrimBlanks(v) : std::string_view(v));
  }
}

}  // namespace

TPreferences::TPreferences(std::string programDir) : m_programDir(std::move(programDir)) {
  for (const auto& f : kBoolFields) this->*f.field = f.def;
  for (const auto& f : kIntFields) this->*f.field = f.def;
  // Folder rows are not checked for existence here; that check runs only in LoadGroup.
  for (const auto& f : kStringFields) this->*f.field = f.def ? f.def : m_programDir;
}

void TPreferences::Load(const TPropSaver& saver) { LoadGroup(*this, saver, TGroup::Options); }
void TPreferences::Save(TPropSaver& saver) const { SaveGroup(*this, saver, TGroup::Options); }

void TPreferences::LoadStates(const TPropSaver& saver) {
  LoadGroup(*this, saver, TGroup::States);
  // The title presets fill a whole section of their own, so they are read outside the tables.
  TitlePresets = saver.ReadStringsSection(kSectionTitlePresets);
}

void TPreferences::SaveStates(TPropSaver& saver) const {
  SaveGroup(*this, saver, TGroup::States);
  saver.WriteStringsSection(kSectionTitlePresets, TitlePresets);
}

void TPreferences::LoadGeneral(const TPropSaver& saver) { LoadGroup(*this, saver, TGroup::General); }
void TPreferences::SaveGeneral(TPropSaver& saver) const { SaveGroup(*this, saver, TGroup::General); }

std::string TPreferences::EffectiveFolderMask() const {
  const std::string_view mask = TrimBlanks(FolderMask);
  // A FolderMask of only blanks gives "*.txt;*.dat".
  return mask.empty() ? kDefaultFolderMask : std::string(mask);
}

}  // namespace curvella
