/*
 * Converts between chart colour values and Qt colours in both directions. The special "none" and
 * "default" values and system colours are resolved first, and only then is the value read as
 * packed RGB bytes. The reverse conversion drops alpha.
 */
#include "ui/app/color_convert.h"

#include <QGuiApplication>
#include <QPalette>

namespace curvella::ui {

QColor ToQColor(TColor color, const QColor& fallback) {
  if (color == kClNone) return Qt::transparent;
  if (color == kClDefault) return fallback;
  if (IsSystemColor(color)) {
    const QPalette pal = QGuiApplication::palette();
    // Only the low byte picks the system colour; an index not listed here gets the fallback, just
    // as "default" does.
    switch (color & 0xFF) {
      case 5: return pal.color(QPalette::Base);        // window
      case 8: return pal.color(QPalette::Text);        // window text
      case 13: return pal.color(QPalette::Highlight);
      case 15: return pal.color(QPalette::Window);      // button face
      case 16: return pal.color(QPalette::Mid);        // button shadow
      default: return fallback;
    }
  }
  // The low byte is red: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) { return RgbColor(color.red(), color.green(), color.blue()); }

}  // namespace curvella::ui
