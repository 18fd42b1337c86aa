/*
 * Centres the window on its owner's frame, then clamps the top-left corner into the available area
 * of the owner's screen; a window already marked as moved keeps its place.
 */
#include "ui/controls/window_place.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace curvella::ui {

void PlaceOverOwner(QWidget* window, const QWidget* owner) {
  if (!window || !owner || window->testAttribute(Qt::WA_Moved)) return;
  const QSize size = window->size();
  const QRect over = owner->frameGeometry();
  QPoint at = over.center() - QPoint(size.width() / 2, size.height() / 2);
  if (const QScreen* screen = owner->screen()) {
    const QRect room = screen->availableGeometry();
    // The max keeps the upper bound at or above the lower one, so a window wider or taller than
    // the room is pinned to its left or top edge.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
  }
  window->move(at);
}

}  // namespace curvella::ui
