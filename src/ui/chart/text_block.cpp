/*
 * Splits, wraps, measures and draws short multi-line texts. Callers split text with SplitLines and
 * may narrow it with FitLines. MakeTextBlock then measures it on the target device, and
 * DrawTextBlock draws the block. RotatedSize gives the room a turned block needs. Measuring and
 * drawing both use the block's font with the painting device, so the widths agree.
 */
#include "ui/chart/text_block.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace curvella::ui {

QStringList SplitLines(const std::string& text) {
  // An empty text gives no lines at all, not one empty line.
  if (text.empty()) return {};
  QString s = QString::fromStdString(text);
  // CR LF is replaced before a lone CR. Otherwise "a\r\nb" would become "a\n\nb", giving three
  // lines.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s.split(QLatin1Char('\n'));
}

QStringList FitLines(const QStringList& lines, const QFont& font, const QPaintDevice* device, double width,
                     int maxRows) {
  const QFontMetricsF fm(font, device);
  auto fits = [&](const QString& text) { return fm.horizontalAdvance(text) <= width; };
  QStringList out;
  for (const QString& line : lines) {
    // A line that fits is kept as it is, runs of spaces included; only wrapped lines lose them.
    if (fits(line)) {
      out << line;
      continue;
    }
    QStringList rows;
    QString row;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype w = 0;
    for (; w < words.size(); ++w) {
      const QString joined = row.isEmpty() ? words[w] : row + QLatin1Char(' ') + words[w];
      if (row.isEmpty() || fits(joined)) {
        row = joined;  // a single word wider than the room is elided below
        continue;
      }
      // After maxRows - 1 finished rows, the current row takes every remaining word. With maxRows
      // 3, all the words that overflow the second row join the third, which is then elided.
      if (rows.size() + 1 >= maxRows) break;  // the last row takes the rest, elided
      rows << row;
      row = words[w];
    }
    for (qsizetype k = w; k < words.size(); ++k) row += QLatin1Char(' ') + words[k];
    rows << row;
    for (QString& r : rows)
      if (!fits(r)) r = fm.elidedText(r, Qt::ElideRight, width);
    out << rows;
  }
  return out;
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
  // Width and height are rounded up to whole units; no lines gives an empty size.
  b.Size = lines.isEmpty() ? QSizeF() : QSizeF(std::ceil(width), std::ceil(b.LineHeight * lines.size()));
  return b;
}

QSizeF RotatedSize(const QSizeF& size, double angle) {
  const double a = angle * M_PI / 180.0;
  const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  // This is the bounding box of a turned rectangle. At 90 degrees width and height swap; a 100 by
  // 20 block at 45 degrees needs about 84.9 by 84.9.
  return {size.width() * c + size.height() * s, size.width() * s + size.height() * c};
}

void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QRectF& rect, double angle,
                   Qt::Alignment lineAlignment) {
  if (block.IsEmpty()) return;
  painter.save();
  painter.setFont(block.Font);
  painter.setPen(block.Color);
  const QPointF centre = rect.center();
  // Multiples of 360, negative ones included, count as unturned.
  const bool turned = std::fmod(std::fabs(angle), 360.0) > 1e-9;
  if (turned) {
    painter.translate(centre);
    // The angle is negated because Qt turns clockwise on a y-down device; negating it turns the
    // block counter-clockwise.
    painter.rotate(-angle);
  }
  const QPointF origin = turned ? QPointF(-block.Size.width() / 2, -block.Size.height() / 2)
                                : QPointF(centre.x() - block.Size.width() / 2, centre.y() - block.Size.height() / 2);
  const QFontMetricsF fm(block.Font, painter.device());
  // drawText places text by its baseline, so the first line sits one ascent below the top.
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
