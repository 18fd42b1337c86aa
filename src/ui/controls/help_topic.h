// Help pages open in the user's browser: <help folder>/<en|ru>/<topic>. Windows
// take the topic's name only, so where the pages live is decided in one place.
#pragma once

#include <filesystem>
#include <string_view>

namespace curvella::ui {

// The folder that holds one subfolder of pages per language.
void SetHelpFolder(std::filesystem::path folder);
std::filesystem::path HelpTopicPath(std::string_view topic);

// Opens the page in the browser; false (nothing opened) when the page is missing.
bool OpenHelpTopic(std::string_view topic);

}  // namespace curvella::ui
