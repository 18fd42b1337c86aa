// Icons of the main window's commands: the desktop theme's picture where one
// fits, else one of our own drawings (src/ui/app/icons, one 24-pixel grid and
// stroke width), so that no two commands look alike and all show without a theme.
#pragma once

#include <span>
#include <string_view>

#include <QIcon>
#include <QString>

namespace curvella::ui {

struct TActionIconDef {
  const char* Action;
  const char* Theme;  // freedesktop icon name; null when we draw it ourselves
  const char* Own;    // our drawing, the file name in icons/ without ".svg"; null for a theme icon
};

std::span<const TActionIconDef> ActionIconTable();

// Uses the Adwaita theme when the desktop names none and it is installed.
void SetUpIconTheme();

// Where the command's icon comes from now: "theme:<name>", the resource path of
// our drawing, or "badge:<action>" (the caption's initials) as a last resort.
// A theme icon missing from the installed theme falls back to our drawing of the
// same name. `designIcon` is the action table's own theme name, used for actions
// the icon table does not list.
QString ActionIconSource(std::string_view action, const char* designIcon = nullptr);
QIcon ActionIcon(std::string_view action, const QString& caption, const char* designIcon = nullptr);

// One of our own drawings, sharp at any size; null when there is no such file.
QIcon OwnIcon(const QString& name);

// The buttons of the tool windows, named "window.button" ("search.actnPick",
// "scripts.execute"), by the same rules as the commands: a theme picture where
// one fits, else our drawing, so no window shows two buttons alike.
std::span<const TActionIconDef> ToolIconTable();
QString ToolIconSource(std::string_view tool);
QIcon ToolIcon(std::string_view tool);

}  // namespace curvella::ui
