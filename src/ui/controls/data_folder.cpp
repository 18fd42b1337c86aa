/*
 * Tries three locations in order and falls back to the one beside the executable, so the caller
 * always gets a path even when it is no folder.
 */
#include "ui/controls/data_folder.h"

#include <QStandardPaths>
#include <QString>

#ifndef CURVELLA_DATA_FROM_BIN
// The path from the executable's folder to the installed data; a build may define its own.
#define CURVELLA_DATA_FROM_BIN "../share/curvella"
#endif

namespace curvella::ui {

std::filesystem::path ProgramDataFolder(const std::filesystem::path& programDir, std::string_view name) {
  // With the error code, is_directory does not throw; an unreadable path just counts as no folder.
  std::error_code ec;
  const std::filesystem::path beside = programDir / name;
  if (std::filesystem::is_directory(beside, ec)) return beside;
  const std::filesystem::path installed = (programDir / CURVELLA_DATA_FROM_BIN / name).lexically_normal();
  if (std::filesystem::is_directory(installed, ec)) return installed;
  const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                               QStringLiteral("curvella/") + QString::fromUtf8(name.data(), name.size()),
                                               QStandardPaths::LocateDirectory);
  if (!found.isEmpty()) return std::filesystem::path(found.toStdString());
  return beside;
}

}  // namespace curvella::ui
