/*
 * Measures and paints the title blocks and annotations. MeasureTitle and LayoutAnnotation build a
 * text block and the box around it. PaintTitle and PaintAnnotation paint that box with PaintBox
 * and centre the text inside it. Each layout keeps a pointer to its model, which the paint calls
 * dereference, so the model must outlive the layout.
 */
#include "ui/chart/text_boxes.h"

#include <algorithm>

#include <QPainter>

#include <cmath>

#include "core/chart/annotation.h"
#include "core/chart/chart_title.h"
#include "ui/chart/paint_style.h"
#include "ui/chart/shape_painter.h"

namespace curvella::ui {

namespace {

constexpr double kTitlePadX = 4, kTitlePadY = 2;
constexpr double kNotePad = 4;
// An annotation has no look of its own in the model: a quiet box.
const QColor kNoteFill(255, 255, 255, 235);
const QColor kNoteFrame(0x9A, 0x9A, 0x9A);

Qt::Alignment LineAlignment(TTextAlignment a) {
  switch (a) {
    case TTextAlignment::taLeftJustify: return Qt::AlignLeft;
    case TTextAlignment::taRightJustify: return Qt::AlignRight;
    default: return Qt::AlignHCenter;
  }
}

}  // namespace

TTitleLayout MeasureTitle(const TChartTitle& title, const QPaintDevice* device, double s, double maxWidth,
                          bool stackedUpwards) {
  TTitleLayout t;
  t.Title = &title;
  QStringList lines;
  for (const std::string& line : title.Lines) lines << QString::fromStdString(line);
  if (stackedUpwards) std::reverse(lines.begin(), lines.end());
  bool anyText = false;
  for (const QString& line : lines) anyText = anyText || !line.trimmed().isEmpty();
  // Title is set even when the result is hidden. A title whose lines are all blank is not shown.
  if (!title.Visible || !anyText) return t;
  t.Shown = true;
  const QFont font = ToQFont(title.Font);
  // The room for text is maxWidth minus both side pads, at least 1. maxWidth 200 at scale 2 leaves
  // 184.
  const double room = std::max(1.0, maxWidth - 2 * kTitlePadX * s);
  t.Text = MakeTextBlock(FitLines(lines, font, device, room), font, ToQColor(title.Font.Color), device);
  // The box starts at (0, 0); the caller moves it into place.
  t.Rect = QRectF(0, 0, std::ceil(t.Text.Size.width() + 2 * kTitlePadX * s),
                  std::ceil(t.Text.Size.height() + 2 * kTitlePadY * s));
  return t;
}

void PaintTitle(QPainter& painter, const TTitleLayout& t, double s) {
  if (!t.Shown || !t.Title) return;
  const TChartTitle& m = *t.Title;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  PaintBox(painter, t.Rect, PanelBoxStyle(m, t.Rect, s), s);
  DrawTextBlock(painter, t.Text, t.Rect, 0, LineAlignment(m.Alignment));
  painter.restore();
}

TAnnotationLayout LayoutAnnotation(const TAnnotationTool& tool, const QPaintDevice* device, double s) {
  TAnnotationLayout a;
  a.Tool = &tool;
  a.Text = MakeTextBlock(SplitLines(tool.Text), ToQFont(tool.Font), ToQColor(tool.Font.Color), device);
  // A margin of 0 or less means the default pad of 4. PaintAnnotation repeats this rule, and both
  // must stay equal or the text shifts inside its box.
  auto pad = [s](int margin) { return (margin > 0 ? margin : kNotePad) * s; };
  const TMargins& m = tool.Margins;
  // An empty note still gets one line of height, with no width.
  const QSizeF text = a.Text.IsEmpty() ? QSizeF(0, a.Text.LineHeight) : a.Text.Size;
  // Example: text 50 by 14 with zero margins at scale 1 gives a box 58 by 22 at (Left, Top).
  a.Rect = QRectF(tool.Left * s, tool.Top * s, std::ceil(text.width() + pad(m.Left) + pad(m.Right)),
                  std::ceil(text.height() + pad(m.Top) + pad(m.Bottom)));
  return a;
}

void PaintAnnotation(QPainter& painter, const TAnnotationLayout& a, double s) {
  if (!a.Tool || !a.Tool->Active) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  TBoxStyle box;
  box.Fill = kNoteFill;
  box.Frame = QPen(kNoteFrame, std::max(1.0, s));
  // Every annotation gets this same fixed shadow.
  box.Shadow = TTeeShadow{2, true, RgbColor(0, 0, 0), 80};
  box.DrawShadow = true;
  PaintBox(painter, a.Rect, box, s);
  const TMargins& m = a.Tool->Margins;
  auto pad = [s](int margin) { return (margin > 0 ? margin : kNotePad) * s; };
  // Removing the same pads again leaves the text's own area, and DrawTextBlock centres the block
  // in it.
  const QRectF inner = a.Rect.adjusted(pad(m.Left), pad(m.Top), -pad(m.Right), -pad(m.Bottom));
  DrawTextBlock(painter, a.Text, inner, 0, LineAlignment(a.Tool->TextAlignment));
  painter.restore();
}

}  // namespace curvella::ui
