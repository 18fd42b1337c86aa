// Where a tool window or dialog opens when nothing says otherwise: over its
// owner. Without a window manager it would open at the screen's corner, over
// the main window's menu bar.
#pragma once

class QWidget;

namespace curvella::ui {

// Centres the window over its owner, kept on the owner's screen, unless the
// window has a position of its own (it was moved or its position restored).
void PlaceOverOwner(QWidget* window, const QWidget* owner);

}  // namespace curvella::ui
