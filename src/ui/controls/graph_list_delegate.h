// Draws a graph entry of a check list: check box and title on the left, a
// 12-pixel square in the line's colour at the right end; the selected entry
// blends 30 % of the highlight colour into the window colour.
#pragma once

#include <QStyledItemDelegate>

namespace curvella::ui {

// The item role that holds the line's QColor.
inline constexpr int kLineColorRole = Qt::UserRole + 1;

// Per channel: part of a, the rest of b, rounded.
QColor BlendColors(const QColor& a, const QColor& b, double partOfA);

class TGraphListDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace curvella::ui
