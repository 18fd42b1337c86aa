// What the chart's file dialogs and formatting dialogs remember between uses:
// last folder and filter of a diagram format file, the copy-as-text options,
// the recently used font names, and the hooks that feed the list of recently
// used formats. The application makes one and reads and writes it with the
// settings file.
#pragma once

#include <functional>
#include <string>

#include "core/settings/prop_saver.h"

namespace curvella {

inline constexpr const char* kChartFormsSection = "STT_SOMESTATES";

struct TChartFormsSettings {
  std::string CurDirWorkspace;  // last folder of a format file dialog
  int WorkspaceFilter = 1;      // 1-based filter index; 2 = XML
  int WorkspaceLoadItems = 0;   // kept for the settings file only
  // Copy-as-text options.
  bool CopyTextX = true;
  bool CopyTextY = true;
  bool CopyTextVisibleOnly = false;
  bool CopyTextProperties = false;
  std::string ComboFontsMRU;  // recently used font names, comma text

  // Called with the file name after a format file was loaded or saved.
  std::function<void(const std::string&)> OnFormatLoaded;
  std::function<void(const std::string&)> OnFormatSaved;

  // programFolder is the folder used when none is stored.
  void Read(const TPropSaver& ini, const std::string& programFolder);
  void Write(TPropSaver& ini) const;
};

}  // namespace curvella
