// Check lists of graphs (the graph selection dialog, the graphs visibility
// window): the three checking commands and the preferences' keys for them.
#pragma once

#include "core/settings/shortcut_code.h"

class QListWidget;

namespace curvella {
class TPreferences;
}

namespace curvella::ui {

enum class TCheckAll { None, All, Invert };

void SetListChecks(QListWidget& list, TCheckAll mode);
// Which command the key is among the main window's Select All, Deselect All
// and Invert Selection; false for any other key.
bool CheckAllForKey(TShortCut code, const TPreferences& prefs, TCheckAll& mode);

}  // namespace curvella::ui
