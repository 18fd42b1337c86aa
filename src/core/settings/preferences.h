// TPreferences: the user preferences that several parts of the program consult,
// each declared once with its settings section, key and default. One object for
// the program, created by the application and handed to whoever needs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace curvella {

class TPropSaver;

class TPreferences {
public:
  static constexpr const char* kDefaultFolderMask = "*.txt;*.dat";
  static constexpr int kMaxRecentLength = 24;

  // programDir is the default of the dialog folders and replaces a stored
  // folder that no longer exists.
  explicit TPreferences(std::string programDir);

  // PREFERENCES: the options page of the preferences window.
  bool LoadDefChartSetting{};
  bool AnimatedChartZoom{};
  bool AxisDblClickShowLimits{};
  bool ScrollAxesByMouse{};
  bool NoConfirmDelete{};
  bool SelectJustAdded{};

  // EXPORT_PARAMS. Enumerations: ChartCopyFormat 0 WMF, 1 EMF, 2 BMP;
  // ExportDecimalSeparator 0 system, 1 point, 2 comma; LineDelimiter 0 CR LF,
  // 1 LF, 2 CR, 3 LineDelimiterSpec; ValueDelimiter 0 tab, 1 space, 2 ValueDelimiterSpec.
  int ChartCopyFormat{};
  int ExportDecimalSeparator{};  // key "DecimalSeparator"
  int LineDelimiter{};
  int ValueDelimiter{};
  std::string LineDelimiterSpec;
  std::string ValueDelimiterSpec;

  // STT_SOMESTATES: file dialog folders and filter indices (1-based).
  std::string ProjectOpenCurDir;
  int ProjectOpenFilter{};
  std::string GraphsOpenCurDir;
  // 0: every readable data file; from 1: that reader's filter line.
  int GraphsOpenFilter{};
  int GraphsOpenFilterTable{};

  // TITLE_PRESETS, as Item1, Item2, ...
  std::vector<std::string> TitlePresets;

  // PREFERENCES keys that only the preferences window writes. The list lengths
  // (0..24) take effect at the next start; an empty FolderMask means the default.
  std::string ExternalEditor;  // empty: the system's plain text editor
  int MRUProjectsLen{};
  int MRUGraphsLen{};
  int MRUWorkspacesLen{};  // key "MRUWorspacesLen", spelled so in existing files
  std::string FolderMask;

  // Shortcuts of the select and copy commands, copied from the shortcut table
  // for the tool windows; not stored. 0 is none.
  std::uint16_t ShortCutSelectAll{};
  std::uint16_t ShortCutSelectNone{};
  std::uint16_t ShortCutSelectInverse{};
  std::uint16_t ShortCutCopy{};

  const std::string& ProgramDir() const { return m_programDir; }

  // PREFERENCES options and EXPORT_PARAMS.
  void Load(const TPropSaver& saver);
  void Save(TPropSaver& saver) const;
  // STT_SOMESTATES folders and filters, and the title presets.
  void LoadStates(const TPropSaver& saver);
  void SaveStates(TPropSaver& saver) const;
  // ExternalEditor, the three list lengths and FolderMask; written trimmed.
  void LoadGeneral(const TPropSaver& saver);
  void SaveGeneral(TPropSaver& saver) const;

  std::string EffectiveFolderMask() const;

private:
  std::string m_programDir;
};

}  // namespace curvella
