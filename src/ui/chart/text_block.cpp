#include "ui/chart/text_block.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace curvella::ui {

QStringList SplitLines(const std::string& text) {
  if (text.empty()) return {};
  QString s = QString::fromStdString(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s.split(QLatin1Char('\n'));
}

TTextBlock MakeTextBlock(const QStringList& lines, const QFont& font, const QColor& color, const QPaintDevice* device) {
  TTextBlock b;
  b.Lines = lines;
  b.Font = font;
  b.Color = color;
  const QFontMetricsF fm(font, device);
  b.LineHeight = fm.height();
  b.Ascent = fm.ascent();
  double width = 0;
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  b.Size = lines.isEmpty() ? QSizeF() : QSizeF(std::ceil(width), std::ceil(b.LineHeight * lines.size()));
  return b;
}

QSizeF RotatedSize(const QSizeF& size, double angle) {
  const double a = angle * M_PI / 180.0;
  const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  return {size.width() * c + size.height() * s, size.width() * s + size.height() * c};
}

void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QRectF& rect, double angle,
                   Qt::Alignment lineAlignment) {
  if (block.IsEmpty()) return;
  painter.save();
  painter.setFont(block.Font);
  painter.setPen(block.Color);
  const QPointF centre = rect.center();
  const bool turned = std::fmod(std::fabs(angle), 360.0) > 1e-9;
  if (turned) {
    painter.translate(centre);
    painter.rotate(-angle);
  }
  const QPointF origin = turned ? QPointF(-block.Size.width() / 2, -block.Size.height() / 2)
                                : QPointF(centre.x() - block.Size.width() / 2, centre.y() - block.Size.height() / 2);
  const QFontMetricsF fm(block.Font, painter.device());
  double y = origin.y() + block.Ascent;
  for (const QString& line : block.Lines) {
    const double w = fm.horizontalAdvance(line);
    double x = origin.x();
    if (lineAlignment & Qt::AlignRight) x += block.Size.width() - w;
    else if (lineAlignment & Qt::AlignHCenter) x += (block.Size.width() - w) / 2;
    // Whole pixels keep unturned glyphs sharp.
    painter.drawText(turned ? QPointF(x, y) : QPointF(std::round(x), std::round(y)), line);
    y += block.LineHeight;
  }
  painter.restore();
}

}  // namespace curvella::ui
