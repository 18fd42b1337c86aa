/*
 * Lays out and paints the legend in two passes. MeasureLegend builds a layout anchored at (0, 0)
 * from the visible series and the legend settings, MoveLegend shifts every rectangle in it by one
 * offset, and PaintLegend draws from that moved layout without measuring again. Entries hold
 * pointers to the chart's series, so a layout is painted with the chart it was measured from.
 * Every size in pixels is a setting multiplied by the scale s.
 */
#include "ui/chart/legend_box.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/chart/chart.h"
#include "ui/chart/paint_style.h"
#include "ui/chart/pointer_painter.h"
#include "ui/chart/series_painter.h"
#include "ui/chart/shape_painter.h"

namespace curvella::ui {

namespace {
constexpr double kPad = 5;      // inside the frame
constexpr double kSymbolGap = 5;
constexpr double kItemGap = 14;  // between entries of a row
constexpr double kTitleGap = 3;
// Caps the series line width drawn in a symbol, so thick lines stay inside the row.
constexpr int kMaxSymbolPen = 4;
}  // namespace

TLegendLayout MeasureLegend(const TChart& chart, const QPaintDevice* device, double s, bool vertical,
                            double maxWidth) {
  const TChartLegend& m = chart.Legend;
  TLegendLayout l;
  // A hidden legend returns an empty layout with Shown false, and PaintLegend then draws nothing.
  if (!m.Visible) return l;

  const QFont font = ToQFont(m.Font);
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* series = chart.SeriesAt(i);
    if (!series->Visible || !series->Format().ShowInLegend) continue;
    const QColor color = m.FontSeriesColor ? SeriesColor(*series) : ToQColor(m.Font.Color);
    l.Entries.push_back({series, MakeTextBlock({QString::fromStdString(series->Title())}, font, color, device), {}, {}, {}});
  }
  // Reversal happens after filtering, so only the entries that will be shown swap order.
  if (m.Inverted) std::reverse(l.Entries.begin(), l.Entries.end());
  QStringList titleLines;
  for (const std::string& line : m.TitleLines) titleLines << QString::fromStdString(line);
  if (!titleLines.isEmpty()) l.Title = MakeTextBlock(titleLines, ToQFont(m.TitleFont), ToQColor(m.TitleFont.Color), device);
  // Neither entries nor a title: Shown stays false.
  if (l.Entries.empty() && l.Title.IsEmpty()) return l;
  l.Shown = true;

  const double pad = kPad * s;
  // One sample line sets the text height, so every row gets the same height whatever its title
  // contains.
  const double textHeight = MakeTextBlock({QStringLiteral("Xg")}, font, Qt::black, device).LineHeight;
  double widest = 0;
  double markerHeight = 0;
  for (const auto& e : l.Entries) {
    widest = std::max(widest, e.Text.Size.width());
    const TSeriesPointer& p = e.Series->Format().Pointer;
    // Example: VertSize 4 at s 1 needs a 9 pixel row.
    if (p.Visible && p.Style != TPointerStyle::psNothing) markerHeight = std::max(markerHeight, (2.0 * p.VertSize + 1) * s);
  }
  const bool symbols = m.Symbol.Visible;
  // At least 1.5 text heights, or Symbol.Width percent of the widest title. Example: text height
  // 14, widest 80, Width 20 gives max(21, 16), so 21.
  const double symbolLength = symbols ? std::ceil(std::max(1.5 * textHeight, widest * m.Symbol.Width / 100.0)) : 0;
  const double symbolPart = symbols ? symbolLength + kSymbolGap * s : 0;
  // Continuous symbols drop the row spacing so the coloured bars touch; the 2 * s added to the row
  // height makes up for it.
  const double spacing = m.Symbol.Continuous ? 0 : std::max(0, m.VertSpacing) * s;
  const double rowHeight = std::ceil(std::max(textHeight, markerHeight)) + spacing + (m.Symbol.Continuous ? 2 * s : 0);

  double y = pad;
  if (!l.Title.IsEmpty()) {
    l.TitleRect = QRectF(pad, y, l.Title.Size.width(), l.Title.Size.height());
    y += l.Title.Size.height() + kTitleGap * s;
  }
  auto placeEntry = [&](TLegendEntry& e, double x, double top, double textWidth) {
    const double cellWidth = symbolPart + textWidth;
    e.Rect = QRectF(x, top, cellWidth, rowHeight);
    const double symbolX = m.Symbol.Position == TLegendSymbolPosition::spLeft ? x : x + textWidth + kSymbolGap * s;
    const double textX = m.Symbol.Position == TLegendSymbolPosition::spLeft ? x + symbolPart : x;
    e.Symbol = symbols ? QRectF(symbolX, top, symbolLength, rowHeight) : QRectF();
    // Text is centred vertically within the row.
    e.TextRect = QRectF(textX, top + (rowHeight - e.Text.Size.height()) / 2, e.Text.Size.width(), e.Text.Size.height());
  };

