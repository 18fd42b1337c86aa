// Help pages open in the user's browser: <help folder>/<en|ru>/<topic>. Windows
// take the topic's name only, so where the pages live is decided in one place.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class QDialogButtonBox;
class QWidget;

namespace curvella::ui {

// The folder that holds one subfolder of pages per language.
void SetHelpFolder(std::filesystem::path folder);
std::filesystem::path HelpTopicPath(std::string_view topic);

// Opens the page in the browser; false (nothing opened) when the page is
// missing. When no program shows it (no browser set up), a message says so
// and names the page, so that it can be opened by hand.
bool OpenHelpTopic(std::string_view topic);
// The program given the page ("xdg-open"); tests set another.
void SetHelpViewer(std::string program);

// The window's Help button (when `buttons` has one) and F1 anywhere in it open the page.
void ConnectHelp(QWidget* window, QDialogButtonBox* buttons, std::string topic);
void ConnectHelp(QWidget* window, QDialogButtonBox* buttons, std::function<void()> open);

}  // namespace curvella::ui
