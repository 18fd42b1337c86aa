// The OK / Cancel (/ Help) row of the program's dialogs: captions from the
// text table, OK and Cancel wired to accept and reject.
#pragma once

#include <QDialogButtonBox>

class QDialog;

namespace curvella::ui {

// A Help button is added (captioned, not wired) when help is true.
QDialogButtonBox* MakeDialogButtons(QDialog* dialog, bool help = false, Qt::Orientation orientation = Qt::Horizontal);

}  // namespace curvella::ui