  double width = 0;
  if (vertical) {
    for (auto& e : l.Entries) {
      // Every cell in a column is as wide as the widest title, so the symbols line up.
      placeEntry(e, pad, y, widest);
      y += rowHeight;
    }
    width = symbolPart + widest;
  } else {
    const double limit = std::max(1.0, maxWidth - 2 * pad);
    double x = pad, rowWidth = 0;
    bool rowHasEntries = false;
    for (auto& e : l.Entries) {
      const double cell = symbolPart + e.Text.Size.width();
      // A row breaks only once it holds an entry, so an entry wider than the limit still gets a
      // row of its own. Example: limit 200 and a first cell of 120 put x at pad + 134; a next cell
      // of 90 gives 224 > 200 and starts a new row.
      if (rowHasEntries && x - pad + cell > limit) {
        y += rowHeight;
        x = pad;
      }
      placeEntry(e, x, y, e.Text.Size.width());
      x += cell + kItemGap * s;
      // The gap after the last entry of a row is not counted in its width.
      rowWidth = std::max(rowWidth, x - kItemGap * s - pad);
      rowHasEntries = true;
    }
    if (!l.Entries.empty()) y += rowHeight;
    width = rowWidth;
  }
  // With only a title, the gap left below it is removed again.
  if (l.Entries.empty()) y -= kTitleGap * s;
  width = std::max(width, l.Title.Size.width());
  // Spacing sits only between rows, so the last row's spacing is taken off before the bottom
  // padding.
  l.Rect = QRectF(0, 0, std::ceil(width + 2 * pad), std::ceil(y - spacing + pad));
  // A title wider than the entries stays centred.
  if (!l.Title.IsEmpty()) l.TitleRect.moveLeft((l.Rect.width() - l.Title.Size.width()) / 2);
  return l;
}

void MoveLegend(TLegendLayout& l, const QPointF& topLeft) {
  const QPointF d = topLeft - l.Rect.topLeft();
  l.Rect.translate(d);
  l.TitleRect.translate(d);
  for (auto& e : l.Entries) {
    e.Rect.translate(d);
    e.Symbol.translate(d);
    e.TextRect.translate(d);
  }
}

void PaintLegend(QPainter& painter, const TChart& chart, const TLegendLayout& l, double s) {
  if (!l.Shown) return;
  const TChartLegend& m = chart.Legend;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The frame and background go first, under the title and entries.
  PaintBox(painter, l.Rect, PanelBoxStyle(m, l.Rect, s), s);

  if (!l.Title.IsEmpty()) DrawTextBlock(painter, l.Title, l.TitleRect, 0);
  const QPen divider = ToQPen(m.DividingLines, s);
  for (size_t i = 0; i < l.Entries.size(); ++i) {
    const TLegendEntry& e = l.Entries[i];
    const TLineSeries& series = *e.Series;
    const QColor color = SeriesColor(series);
    if (!e.Symbol.isEmpty()) {
      if (m.Symbol.Continuous) {
        painter.fillRect(e.Symbol, color);
      } else {
        TChartPen linePen = series.Format().LinePen;
        // The width cap is applied to a copy, so the series format is unchanged.
        linePen.Width = std::min(linePen.Width, kMaxSymbolPen);
        const QPen pen = ToQPen(linePen, s, color);
        // A half-pixel centre puts a one-pixel line exactly on a pixel row, where it stays sharp.
        const double y = std::floor(e.Symbol.center().y()) + 0.5;
        if (pen.style() != Qt::NoPen) {
          painter.setPen(pen);
          painter.drawLine(QPointF(e.Symbol.left(), y), QPointF(e.Symbol.right(), y));
        }
        const TSeriesPointer& pointer = series.Format().Pointer;
        if (pointer.Visible) PaintPointer(painter, QPointF(std::floor(e.Symbol.center().x()) + 0.5, y), pointer, color, s);
      }
    }
    DrawTextBlock(painter, e.Text, e.TextRect, 0, Qt::AlignLeft);
    // Dividers go only between entries, never after the last, and only in a vertical legend.
    if (divider.style() != Qt::NoPen && i + 1 < l.Entries.size() && m.IsVertical()) {
      painter.setPen(divider);
      const double y = CrispCoord(e.Rect.bottom(), divider.widthF());
      painter.drawLine(QPointF(l.Rect.left(), y), QPointF(l.Rect.right(), y));
    }
  }
  painter.restore();
}

}  // namespace curvella::ui
