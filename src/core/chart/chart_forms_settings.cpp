/*
 * Loads and stores the chart dialogs' remembered options as keys of one settings section. The
 * defaults Read passes equal the struct's member initialisers, except the workspace folder, which
 * falls back to the given program folder; the two hooks are not stored.
 */
#include "core/chart/chart_forms_settings.h"

namespace curvella {

void TChartFormsSettings::Read(const TPropSaver& ini, const std::string& programFolder) {
  const std::string s = kChartFormsSection;
  // The key strings, not the field names, decide what existing settings files supply.
  CopyTextX = ini.ReadBool(s, "CopyFormatTxt_X", true);
  CopyTextY = ini.ReadBool(s, "CopyFormatTxt_Y", true);
  CopyTextVisibleOnly = ini.ReadBool(s, "CopyFormatTxt_V", false);
  CopyTextProperties = ini.ReadBool(s, "CopyFormatTxt_P", false);
  WorkspaceLoadItems = static_cast<int>(ini.ReadInteger(s, "WorkspaceLoadItems", 0));
  CurDirWorkspace = ini.ReadString(s, "CurDirWorkspace", programFolder);
  ComboFontsMRU = ini.ReadString(s, "ComboFontsMRU", "");
  WorkspaceFilter = static_cast<int>(ini.ReadInteger(s, "WorkspaceFilter", 1));
}

void TChartFormsSettings::Write(TPropSaver& ini) const {
  const std::string s = kChartFormsSection;
  ini.WriteBool(s, "CopyFormatTxt_X", CopyTextX);
  ini.WriteBool(s, "CopyFormatTxt_Y", CopyTextY);
  ini.WriteBool(s, "CopyFormatTxt_V", CopyTextVisibleOnly);
  ini.WriteBool(s, "CopyFormatTxt_P", CopyTextProperties);
  ini.WriteInteger(s, "WorkspaceLoadItems", WorkspaceLoadItems);
  ini.WriteString(s, "CurDirWorkspace", CurDirWorkspace);
  ini.WriteString(s, "ComboFontsMRU", ComboFontsMRU);
  ini.WriteInteger(s, "WorkspaceFilter", WorkspaceFilter);
}

}  // namespace curvella
