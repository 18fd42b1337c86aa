// A few lines of text in one font, measured on the device that will show them,
// drawn at any angle. Titles, labels, legend entries and annotations use it.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>

#include <string>

class QPainter;
class QPaintDevice;

namespace curvella::ui {

struct TTextBlock {
  QStringList Lines;
  QFont Font;
  QColor Color = Qt::black;
  double LineHeight = 0;
  double Ascent = 0;
  QSizeF Size;  // unrotated
  bool IsEmpty() const { return Lines.isEmpty(); }
};

// Lines split at CR LF, LF or CR.
QStringList SplitLines(const std::string& text);
// Lines no wider than width: broken at spaces, at most maxRows rows from each
// line, the end elided ("...") when the words or rows run out of room. The
// start of a text always stays readable.
QStringList FitLines(const QStringList& lines, const QFont& font, const QPaintDevice* device, double width,
                     int maxRows = 3);
TTextBlock MakeTextBlock(const QStringList& lines, const QFont& font, const QColor& color, const QPaintDevice* device);
// The box a block occupies when turned by angle degrees (counter-clockwise).
QSizeF RotatedSize(const QSizeF& size, double angle);
// Draws the block turned about the centre of rect; each line aligned by
// Qt::AlignLeft, AlignRight or AlignHCenter inside the unrotated block.
void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QRectF& rect, double angle,
                   Qt::Alignment lineAlignment = Qt::AlignHCenter);

}  // namespace curvella::ui
