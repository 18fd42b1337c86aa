/*
 * Builds the program-wide objects and the running program's paths, using native separators.
 */
#include "ui/app/app_context.h"

#include <QCoreApplication>
#include <QDir>

#include "core/settings/settings_location.h"

namespace curvella::ui {

// Preferences reads Paths.ProgramDir, valid only because Paths is declared, and so initialised,
// before Preferences.
TAppContext::TAppContext(TAppPaths paths) : Paths(std::move(paths)), Preferences(Paths.ProgramDir) {
  RegisterStandardReaders(Readers);
  Readers.SetSettings(&ReaderSettings);
}

TAppPaths TAppContext::ProgramPaths() {
  TAppPaths p;
  p.ProgramFile = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString();
  p.ProgramDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
  p.SettingsFile = SettingsFilePath(p.ProgramDir);
  return p;
}

}  // namespace curvella::ui
