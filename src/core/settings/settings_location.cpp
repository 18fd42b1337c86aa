/*
 * Resolves the settings file path. A file beside the executable wins; otherwise the path is a
 * kSettingsFolderName folder under the XDG or HOME configuration base, which may be created on the
 * way.
 */
#include "core/settings/settings_location.h"

#include <cstdlib>
#include <filesystem>

namespace curvella {

namespace fs = std::filesystem;

std::optional<std::string> SystemEnvironment(const std::string& name) {
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  return std::nullopt;
}

std::string SettingsFilePath(const std::string& exeDir, const TEnvLookup& env, bool createFolder) {
  const fs::path beside = fs::path(exeDir) / kSettingsFileName;
  std::error_code ec;
  // The error_code overload makes an unreadable or missing path count as no file instead of
  // throwing.
  if (fs::is_regular_file(beside, ec)) return beside.string();

  fs::path base;
  // The XDG rules ignore a relative XDG_CONFIG_HOME.
  if (const auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    base = *xdg;
  } else if (const auto home = env("HOME"); home && !home->empty()) {
    // HOME=/home/u with XDG_CONFIG_HOME unset gives /home/u/.config/Curvella/curvella.ini.
    base = fs::path(*home) / ".config";
  } else {
    return beside.string();
  }
  const fs::path folder = base / kSettingsFolderName;
  // Any error lands in ec and is dropped; the path is returned either way.
  if (createFolder) fs::create_directories(folder, ec);
  return (folder / kSettingsFileName).string();
}

}  // namespace curvella
