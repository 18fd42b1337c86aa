// Diagram format files: the XML form (root "PlotSettings"), the INI form, the
// default format file that new diagrams take, and what the format file
// dialogs and the list of recently used formats do once a file is chosen.
// Every save writes a temporary file and renames it over the target, so a
// failed save leaves the previous file intact.
#pragma once

#include <string>

#include "core/chart/chart.h"
#include "core/chart/chart_forms_settings.h"
#include "core/chart/chart_ini.h"
#include "core/settings/atomic_file.h"

namespace curvella {

inline constexpr const char* kPlotSettingsRoot = "PlotSettings";
inline constexpr const char* kDefaultFormatExtension = ".def";
inline constexpr int kXmlFormatFilterIndex = 2;

// ---- XML --------------------------------------------------------------------------
// The whole file text: declaration, "PlotSettings" with the chart, CR LF lines.
std::string ChartSettingsFileText(const TChart& chart);
// A read-only file is replaced only when the caller says so (all the saves below).
void SaveChartSettingsFile(const std::string& fileName, const TChart& chart,
                           TWriteProtected protectedFile = TWriteProtected::Refuse);
// Any failure (missing file, parse error, no root, wrong version, a value that
// does not convert) raises TChart_WrongXMLFile naming the file and the cause.
// What was applied before the failure stays applied.
void LoadChartSettingsFile(const std::string& fileName, TChart& chart);

// ---- INI --------------------------------------------------------------------------
// Replaces the file with the chart's sections (nothing of an old file is kept).
void SaveChartIniFile(const std::string& fileName, const TChart& chart,
                      TWriteProtected protectedFile = TWriteProtected::Refuse);
// Does nothing when the file does not exist.
void LoadChartIniFile(const std::string& fileName, TChart& chart, TTextLoadOptions options);

// ---- default format -----------------------------------------------------------------
// The program file's name with ".def", in the settings file's folder, or
// beside the program when no settings file is known.
std::string DefaultDiagramFormatPath(const std::string& settingsFile, const std::string& programFile);
void SaveDefaultDiagramFormat(const std::string& defaultFile, const TChart& chart,
                              TWriteProtected protectedFile = TWriteProtected::Refuse);
// Nothing happens when there is no default file.
void RestoreDefaultDiagramFormat(const std::string& defaultFile, TChart& chart, TTextLoadOptions options);

// ---- after a format file dialog, and from the recent list --------------------------
// What the save dialog's choice becomes: a name without ".ini" or ".xml" (any
// case) gets the chosen filter's (".xml" for the XML filter, else ".ini").
std::string DiagramFormatSaveName(const std::string& chosen, int filterIndex);
// The extension picks the encoding (".xml" in any case XML, anything else
// INI), as the recent list will read it. Remembers folder and filter, then
// calls the hook.
void SaveDiagramFormatChosen(TChartFormsSettings& settings, const std::string& fileName, int filterIndex,
                             const TChart& chart, TWriteProtected protectedFile = TWriteProtected::Refuse);
// The filter index (2 = XML, anything else INI), not the file's extension,
// picks how a chosen file is read.
void LoadDiagramFormatChosen(TChartFormsSettings& settings, const std::string& fileName, int filterIndex,
                             TChart& chart);
// A recently used format: Err_FileNotFound when the file is gone; ".xml" in
// any case is read as XML, anything else as INI with all texts.
void LoadRecentDiagramFormat(const std::string& fileName, TChart& chart);

}  // namespace curvella
