// Names of the settings file's sections. Sections are owned by different parts
// of the program; naming them in one place keeps the file's layout visible.
#pragma once

namespace curvella {

// These are the bracketed section names stored in the file itself, so renaming one leaves values
// already saved under the old name unread.
inline constexpr const char* kSectionPreferences = "PREFERENCES";
inline constexpr const char* kSectionExportParams = "EXPORT_PARAMS";
inline constexpr const char* kSectionSomeStates = "STT_SOMESTATES";
inline constexpr const char* kSectionTitlePresets = "TITLE_PRESETS";
// Must stay equal to the section header written literally in DefaultShortCutsText, because
// LoadDefaultShortCuts reads the default text back through this name; shortcut ".cfg" files use it
// as well.
inline constexpr const char* kSectionShortcuts = "SHORTCUTS";
inline constexpr const char* kSectionMruProjects = "MRU_PROJECTS";
inline constexpr const char* kSectionMruGraphs = "MRU_GRAPHS";
inline constexpr const char* kSectionMruPlotSettings = "MRU_PLOTSETTINGS";
inline constexpr const char* kSectionToolbarsItems = "TOOLBARS_ITEMS";
inline constexpr const char* kSectionToolbars = "TOOLBARS";
inline constexpr const char* kSectionKavDock = "KAVDOCK";
// Unlike kSectionKavDock it ends in an underscore, so no name starting with it can equal that
// section.
inline constexpr const char* kSectionKavDockPrefix = "KAVDOCK_";
inline constexpr const char* kSectionParamsExpression = "PARAMS_EXPRESSION";
inline constexpr const char* kSectionParamsOpenTable = "PARAMS_OPENTABLE";
inline constexpr const char* kSectionChartImageExport = "CHART_IMAGE_EXPORT";
inline constexpr const char* kSectionChartPrint = "CHART_PRINT";
inline constexpr const char* kSectionParamsTrim = "PARAMS_TRIM";
inline constexpr const char* kSectionParamsOffset = "PARAMS_OFFSET";
inline constexpr const char* kSectionParamsNormalize = "PARAMS_NORMALIZE";
inline constexpr const char* kSectionParamsScale = "PARAMS_SCALE";
inline constexpr const char* kSectionParamsFlip = "PARAMS_FLIP";
inline constexpr const char* kSectionParamsInverse = "PARAMS_INVERSE";
inline constexpr const char* kSectionParamsDespike = "PARAMS_DESPIKE";
inline constexpr const char* kSectionParamsRandomSample = "PARAMS_RANDOM_SAMPLE";
inline constexpr const char* kSectionParamsVariance = "PARAMS_VARIANCE";
inline constexpr const char* kSectionConsole = "CONSOLE";

}  // namespace curvella
