/*
 * Draws pen-style samples as 40×16 icons and offers them in an instant-popup menu. A menu choice
 * goes through ChooseStyle, which stores the style, redraws and emits; SetStyle only stores and
 * redraws.
 */
#include "ui/controls/line_style_button.h"

#include <QMenu>
#include <QPainter>

namespace curvella::ui {

namespace {

// Ordinals 1 to 5 map in menu order, and 5 draws no pen. Any other value, 0 or a negative one
// included, draws a solid line.
Qt::PenStyle QtStyle(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

QIcon StyleIcon(int style, bool smallDots, const QColor& color) {
  QPixmap pm(40, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // Small dots overrides the style: it is drawn as a one-pixel dotted line whatever m_style holds.
  QPen pen(color, 2, smallDots ? Qt::DotLine : QtStyle(style));
  if (smallDots) pen.setWidth(1);
  p.setPen(pen);
  p.drawLine(2, 8, 38, 8);
  return QIcon(pm);
}

}  // namespace

TKavLineStyleButton::TKavLineStyleButton(QWidget* parent) : QToolButton(parent) {
  setPopupMode(QToolButton::InstantPopup);
  setIconSize(QSize(40, 16));
  auto* menu = new QMenu(this);
  // Five entries, so ordinal 5 (no pen) is never offered here, though QtStyle maps it.
  const char* names[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
  for (int s = 0; s < 5; ++s)
    menu->addAction(StyleIcon(s, false, palette().color(QPalette::Text)), tr(names[s]), this,
                    [this, s] { ChooseStyle(s, false); });
  menu->addSeparator();
  // Toggles small dots and keeps the current style; m_style is read when the action fires, not
  // when the menu is built.
  menu->addAction(StyleIcon(2, true, palette().color(QPalette::Text)), tr("Small Dots"), this,
                  [this] { ChooseStyle(m_style, !m_smallDots); });
  setMenu(menu);
  UpdateIcon();
}

void TKavLineStyleButton::SetStyle(int style, bool smallDots) {
  m_style = style;
  m_smallDots = smallDots;
  UpdateIcon();
}

void TKavLineStyleButton::ChooseStyle(int style, bool smallDots) {
  SetStyle(style, smallDots);
  emit StyleChanged(style, smallDots);
}

void TKavLineStyleButton::UpdateIcon() { setIcon(StyleIcon(m_style, m_smallDots, palette().color(QPalette::Text))); }

}  // namespace curvella::ui
