/*
 * Paints each entry itself in three layers: its own selection fill and focus frame, then the
 * style's check box and title with the selection states removed, then the line-colour square in
 * the 20 pixels kept free at the right.
 */
#include "ui/controls/graph_list_delegate.h"

#include <cmath>

#include <QApplication>
#include <QPainter>

namespace curvella::ui {

QColor BlendColors(const QColor& a, const QColor& b, double partOfA) {
  // For example, partOfA 0.3 with channels 255 and 0 gives 76.5, which rounds to 77.
  auto mix = [partOfA](int x, int y) { return static_cast<int>(std::lround(x * partOfA + y * (1.0 - partOfA))); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

void TGraphListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QPalette& pal = opt.palette;
  const bool selected = opt.state & QStyle::State_Selected;
  const QColor fill = selected ? BlendColors(pal.color(QPalette::Highlight), pal.color(QPalette::Base), 0.3)
                               : pal.color(QPalette::Base);
  painter->save();
  painter->fillRect(opt.rect, fill);
  if (selected && (opt.state & QStyle::State_HasFocus)) {
    painter->setPen(pal.color(QPalette::Highlight));
    painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
  }
  // The check box and title as the style draws them, on our background.
  opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  // The style paints neither a highlight nor a background of its own over the blended fill.
  opt.backgroundBrush = Qt::NoBrush;
  opt.rect.setRight(opt.rect.right() - 20);
  opt.palette.setColor(QPalette::Text, pal.color(QPalette::Text));
  QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
  const QColor color = index.data(kLineColorRole).value<QColor>();
  // The square is placed from the unshrunk option rect: 12 pixels wide, ending 4 pixels before the
  // right edge, vertically centred, inside the 20 pixels cut from the text area.
  const QRect square(option.rect.right() - 16, option.rect.center().y() - 6, 12, 12);
  painter->setPen(Qt::gray);
  painter->setBrush(color);
  painter->drawRect(square);
  painter->restore();
}

}  // namespace curvella::ui
