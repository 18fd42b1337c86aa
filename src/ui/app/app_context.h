// The program-wide objects of the desktop program, created once by the
// application (or by a test) and handed to the main window: no hidden globals.
#pragma once

#include <string>

#include "core/fit/fit_settings.h"
#include "core/base/random.h"
#include "core/calc/param_settings.h"
#include "core/calc/remembered_params.h"
#include "core/chart/chart_forms_settings.h"
#include "core/chart/image_export.h"
#include "core/console/diagnostic_writer.h"
#include "core/readers/file_readers.h"
#include "core/readers/reader_settings.h"
#include "core/readers/table_settings.h"
#include "core/settings/preferences.h"
#include "core/settings/save_states.h"
#include "core/undo/history.h"

namespace curvella::ui {

struct TAppPaths {
  std::string ProgramFile;  // the executable
  std::string ProgramDir;   // langs/, help/, scripts/ live here
  std::string SettingsFile;
};

class TAppContext {
public:
  // Registers the standard readers and hands them the reader settings.
  explicit TAppContext(TAppPaths paths);
  TAppContext(const TAppContext&) = delete;
  TAppContext& operator=(const TAppContext&) = delete;

  // The paths of the running program: settings from SettingsFilePath.
  static TAppPaths ProgramPaths();

  TAppPaths Paths;
  TKavHistory History;
  TPreferences Preferences;
  TReaderSettings ReaderSettings;
  TFileReaders Readers;
  TSaveStateProcedures SaveStates;
  // PARAMS_OPENTABLE: read when the open-table window first opens, written at exit once confirmed.
  TOpenTableSettings OpenTable;
  TRandom Random;
  TChartFormsSettings ChartForms;
  // CHART_IMAGE_EXPORT: read at the first picture saved, written at exit only then.
  TRememberedImageExport ImageExport;
  // Progress lines of computations; shown while the console window is.
  TDiagnosticWriter Diagnostics;
  // The variance dialog's values (PARAMS_VARIANCE).
  TRemembered<TVarianceParams> Variance{"PARAMS_VARIANCE", LoadParams, SaveParams};
  TRemembered<TFitWindowParams> Fit{"PARAMS_FIT", LoadParams, SaveParams};
  // The parameter dialogs' and the formula window's values (PARAMS_*).
  TRememberedParams Params;
};

}  // namespace curvella::ui
