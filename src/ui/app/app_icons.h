// Icons of the actions: the desktop's icon theme when it has the icon, else a
// small drawn badge with the caption's initials, so every toolbar button has one.
#pragma once

#include <QIcon>

namespace curvella::ui {

// Uses the Adwaita theme when the desktop names none and it is installed.
void SetUpIconTheme();
QIcon ActionIcon(const char* themeName, const QString& caption);

}  // namespace curvella::ui
