// Where the program's shipped folders (langs, help, scripts) are: beside the
// executable in a build tree, under <prefix>/share/curvella when installed,
// or in the XDG data folders.
#pragma once

#include <filesystem>
#include <string_view>

namespace curvella::ui {

// The first of <programDir>/<name>, the install prefix's share/curvella/<name>
// seen from programDir, and "curvella/<name>" in the XDG data folders that is a
// folder; <programDir>/<name> when none is.
std::filesystem::path ProgramDataFolder(const std::filesystem::path& programDir, std::string_view name);

}  // namespace curvella::ui
