// The one table of the main window's commands: name, category, caption, hint
// ("short|long"), tag, designed state, icon and handler. Menus, toolbars, the
// keyboard dispatch and the shortcut editor are all built from it.
#pragma once

#include <span>
#include <string_view>

namespace curvella::ui {

class TwndCurvellaMain;
using TActionHandler = void (TwndCurvellaMain::*)();

enum TActionFlag : unsigned {
  afNone = 0,
  afDisabled = 1,  // disabled in the design
  afHidden = 2,
  afCheck = 4,     // a check item that toggles itself
};

struct TActionDef {
  const char* Name;
  const char* Category;  // "Reserved" and "" stay out of the shortcut editor
  const char* Caption;
  const char* Hint;      // "short|long"; empty for none
  int Tag;
  unsigned Flags;
  const char* Icon;      // freedesktop icon name, used only when app_icons.cpp does not list the action
  TActionHandler Handler;  // null: disabled, as an action without a handler
};

std::span<const TActionDef> ActionTable();
const TActionDef* FindActionDef(std::string_view name);

// The hint's two parts; the short part is the whole hint when there is no '|'.
std::string_view HintShort(std::string_view hint);
std::string_view HintLong(std::string_view hint);

}  // namespace curvella::ui
