// Where the settings file lives: beside the executable when a file is there (a
// portable install), else in the user's XDG configuration folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace curvella {

inline constexpr const char* kSettingsFileName = "curvella.ini";
inline constexpr const char* kSettingsFolderName = "Curvella";

// Value of an environment variable; none when unset. Injected so tests do not
// depend on the process environment.
using TEnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> SystemEnvironment(const std::string& name);

// exeDir/curvella.ini when that file exists; otherwise
// $XDG_CONFIG_HOME/Curvella/curvella.ini, with $HOME/.config in place of an
// unset, empty or relative XDG_CONFIG_HOME. With createFolder the Curvella
// folder is created when missing (a failure shows later, when the file is
// saved); a program that only reads settings leaves it alone. Without HOME
// either, the file beside the executable is used.
std::string SettingsFilePath(const std::string& exeDir, const TEnvLookup& env = SystemEnvironment,
                             bool createFolder = true);

}  // namespace curvella
