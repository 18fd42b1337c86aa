/*
 * Maps the preferences' select shortcuts onto the three checking commands and applies a command to
 * every item of a list widget.
 */
#include "ui/controls/check_list.h"

#include <QListWidget>

#include "core/settings/preferences.h"

namespace curvella::ui {

void SetListChecks(QListWidget& list, TCheckAll mode) {
  for (int i = 0; i < list.count(); ++i) {
    QListWidgetItem* item = list.item(i);
    // Invert flips each item by its own state, so a partially checked item becomes checked.
    const bool on = mode == TCheckAll::Invert ? item->checkState() != Qt::Checked : mode == TCheckAll::All;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

bool CheckAllForKey(TShortCut code, const TPreferences& prefs, TCheckAll& mode) {
  if (!code) return false;
  if (code == prefs.ShortCutSelectAll) mode = TCheckAll::All;
  else if (code == prefs.ShortCutSelectNone) mode = TCheckAll::None;
  else if (code == prefs.ShortCutSelectInverse) mode = TCheckAll::Invert;
  else return false;
  return true;
}

}  // namespace curvella::ui
